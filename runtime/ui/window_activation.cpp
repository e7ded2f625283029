// Activation and the owner stack.
#include "ui/window_activation.h"

#include <vector>

#include "core/events.h"
#include "platform/native_ui.h"
#include "ui/event_boundary.h"
#include "ui/window_class.h"
#include "ui/window_kinds.h"
#include "ui/window_view.h"

namespace qx::ui {
namespace {

WindowView* gActive = nullptr;
WindowView* gActiveDocument = nullptr;  // the last document window activated
std::vector<WindowView*> gOwners;

void raiseOn(WindowView* v, WindowEvent e) {
  QxObject* w = v->window();
  atBoundary(w, [w, e] { qx::events::raise(w, windowEvent(e), 0); });
}

// A press on a window other than the top of the owner stack beeps and is
// swallowed.
bool pressFilter(platform::NativeWindow* w) {
  if (gOwners.empty() || !w || gOwners.back()->native() == w) return false;
  platform::beep();
  return true;
}

}  // namespace

void activate(WindowView* now) {
  if (!now || now == gActive) return;
  WindowView* old = gActive;
  gActive = now;
  if (windowKind(now->kind()).document) gActiveDocument = now;
  if (old) raiseOn(old, WindowEvent::Deactivate);
  if (gActive == now) raiseOn(now, WindowEvent::Activate);
}

// While no window of the runtime has the focus, the last active one stays.
void updateActivation() { activate(WindowView::ofNative(platform::focusWindow())); }

void forgetView(WindowView* v) {
  if (gActive == v) gActive = nullptr;
  if (gActiveDocument == v) gActiveDocument = nullptr;
  for (size_t i = gOwners.size(); i-- > 0;)
    if (gOwners[i] == v) gOwners.erase(gOwners.begin() + static_cast<long>(i));
}

void pushOwner(WindowView* v) {
  if (windowKind(v->kind()).owner) gOwners.push_back(v);
}

WindowView* activeDocument() { return gActiveDocument; }

WindowView* currentOwner() { return gOwners.empty() ? nullptr : gOwners.back(); }

void installPressFilter() { platform::setPressFilter(pressFilter); }

}  // namespace qx::ui
