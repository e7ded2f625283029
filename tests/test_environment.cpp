// The test programs' environment, defaulted from the configuration.
#include "test_environment.h"

#include <stdlib.h>

#ifndef QX_TEST_SOURCE_DIR
// Each path falls back to an empty string when the build configuration defines none.
#define QX_TEST_SOURCE_DIR ""
#endif
#ifndef QX_TEST_BIN_DIR
#define QX_TEST_BIN_DIR ""
#endif
#ifndef QX_TEST_I386_LAUNCHER
#define QX_TEST_I386_LAUNCHER ""
#endif

namespace qx::test {

void fillTestEnvironment() {
  // Empty defaults are skipped, and an overwrite flag of 0 keeps any value that the environment
  // already has, such as the one ctest gives.
  if (*QX_TEST_SOURCE_DIR) setenv("QX_SOURCE_DIR", QX_TEST_SOURCE_DIR, 0);
  if (*QX_TEST_BIN_DIR) setenv("QX_BIN_DIR", QX_TEST_BIN_DIR, 0);
  // Set even when empty, so later lookups find the variable and run programs directly.
  setenv("QX_I386_LAUNCHER", QX_TEST_I386_LAUNCHER, 0);
}

std::string i386Launcher() {
  const char* launcher = getenv("QX_I386_LAUNCHER");
  std::string s = launcher ? launcher : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s.empty() ? s : s + " ";
}

}  // namespace qx::test
