// lineTrace: a fresh trace.log per run, one line per call, bytes kept.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/strings.h"

TEST(LineTrace, WritesEachLineToAFreshFile) {
  {
    std::ofstream old("trace.log");
    old << "left over from an earlier run\n";
  }
  QxString* a = qx::strings::fromCString("first");
  QxString* b = qx::strings::make("x\0y", 3);
  lineTrace(a);
  lineTrace(nullptr);
  lineTrace(b);
  RuntimeUnlockString(a);
  RuntimeUnlockString(b);
  std::ifstream in("trace.log", std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_EQ(all.str(), std::string("first\n\nx\0y\n", 11));
}
