// `qxc build`: what it says when it cannot write its files.
#include <gtest/gtest.h>

#include "assembler_fixture.h"
#include "command.h"

namespace qxtest {
namespace {

class BuildCommandTest : public AssemblerTest {
 protected:
  // Runs `qxc build ARGS...`; its exit status, with what it printed on stderr in `err`.
  int run(const std::vector<std::string>& args, std::string& err) { return runCommand("build", args, err); }
};

TEST_F(BuildCommandTest, AnAssemblyFileThatCannotBeWrittenIsNamed) {
  std::string source = "Module M\n  Sub Main()\n    Trace \"x\"\n  End Sub\nEnd Module\n";
  writeBytes(path("p.qx"), std::vector<uint8_t>(source.begin(), source.end()));
  std::string err;
  EXPECT_EQ(run({path("p.qx"), "--dev", path("dev"), "--keep-asm", path("missing/p.s")}, err), 1);
  EXPECT_EQ(err, "qxc build: cannot write the assembly to " + path("missing/p.s") + ": No such file or directory\n");
  EXPECT_FALSE(fileExists(path("dev/code1.dat")));
}

}  // namespace
}  // namespace qxtest
