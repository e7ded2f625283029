// Scratch folders owned by the running test (or the run) and settled by a
// GoogleTest listener: removed after a pass, kept and printed after a failure.
#include "scratch_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace qx::test {
namespace {

struct Owned {
  std::string path;
  const ::testing::TestInfo* test;  // null: the whole run
  bool perTest;                     // the test's own folder (testFolder)
};

std::vector<Owned>& owned() {
  static std::vector<Owned> list;
  return list;
}

const ::testing::TestInfo* runningTest() { return ::testing::UnitTest::GetInstance()->current_test_info(); }

// mkdtemp below $TMPDIR; a folder that cannot be made ends the program, as
// a test writing into an unknown place could reach anything.
std::string makeFolder(const std::string& label) {
  const char* tmp = std::getenv("TMPDIR");
  std::string name = label;
  for (char& c : name)
    if (c == '/') c = '-';
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qx-" + name + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) {
    std::fprintf(stderr, "cannot make the scratch folder %s: %s\n", pattern.c_str(), std::strerror(errno));
    std::fflush(stderr);
    std::_Exit(1);
  }
  return buffer.data();
}

void settle(const std::string& path, bool passed) {
  if (!passed) {
    std::fprintf(stderr, "scratch folder kept: %s\n", path.c_str());
    return;
  }
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

// Settles the folders of one owner (a test, or the run when null).
void settleOwnedBy(const ::testing::TestInfo* test, bool passed) {
  std::vector<Owned>& list = owned();
  for (size_t i = 0; i < list.size();) {
    if (list[i].test == test) {
      settle(list[i].path, passed);
      list.erase(list.begin() + long(i));
    } else {
      i++;
    }
  }
}

class ScratchListener : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& info) override { settleOwnedBy(&info, !info.result()->Failed()); }
  void OnTestProgramEnd(const ::testing::UnitTest& unit) override { settleOwnedBy(nullptr, !unit.Failed()); }
};

}  // namespace

std::string scratchFolder(const std::string& label) {
  std::string path = makeFolder(label);
  owned().push_back({path, runningTest(), false});
  return path;
}

std::string testFolder() {
  const ::testing::TestInfo* test = runningTest();
  for (const Owned& o : owned())
    if (o.perTest && o.test == test) return o.path;
  std::string path = makeFolder(test ? test->name() : "run");
  owned().push_back({path, test, true});
  return path;
}

void enterRunFolder() {
  std::string run = scratchFolder("run");
  if (chdir(run.c_str()) != 0) {
    std::fprintf(stderr, "cannot enter the run folder %s: %s\n", run.c_str(), std::strerror(errno));
    std::_Exit(1);
  }
}

void reportKeptFolders() {
  for (const Owned& o : owned()) settle(o.path, false);
  owned().clear();
}

void watchScratchFolders() { ::testing::UnitTest::GetInstance()->listeners().Append(new ScratchListener); }

}  // namespace qx::test
