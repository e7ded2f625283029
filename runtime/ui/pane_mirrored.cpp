// Accessors of properties that a pane mirrors (shapes and scrollers). The
// parameter packs the field's place in the control (bits 0-9) and in the
// pane (bits 10-19, and 20-29 for the alternative pane layout). Here the
// control's field is the one copy: the pane draws from its control, so a
// setter stores the value and tells the pane (which redraws, or passes the
// value on to its widget), and a getter reads the control.
#include "core/field_accessors.h"
#include "platform/native_ui.h"
#include "ui/control_object.h"
#include "ui/pane.h"

namespace qx::ui {
namespace {

int32_t controlPlace(int32_t packed) { return packed & 0x3FF; }

void redraw(QxObject* c) {
  if (c && isControl(c) && controlFields(c)->pane) controlFields(c)->pane->mirroredChanged();
}

}  // namespace
}  // namespace qx::ui

using qx::ui::controlPlace;
using qx::ui::redraw;

extern "C" QxString* paneStringGetter(QxObject* c, int32_t packed) { return stringGetter(c, controlPlace(packed)); }
extern "C" void paneStringSetter(QxObject* c, int32_t packed, QxString* v) {
  stringSetter(c, controlPlace(packed), v);
  redraw(c);
}
extern "C" int32_t paneBoolGetter(QxObject* c, int32_t packed) {
  return qx::objects::field<uint8_t>(c, controlPlace(packed)) != 0;
}
extern "C" void paneBoolSetter(QxObject* c, int32_t packed, int32_t v) {
  qx::objects::field<uint8_t>(c, controlPlace(packed)) = (v & 0xFF) != 0;
  redraw(c);
}
extern "C" int32_t paneIntGetter(QxObject* c, int32_t packed) { return qx::fields::intGetter(c, controlPlace(packed)); }
extern "C" void paneIntSetter(QxObject* c, int32_t packed, int32_t v) {
  qx::fields::intSetter(c, controlPlace(packed), v);
  redraw(c);
}
extern "C" int32_t paneShortGetter(QxObject* c, int32_t packed) {
  return qx::fields::shortGetter(c, controlPlace(packed));
}
extern "C" void paneShortSetter(QxObject* c, int32_t packed, int32_t v) {
  qx::fields::shortSetter(c, controlPlace(packed), v);
  redraw(c);
}
extern "C" QxObject* paneObjGetter(QxObject* c, int32_t packed) { return objGetter(c, controlPlace(packed)); }
extern "C" void paneObjSetter(QxObject* c, int32_t packed, QxObject* v) {
  objSetter(c, controlPlace(packed), v);
  redraw(c);
}
