// End to end: an application assembled from source and linked by `qxc link`
// runs from development-mode files and attached to the runtime.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "image_files.h"

namespace {

TEST(ToolchainImage, LinkedApplicationRunsInBothModes) {
  const char* bin = std::getenv("QX_BIN_DIR");
  const char* source = std::getenv("QX_SOURCE_DIR");
  ASSERT_TRUE(bin && source);
  std::string qxc = std::string(bin) + "/qxc";
  std::string folder = qx::test::scratchFolder("toolchain");
  std::string cmd = "cd '" + folder + "' && as --32 -o app.o '" + source +
                    "/tests/loader/objects/trace_app.s' && mkdir dev && '" + qxc + "' link app.o -o dev && '" + qxc +
                    "' link app.o --runtime '" + qx::test::runtimePath() + "' -o app";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const char* expected = "linked by the toolchain!\nhelper reached\n";
  qx::test::RunResult dev = qx::test::runIn(folder + "/dev", qx::test::runtimePath());
  EXPECT_EQ(dev.status, 0) << dev.err;
  EXPECT_EQ(dev.trace, expected);
  qx::test::RunResult attached = qx::test::runIn(folder, "./app");
  EXPECT_EQ(attached.status, 0) << attached.err;
  EXPECT_EQ(attached.trace, expected);
}

}  // namespace
