// Panes: creation at the control's bounds in its window, child panes, state
// codes passed down to the children, the focus, text passed only to shown
// widgets, idle work, and the native reports that reach the hooks across
// the event boundary.
#include "ui/pane.h"

#include <string>

#include "ui/control_object.h"
#include "ui/event_boundary.h"
#include "ui/event_loop.h"
#include "ui/native_text.h"
#include "ui/window_view.h"

namespace qx::ui {
namespace {

// Runs f behind the event boundary with the pane's control kept alive.
template <typename F>
void behindBoundary(QxObject* control, F&& f) {
  atBoundary(control, std::forward<F>(f));
}

}  // namespace

bool Pane::canCreate(QxObject* control) {
  ControlFields* c = controlFields(control);
  // A pane can only be made when the control's window view has a native window for the widget;
  // make returns null otherwise.
  return c->view && c->view->native();
}

Rect16 Pane::controlBounds(QxObject* control) { return controlFields(control)->bounds; }

void Pane::attach(QxObject* control, const PaneClass* cls, Pane* parent, const Rect16& r) {
  ControlFields* c = controlFields(control);
  control_ = control;
  view_ = c->view;
  cls_ = cls;
  bounds_ = r;
  parent_ = parent;
  // A child is linked last among its siblings and starts with its parent's current visibility and
  // enabling.
  if (parent) {
    Pane** at = &parent->firstChild_;
    while (*at) at = &(*at)->nextSibling_;
    *at = this;
    parentShown_ = parent->visible();
    parentEnabled_ = parent->enabled();
  } else {
    // A control's own pane replaces any earlier one, which is destroyed first, children included.
    if (c->pane) c->pane->destroy();
    c->pane = this;
  }
  // The pane itself is passed as the widget's event receiver, so the toolkit's reports reach the
  // Pane overrides.
  native_ = platform::widgetCreate(view_->native(), cls->kind, r.left, r.top, r.width(), r.height(), this);
  view_->addPane(this);
  // The pane's state is applied to the new widget before created() runs.
  if (!visible()) platform::widgetSetVisible(native_, false);
  if (!enabled()) platform::widgetSetEnabled(native_, false);
  created();
}

Pane::~Pane() = default;

void Pane::destroy() {
  // The flag makes a repeated call during destruction return at once; draw also checks it.
  if (beingDestroyed_) return;
  beingDestroyed_ = true;
  while (firstChild_) firstChild_->destroy();
  closing();
  // Stops the periodic idle task, which holds this pointer.
  setWantsIdle(false);
  if (parent_) {
    for (Pane** at = &parent_->firstChild_; *at; at = &(*at)->nextSibling_)
      if (*at == this) {
        *at = nextSibling_;
        break;
      }
  } else if (controlFields(control_)->pane == this) {
    controlFields(control_)->pane = nullptr;
  }
  if (view_) view_->removePane(this);
  platform::widgetDestroy(native_);
  // The pane is freed here: no caller may touch it after destroy returns.
  delete this;
}

void Pane::setState(int32_t code) {
  // Codes other than these four return without updating the default-button look.
  switch (code) {
    case kEnable:
    case kDisable:
      enabled_ = code == kEnable;
      applyEnabling();
      break;
    case kShow:
    case kHide:
      shown_ = code == kShow;
      applyVisibility();
      break;
    default: return;
  }
  // A push button's state can change which button looks like the default, so the view recomputes
  // it.
  if (cls_->isPushButton) view_->updateDefaultLook();
}

void Pane::setParentShown(bool on) {
  if (parentShown_ == on) return;
  parentShown_ = on;
  applyVisibility();
  if (cls_->isPushButton) view_->updateDefaultLook();
}

void Pane::applyVisibility() {
  // Children are updated first: hiding a pane sets each child's parentShown_ false, so its
  // visible() is false and the recursion hides its children too.
  for (Pane* p = firstChild_; p; p = p->nextSibling_) {
    p->parentShown_ = visible();
    p->applyVisibility();
  }
  platform::widgetSetVisible(native_, visible());
  // Text remembered while hidden is passed as soon as the pane shows.
  if (visible()) passPendingText();
}

void Pane::applyEnabling() {
  for (Pane* p = firstChild_; p; p = p->nextSibling_) {
    p->parentEnabled_ = enabled();
    p->applyEnabling();
  }
  // A widget whose usable() is false stays disabled even when enabled() is true.
  platform::widgetSetEnabled(native_, enabled() && usable());
}

void Pane::setBounds(const Rect16& r) {
  bounds_ = r;
  platform::widgetSetBounds(native_, r.left, r.top, r.width(), r.height());
  moved();
}

bool Pane::acceptsFocus() const { return enabled() && canTakeFocus(); }

// A null acceptsFocus in the class means the pane never takes the focus.
bool Pane::canTakeFocus() const { return cls_->acceptsFocus && cls_->acceptsFocus(control_); }

void Pane::takeFocus() {
  platform::widgetTakeFocus(native_);
  view_->focusPane = this;
  if (cls_->isPushButton) view_->updateDefaultLook();
}

bool Pane::hasFocus() const { return platform::widgetHasFocus(native_); }

void Pane::invalidate() { platform::widgetRedraw(native_); }

void Pane::invalidate(const Rect16& r) { platform::widgetRedrawArea(native_, r.left, r.top, r.width(), r.height()); }

void Pane::refresh() {
  platform::widgetRedraw(native_);
  platform::flushDrawing();
}

void Pane::passText(int32_t pos) {
  if (!visible()) {
    // Only the field's position is kept, so the String sent when the pane shows is the field's
    // value at that time.
    pendingText_ = pos;
    return;
  }
  sendText(pos);
}

void Pane::sendText(int32_t pos) {
  // Cleared first, so passPendingText does not send the same text again.
  pendingText_ = -1;
  std::string t = toNative(qx::objects::field<QxString*>(control_, pos));
  platform::widgetSetText(native_, t.data(), static_cast<int32_t>(t.size()));
}

void Pane::passPendingText() {
  if (pendingText_ >= 0) sendText(pendingText_);
}

QxString* Pane::text() const {
  // While text is pending the widget holds stale text, so the control's field is returned with a
  // new reference instead.
  if (pendingText_ >= 0) return qx::strings::retain(qx::objects::field<QxString*>(control_, pendingText_));
  return fromNative(platform::widgetText(native_));
}

namespace {

void idleTask(void* pane) { static_cast<Pane*>(pane)->idle(); }

}  // namespace

void Pane::setWantsIdle(bool on) {
  if (on == wantsIdle_) return;
  wantsIdle_ = on;
  if (on) addPeriodicTask(idleTask, this, 1);
  else removePeriodicTask(idleTask, this);
}

void Pane::idle() {
  Pane* self = this;
  // The lambda captures the pane pointer, not the lambda's own context, and does nothing after the
  // hook.
  behindBoundary(control_, [self] { self->onIdle(); });
}

// Default hooks: what the pane's class table says.

void Pane::onClick() {
  if (cls_->click) cls_->click(control_);
}

void Pane::uncheck() {
  if (cls_->uncheck) cls_->uncheck(control_);
}

bool Pane::onKeyDown(QxString*, int32_t, int32_t) { return false; }
bool Pane::onMouseDown(int32_t, int32_t, int32_t, int32_t) { return false; }
void Pane::onMouseDrag(int32_t, int32_t) {}
void Pane::onMouseUp(int32_t, int32_t) {}
void Pane::onDraw(int32_t, int32_t, int32_t, int32_t) {}

// Native reports.

void Pane::clicked() {
  Pane* self = this;
  behindBoundary(control_, [self] { self->onClick(); });
}

void Pane::focusTaken() {
  // The focus pane is recorded and the default look updated before the hook runs, so the hook sees
  // the new focus.
  view_->focusPane = this;
  view_->updateDefaultLook();
  Pane* self = this;
  behindBoundary(control_, [self] { self->onGotFocus(); });
}

void Pane::focusLost() {
  Pane* self = this;
  behindBoundary(control_, [self] { self->onLostFocus(); });
}

void Pane::changed() {
  Pane* self = this;
  behindBoundary(control_, [self] { self->onChange(); });
}

void Pane::selectionChanged() {
  Pane* self = this;
  behindBoundary(control_, [self] { self->onSelectionChange(); });
}

bool Pane::keyDown(const char* text, int32_t length, int32_t virtualKey, int32_t modifiers) {
  bool consumed = false;
  Pane* self = this;
  // The key text becomes a String inside the boundary and its reference is dropped after the hook;
  // a hook that keeps it must retain it.
  behindBoundary(control_, [&] {
    QxString* s = fromNative(text, length);
    consumed = self->onKeyDown(s, virtualKey, modifiers);
    RuntimeUnlockString(s);
  });
  return consumed;
}

bool Pane::mouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks) {
  bool captured = false;
  Pane* self = this;
  behindBoundary(control_, [&] { captured = self->onMouseDown(x, y, modifiers, clicks); });
  return captured;
}

void Pane::mouseDrag(int32_t x, int32_t y) {
  Pane* self = this;
  behindBoundary(control_, [=] { self->onMouseDrag(x, y); });
}

void Pane::mouseUp(int32_t x, int32_t y) {
  Pane* self = this;
  behindBoundary(control_, [=] { self->onMouseUp(x, y); });
}

void Pane::draw(int32_t x, int32_t y, int32_t width, int32_t height) {
  // Hidden panes and panes being destroyed are not painted.
  if (!visible() || beingDestroyed_) return;
  Pane* self = this;
  behindBoundary(control_, [=] { self->onDraw(x, y, width, height); });
}

}  // namespace qx::ui
