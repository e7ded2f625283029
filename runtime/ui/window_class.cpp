// Window, Applet and Dialog: the property table (the single description of
// the Window properties, which design-time texts and compiled code use),
// the accessors, the events, and the finaliser.
#include "ui/paint_hooks.h"
#include "ui/window_class.h"

#include "core/class_registry.h"
#include "core/field_accessors.h"
#include "core/name_dictionary.h"
#include "core/runtime_classes.h"
#include "ui/control_dictionary.h"
#include "ui/window_ties.h"
#include "ui/mouse_cursors.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

namespace qx::ui {
namespace {

// Rows must stay in the order of WindowEvent, because windowEvent picks a row by the enum's
// integer value; inserting or moving a row without changing the enum hands every later event the
// wrong declaration.
QxEventRow gEvents[] = {
    {0, "Open", "", "", 0, nullptr},
    {0, "Close", "", "", 0, nullptr},
    {0, "CancelClose", "", "Boolean", 0, nullptr},
    {0, "Activate", "", "", 0, nullptr},
    {0, "Deactivate", "", "", 0, nullptr},
    {0, "Paint", "g As Graphics", "", 0, nullptr},
    {0, "MouseDown", "X As Integer, Y As Integer", "Boolean", 501, nullptr},
    {0, "MouseUp", "X As Integer, Y As Integer", "", 502, nullptr},
    {0, "MouseDrag", "X As Integer, Y As Integer", "", 506, nullptr},
    {0, "MouseMove", "X As Integer, Y As Integer", "", 503, nullptr},
    {0, "MouseEnter", "", "", 504, nullptr},
    {0, "MouseExit", "", "", 505, nullptr},
    {0, "KeyDown", "Key As String", "Boolean", 401, nullptr},
    {0, "Resized", "", "", 0, nullptr},
    {0, "Moved", "", "", 0, nullptr},
    {0, "DropObject", "obj As DragItem", "", 0, nullptr},
    {0, "EnableMenuItems", "", "", 0, nullptr},
    {0, "ConstructContextualMenu", "Base As MenuItem, X As Integer, Y As Integer", "Boolean", 0, nullptr},
    {0, "ContextualMenuAction", "HitItem As MenuItem", "Boolean", 0, nullptr},
};

// Reinterprets the object as the packed WindowFields layout without any class check, so every
// caller must pass a window.
WindowFields* F(QxObject* w) { return windowFields(w); }

// Only the low byte counts, and it is normalised to 0 or 1: 0x100 stores 0, while 0x101 and 0xFF
// both store 1.
void storeBoolean(uint8_t& field, int32_t v) { field = (v & 0xFF) != 0; }

// A definition carries only the settings it names (the compiler writes
// those of the source): the others start as a plain visible document
// window with a close box.
void constructWindow(QxObject* o, QxClass*) {
  WindowFields* w = F(o);
  w->visible = 1;
  w->closeBox = 1;
  // Rect16 is ordered top, left, bottom, right (the order the Left/Top setter rebuilds it in), so
  // this is a 300 by 300 rectangle at the origin.
  w->bounds = {0, 0, 300, 300};
  // White is stored but has no effect until HasBackColor is set, since hasBackColor starts at 0.
  w->backColor = 0xFFFFFF;
}

// Finaliser: the drawing hook runs first, while the fields are still intact. Tied objects are then
// released before the controls and their records go, so a tied binder lets go of its controls
// before releaseControls runs.
void destroyWindow(QxObject* o, QxClass*) {
  WindowFields* w = F(o);
  // The hook is optional and is called only when installed.
  if (qx::ui::hooks::windowDrawingGone) qx::ui::hooks::windowDrawingGone(o);
  RuntimeUnlockString(w->title);
  RuntimeUnlockString(w->balloonHelp);
  RuntimeUnlockString(w->floaterProcess);
  qx::objects::release(w->backdrop);
  qx::objects::release(w->mouseCursor);
  // The pointers are nulled after their references are dropped, so the steps that follow find no
  // dangling pointers in the fields.
  w->title = w->balloonHelp = w->floaterProcess = nullptr;
  w->backdrop = w->mouseCursor = nullptr;
  qx::ui::window_ties::windowClosing(o);
  releaseControls(o);
  freeControlRecords(o);
}

}  // namespace

// There is no range check: e must be one of the 19 WindowEvent values, one for each row of
// gEvents.
const QxEventDecl* windowEvent(WindowEvent e) { return gEvents[static_cast<int>(e)].declaration; }

// A null object yields false, and any subclass of Window counts as a window.
bool isWindow(const QxObject* o) {
  return o && qx::classes::inherits(o->cls, qx::runtime_classes::get(qx::runtime_classes::Id::Window));
}

}  // namespace qx::ui

using qx::ui::F;
using qx::ui::storeBoolean;

// While a view exists this reports the wanted state rather than the native one. A window made
// visible by the setter therefore already reads true before the loop maps it.
extern "C" int32_t WindowVisibleGetter(QxObject* w, int32_t) {
  if (F(w)->view) return F(w)->view->wantedVisible ? 1 : 0;
  return F(w)->visible ? 1 : 0;
}

// Without a view only the field changes. With a view, showing only sets wantedVisible, and
// synchronise shows the window later, whereas hiding takes effect at once. The visible field is
// left untouched in both view cases.
extern "C" void WindowVisibleSetter(QxObject* w, int32_t, int32_t v) {
  qx::ui::WindowView* view = F(w)->view;
  bool on = (v & 0xFF) != 0;
  if (!view) F(w)->visible = on;
  else if (on) view->wantedVisible = true;  // appears at the next step of the loop
  else view->hide();
}

// sel is the last column of the property row: 0 Left, 1 Top, 2 Width, 3 Height; any other selector
// reads 0.
extern "C" int32_t windowPosGetter(QxObject* w, int32_t sel) {
  const qx::ui::Rect16& b = F(w)->bounds;
  switch (sel) {
    case 0: return b.left;
    case 1: return b.top;
    case 2: return b.width();
    case 3: return b.height();
    default: return 0;
  }
}

// Left and Top move the whole rectangle and keep its size. For example, with left 10 and right
// 110, setting Left to 50 gives dx 40, so left becomes 50 and right 150. The native window then
// moves at once through moveTo, which raises Moved.
extern "C" void windowPosSetter(QxObject* w, int32_t sel, int32_t v) {
  qx::ui::Rect16& b = F(w)->bounds;
  qx::ui::WindowView* view = F(w)->view;
  if (sel == 0 || sel == 1) {
    int32_t dx = sel == 0 ? v - b.left : 0, dy = sel == 1 ? v - b.top : 0;
    b = {int16_t(b.top + dy), int16_t(b.left + dx), int16_t(b.bottom + dy), int16_t(b.right + dx)};
    if (view) view->moveTo(b.left, b.top);
  } else if (sel == 2 || sel == 3) {
    // Width and Height change only right or bottom: Width 200 with left 50 gives right 250. The
    // native resize and the Resized event wait for synchronise. Values are truncated to 16 bits.
    if (sel == 2) b.right = int16_t(b.left + v);
    else b.bottom = int16_t(b.top + v);
    if (view) view->markResizedByProgram();
  }
}

// Returns an extra reference, which the caller owns.
extern "C" QxString* windowTitleGetter(QxObject* w, int32_t) { return qx::strings::retain(F(w)->title); }

// The new string is retained before the old one is unlocked, so setting a window's own title again
// cannot free it in between.
extern "C" void windowTitleSetter(QxObject* w, int32_t, QxString* s) {
  QxString* old = F(w)->title;
  F(w)->title = qx::strings::retain(s);
  RuntimeUnlockString(old);
  if (F(w)->view) F(w)->view->setTitle(s);
}

// Placement and Frame are only stored; an existing view is not changed.
extern "C" int32_t windowPlacementGetter(QxObject* w, int32_t) { return F(w)->placement; }
extern "C" void windowPlacementSetter(QxObject* w, int32_t, int32_t v) { F(w)->placement = v; }
extern "C" int32_t windowFrameGetter(QxObject* w, int32_t) { return F(w)->frame; }
extern "C" void windowFrameSetter(QxObject* w, int32_t, int32_t v) { F(w)->frame = v; }
extern "C" int32_t windowCloseBoxGetter(QxObject* w, int32_t) { return F(w)->closeBox; }
// CloseBox, GrowIcon and ZoomIcon are normalised to 0 or 1 and only stored. WindowView::create
// reads them when it builds the native window.
extern "C" void windowCloseBoxSetter(QxObject* w, int32_t, int32_t v) { storeBoolean(F(w)->closeBox, v); }
extern "C" int32_t windowGrowIconGetter(QxObject* w, int32_t) { return F(w)->growIcon; }
extern "C" void windowGrowIconSetter(QxObject* w, int32_t, int32_t v) { storeBoolean(F(w)->growIcon, v); }
extern "C" int32_t windowZoomIconGetter(QxObject* w, int32_t) { return F(w)->zoomIcon; }
extern "C" void windowZoomIconSetter(QxObject* w, int32_t, int32_t v) { storeBoolean(F(w)->zoomIcon, v); }

// Made by the graphics subsystem.
extern "C" QxObject* windowGraphicsGetter(QxObject* w, int32_t) __attribute__((weak));

// As with Title, the caller receives its own reference.
extern "C" QxObject* windowBackdropGetter(QxObject* w, int32_t) {
  qx::objects::retain(F(w)->backdrop);
  return F(w)->backdrop;
}

// The new picture is retained before the old one is released, so assigning the current backdrop
// again keeps it alive. The native window is then redrawn to show it.
extern "C" void windowBackdropSetter(QxObject* w, int32_t, QxObject* p) {
  QxObject* old = F(w)->backdrop;
  qx::objects::retain(p);
  F(w)->backdrop = p;
  qx::objects::release(old);
  if (F(w)->view) qx::platform::windowRedraw(F(w)->view->native());
}

extern "C" int32_t windowHasBackColorGetter(QxObject* w, int32_t) { return F(w)->hasBackColor; }

// The stored colour is passed along with the flag, so turning the flag on applies the last
// BackColor set.
extern "C" void windowHasBackColorSetter(QxObject* w, int32_t, int32_t v) {
  storeBoolean(F(w)->hasBackColor, v);
  if (F(w)->view) F(w)->view->setBackground(F(w)->hasBackColor, F(w)->backColor);
}

extern "C" int32_t windowBackColorGetter(QxObject* w, int32_t) { return F(w)->backColor; }

extern "C" void windowBackColorSetter(QxObject* w, int32_t, int32_t v) {
  // The value is masked to 24 bits, so 0x12345678 is stored as 0x345678. The native window is only
  // updated while HasBackColor is on.
  F(w)->backColor = v & 0xFFFFFF;
  if (F(w)->view && F(w)->hasBackColor) F(w)->view->setBackground(true, F(w)->backColor);
}

// Balloon help has no native counterpart here: the text is kept.
extern "C" void windowBalloonHelpSetter(QxObject* w, int32_t pos, QxString* s) { stringSetter(w, pos, s); }

// objSetter stores the cursor at byte offset pos (68, mouseCursor); every cursor is then refreshed
// so the change shows at once.
extern "C" void formMouseCursorSetter(QxObject* w, int32_t pos, QxObject* cursor) {
  objSetter(w, pos, cursor);
  qx::ui::cursors::refreshAll();
}

// Without a view, X and Y both read 0. Each getter queries the native window for both coordinates
// and keeps one.
extern "C" int32_t windowMouseXGetter(QxObject* w, int32_t) {
  int32_t x = 0, y = 0;
  if (F(w)->view) qx::platform::windowMouse(F(w)->view->native(), &x, &y);
  return x;
}

extern "C" int32_t windowMouseYGetter(QxObject* w, int32_t) {
  int32_t x = 0, y = 0;
  if (F(w)->view) qx::platform::windowMouse(F(w)->view->native(), &x, &y);
  return y;
}

namespace qx::ui {
namespace {

#define ACC(f) reinterpret_cast<void*>(f)
constexpr uint32_t kWindowRow = 0x8;
// For the position accessors the last column is the selector 0 to 3. For the generic field
// accessors it is the byte offset in WindowFields, as checked by the static_asserts: 60 to 66 for
// the limits, 68 for the cursor, 72 for balloon help and 80 for the floater process. Rows with a
// null setter are read-only. The Graphics getter is a weak symbol and is null when nothing defines
// it.
const QxPropertyRow kProperties[] = {
    {kWindowRow, "Visible", "Boolean", ACC(WindowVisibleGetter), ACC(WindowVisibleSetter), 0},
    {kWindowRow, "Left", "Integer", ACC(windowPosGetter), ACC(windowPosSetter), 0},
    {kWindowRow, "Top", "Integer", ACC(windowPosGetter), ACC(windowPosSetter), 1},
    {kWindowRow, "Width", "Integer", ACC(windowPosGetter), ACC(windowPosSetter), 2},
    {kWindowRow, "Height", "Integer", ACC(windowPosGetter), ACC(windowPosSetter), 3},
    {kWindowRow, "Placement", "Integer", ACC(windowPlacementGetter), ACC(windowPlacementSetter), 0},
    {kWindowRow, "Title", "String", ACC(windowTitleGetter), ACC(windowTitleSetter), 0},
    {kWindowRow, "CloseBox", "Boolean", ACC(windowCloseBoxGetter), ACC(windowCloseBoxSetter), 0},
    {kWindowRow, "GrowIcon", "Boolean", ACC(windowGrowIconGetter), ACC(windowGrowIconSetter), 0},
    {kWindowRow, "ZoomIcon", "Boolean", ACC(windowZoomIconGetter), ACC(windowZoomIconSetter), 0},
    {kWindowRow, "Frame", "Integer", ACC(windowFrameGetter), ACC(windowFrameSetter), 0},
    {kWindowRow, "Backdrop", "Picture", ACC(windowBackdropGetter), ACC(windowBackdropSetter), 0},
    {kWindowRow, "HasBackColor", "Boolean", ACC(windowHasBackColorGetter), ACC(windowHasBackColorSetter), 0},
    {kWindowRow, "BackColor", "Color", ACC(windowBackColorGetter), ACC(windowBackColorSetter), 0},
    {kWindowRow, "BalloonHelp", "String", ACC(stringGetter), ACC(windowBalloonHelpSetter), 72},
    {kWindowRow, "MinWidth", "Integer", ACC(qx::fields::shortGetter), ACC(qx::fields::shortSetter), 60},
    {kWindowRow, "MinHeight", "Integer", ACC(qx::fields::shortGetter), ACC(qx::fields::shortSetter), 62},
    {kWindowRow, "MaxWidth", "Integer", ACC(qx::fields::shortGetter), ACC(qx::fields::shortSetter), 64},
    {kWindowRow, "MaxHeight", "Integer", ACC(qx::fields::shortGetter), ACC(qx::fields::shortSetter), 66},
    {kWindowRow, "MouseCursor", "MouseCursor", ACC(objGetter), ACC(formMouseCursorSetter), 68},
    {kWindowRow, "ControlCount", "Integer", ACC(windowControlCountGetter), nullptr, 0},
    {kWindowRow, "FloaterProcess", "String", ACC(stringGetter), ACC(stringSetter), 80},
    {kWindowRow, "MouseX", "Integer", ACC(windowMouseXGetter), nullptr, 0},
    {kWindowRow, "MouseY", "Integer", ACC(windowMouseYGetter), nullptr, 0},
    {kWindowRow, "Graphics", "Graphics", ACC(windowGraphicsGetter), nullptr, 0},
};
#undef ACC

}  // namespace
}  // namespace qx::ui

// Ties the constructor, the finaliser, the property rows and the event rows into the Window class
// behaviour.
extern const QxClassBehaviour qxClass_Window = {
    qx::ui::constructWindow, qx::ui::destroyWindow, QX_ROWS(qx::ui::kProperties), nullptr, 0, QX_ROWS(qx::ui::gEvents),
    nullptr, 0,
};
