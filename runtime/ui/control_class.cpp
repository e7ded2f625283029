// Control and RectControl: the common property table, geometry and the lock
// rules, visibility and enabling passed on to the pane, the finaliser, and
// the CreatePane step of window construction.
#include "ui/control_class.h"

#include <cstring>

#include "core/events.h"
#include "core/field_accessors.h"
#include "core/runtime_classes.h"
#include "ui/control_object.h"
#include "ui/mouse_cursors.h"
#include "ui/controls/timer.h"
#include "ui/native_text.h"
#include "ui/pane.h"
#include "ui/window_class.h"

namespace qx::ui {
namespace {

// The order of these rows and the next table is what controlEvent relies on: ControlEvent values 0
// to 3 are rows here, 4 onward are rows of gRectControlEvents.
QxEventRow gControlEvents[] = {
    {0, "CreatePane", "", "", 0, nullptr},
    {0, "Open", "", "", 0, nullptr},
    {0, "Close", "", "", 0, nullptr},
    {0, "DropObject", "obj As DragItem", "", 0, nullptr},
};
QxEventRow gRectControlEvents[] = {
    {0, "MouseMove", "X As Integer, Y As Integer", "", 503, nullptr},
    {0, "MouseEnter", "", "", 504, nullptr},
    {0, "MouseExit", "", "", 505, nullptr},
    {0, "ConstructContextualMenu", "Base As MenuItem, X As Integer, Y As Integer", "Boolean", 0, nullptr},
    {0, "ContextualMenuAction", "HitItem As MenuItem", "Boolean", 0, nullptr},
};

ControlFields* F(QxObject* c) { return controlFields(c); }

// The pane is destroyed before the strings and cursor are released; the fields are then nulled so
// nothing is left pointing at released values.
void destroyControl(QxObject* o, QxClass*) {
  ControlFields* c = F(o);
  if (c->pane) c->pane->destroy();
  RuntimeUnlockString(c->name);
  RuntimeUnlockString(c->balloonHelp);
  RuntimeUnlockString(c->disabledBalloonHelp);
  qx::objects::release(c->mouseCursor);
  c->name = c->balloonHelp = c->disabledBalloonHelp = nullptr;
  c->mouseCursor = nullptr;
}

// New controls are visible and enabled until their texts say otherwise.
void constructControl(QxObject* o, QxClass*) {
  // kNotInArray marks a control that is not part of a control array.
  F(o)->visible = 1;
  F(o)->enabled = 1;
  F(o)->index = kNotInArray;
}

}  // namespace

// Example: i = 7 reads gRectControlEvents[3], ConstructContextualMenu, so the enum must follow the
// two tables' order.
const QxEventDecl* controlEvent(ControlEvent e) {
  int i = static_cast<int>(e);
  return i < 4 ? gControlEvents[i].declaration : gRectControlEvents[i - 4].declaration;
}

bool isControl(const QxObject* o) {
  return o && qx::classes::inherits(o->cls, qx::runtime_classes::get(qx::runtime_classes::Id::Control));
}

// A control without a pane is never hit, whatever its bounds; x and y are in the same coordinates
// as the control's bounds.
bool shownAt(const ControlFields& c, int32_t x, int32_t y) {
  return c.pane && c.pane->visible() && c.bounds.containsPoint(x, y);
}

// dw and dh are how much the window grew. Example: left 10, right 50, dw 20: with LockRight alone
// the control moves to 30..70; with LockLeft too it stretches to 10..70; with no right lock it
// stays put.
Rect16 lockedBounds(const ControlFields& c, int32_t dw, int32_t dh) {
  Rect16 r = c.bounds;
  if (c.lockRight) {
    r.right = int16_t(r.right + dw);
    if (!c.lockLeft) r.left = int16_t(r.left + dw);
  }
  if (c.lockBottom) {
    r.bottom = int16_t(r.bottom + dh);
    if (!c.lockTop) r.top = int16_t(r.top + dh);
  }
  return r;
}

// Selectors 0 to 3 are the parameters of the Left, Top, Width and Height property rows; any other
// selector reads 0.
int32_t rectPart(const Rect16& r, int32_t selector) {
  switch (selector) {
    case 0: return r.left;
    case 1: return r.top;
    case 2: return r.width();
    case 3: return r.height();
    default: return 0;
  }
}

// Rect16 is built here as top, left, bottom, right. Moving left or top keeps the size: left 10,
// right 50, v 30 gives left 30, right 70. Width and height move only right or bottom.
Rect16 withRectPart(Rect16 r, int32_t selector, int32_t v) {
  switch (selector) {
    case 0: return {r.top, int16_t(v), r.bottom, int16_t(r.right + (v - r.left))};
    case 1: return {int16_t(v), r.left, int16_t(r.bottom + (v - r.top)), r.right};
    case 2: r.right = int16_t(r.left + v); return r;
    case 3: r.bottom = int16_t(r.top + v); return r;
    default: return r;
  }
}

// The CreatePane handler is expected to set the pane; with none, nothing more happens. Visibility
// and enabling set before the pane existed were only stored, so they are applied to the new pane
// here.
void createPaneOf(QxObject* control, bool withTabPanelIndex) {
  qx::events::raise(control, controlEvent(ControlEvent::CreatePane), 0);
  Pane* p = F(control)->pane;
  if (!p) return;
  if (withTabPanelIndex) p->tabPanelIndex = F(control)->tabPanelIndex;
  if (!F(control)->visible) p->setState(kHide);
  if (!F(control)->enabled) p->setState(kDisable);
}

// The new string is retained before the old one is released, so storing the string already held
// keeps it alive.
void replaceString(QxObject* o, int32_t pos, QxString* s) {
  QxString*& field = qx::objects::field<QxString*>(o, pos);
  QxString* old = field;
  field = qx::strings::retain(s);
  RuntimeUnlockString(old);
}

// Matched without regard to case; some faces map to an empty name and any face not listed passes
// unchanged.
const char* mappedFace(const char* face) {
  static const char* const kMap[][2] = {
      {"System", ""},           {"Application", ""},     {"Geneva", ""},
      {"Courier", "Courier New"}, {"Times", "Times New Roman"}, {"Helvetica", "Arial"},
      {"Osaka", "MS UI Gothic"}, {"MS Sans Serif", ""},
  };
  for (const auto& m : kMap)
    if (strcasecmp(face, m[0]) == 0) return m[1];
  return face;
}

// f holds the field positions of the font properties inside o; faceStorage owns the text the
// returned choice points at, so it must outlive every use of that choice.
platform::FontChoice fontChoice(QxObject* o, const FontFields& f, std::string& faceStorage) {
  faceStorage = qx::strings::text(qx::objects::field<QxString*>(o, f.face));
  faceStorage = mappedFace(faceStorage.c_str());
  return {faceStorage.c_str(), qx::objects::field<int16_t>(o, f.size), qx::objects::field<uint8_t>(o, f.bold) != 0,
          qx::objects::field<uint8_t>(o, f.italic) != 0, qx::objects::field<uint8_t>(o, f.underline) != 0};
}

// The face text lives in this call's frame, for as long as widgetSetFont uses the choice.
void passPaneFont(QxObject* o, const FontFields& f) {
  if (!F(o)->pane) return;
  std::string face;
  platform::widgetSetFont(F(o)->pane->native(), fontChoice(o, f, face));
}

void passPaneText(QxObject* o, int32_t pos) {
  if (F(o)->pane) F(o)->pane->passText(pos);
}

}  // namespace qx::ui

using qx::ui::F;

extern "C" int32_t ctlPosGetter(QxObject* c, int32_t sel) { return qx::ui::rectPart(F(c)->bounds, sel); }

// An unchanged rectangle returns early, so the pane is only told about real changes.
extern "C" void ctlPosSetter(QxObject* c, int32_t sel, int32_t v) {
  qx::ui::Rect16 r = qx::ui::withRectPart(F(c)->bounds, sel, v);
  if (r == F(c)->bounds) return;
  F(c)->bounds = r;
  if (F(c)->pane) F(c)->pane->setBounds(r);
}

extern "C" int32_t controlVisibleGetter(QxObject* c, int32_t) { return F(c)->visible; }

// Only the low byte counts: 256 is False. The field is stored even without a pane, for
// createPaneOf to apply later.
extern "C" void ControlVisibleSetter(QxObject* c, int32_t, int32_t v) {
  bool on = (v & 0xFF) != 0;
  if (F(c)->pane) F(c)->pane->setState(on ? qx::ui::kShow : qx::ui::kHide);
  F(c)->visible = on;
}

extern "C" int32_t controlEnabledGetter(QxObject* c, int32_t) { return F(c)->enabled; }

extern "C" void controlEnabledSetter(QxObject* c, int32_t, int32_t v) {
  bool on = (v & 0xFF) != 0;
  F(c)->enabled = on;
  if (F(c)->pane) F(c)->pane->setState(on ? qx::ui::kEnable : qx::ui::kDisable);
}

// Each lock has a getter and a setter that keeps only the low byte; lockedBounds reads these four
// fields.
#define LOCK_ACCESSORS(Name, field)                                                                  \
  extern "C" int32_t control##Name##Getter(QxObject* c, int32_t) { return F(c)->field; }              \
  extern "C" void control##Name##Setter(QxObject* c, int32_t, int32_t v) { F(c)->field = (v & 0xFF) != 0; }
LOCK_ACCESSORS(LockLeft, lockLeft)
LOCK_ACCESSORS(LockTop, lockTop)
LOCK_ACCESSORS(LockRight, lockRight)
LOCK_ACCESSORS(LockBottom, lockBottom)
#undef LOCK_ACCESSORS

// Help texts have no native counterpart here: they are kept.
extern "C" void controlBalloonHelpSetter(QxObject* c, int32_t, QxString* s) {
  qx::ui::replaceString(c, offsetof(qx::ui::ControlFields, balloonHelp), s);
}
extern "C" void controlDisabledBalloonHelpSetter(QxObject* c, int32_t, QxString* s) {
  qx::ui::replaceString(c, offsetof(qx::ui::ControlFields, disabledBalloonHelp), s);
}
// The cursor is stored first so that refreshAll sees the new one.
extern "C" void controlMouseCursorSetter(QxObject* c, int32_t pos, QxObject* cursor) {
  objSetter(c, pos, cursor);
  qx::ui::cursors::refreshAll();
}

// Also the Self of a window's timer's handlers.
extern "C" QxObject* controlWindowGetter(QxObject* c, int32_t) {
  // A non-control is taken for a timer and answered with its owner window; the caller receives a
  // count of the window.
  QxObject* w = qx::ui::isControl(c) ? F(c)->window : qx::ui::timer::ownerWindow(c);
  qx::objects::retain(w);
  return w;
}

// 0 while the control has no pane or no window; otherwise the window's own MouseX or MouseY.
extern "C" int32_t controlMouseXGetter(QxObject* c, int32_t sel) {
  return F(c)->pane && F(c)->window ? windowMouseXGetter(F(c)->window, sel) : 0;
}
extern "C" int32_t controlMouseYGetter(QxObject* c, int32_t sel) {
  return F(c)->pane && F(c)->window ? windowMouseYGetter(F(c)->window, sel) : 0;
}

namespace qx::ui {
namespace {

#define ACC(f) reinterpret_cast<void*>(f)
// Each row gives flags, name, type, getter, setter and parameter; the parameter is a field
// position for the plain field accessors, a selector for ctlPos, and unused by the other
// accessors.
const QxPropertyRow kControlProperties[] = {
    {0x80, "Name", "String", ACC(stringGetter), ACC(stringSetter), 20},
    {0x80, "Index", "Integer", ACC(qx::fields::intGetter), ACC(qx::fields::intSetter), 24},
    // Read by code; set by the window's texts only (the page is taken at
    // pane creation).
    {0x40, "TabPanelIndex", "Integer", ACC(paneIntGetter), ACC(qx::fields::intSetter), 28},
    {0, "BalloonHelp", "String", ACC(stringGetter), ACC(controlBalloonHelpSetter), 64},
    {0, "DisabledBalloonHelp", "String", ACC(stringGetter), ACC(controlDisabledBalloonHelpSetter), 68},
    {0, "MouseCursor", "MouseCursor", ACC(objGetter), ACC(controlMouseCursorSetter), 60},
    {0, "MouseX", "Integer", ACC(controlMouseXGetter), nullptr, 0},
    {0, "MouseY", "Integer", ACC(controlMouseYGetter), nullptr, 0},
    {0, "Window", "Window", ACC(controlWindowGetter), nullptr, 0},
};
const QxPropertyRow kRectControlProperties[] = {
    {0, "Visible", "Boolean", ACC(controlVisibleGetter), ACC(ControlVisibleSetter), 0},
    {0, "Left", "Integer", ACC(ctlPosGetter), ACC(ctlPosSetter), 0},
    {0, "Top", "Integer", ACC(ctlPosGetter), ACC(ctlPosSetter), 1},
    {0, "Width", "Integer", ACC(ctlPosGetter), ACC(ctlPosSetter), 2},
    {0, "Height", "Integer", ACC(ctlPosGetter), ACC(ctlPosSetter), 3},
    {0, "Enabled", "Boolean", ACC(controlEnabledGetter), ACC(controlEnabledSetter), 0},
    {0, "LockLeft", "Boolean", ACC(controlLockLeftGetter), ACC(controlLockLeftSetter), 0},
    {0, "LockTop", "Boolean", ACC(controlLockTopGetter), ACC(controlLockTopSetter), 0},
    {0, "LockRight", "Boolean", ACC(controlLockRightGetter), ACC(controlLockRightSetter), 0},
    {0, "LockBottom", "Boolean", ACC(controlLockBottomGetter), ACC(controlLockBottomSetter), 0},
};
#undef ACC

}  // namespace
}  // namespace qx::ui

// RectControl's table supplies properties and events only, with no constructor or finaliser of its
// own.
extern const QxClassBehaviour qxClass_Control = {
    qx::ui::constructControl, qx::ui::destroyControl, QX_ROWS(qx::ui::kControlProperties), nullptr, 0,
    QX_ROWS(qx::ui::gControlEvents), nullptr, 0,
};
extern const QxClassBehaviour qxClass_RectControl = {
    nullptr, nullptr, QX_ROWS(qx::ui::kRectControlProperties), nullptr, 0, QX_ROWS(qx::ui::gRectControlEvents), nullptr,
    0,
};
