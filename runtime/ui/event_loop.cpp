// The event loop and the quit paths that start-up hands over to the
// user-interface layer.
#include "ui/event_loop.h"

#include <algorithm>
#include <vector>

#include "core/application_state.h"
#include "core/events.h"
#include "core/startup_hooks.h"
#include "platform/native_ui.h"
#include "ui/idle_work.h"
#include "ui/mdi_frame.h"
#include "ui/window_activation.h"
#include "ui/window_class.h"
#include "ui/window_keys.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

namespace qx::ui {
namespace {

struct Task {
  PeriodicTask run;
  void* data;
  uint32_t period;
  uint32_t lastRun;
};
std::vector<Task> gTasks;
uint32_t gLastBackgroundTick = 0;

void runDueTasks() {
  for (size_t i = 0; i < gTasks.size(); i++) {
    Task t = gTasks[i];
    if (!periodicDue(platform::tickCount() / 16, t.lastRun, t.period)) continue;
    t.run(t.data);
    if (i < gTasks.size() && gTasks[i].run == t.run && gTasks[i].data == t.data)
      gTasks[i].lastRun = platform::tickCount() / 16;
  }
}

void synchroniseWindows() {
  std::vector<WindowView*> views;  // a Resized handler may close windows
  for (WindowView* v = WindowView::first(); v; v = v->next()) views.push_back(v);
  for (WindowView* v : views)
    if (WindowView::isLive(v)) v->synchronise();
}

}  // namespace

bool periodicDue(uint32_t now, uint32_t lastRun, uint32_t period) { return now - lastRun >= period; }

void addPeriodicTask(PeriodicTask task, void* data, uint32_t period) {
  gTasks.push_back({task, data, period, platform::tickCount() / 16});
}

void removePeriodicTask(PeriodicTask task, void* data) {
  for (size_t i = 0; i < gTasks.size(); i++)
    if (gTasks[i].run == task && gTasks[i].data == data) {
      gTasks.erase(gTasks.begin() + static_cast<long>(i));
      return;
    }
}

namespace {

// The longest wait before idle work or a periodic task falls due, in
// milliseconds; negative: until an event arrives.
int32_t waitLimit() {
  int32_t limit = idleWaitLimit();
  uint32_t now = platform::tickCount() / 16;
  for (const Task& t : gTasks) {
    int32_t left = std::max<int32_t>(0, static_cast<int32_t>(t.lastRun + t.period - now)) * 16;  // wrap-safe
    if (limit < 0 || left < limit) limit = left;
  }
  return limit;
}

}  // namespace

void loopStep() {
  installKeyHandling();
  installPressFilter();
  synchroniseWindows();
  // Paint handlers run while windows are drawn: drawing now, before the
  // wait is measured, lets a Timer or idle work they start end that wait
  // (the toolkit's wait would otherwise draw first and then sleep on).
  bool windows = WindowView::first() || mdi::running();  // the MDI frame stays
  if (windows) platform::flushDrawing();
  if (windows) platform::waitEvents(waitLimit());
  updateActivation();
  runIdleWork();
  if (!WindowView::first() && !mdi::running()) qx::application::setQuitFlag();
  runDueTasks();
}

}  // namespace qx::ui

// Long loops of compiled code call this: at most once per tick value the
// pending native events are handled and the due periodic tasks run.
extern "C" void RuntimeBackgroundTask() {
  uint32_t now = qx::platform::tickCount();
  if (now == qx::ui::gLastBackgroundTick) return;
  qx::ui::gLastBackgroundTick = now;
  if (qx::ui::WindowView::first() || qx::ui::mdi::running()) qx::platform::waitEvents(0);
  qx::ui::runDueTasks();
}

namespace qx::hooks {

void runEventLoop() {
  while (!qx::application::quitFlag()) qx::ui::loopStep();
}

// Closes every remaining view, newest first. A view whose Close handlers
// are running (one that asked to quit) is closed by that close alone, so
// its handlers run once.
void destroyNativeWindows() {
  for (;;) {
    qx::ui::WindowView* v = qx::ui::WindowView::first();
    while (v && v->closing()) v = v->next();
    if (!v) return;
    v->close();
  }
}

bool windowsAgreeToClose() {
  for (qx::ui::WindowView* v = qx::ui::WindowView::first(); v; v = v->next()) {
    if (v->closing()) continue;
    if (qx::events::raiseBoolean(v->window(), qx::ui::windowEvent(qx::ui::WindowEvent::CancelClose))) return false;
  }
  return true;
}

void closeAllWindows() { destroyNativeWindows(); }

}  // namespace qx::hooks
