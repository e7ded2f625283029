// lineTrace: the debugging trace. Each line given is appended to "trace.log"
// in the current folder; the file is created afresh on the first call of a
// run. Lines are flushed at once, so the trace survives a crash.
#include <cstdio>
#include <mutex>

#include "core/strings.h"

namespace {

std::mutex gTraceLock;
FILE* gTrace = nullptr;

}  // namespace

extern "C" void lineTrace(QxString* line) {
  std::lock_guard<std::mutex> guard(gTraceLock);
  if (!gTrace) {
    gTrace = std::fopen("trace.log", "wb");
    if (!gTrace) return;
  }
  int32_t n = qx::strings::length(line);
  if (n) std::fwrite(qx::strings::text(line), 1, static_cast<size_t>(n), gTrace);
  std::fputc('\n', gTrace);
  std::fflush(gTrace);
}
