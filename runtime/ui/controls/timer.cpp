// Timer: raises Action every Period milliseconds (Mode 2), once (Mode 1,
// which then reads 0) or not at all (Mode 0). All timers form one list,
// newest first, that the event loop's idle work services once per distinct
// tick count. A late timer fires once and measures its next period from
// then: missed periods are not caught up. A handler may free timers
// (itself included) or make new ones while the list is being serviced.
#include "ui/controls/timer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/events.h"
#include "core/field_accessors.h"
#include "core/runtime_classes.h"
#include "platform/native_ui.h"
#include "ui/event_boundary.h"
#include "ui/idle_work.h"

namespace qx::ui::timer {
namespace {

#pragma pack(push, 1)
struct Fields {
  QxObject header;
  QxObject* next;  // the next older timer
  int16_t mode;
  uint8_t unused22[2];
  int32_t period;
  uint32_t start;   // tick count the period runs from
  uint32_t serial;  // tells a timer from a later one at the same address
  QxObject* window;  // the window whose list holds it, or null
};
#pragma pack(pop)
static_assert(offsetof(Fields, mode) == 20);
static_assert(offsetof(Fields, period) == 24);
static_assert(sizeof(Fields) == 40, "the Timer class's instance size");

enum Mode : int16_t { kOff = 0, kSingle = 1, kMultiple = 2 };

QxEventRow gEvents[] = {{0, "Action", "", "", 0, nullptr}};

Fields* F(QxObject* o) { return reinterpret_cast<Fields*>(o); }

QxObject* gNewest = nullptr;
uint32_t gSerials = 0;
uint32_t gLastService = 0;
bool gServiced = false;

bool stillThere(QxObject* t, uint32_t serial) {
  for (QxObject* o = gNewest; o; o = F(o)->next)
    if (o == t) return F(o)->serial == serial;
  return false;
}

uint32_t elapsed(QxObject* t, uint32_t now) { return now - F(t)->start; }  // wrap-safe
uint32_t period(QxObject* t) { return F(t)->period > 0 ? static_cast<uint32_t>(F(t)->period) : 0; }

void fire(QxObject* t, uint32_t now) {
  F(t)->start = now;
  if (F(t)->mode == kSingle) F(t)->mode = kOff;
  atBoundary(t, [t] { qx::events::raise(t, gEvents[0].declaration, 0); });
}

// Milliseconds until the next timer falls due (at least 1: a service runs
// only at a tick count of its own), or -1 when every timer is off.
int32_t nextDue(uint32_t now) {
  int64_t wait = -1;
  for (QxObject* o = gNewest; o; o = F(o)->next) {
    if (F(o)->mode == kOff) continue;
    uint32_t e = elapsed(o, now), p = period(o);
    int64_t left = e >= p ? 1 : static_cast<int64_t>(p - e);
    if (wait < 0 || left < wait) wait = left;
  }
  return wait < 0 ? -1 : static_cast<int32_t>(wait < 1 ? 1 : wait);
}

int32_t service(uint32_t now) {
  if (gServiced && now == gLastService) return nextDue(now);
  gServiced = true;
  gLastService = now;
  struct Entry {
    QxObject* timer;
    uint32_t serial;
  };
  std::vector<Entry> due;
  for (QxObject* o = gNewest; o; o = F(o)->next)
    if (F(o)->mode != kOff && elapsed(o, now) >= period(o)) due.push_back({o, F(o)->serial});
  for (const Entry& e : due)
    if (stillThere(e.timer, e.serial) && F(e.timer)->mode != kOff) fire(e.timer, now);
  return nextDue(platform::tickCount());
}

// The loop asks the service anew when a timer changed.
void wake() { addTimedService(service); }

void constructTimer(QxObject* o, QxClass*) {
  F(o)->mode = kMultiple;
  F(o)->period = 1000;
  F(o)->start = platform::tickCount();
  F(o)->serial = ++gSerials;
  F(o)->next = gNewest;
  gNewest = o;
  wake();
}

void destroyTimer(QxObject* o, QxClass*) {
  for (QxObject** at = &gNewest; *at; at = &F(*at)->next)
    if (*at == o) {
      *at = F(o)->next;
      break;
    }
  F(o)->next = nullptr;
  if (!gNewest) removeTimedService(service);
}

}  // namespace

bool isTimer(const QxObject* o) {
  return o && qx::classes::inherits(o->cls, qx::runtime_classes::get(qx::runtime_classes::Id::Timer));
}

void setOwnerWindow(QxObject* timer, QxObject* window) { F(timer)->window = window; }

QxObject* ownerWindow(QxObject* timer) { return isTimer(timer) ? F(timer)->window : nullptr; }

}  // namespace qx::ui::timer

using qx::ui::timer::F;

extern "C" int32_t timerModeGetter(QxObject* o, int32_t) { return F(o)->mode; }
extern "C" void timerModeSetter(QxObject* o, int32_t, int32_t v) {
  F(o)->mode = static_cast<int16_t>(v);
  F(o)->start = qx::platform::tickCount();
  qx::ui::timer::wake();
}
extern "C" int32_t timerPeriodGetter(QxObject* o, int32_t) { return F(o)->period; }
extern "C" void timerPeriodSetter(QxObject* o, int32_t, int32_t v) {
  F(o)->period = v;
  qx::ui::timer::wake();
}

namespace qx::ui::timer {
namespace {
#define ACC(f) reinterpret_cast<void*>(f)
const QxPropertyRow kProperties[] = {
    {0, "Mode", "Integer", ACC(timerModeGetter), ACC(timerModeSetter), 0},
    {0, "Period", "Integer", ACC(timerPeriodGetter), ACC(timerPeriodSetter), 0},
};
#undef ACC
}  // namespace
}  // namespace qx::ui::timer

extern const QxClassBehaviour qxClass_Timer = {
    qx::ui::timer::constructTimer, qx::ui::timer::destroyTimer, QX_ROWS(qx::ui::timer::kProperties), nullptr, 0,
    QX_ROWS(qx::ui::timer::gEvents), nullptr, 0,
};
