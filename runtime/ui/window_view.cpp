// Window views: the native window of a window object, its list of panes,
// its geometry kept in line with the window's bounds, and the window and
// control events raised from native events (behind the event boundary).
#include "ui/window_view.h"
#include "ui/window_ties.h"

#include <cstdio>
#include <cstdlib>

#include "core/events.h"
#include "core/exit_list.h"
#include "core/runtime_classes.h"
#include "core/startup_hooks.h"
#include "core/unwinder.h"
#include "ui/paint_hooks.h"
#include "ui/control_class.h"
#include "ui/control_dictionary.h"
#include "ui/control_object.h"
#include "ui/contextual_menus.h"
#include "ui/controls/push_button.h"
#include "ui/event_boundary.h"
#include "ui/mdi_frame.h"
#include "ui/menu_bar.h"
#include "ui/native_text.h"
#include "ui/pane.h"
#include "ui/window_activation.h"
#include "ui/window_class.h"
#include "ui/window_kinds.h"
#include "ui/window_object.h"

namespace qx::ui {
namespace {

// Head of the singly linked list of live views, newest first, since create pushes at the front.
WindowView* gFirst = nullptr;

WindowFields* W(QxObject* w) { return windowFields(w); }

bool isCanvas(const QxObject* o) { return qx::classes::inherits(o->cls, qx::runtime_classes::get(qx::runtime_classes::Id::Canvas)); }

}  // namespace

// A program that makes windows cannot go on without a display.
void noDisplay() {
  std::fprintf(stderr, "QX App: no X display can be opened (is DISPLAY set?); the application must shut down.\n");
  qx::exitlist::teardown();
  std::fflush(nullptr);
  std::_Exit(1);
}

WindowView* WindowView::first() { return gFirst; }

int32_t WindowView::count() {
  int32_t n = 0;
  for (WindowView* v = gFirst; v; v = v->next_) n++;
  return n;
}

// A null native window matches nothing.
WindowView* WindowView::ofNative(const platform::NativeWindow* w) {
  for (WindowView* v = gFirst; v && w; v = v->next_)
    if (v->native_ == w) return v;
  return nullptr;
}

// The view takes its own reference to the window, which destroy drops last. If the native window
// cannot be made, noDisplay ends the process. A new window is owned by the current owner view, or
// else by the MDI frame when there is one.
WindowView* WindowView::create(QxObject* window, int32_t kind) {
  WindowFields* w = W(window);
  const WindowKind& traits = windowKind(kind);
  bool resizable = traits.resizable && w->growIcon;
  bool border = traits.caption;  // kinds without a caption are bare popups
  platform::WindowShape shape{w->bounds.left, w->bounds.top, w->bounds.width(), w->bounds.height(), resizable, border};
  shape.closeBox = w->closeBox;
  shape.minW = w->minWidth, shape.minH = w->minHeight, shape.maxW = w->maxWidth, shape.maxH = w->maxHeight;
  auto* v = new WindowView;
  std::string title = toNative(w->title);
  v->native_ = platform::windowCreate(shape, title.data(), static_cast<int32_t>(title.size()), v);
  if (!v->native_) {
    delete v;
    noDisplay();
  }
  v->kind_ = kind;
  v->window_ = window;
  qx::objects::retain(window);
  w->view = v;
  v->next_ = gFirst;
  gFirst = v;
  // wantedVisible keeps its initial value unless the definition hid the window.
  if (!w->visible) v->wantedVisible = false;
  if (WindowView* owner = currentOwner()) {
    v->owner_ = owner;
    platform::windowSetOwner(v->native_, owner->native());
  } else if (platform::NativeWindow* frame = mdi::frame()) {
    platform::windowSetOwner(v->native_, frame);
  }
  pushOwner(v);
  menus::offerBar(v, kind);
  return v;
}

void WindowView::show() {
  wantedVisible = true;
  // Measured before windowShow, so showing a window already on screen neither re-parents nor
  // re-activates anything.
  bool appears = !platform::windowShown(native_);
  platform::windowShow(native_);
  if (appears)  // windows made while this one was hidden learn their owner now
    for (WindowView* v = gFirst; v; v = v->next_)
      if (v->owner_ == this) platform::windowSetOwner(v->native_, native_);
  // Dialogs and floating windows already on the screen (one that this
  // window's Open showed) stay above a window that appears after them,
  // with or without a window manager.
  if (appears && !windowKind(kind_).owner)
    for (WindowView* v = gFirst; v; v = v->next_)
      if (v != this && windowKind(v->kind_).owner && platform::windowShown(v->native_)) platform::windowRaise(v->native_);
  if (appears) activate(this);
}

void WindowView::hide() {
  // Clearing wantedVisible also ends RuntimeShowModal's loop.
  if (platform::windowShown(native_)) platform::windowHide(native_);
  wantedVisible = false;
}

bool WindowView::shownNow() const { return platform::windowShown(native_); }

// Applies the program's bounds to the native window. Resized is raised here only for a size set by
// the program; user resizes arrive through geometryChanged instead.
void WindowView::synchronise() {
  const Rect16& b = W(window_)->bounds;
  int32_t x = 0, y = 0, width = 0, height = 0;
  platform::windowClientGeometry(native_, &x, &y, &width, &height);
  if (x != b.left || y != b.top || width != b.width() || height != b.height()) {
    bool sized = width != b.width() || height != b.height();
    platform::windowSetBounds(native_, b.left, b.top, b.width(), b.height());
    if (sized && resizedByProgram_) {
      resizedByProgram_ = false;
      atBoundary(window_, [this] { resized(); });
      // The Resized handler may have closed the window and deleted this view, so nothing further
      // may touch it.
      if (!isLive(this)) return;
    }
  }
  if (wantedVisible && !platform::windowShown(native_)) show();
}

bool WindowView::isLive(const WindowView* v) {
  for (WindowView* l = gFirst; l; l = l->next_)
    if (l == v) return true;
  return false;
}

void WindowView::setTitle(const QxString* title) {
  std::string t = toNative(title);
  platform::windowSetTitle(native_, t.data(), static_cast<int32_t>(t.size()));
}

// -1 tells the platform there is no background colour.
void WindowView::setBackground(bool has, int32_t rgb) { platform::windowSetBackground(native_, has ? rgb : -1); }

// The size is taken from the current bounds, so only the position changes.
void WindowView::moveTo(int32_t left, int32_t top) {
  const Rect16& b = W(window_)->bounds;
  platform::windowSetBounds(native_, left, top, b.width(), b.height());
  moved();
}

// Panes are appended, so Tab order is the order in which panes were added.
void WindowView::addPane(Pane* p) {
  Pane** at = &firstPane_;
  while (*at) at = &(*at)->next_;
  *at = p;
  p->next_ = nullptr;
}

void WindowView::removePane(Pane* p) {
  for (Pane** at = &firstPane_; *at; at = &(*at)->next_)
    if (*at == p) {
      *at = p->next_;
      break;
    }
  // Removing the focus pane leaves the window with no focus pane.
  if (focusPane == p) focusPane = nullptr;
}

// The first visible, enabled default push button in pane order wins.
Pane* WindowView::defaultButton() const {
  for (Pane* p = firstPane_; p; p = p->next_)
    if (p->paneClass()->isPushButton && p->visible() && p->enabled() && button::isDefault(p->control())) return p;
  return nullptr;
}

Pane* WindowView::cancelButton() const {
  for (Pane* p = firstPane_; p; p = p->next_)
    if (p->paneClass()->isPushButton && p->visible() && p->enabled() && button::isCancel(p->control())) return p;
  return nullptr;
}

void WindowView::updateDefaultLook() {
  // A focused push button takes the default look away from the default button.
  Pane* chosen = focusPane && focusPane->paneClass()->isPushButton ? focusPane : defaultButton();
  for (Pane* p = firstPane_; p; p = p->next_)
    if (p->paneClass()->isPushButton) platform::widgetSetDefaultLook(p->native(), p == chosen);
}

// Deltas are taken against the previous bounds: a width going from 300 to 340 gives dw 40, which
// moves or stretches controls locked to the right edge. previousBounds is updated first, so a
// nested resize measures from the new size.
void WindowView::resized() {
  WindowFields* w = W(window_);
  int32_t dw = w->bounds.width() - w->previousBounds.width();
  int32_t dh = w->bounds.height() - w->previousBounds.height();
  w->previousBounds = w->bounds;
  forEachEntry(window_, [&](QxObject* o) {
    if (!isControl(o)) return true;
    ControlFields* c = controlFields(o);
    if (!c->lockRight && !c->lockBottom) return true;
    c->bounds = lockedBounds(*c, dw, dh);
    if (c->pane) c->pane->setBounds(c->bounds);
    return true;
  });
  qx::events::raise(window_, windowEvent(WindowEvent::Resized), 0);
}

void WindowView::moved() { qx::events::raise(window_, windowEvent(WindowEvent::Moved), 0); }

void WindowView::requestClose() {
  // A CancelClose handler returning true keeps the window open.
  if (qx::events::raiseBoolean(window_, windowEvent(WindowEvent::CancelClose))) return;
  close();
}

// An exception out of a Close handler, caught by compiled code, leaves the
// window open and closable again.
__attribute__((noinline)) void WindowView::close() {
  // Guards against re-entry, for instance a Close handler that closes its own window again.
  if (closing_) return;
  closing_ = true;
  // Registered with this frame's address, so an exception unwinding past close resets closing_ and
  // leaves the window closable. On the normal path the cleanup is popped before destroy.
  qx::unwind::Cleanup reopen{reinterpret_cast<uintptr_t>(__builtin_frame_address(0)),
                             [](void* v) { static_cast<WindowView*>(v)->closing_ = false; }, this, nullptr};
  qx::unwind::pushCleanup(&reopen);
  QxObject* window = window_;
  forEachEntry(window, [](QxObject* o) {
    if (!isControl(o)) return true;
    Pane* p = controlFields(o)->pane;
    // The focus is dropped before the controls' Close events run.
    if (p && p->view()->focusPane == p) p->view()->focusPane = nullptr;
    qx::events::raise(o, controlEvent(ControlEvent::Close), 0);
    return true;
  });
  qx::events::raise(window, windowEvent(WindowEvent::Close), 0);
  qx::unwind::popCleanup(&reopen);
  destroy();
}

void WindowView::destroyPanes() {
  while (firstPane_) firstPane_->destroy();
}

// The window pointer is saved first because this view is deleted before the view's own reference
// is finally released. Windows this view owned are detached from it, tied objects and panes go
// before the controls are released, and the native window goes after them.
void WindowView::destroy() {
  QxObject* window = window_;
  forgetView(this);
  menus::viewGone(this);
  for (WindowView* v = gFirst; v; v = v->next_)
    if (v->owner_ == this) {
      v->owner_ = nullptr;
      platform::windowSetOwner(v->native_, nullptr);
    }
  window_ties::windowClosing(window);
  destroyPanes();
  releaseControls(window);
  platform::windowDestroy(native_);
  native_ = nullptr;
  for (WindowView** at = &gFirst; *at; at = &(*at)->next_)
    if (*at == this) {
      *at = next_;
      break;
    }
  W(window)->view = nullptr;
  // The global variable holds a reference of its own, which is dropped only while it still names
  // this window.
  if (globalVariable && *globalVariable == window) {
    *globalVariable = nullptr;
    qx::objects::release(window);
  }
  delete this;
  qx::objects::release(window);
}

// Native events: each runs its handlers behind the event boundary.

void WindowView::closeRequest() {
  QxObject* w = window_;
  atBoundary(w, [this] { requestClose(); });
}

void WindowView::geometryChanged(int32_t x, int32_t y, int32_t width, int32_t height) {
  WindowFields* w = W(window_);
  bool sized = width != w->bounds.width() || height != w->bounds.height();
  // The bounds are stored before the handlers run, so they see the new geometry: x 10, y 20, width
  // 300 and height 200 give {20, 10, 220, 310}.
  w->bounds = {int16_t(y), int16_t(x), int16_t(y + height), int16_t(x + width)};
  atBoundary(window_, [this, sized] {
    if (sized) resized();
    else moved();
  });
}

// Returns whether the MouseDown handler claimed the click.
bool WindowView::mouseDown(int32_t x, int32_t y, int32_t) {
  bool captured = false;
  atBoundary(window_, [&] {
    captured = qx::events::raiseBoolean(window_, windowEvent(WindowEvent::MouseDown), x, y);
  });
  return captured;
}

bool WindowView::contextMenu(int32_t x, int32_t y, bool fromKeyboard) {
  return contextual::request(this, x, y, fromKeyboard);
}

void WindowView::paint() {
  // Without a paint hook nothing is drawn.
  if (!hooks::paintWindow) return;
  QxObject* w = window_;
  atBoundary(w, [w] { hooks::paintWindow(w); });
}

void WindowView::mouseDrag(int32_t x, int32_t y) {
  atBoundary(window_, [&] { qx::events::raise(window_, windowEvent(WindowEvent::MouseDrag), 0, x, y); });
}

void WindowView::mouseUp(int32_t x, int32_t y) {
  atBoundary(window_, [&] { qx::events::raise(window_, windowEvent(WindowEvent::MouseUp), 0, x, y); });
}

// Controls under the point get MouseEnter once and MouseMove (a Canvas in
// its own coordinates); those left behind get MouseExit first.
void WindowView::mouseMove(int32_t x, int32_t y) {
  // Two passes over the controls: every exit is raised before any enter, so a handler never sees
  // two controls inside at once.
  atBoundary(window_, [&] {
    QxObject* window = window_;
    forEachEntry(window, [&](QxObject* o) {
      if (!isControl(o)) return true;
      ControlFields* c = controlFields(o);
      bool over = shownAt(*c, x, y) && c->pane->enabled();
      if (c->mouseInside && !over) {
        c->mouseInside = 0;
        qx::events::raise(o, controlEvent(ControlEvent::MouseExit), 0);
      }
      return true;
    });
    forEachEntry(window, [&](QxObject* o) {
      if (!isControl(o)) return true;
      ControlFields* c = controlFields(o);
      if (!(shownAt(*c, x, y) && c->pane->enabled())) return true;
      if (!c->mouseInside) {
        c->mouseInside = 1;
        qx::events::raise(o, controlEvent(ControlEvent::MouseEnter), 0);
        // Returning false stops the walk once the handler has closed the window.
        if (!W(window)->view) return false;  // closed by the handler: o went with the window's controls
      }
      // A Canvas gets coordinates relative to its own bounds: x 120 with a left edge of 100 gives
      // 20.
      bool local = isCanvas(o);
      qx::events::raise(o, controlEvent(ControlEvent::MouseMove), 0, local ? x - c->bounds.left : x,
                    local ? y - c->bounds.top : y);
      return true;
    });
    // The window's MouseMove is raised only if no handler closed the window.
    if (W(window)->view) qx::events::raise(window, windowEvent(WindowEvent::MouseMove), 0, x, y);
  });
}

// Every control that is still marked inside gets MouseExit before the window's own MouseExit.
void WindowView::mouseExit() {
  atBoundary(window_, [&] {
    QxObject* window = window_;
    forEachEntry(window, [](QxObject* o) {
      if (isControl(o) && controlFields(o)->mouseInside) {
        controlFields(o)->mouseInside = 0;
        qx::events::raise(o, controlEvent(ControlEvent::MouseExit), 0);
      }
      return true;
    });
    if (W(window)->view) qx::events::raise(window, windowEvent(WindowEvent::MouseExit), 0);
  });
}

}  // namespace qx::ui

namespace qx::hooks {

// The class name that the program's windows carry for the system.
void registerWindowClasses() { qx::platform::setWindowClassName("QXWindow"); }

}  // namespace qx::hooks
