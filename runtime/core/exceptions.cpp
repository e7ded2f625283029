// Raising exceptions, and the end of the process when no handler takes one.
#include "core/exceptions.h"
#include "core/startup_hooks.h"

#include <cstdio>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/class_registry.h"
#include "core/exit_list.h"
#include "core/raise_places.h"
#include "core/runtime_classes.h"
#include "core/strings.h"
#include "core/unhandled_report.h"
#include "core/unwinder.h"

namespace qx::exceptions {
namespace {

UnhandledReporter gReporter = reportToStderr;
thread_local UnhandledHandoff tHandoff = nullptr;
std::atomic<bool> gEnding{false};

thread_local bool tEnding = false;

// Only the first thread to end the process does so; any other waits for it.
// The ending thread itself may come here again (an exception raised by code
// that ran while the end was reported): it cannot wait for itself, so the
// process ends at once.
void claimTheEnd() {
  if (tEnding) {
    std::fflush(nullptr);
    std::_Exit(kUnhandledExitStatus);
  }
  if (gEnding.exchange(true))
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  tEnding = true;
}

[[noreturn]] void endProcess(QxObject* x, UnhandledReporter report) {
  bool quietEnd = x->cls == qx::runtime_classes::get(qx::runtime_classes::Id::EndException);
  if (!quietEnd) {
    // The alert shows the brief part; stderr gets the rest of the chain too.
    std::string brief, rest;
    unhandledReport(x, &brief, &rest);
    report(brief.c_str());
    if (!rest.empty()) reportToStderr(rest.c_str() + 1);
  }
  if (qx::hooks::releaseMovieLibrary) qx::hooks::releaseMovieLibrary();
  qx::exitlist::teardown();
  std::fflush(nullptr);
  std::_Exit(quietEnd ? 0 : kUnhandledExitStatus);
}

}  // namespace

// No handler took x: a message (none for EndException itself), the exit
// list, the end of the process.
void endUnhandled(QxObject* x) {
  claimTheEnd();
  endProcess(x, gReporter);
}

namespace {

// The main thread may be busy or waiting for this very thread: when it has
// not begun to end the process within a few seconds, the raising thread
// ends it, with the report on stderr only (no dialog off the main thread).
[[noreturn]] void handOff(QxObject* x) {
  tHandoff(x);
  for (int i = 0; i < 300 && !gEnding.load(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  claimTheEnd();
  endProcess(x, reportToStderr);
}

// Takes over one count of x.
[[noreturn]] void raiseOwned(QxObject* x) {
  qx::raise_places::record(x);
  qx::unwind::dispatch(x);
  if (tHandoff) handOff(x);
  endUnhandled(x);
}

// A new instance of the runtime exception class of that name (RuntimeException
// when there is none), owned by the caller.
QxObject* newException(const char* className) {
  QxClass* c = qx::registry::findC(className);
  if (!c) c = qx::runtime_classes::get(qx::runtime_classes::Id::RuntimeException);
  if (!c) {  // raised before the runtime's classes exist
    std::fprintf(stderr, "QX: %s before start-up.\n", className);
    std::_Exit(kUnhandledExitStatus);
  }
  return qx::objects::create(c);
}

}  // namespace

void raise(QxObject* x) {
  if (!x) raiseNew("NilObjectException");
  qx::objects::retain(x);
  raiseOwned(x);
}

void raiseNew(const char* className) { raiseOwned(newException(className)); }

void raiseNewWithMessage(const char* className, const char* text) {
  QxObject* x = newException(className);
  QxString* s = qx::strings::fromCString(text);
  setMessage(x, s);
  RuntimeUnlockString(s);
  raiseOwned(x);
}

void handUnhandledTo(UnhandledHandoff handoff) { tHandoff = handoff; }

void setUnhandledReporter(UnhandledReporter r) { gReporter = r ? r : reportToStderr; }

// The message box breaks its text at CR; a terminal shows the same lines.
void reportToStderr(const char* text) {
  for (const char* c = text; *c; c++) std::fputc(*c == '\r' ? '\n' : *c, stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace qx::exceptions

extern "C" void RuntimeRaiseException(QxObject* x) { qx::exceptions::raise(x); }

// Inside a handler, the caught exception is already in the frame's slot:
// there is nothing to do.
extern "C" void RuntimeReraiseException() {}
