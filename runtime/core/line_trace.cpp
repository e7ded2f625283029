// lineTrace: the debugging trace. Each line given is appended to "trace.log"
// in the current folder; the file is created afresh on the first call of a
// run. Lines are flushed at once, so the trace survives a crash.
//
// When the file cannot be opened (no file descriptor left, say), stderr says
// so once and the lines wait in memory; the first call that opens the file
// writes them before its own line.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "core/strings.h"

namespace {

std::mutex gTraceLock;
FILE* gTrace = nullptr;
std::string gWaiting;  // lines traced while the file could not be opened
bool gToldWhy = false;

bool openTrace() {
  if (gTrace) return true;
  gTrace = std::fopen("trace.log", "wb");
  if (gTrace) return true;
  if (!gToldWhy) {
    std::fprintf(stderr, "QX: trace.log cannot be opened (%s); Trace lines wait until it can be.\n",
                 std::strerror(errno));
    std::fflush(stderr);
    gToldWhy = true;
  }
  return false;
}

}  // namespace

extern "C" void lineTrace(QxString* line) {
  std::lock_guard<std::mutex> guard(gTraceLock);
  int32_t n = qx::strings::length(line);
  if (!openTrace()) {
    gWaiting.append(qx::strings::text(line), static_cast<size_t>(n)).push_back('\n');
    return;
  }
  if (!gWaiting.empty()) {
    std::fwrite(gWaiting.data(), 1, gWaiting.size(), gTrace);
    std::string().swap(gWaiting);
  }
  if (n) std::fwrite(qx::strings::text(line), 1, static_cast<size_t>(n), gTrace);
  std::fputc('\n', gTrace);
  std::fflush(gTrace);
}
