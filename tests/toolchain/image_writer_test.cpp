// Writing images: development-mode files, attaching to a runtime (locator
// patched, blocks readable back, a second attach refused), resource tables,
// and outputs that are never left half-written.
#include "image_writer.h"

#include <dirent.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "assembler_fixture.h"
#include "elf_reader.h"
#include "image_decoder.h"
#include "test_environment.h"

namespace qxtest {
namespace {

using qx::image::Image;

// A program whose entry pushes a data address and calls the undefined lineTrace, so the image has
// a data fixup, an import chain and data relocations.
const char* kProgram = R"(
  .text
  nop
  .globl qx_entry
qx_entry:
  pushl $text
  call lineTrace
  addl $4, %esp
  ret
  .data
  .globl qx_project_table
qx_project_table: .long 0, 0
text: .long qx_entry, text
)";

// Two resources: "ab" and "xyz".
const std::vector<uint8_t> kResources = {0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2, 'a', 'b', 'x', 'y', 'z'};

// Skips every name starting with '.', including "." and "..". It sorts the names so that they can
// be compared with a sorted list, and it gives an empty list for a folder that cannot be opened.
std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// SetUp links the same object in memory into image_, which the tests use as the expected content
// of every written block.
class ImageWriterTest : public AssemblerTest {
 protected:
  void SetUp() override {
    AssemblerTest::SetUp();
    object_ = assemble("program", kProgram);
    ASSERT_EQ(qx::link::linkObjects({{"program.o", readBytes(object_)}}, image_), "");
  }

  // An empty runtime path writes development files into the folder `output`; otherwise the blocks
  // are attached to a copy of the runtime.
  std::string linkTo(const std::string& output, const std::string& runtime = "", const std::string& resources = "") {
    qx::link::LinkRequest r;
    r.objectPaths = {object_};
    r.output = output;
    r.runtimePath = runtime;
    r.resourcePath = resources;
    return qx::link::link(r);
  }

  // The locator bytes of an executable.
  std::pair<uint32_t, uint32_t> locator(const std::vector<uint8_t>& exe, uint32_t* at = nullptr) {
    // The locator is two u32s in the .qxlocator section: the file offset of the attached image and
    // that of the resource table. In these tests 0xFFFFFFFF stands for no table.
    uint32_t offset = 0, size = 0;
    EXPECT_EQ(qx::elf::findSection("exe", exe, ".qxlocator", offset, size), "");
    if (at) *at = offset;
    return {u32At(exe, offset), u32At(exe, offset + 4)};
  }

  std::string object_;
  Image image_;
};

// code1, code2, data1 and data2 hold the code, fixup, data and relocation blocks.
TEST_F(ImageWriterTest, DevelopmentFilesHoldTheBlocks) {
  std::string out = path("dev");
  ASSERT_EQ(linkTo(out), "");
  EXPECT_EQ(folderEntries(out), (std::vector<std::string>{"code1.dat", "code2.dat", "data1.dat", "data2.dat"}));
  EXPECT_EQ(readBytes(out + "/code1.dat"), image_.code);
  EXPECT_EQ(readBytes(out + "/code2.dat"), image_.fixups);
  EXPECT_EQ(readBytes(out + "/data1.dat"), image_.data);
  EXPECT_EQ(readBytes(out + "/data2.dat"), image_.relocations);
}

// A link without a resource table removes the data3.dat left by the previous link, which leaves
// the four block files.
TEST_F(ImageWriterTest, ResourceTableGoesToData3AndAStaleOneIsRemoved) {
  std::string out = path("dev");
  writeBytes(path("res.bin"), kResources);
  ASSERT_EQ(linkTo(out, "", path("res.bin")), "");
  EXPECT_EQ(readBytes(out + "/data3.dat"), kResources);
  ASSERT_EQ(linkTo(out), "");
  EXPECT_FALSE(fileExists(out + "/data3.dat"));
  EXPECT_EQ(folderEntries(out).size(), 4u);
}

// The image must start exactly where the runtime's bytes end and must reach the end of the file.
TEST_F(ImageWriterTest, AttachAppendsTheBlocksAndPatchesTheLocator) {
  std::string runtime = fakeRuntime("qxrt");
  std::vector<uint8_t> before = readBytes(runtime);
  ASSERT_EQ(linkTo(path("app"), runtime), "");
  std::vector<uint8_t> exe = readBytes(path("app"));
  uint32_t at = 0;
  auto [imageOffset, tableOffset] = locator(exe, &at);
  EXPECT_EQ(imageOffset, before.size());
  EXPECT_EQ(tableOffset, 0xFFFFFFFFu);
  uint32_t end = 0;
  Image back = readAttachedImage(exe, imageOffset, &end);
  EXPECT_EQ(end, exe.size());
  EXPECT_EQ(back.code, image_.code);
  EXPECT_EQ(back.fixups, image_.fixups);
  EXPECT_EQ(back.data, image_.data);
  EXPECT_EQ(back.relocations, image_.relocations);
  // Apart from the 8 locator bytes the runtime is copied unchanged, and the
  // runtime file itself is untouched.
  std::vector<uint8_t> prefix(exe.begin(), exe.begin() + static_cast<long>(before.size()));
  // Copies the runtime's original locator bytes back, so the rest of the comparison demands that
  // only those 8 bytes changed.
  std::copy(before.begin() + at, before.begin() + at + 8, prefix.begin() + at);
  EXPECT_EQ(prefix, before);
  EXPECT_EQ(readBytes(runtime), before);
  struct stat st;
  ASSERT_EQ(stat(path("app").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  // The fake runtime still has to run, and its exit status 7 must come back through the launcher.
  EXPECT_EQ(shell(qx::test::i386Launcher() + "./app"), 7) << "the output stays a runnable program";
}

// The resource table follows the last block directly, so its offset equals the end of the image.
TEST_F(ImageWriterTest, AttachWithResourceTable) {
  std::string runtime = fakeRuntime("qxrt");
  writeBytes(path("res.bin"), kResources);
  ASSERT_EQ(linkTo(path("app"), runtime, path("res.bin")), "");
  std::vector<uint8_t> exe = readBytes(path("app"));
  auto [imageOffset, tableOffset] = locator(exe);
  uint32_t end = 0;
  readAttachedImage(exe, imageOffset, &end);
  EXPECT_EQ(tableOffset, end);
  EXPECT_EQ(std::vector<uint8_t>(exe.begin() + end, exe.end()), kResources);
}

// A runtime whose locator is already patched counts as already attached; the refused link must not
// create app2.
TEST_F(ImageWriterTest, SecondAttachIsRefusedAndWritesNothing) {
  std::string runtime = fakeRuntime("qxrt");
  ASSERT_EQ(linkTo(path("app"), runtime), "");
  std::string error = linkTo(path("app2"), path("app"));
  EXPECT_NE(error.find("already attached"), std::string::npos) << error;
  EXPECT_FALSE(fileExists(path("app2")));
}

// Three refused runtimes: an ELF object without the section, a locator shorter than 8 bytes, and a
// file that is not ELF. None of them may create app.
TEST_F(ImageWriterTest, RuntimeWithoutALocatorIsRefused) {
  std::string error = linkTo(path("app"), object_);
  EXPECT_NE(error.find("has no section .qxlocator"), std::string::npos) << error;
  std::string shortLocator = fakeRuntime("short", "PICK");
  error = linkTo(path("app"), shortLocator);
  EXPECT_NE(error.find("shorter than 8 bytes"), std::string::npos) << error;
  writeBytes(path("text"), {'h', 'i'});
  error = linkTo(path("app"), path("text"));
  EXPECT_NE(error.find("not an ELF file"), std::string::npos) << error;
  EXPECT_FALSE(fileExists(path("app")));
}

// The broken object takes an absolute code address inside code, which the linker refuses. Both
// outputs must stay byte-for-byte as the previous successful links left them.
TEST_F(ImageWriterTest, FailedLinkLeavesTheOldOutputUntouched) {
  std::string runtime = fakeRuntime("qxrt");
  ASSERT_EQ(linkTo(path("app"), runtime), "");
  ASSERT_EQ(linkTo(path("dev")), "");
  std::vector<uint8_t> exe = readBytes(path("app"));
  std::vector<uint8_t> code = readBytes(path("dev/code1.dat"));
  object_ = assemble("broken", "  .text\n  movl $here, %eax\n  .globl here\nhere: ret\n");
  EXPECT_NE(linkTo(path("app"), runtime), "");
  EXPECT_NE(linkTo(path("dev")), "");
  EXPECT_EQ(readBytes(path("app")), exe);
  EXPECT_EQ(readBytes(path("dev/code1.dat")), code);
  EXPECT_EQ(folderEntries(path("dev")).size(), 4u) << "no temporary files left behind";
}

// Each unreadable path must be named in its error, and no output folder may appear.
TEST_F(ImageWriterTest, UnreadableInputsAreNamed) {
  qx::link::LinkRequest r;
  r.objectPaths = {path("missing.o")};
  r.output = path("dev");
  EXPECT_NE(qx::link::link(r).find("missing.o"), std::string::npos);
  EXPECT_NE(linkTo(path("dev"), path("no-runtime")).find("no-runtime"), std::string::npos);
  EXPECT_NE(linkTo(path("dev"), "", path("no-table")).find("no-table"), std::string::npos);
  EXPECT_FALSE(fileExists(path("dev")));
}

// The built runtime carries a locator that the linker can patch. Only
// skipped when the test runs outside ctest (no QX_BIN_DIR) or before the
// i386 runtime has been built.
TEST_F(ImageWriterTest, AttachesToTheBuiltRuntime) {
  // The built runtime is looked for only through QX_BIN_DIR; an unset variable or an empty or
  // missing file skips the test.
  const char* bin = std::getenv("QX_BIN_DIR");
  std::string runtime = bin ? std::string(bin) + "/qxrt" : "";
  std::vector<uint8_t> rt = runtime.empty() ? std::vector<uint8_t>{} : readBytes(runtime);
  if (rt.empty()) GTEST_SKIP() << "no runtime in QX_BIN_DIR";
  uint32_t at = 0, size = 0;
  ASSERT_EQ(qx::elf::findSection(runtime, rt, ".qxlocator", at, size), "") << "the runtime has no locator section";
  ASSERT_EQ(linkTo(path("app"), runtime), "");
  std::vector<uint8_t> exe = readBytes(path("app"));
  auto [imageOffset, tableOffset] = locator(exe);
  EXPECT_EQ(imageOffset, rt.size());
  EXPECT_EQ(tableOffset, 0xFFFFFFFFu);
  EXPECT_EQ(readAttachedImage(exe, imageOffset).data, image_.data);
}

// The first four bytes are the offset count, big-endian, as the 3 and 4294967295 cases show. In
// the third case, offset 3 lies past the two name bytes. A table with a count of 0 and nothing
// else is accepted.
TEST(ResourceTableTest, MalformedTablesAreRefused) {
  struct Case {
    std::vector<uint8_t> table;
    const char* expected;
  };
  const Case cases[] = {
      {{0, 0, 1}, "shorter than its count"},
      {{0, 0, 0, 3, 0, 0, 0, 0}, "3 offsets do not fit"},
      {{0, 0, 0, 1, 0, 0, 0, 3, 'a', 'b'}, "resource 1 lies outside"},
      {{0xFF, 0xFF, 0xFF, 0xFF}, "4294967295 offsets do not fit"},
  };
  for (const Case& c : cases) {
    std::string error = qx::imagefile::checkResourceTable("res.bin", c.table);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_NE(error.find("res.bin"), std::string::npos) << error;
  }
  EXPECT_EQ(qx::imagefile::checkResourceTable("res.bin", kResources), "");
  EXPECT_EQ(qx::imagefile::checkResourceTable("empty", {0, 0, 0, 0}), "");
}

}  // namespace
}  // namespace qxtest
