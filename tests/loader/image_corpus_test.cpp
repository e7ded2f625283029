// Replays the fuzzing corpus (tests/loader/corpus: seeds, inputs the fuzzer
// found interesting, and any crash it ever found) through the validator and
// the patcher; a broken promise traps, memory faults crash the test.
// 64-bit directory offsets: the 32-bit readdir fails on hosts whose file
// systems hand out offsets beyond 32 bits (seen under emulation).
#define _FILE_OFFSET_BITS 64
#include <dirent.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_files.h"
#include "image_fuzz_input.h"

namespace {

TEST(ImageCorpus, EveryInputIsHandledAndTheSeedsAreAccepted) {
  DIR* dir = opendir(QX_LOADER_CORPUS_DIR);
  ASSERT_NE(dir, nullptr);
  int inputs = 0;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name[0] == '.') continue;
    qx::test::Bytes bytes = qx::test::readFile(std::string(QX_LOADER_CORPUS_DIR) + "/" + name);
    bool accepted = qx::fuzz::runImageInput(bytes.data(), bytes.size());
    if (name.rfind("seed-", 0) == 0) EXPECT_TRUE(accepted) << name;
    inputs++;
  }
  closedir(dir);
  EXPECT_GE(inputs, 4);  // at least the seeds
}

}  // namespace
