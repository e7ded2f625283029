// Writing out and loading the image's plug-ins: only into a folder of this
// run's own, only what was just written, with bad entries reported and
// skipped while the rest go on.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/startup_hooks.h"
#include "platform/private_files.h"
#include "plugin_fixture.h"
#include "plugins/plugin_host.h"
#include "scratch_folder.h"

namespace {

using namespace plugtest;

// Points the plug-in folder's parent at a scratch folder of the test.
class PluginInstall : public ::testing::Test {
 protected:
  // installAll runs before XDG_RUNTIME_DIR is redirected, so the shared plug-ins load with the
  // real environment; the old value is saved so TearDown can put it back or unset it.
  void SetUp() override {
    installAll();
    base_ = qx::test::scratchFolder("plugin-install");
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    saved_ = old ? old : "";
    hadSaved_ = old != nullptr;
    setenv("XDG_RUNTIME_DIR", base_.c_str(), 1);
  }
  void TearDown() override {
    if (hadSaved_) setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
  }
  // Counts what is left in the scratch folder, apart from "." and ".."; a folder that cannot be
  // opened counts as 0.
  int entriesLeft() {
    int n = 0;
    DIR* d = opendir(base_.c_str());
    while (dirent* e = d ? readdir(d) : nullptr)
      if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) n++;
    if (d) closedir(d);
    return n;
  }
  // Links the second entry behind the first, using the 32-bit address of its buffer, which lives
  // until the call returns, and returns whatever installPlugins wrote to stderr.
  std::string install(std::vector<uint8_t> first, std::vector<uint8_t> second = {}) {
    if (!second.empty()) {
      uint32_t next = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(second.data()));
      std::memcpy(first.data(), &next, 4);
    }
    testing::internal::CaptureStderr();
    qx::hooks::installPlugins(first.data());
    return testing::internal::GetCapturedStderr();
  }
  std::string base_, saved_;
  bool hadSaved_ = false;
};

int pluginCount() {
  int n = 0;
  // Walks the host's list of loaded plug-ins.
  for (auto* p = qx::plugins::loadedPlugins(); p; p = p->next) n++;
  return n;
}

TEST_F(PluginInstall, NamesThatLeaveTheFolderAreRefusedAndTheNextEntryStillRuns) {
  int before = pluginCount();
  // A parent-relative name and an absolute name: both are refused, and the second is still reached
  // after the first fails.
  std::string err = install(entryBytes("../escape.so", {1, 2, 3}), entryBytes("/abs.so", {1}));
  EXPECT_NE(err.find("\"../escape.so\" is skipped"), std::string::npos) << err;
  EXPECT_NE(err.find("\"/abs.so\" is skipped"), std::string::npos) << err;
  EXPECT_EQ(pluginCount(), before);
  EXPECT_EQ(entriesLeft(), 0) << "the private folder is removed again";
}

TEST_F(PluginInstall, ALibraryThatDoesNotLoadIsReportedAndNothingIsLeftBehind) {
  int before = pluginCount();
  // Bytes that are not a library cannot be loaded; the entry is reported, and its written file and
  // the folder are removed.
  std::string err = install(entryBytes("junk.so", {'n', 'o', 't', ' ', 'E', 'L', 'F'}));
  EXPECT_NE(err.find("\"junk.so\" is skipped"), std::string::npos) << err;
  EXPECT_EQ(pluginCount(), before);
  EXPECT_EQ(entriesLeft(), 0);
}

TEST_F(PluginInstall, AnEntryWhoseCountsDoNotFitEndsTheList) {
  std::vector<uint8_t> bad = entryBytes("short.so", {});
  // A rest count of 3 is smaller than the 5 fixed bytes alone, so the entry cannot fit and the
  // list ends as malformed.
  uint32_t tooSmall = 3;
  std::memcpy(bad.data() + 4, &tooSmall, 4);
  std::string err = install(bad);
  EXPECT_NE(err.find("malformed"), std::string::npos) << err;
}

TEST_F(PluginInstall, WithoutAPrivateFolderNothingIsLoaded) {
  // The runtime folder does not exist, so no private folder can be made and nothing is written or
  // loaded.
  setenv("XDG_RUNTIME_DIR", (base_ + "/missing").c_str(), 1);
  int before = pluginCount();
  std::string err = install(entryBytes("probe_v4.so", readFile(probePath("probe_v4.so"))));
  EXPECT_NE(err.find("no private folder"), std::string::npos) << err;
  EXPECT_EQ(pluginCount(), before);
}

TEST_F(PluginInstall, TheFolderIsPrivateAndAFileAlreadyThereIsNeverReused) {
  std::string folder = qx::platform::makePrivateFolder();
  ASSERT_FALSE(folder.empty());
  // The folder is made inside XDG_RUNTIME_DIR, with a name that starts with qx-plugins-.
  EXPECT_EQ(folder.rfind(base_ + "/qx-plugins-", 0), 0u) << folder;
  struct stat st{};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  // Only the owner may read, write or enter it.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A file planted under the plug-in's name is not written over or taken.
  std::string path = folder + "/mavrol.dll";
  const uint8_t planted[] = {'p'}, ours[] = {'o', 'k'};
  ASSERT_TRUE(qx::platform::writeNewPrivateFile(path, planted, 1));
  // writeNewPrivateFile refuses a path that already exists, so the planted byte stays and the size
  // is still 1.
  EXPECT_FALSE(qx::platform::writeNewPrivateFile(path, ours, 2));
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 1);
  qx::platform::removePrivatePath(path);
  qx::platform::removePrivatePath(folder);
  EXPECT_EQ(entriesLeft(), 0);
}

TEST_F(PluginInstall, ANullListInstallsNothing) {
  int before = pluginCount();
  // A null list returns without loading anything.
  qx::hooks::installPlugins(nullptr);
  EXPECT_EQ(pluginCount(), before);
}

}  // namespace
