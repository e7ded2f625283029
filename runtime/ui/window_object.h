// The Window object: the byte layout of its fields (shared with compiled
// code, which lays out a window class's own fields behind them) and typed
// access to them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/objects.h"
#include "core/strings.h"
#include "ui/ui_types.h"

namespace qx::dictionary {
struct Dictionary;
}

namespace qx::ui {

class WindowView;
struct ControlRecord;

#pragma pack(push, 1)
struct WindowFields {
  QxObject header;
  uint8_t visible;
  uint8_t closeBox;
  uint8_t growIcon;
  uint8_t zoomIcon;
  WindowView* view;
  Rect16 bounds;
  Rect16 previousBounds;
  QxString* title;
  QxObject* backdrop;
  int32_t frame;
  int32_t placement;
  int32_t backColor;
  int16_t minWidth, minHeight, maxWidth, maxHeight;
  QxObject* mouseCursor;
  QxString* balloonHelp;
  uint8_t hasBackColor;
  uint8_t unused77[3];
  QxString* floaterProcess;
  qx::dictionary::Dictionary* controls;
  ControlRecord* records;
  uint8_t reserved[16];
};
#pragma pack(pop)

static_assert(offsetof(WindowFields, visible) == 16);
static_assert(offsetof(WindowFields, view) == 20);
static_assert(offsetof(WindowFields, bounds) == 24);
static_assert(offsetof(WindowFields, previousBounds) == 32);
static_assert(offsetof(WindowFields, title) == 40);
static_assert(offsetof(WindowFields, frame) == 48);
static_assert(offsetof(WindowFields, backColor) == 56);
static_assert(offsetof(WindowFields, minWidth) == 60);
static_assert(offsetof(WindowFields, mouseCursor) == 68);
static_assert(offsetof(WindowFields, balloonHelp) == 72);
static_assert(offsetof(WindowFields, hasBackColor) == 76);
static_assert(offsetof(WindowFields, floaterProcess) == 80);
static_assert(offsetof(WindowFields, controls) == 84);
static_assert(offsetof(WindowFields, records) == 88);
static_assert(sizeof(WindowFields) == 108, "the Window class's instance size");

inline WindowFields* windowFields(QxObject* w) { return reinterpret_cast<WindowFields*>(w); }

// True when o is a Window (or a subclass).
bool isWindow(const QxObject* o);

}  // namespace qx::ui
