// Windows: the backdrop and the Paint event when a window's area is drawn,
// and the window's cached Graphics object.
#include <unordered_map>

#include "core/events.h"
#include "graphics/graphics_object.h"
#include "graphics/picture_object.h"
#include "ui/paint_hooks.h"
#include "ui/window_class.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

extern "C" void RuntimeGraphicsDrawPicture(QxObject* g, QxObject* picture, int32_t x, int32_t y, int32_t w,
                                           int32_t h, int32_t sx, int32_t sy, int32_t sw, int32_t sh);

namespace {

constexpr int32_t kDefault = -10000;

// The cached Graphics of each window that asked for one.
std::unordered_map<QxObject*, QxObject*>& cached() {
  static std::unordered_map<QxObject*, QxObject*> m;
  return m;
}

}  // namespace

void qx::ui::hooks::paintWindow(QxObject* window) {
  QxObject* g = qx::gfx::makeGraphics(qx::gfx::DrawingPort::forWindow(window));
  QxObject* backdrop = qx::ui::windowFields(window)->backdrop;
  if (qx::gfx::imageOf(backdrop))
    RuntimeGraphicsDrawPicture(g, backdrop, 0, 0, kDefault, kDefault, 0, 0, kDefault, kDefault);
  qx::events::raise(window, qx::ui::windowEvent(qx::ui::WindowEvent::Paint), 0, g);
  qx::objects::release(g);
}

void qx::ui::hooks::windowDrawingGone(QxObject* window) {
  qx::gfx::DrawingPort::forgetTarget(window);
  auto it = cached().find(window);
  if (it == cached().end()) return;
  QxObject* g = it->second;
  cached().erase(it);
  qx::objects::release(g);
}

extern "C" QxObject* windowGraphicsGetter(QxObject* window, int32_t) {
  if (!qx::ui::windowFields(window)->view) return nullptr;
  QxObject*& g = cached()[window];
  if (!g) g = qx::gfx::makeGraphics(qx::gfx::DrawingPort::forWindow(window));
  qx::objects::retain(g);
  return g;
}

// The window's contents drawn into g with their top-left corner at (x, y).
extern "C" void formDrawInto(QxObject* window, QxObject* g, int32_t x, int32_t y) {
  if (!window || !g || !qx::ui::windowFields(window)->view) return;
  qx::platform::NativeSurface* shot = qx::platform::windowSnapshot(qx::ui::windowFields(window)->view->native());
  if (!shot) return;
  int32_t w = qx::platform::surfaceWidth(shot), h = qx::platform::surfaceHeight(shot);
  qx::gfx::portOf(g)->draw([&](int32_t dx, int32_t dy) { qx::platform::drawSurface(shot, 0, 0, w, h, x + dx, y + dy, w, h, false); });
  qx::platform::surfaceDestroy(shot);
}
