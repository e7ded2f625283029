// Control and RectControl: their events, the CreatePane hook, and the
// helpers that control classes share (string and font fields, the event
// raising of a control).
#pragma once
#include <cstdint>
#include <string>

#include "core/class_descriptor.h"
#include "platform/native_ui.h"

extern "C" {
int32_t ctlPosGetter(QxObject* c, int32_t sel);
void ctlPosSetter(QxObject* c, int32_t sel, int32_t v);
int32_t controlVisibleGetter(QxObject* c, int32_t sel);
void ControlVisibleSetter(QxObject* c, int32_t sel, int32_t v);
int32_t controlEnabledGetter(QxObject* c, int32_t sel);
void controlEnabledSetter(QxObject* c, int32_t sel, int32_t v);
QxObject* controlWindowGetter(QxObject* c, int32_t sel);
// Fields mirrored by panes (the parameter packs the field's place).
int32_t paneBoolGetter(QxObject* c, int32_t packed);
void paneBoolSetter(QxObject* c, int32_t packed, int32_t v);
int32_t paneIntGetter(QxObject* c, int32_t packed);
void paneIntSetter(QxObject* c, int32_t packed, int32_t v);
int32_t paneShortGetter(QxObject* c, int32_t packed);
void paneShortSetter(QxObject* c, int32_t packed, int32_t v);
QxString* paneStringGetter(QxObject* c, int32_t packed);
void paneStringSetter(QxObject* c, int32_t packed, QxString* v);
}

namespace qx::ui {

enum class ControlEvent {
  CreatePane, Open, Close, DropObject, MouseMove, MouseEnter, MouseExit, ConstructContextualMenu, ContextualMenuAction
};
const QxEventDecl* controlEvent(ControlEvent e);

// Runs the control's CreatePane hook, then gives the new pane the
// control's TabPanelIndex, visibility and enabling.
void createPaneOf(QxObject* control, bool withTabPanelIndex);

// Replaces a String field: one reference taken, the old one released.
void replaceString(QxObject* o, int32_t pos, QxString* s);

// The five font fields of a control class as a native font choice: face
// mapped to the names the platform knows, size, styles.
struct FontFields {
  int32_t face, size, bold, italic, underline;  // field positions; size is 16-bit
};
platform::FontChoice fontChoice(QxObject* o, const FontFields& f, std::string& faceStorage);
// The face names of design-time texts mapped to installed ones.
const char* mappedFace(const char* face);

// Passes o's font fields, or the String field at pos as its text, on to o's
// pane; nothing while o has no pane. A text reaches a hidden pane only
// when it shows.
void passPaneFont(QxObject* o, const FontFields& f);
void passPaneText(QxObject* o, int32_t pos);

}  // namespace qx::ui
