// The common part of every control object (Control and RectControl): its
// byte layout, shared with compiled code and plug-ins, and typed access.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/objects.h"
#include "core/strings.h"
#include "ui/ui_types.h"

namespace qx::ui {

class Pane;
class WindowView;

constexpr int32_t kNotInArray = INT32_MIN;

#pragma pack(push, 1)
struct ControlFields {
  QxObject header;
  Pane* pane;
  QxString* name;
  int32_t index;
  int32_t tabPanelIndex;
  uint8_t visible;
  uint8_t enabled;
  uint8_t mouseInside;
  uint8_t madeByWindow;
  uint8_t cloned;
  uint8_t lockLeft, lockTop, lockRight, lockBottom;
  uint8_t unused41;
  Rect16 bounds;
  uint8_t unused50[2];
  Pane* container;
  QxObject* window;
  QxObject* mouseCursor;
  QxString* balloonHelp;
  QxString* disabledBalloonHelp;
  QxObject* enclosingCanvas;
  WindowView* view;
  QxObject* paneWindow;
  uint32_t reserved;
};
#pragma pack(pop)

static_assert(offsetof(ControlFields, pane) == 16);
static_assert(offsetof(ControlFields, name) == 20);
static_assert(offsetof(ControlFields, index) == 24);
static_assert(offsetof(ControlFields, tabPanelIndex) == 28);
static_assert(offsetof(ControlFields, visible) == 32);
static_assert(offsetof(ControlFields, madeByWindow) == 35);
static_assert(offsetof(ControlFields, lockLeft) == 37);
static_assert(offsetof(ControlFields, bounds) == 42);
static_assert(offsetof(ControlFields, container) == 52);
static_assert(offsetof(ControlFields, window) == 56);
static_assert(offsetof(ControlFields, mouseCursor) == 60);
static_assert(offsetof(ControlFields, balloonHelp) == 64);
static_assert(offsetof(ControlFields, enclosingCanvas) == 72);
static_assert(sizeof(ControlFields) == 88, "the RectControl class's instance size");

inline ControlFields* controlFields(QxObject* c) { return reinterpret_cast<ControlFields*>(c); }

// True when o is a Control (or a subclass).
bool isControl(const QxObject* o);

// True when the control's pane is shown and its bounds hold the point
// (window coordinates): the control the pointer is over.
bool shownAt(const ControlFields& c, int32_t x, int32_t y);

// The rectangle of a control after its window's client area grew by dw and
// dh, under its lock flags: right-locked controls move with the right edge
// (and stretch when also left-locked); likewise bottom and top.
Rect16 lockedBounds(const ControlFields& c, int32_t dw, int32_t dh);

// Geometry of the Left/Top/Width/Height selectors (0 to 3).
int32_t rectPart(const Rect16& r, int32_t selector);
Rect16 withRectPart(Rect16 r, int32_t selector, int32_t value);

}  // namespace qx::ui
