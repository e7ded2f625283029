// Panes: creation at the control's bounds in its window, state codes, the
// focus, and the click that reaches the control across the event boundary.
#include "ui/pane.h"

#include "ui/control_object.h"
#include "ui/event_boundary.h"
#include "ui/window_view.h"

namespace qx::ui {

Pane* Pane::create(QxObject* control, const PaneClass* cls) {
  ControlFields* c = controlFields(control);
  if (!c->view || !c->view->native()) return nullptr;
  if (c->pane) c->pane->destroy();
  auto* p = new Pane;
  p->control_ = control;
  p->view_ = c->view;
  p->cls_ = cls;
  const Rect16& b = c->bounds;
  p->native_ = plat::widgetCreate(c->view->native(), cls->kind, b.left, b.top, b.width(), b.height(), p);
  c->pane = p;
  c->view->addPane(p);
  return p;
}

void Pane::destroy() {
  if (view_) view_->removePane(this);
  controlFields(control_)->pane = nullptr;
  plat::widgetDestroy(native_);
  delete this;
}

void Pane::setState(int32_t code) {
  switch (code) {
    case kEnable:
    case kDisable:
      enabled_ = code == kEnable;
      plat::widgetSetEnabled(native_, enabled_);
      break;
    case kShow:
    case kHide:
      shown_ = code == kShow;
      plat::widgetSetVisible(native_, visible());
      break;
    default: return;
  }
  if (cls_->isPushButton) view_->updateDefaultLook();
}

void Pane::setBounds(const Rect16& r) { plat::widgetSetBounds(native_, r.left, r.top, r.width(), r.height()); }

bool Pane::acceptsFocus() const { return cls_->acceptsFocus && enabled_ && cls_->acceptsFocus(control_); }

void Pane::takeFocus() {
  plat::widgetTakeFocus(native_);
  view_->focusPane = this;
  if (cls_->isPushButton) view_->updateDefaultLook();
}

// The toolkit calls this from its event handling: the control's class runs
// behind the event boundary. The pane may be gone when the call returns.
void Pane::clicked() {
  if (!cls_->click) return;
  QxObject* c = control_;
  auto* click = cls_->click;
  atBoundary(c, [c, click] { click(c); });
}

void Pane::focusTaken() {
  view_->focusPane = this;
  view_->updateDefaultLook();
}

}  // namespace qx::ui
