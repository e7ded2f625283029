// `qxc link`: argument handling, exit statuses and messages.
#include <gtest/gtest.h>

#include "assembler_fixture.h"
#include "command.h"

namespace qxtest {
namespace {

// The smallest program the linker accepts: it defines the globals qx_entry and qx_project_table,
// and the last test shows that without qx_project_table the link fails.
const char* kProgram = R"(
  .text
  .globl qx_entry
qx_entry: ret
  .data
  .globl qx_project_table
qx_project_table: .long 0
)";

// run calls the link command directly, without the check in AssemblerTest::runCommand that the
// command exists.
class LinkCommandTest : public AssemblerTest {
 protected:
  // Runs `qxc link ARGS...`; its exit status, with what it printed on stderr in `err`.
  int run(const std::vector<std::string>& args, std::string& err) {
    ::testing::internal::CaptureStderr();
    int status = qxc::runCommand("link", args);
    err = ::testing::internal::GetCapturedStderr();
    return status;
  }
};

// With only -o, the output is a folder of development files; with --runtime the output is one
// executable that must be larger than the runtime it starts from.
TEST_F(LinkCommandTest, WritesDevelopmentFilesOrAnExecutable) {
  std::string object = assemble("p", kProgram);
  std::string err;
  EXPECT_EQ(run({object, "-o", path("dev")}, err), 0) << err;
  EXPECT_TRUE(fileExists(path("dev/code1.dat")));
  std::string runtime = fakeRuntime("qxrt");
  EXPECT_EQ(run({"--runtime", runtime, object, "-o", path("app")}, err), 0) << err;
  EXPECT_GT(readBytes(path("app")).size(), readBytes(runtime).size());
  // A resources file, here four zero bytes, adds data3.dat to the development files.
  writeBytes(path("res"), {0, 0, 0, 0});
  EXPECT_EQ(run({object, "--resources", path("res"), "-o", path("dev")}, err), 0) << err;
  EXPECT_TRUE(fileExists(path("dev/data3.dat")));
}

// Every usage error exits with 2 and prints "qxc link: " with the reason, followed by the usage
// text; an empty value after -o counts as a missing value.
TEST_F(LinkCommandTest, BadArgumentsExitWith2AndSayWhy) {
  std::string object = assemble("p", kProgram);
  struct Case {
    std::vector<std::string> args;
    const char* expected;
  };
  const Case cases[] = {
      {{}, "no object files given"},
      {{object}, "no output given"},
      {{object, "-o"}, "option -o needs a value"},
      {{object, "-o", ""}, "option -o needs a value"},
      {{object, "-o", "a", "-o", "b"}, "option -o given twice"},
      {{object, "--frobnicate", "-o", "x"}, "unknown option --frobnicate"},
      {{"-o", path("x")}, "no object files given"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(run(c.args, err), 2);
    EXPECT_NE(err.find(std::string("qxc link: ") + c.expected), std::string::npos) << err;
    EXPECT_NE(err.find("usage: qxc link"), std::string::npos) << err;
  }
  // The case that names only an output must create no file there.
  EXPECT_FALSE(fileExists(path("x")));
}

// A link error exits with 1 and prints exactly one line with no usage text, and the output folder
// is not created.
TEST_F(LinkCommandTest, LinkErrorsExitWith1AndNameTheProblem) {
  std::string object = assemble("p", "  .text\n  .globl qx_entry\nqx_entry: ret\n");
  std::string err;
  EXPECT_EQ(run({object, "-o", path("dev")}, err), 1);
  EXPECT_EQ(err, "qxc link: no object defines the global symbol 'qx_project_table'\n");
  EXPECT_FALSE(fileExists(path("dev")));
}

}  // namespace
}  // namespace qxtest
