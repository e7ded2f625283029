// Linking test images inside the test process (without starting them), to
// look at the result: where each call site now goes, what the relocations
// did, the code block's protection, deferred imports and the resource table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "image_files.h"
#include "loader/deferred_imports.h"
#include "loader/entry_point_lookup.h"
#include "loader/entry_points.h"
#include "loader/image_format.h"
#include "loader/image_loader.h"
#include "core/loaded_image.h"

namespace {

using qx::test::TestImage;

// Loads an image from development-mode files written into a scratch folder.
struct LinkedImage {
  TestImage original;
  const qx::image::LoadedImage* image = nullptr;
  std::string message;

  explicit LinkedImage(const std::string& name, const qx::test::Bytes* resources = nullptr) {
    original = qx::test::loadTestImage(name);
    std::string folder = qx::test::scratchFolder("link-" + name);
    qx::test::writeDevelopmentFiles(original, folder);
    if (resources) qx::test::writeFile(folder + "/data3.dat", *resources);
    char here[4096];
    EXPECT_NE(getcwd(here, sizeof here), nullptr);
    EXPECT_EQ(chdir(folder.c_str()), 0);
    char text[512] = "";
    if (qx::loader::loadImage(text, sizeof text)) image = &qx::image::loaded();
    message = text;
    EXPECT_EQ(chdir(here), 0);
  }

  uint32_t codeBase() const { return uint32_t(reinterpret_cast<uintptr_t>(image->code)); }
  uint32_t dataBase() const { return uint32_t(reinterpret_cast<uintptr_t>(image->data)); }
  // The address the call whose displacement is at code offset `site` goes to.
  uint32_t callTarget(uint32_t site) const {
    return codeBase() + site + 4 + qx::image::readU32(image->code + site);
  }
  // The call sites of import entry `index` (fixup block order), from the
  // original chain links.
  std::vector<uint32_t> sites(int index, std::string* name) const {
    qx::image::FixupReader reader(original.block[1].data(), uint32_t(original.block[1].size()));
    qx::image::FixupEntry e;
    for (int k = 0; reader.next(&e);)
      if (e.type == qx::image::kImport && k++ == index) {
        *name = std::string(reinterpret_cast<const char*>(e.name), e.nameLength);
        std::vector<uint32_t> out;
        for (uint32_t h = e.offset; h; h = qx::image::readU32(original.block[0].data() + h)) out.push_back(h);
        return out;
      }
    return {};
  }
};

uint32_t rowFunction(const char* name) {
  for (int r = 0; r < qx::entry_points::kRows; r++)
    if (qx::entry_points::table()[r].name && std::strcmp(qx::entry_points::table()[r].name, name) == 0)
      return uint32_t(reinterpret_cast<uintptr_t>(qx::entry_points::table()[r].function));
  return 0;
}

// The protection of the mapping that holds `address`, as /proc/self/maps shows it.
std::string protectionAt(const void* address) {
  std::ifstream maps("/proc/self/maps");
  uintptr_t a = reinterpret_cast<uintptr_t>(address);
  std::string line;
  while (std::getline(maps, line)) {
    unsigned long from, to;
    char perms[8];
    if (std::sscanf(line.c_str(), "%lx-%lx %7s", &from, &to, perms) == 3 && a >= from && a < to) return perms;
  }
  return "?";
}

TEST(ImageLink, CallSitesBindToTheFirstRowOfTheirNameWhateverItsCase) {
  LinkedImage l("bindings");
  ASSERT_NE(l.image, nullptr) << l.message;
  struct Expect {
    int import;
    const char* row;
    size_t sites;
  } expects[] = {
      {0, "lineTrace", 2}, {1, "lineTrace", 1}, {2, "getSerialPortCount", 2}, {3, "PluginRegisterClass", 1}};
  for (const Expect& x : expects) {
    std::string name;
    std::vector<uint32_t> sites = l.sites(x.import, &name);
    SCOPED_TRACE(name);
    ASSERT_EQ(sites.size(), x.sites);
    for (uint32_t site : sites) EXPECT_EQ(l.callTarget(site), rowFunction(x.row)) << "site " << site;
  }
  // The head-0 import patched nothing: the function at offset 0 is intact.
  EXPECT_EQ(std::memcmp(l.image->code, l.original.block[0].data(), 7), 0);
}

TEST(ImageLink, DataReferencesAndRelocationsAddTheRightBlockAddress) {
  LinkedImage l("offset_zero");
  ASSERT_NE(l.image, nullptr) << l.message;
  const uint8_t* data = l.image->data;
  const uint8_t* was = l.original.block[2].data();
  // Word 0: the entry function; word 1: the project table; word 4 (after the
  // two-word project table): the code pointer 0, relocated by kind 0x4600.
  EXPECT_EQ(qx::image::readU32(data), l.codeBase() + qx::image::readU32(was));
  EXPECT_EQ(qx::image::readU32(data + 4), l.dataBase() + qx::image::readU32(was + 4));
  EXPECT_EQ(qx::image::readU32(was + 16), 0u);
  EXPECT_EQ(qx::image::readU32(data + 16), l.codeBase());
  // The 4,096 filler bytes behind the first string are untouched.
  const uint8_t* filler = static_cast<const uint8_t*>(std::memchr(was + 20, 0xCC, l.original.block[2].size() - 20));
  ASSERT_NE(filler, nullptr);
  EXPECT_EQ(std::memcmp(data + (filler - was), filler, 4096), 0);
  // Type 0x02 fixups: the first data reference (push of the first string).
  qx::image::FixupReader reader(l.original.block[1].data(), uint32_t(l.original.block[1].size()));
  qx::image::FixupEntry e;
  ASSERT_TRUE(reader.next(&e));
  EXPECT_EQ(qx::image::readU32(l.image->code + e.offset),
            l.dataBase() + qx::image::readU32(l.original.block[0].data() + e.offset));
}

TEST(ImageLink, CodeIsExecutableAndNotWritableDataIsWritable) {
  LinkedImage l("bindings");
  ASSERT_NE(l.image, nullptr) << l.message;
  EXPECT_EQ(protectionAt(l.image->code).substr(0, 3), "r-x");
  EXPECT_EQ(protectionAt(l.image->data).substr(0, 2), "rw");
  EXPECT_EQ(l.image->resources, nullptr);
  EXPECT_FALSE(l.image->attached);
  EXPECT_EQ(l.image->resourceTableOffset, 0u);
}

TEST(ImageLink, DevelopmentResourceTableIsKept) {
  qx::test::Bytes table = {0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 3, 'a', 'b', 'c', 'd'};
  LinkedImage l("bindings", &table);
  ASSERT_NE(l.image, nullptr) << l.message;
  ASSERT_EQ(l.image->resourceLength, table.size());
  EXPECT_EQ(std::memcmp(l.image->resources, table.data(), table.size()), 0);
}

// --- deferred imports ---

struct LookupCall {
  char kind;
  std::string className, member;
};
std::vector<LookupCall> gLookups;

extern "C" int32_t fakeOpen() { return 1; }
extern "C" int32_t fakeScreenCount() { return 100; }

void* fakeLookup(char kind, const char* className, const char* member) {
  gLookups.push_back({kind, className, member});
  if (kind == 'M' && std::string(className) == "Window1" && std::string(member) == "Open")
    return reinterpret_cast<void*>(fakeOpen);
  if (kind == 'G' && *className == 0 && std::string(member) == "ScreenCount")
    return reinterpret_cast<void*>(fakeScreenCount);
  return nullptr;
}

TEST(ImageLink, DeferredImportsWaitThenBindThroughTheMemberLookup) {
  gLookups.clear();
  qx::loader::setMemberLookup(nullptr);
  LinkedImage l("deferred");
  ASSERT_NE(l.image, nullptr) << l.message;
  ASSERT_EQ(qx::loader::deferredImportCount(), 3);
  // Nothing patched yet: the first site still holds its chain link.
  std::string name;
  std::vector<uint32_t> sites = l.sites(1, &name);
  ASSERT_EQ(name, "!MWindow1!Open");
  ASSERT_EQ(sites.size(), 2u);
  EXPECT_EQ(qx::image::readU32(l.image->code + sites[0]), sites[1]);

  qx::loader::setMemberLookup(fakeLookup);
  qx::loader::resolveDeferredImports();
  EXPECT_EQ(qx::loader::deferredImportCount(), 0);
  // The last met is resolved first; the unknown kind letter asks nobody. A
  // getter found is asked for its parameter word too ('P'; none here, so
  // the sites call the getter itself).
  ASSERT_EQ(gLookups.size(), 3u);
  EXPECT_EQ(gLookups[0].kind, 'G');
  EXPECT_EQ(gLookups[0].className, "");
  EXPECT_EQ(gLookups[0].member, "ScreenCount");
  EXPECT_EQ(gLookups[1].kind, 'P');
  EXPECT_EQ(gLookups[1].member, "ScreenCount");
  EXPECT_EQ(gLookups[2].kind, 'M');
  EXPECT_EQ(gLookups[2].className, "Window1");
  EXPECT_EQ(gLookups[2].member, "Open");
  EXPECT_EQ(protectionAt(l.image->code).substr(0, 3), "r-x");

  using Caller = int32_t (*)();
  auto callMembers = reinterpret_cast<Caller>(uintptr_t(qx::image::readU32(l.image->data + 8)));
  EXPECT_EQ(callMembers(), 1 + 1 + 100);
  qx::loader::setMemberLookup(nullptr);
}

TEST(ImageLink, DeferredNamesWithoutAMatchResolveToZero) {
  qx::loader::setMemberLookup(nullptr);
  EXPECT_EQ(qx::loader::deferredMemberAddress("MWindow1!Open"), 0u);  // no lookup installed yet
  qx::loader::setMemberLookup(fakeLookup);
  gLookups.clear();
  struct Case {
    const char* name;
    uint32_t address;
  } cases[] = {
      {"MWindow1!Open", uint32_t(reinterpret_cast<uintptr_t>(fakeOpen))},
      {"GScreenCount", uint32_t(reinterpret_cast<uintptr_t>(fakeScreenCount))},
      {"SWindow1!Open", 0},  // a setter that the class lacks
      {"XWindow1!Open", 0},  // unknown kind letter
      {"M", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(qx::loader::deferredMemberAddress(c.name), c.address) << c.name;
  EXPECT_EQ(gLookups.size(), 4u);  // every case but the unknown kind asked
  qx::loader::setMemberLookup(nullptr);
}

}  // namespace
