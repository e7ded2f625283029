// Entry-point lookup: the linker's index must give exactly what a scan for
// the first case-insensitive row gives; the plug-in resolver answers through
// the name dictionary.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "loader/entry_point_lookup.h"
#include "loader/entry_points.h"

namespace {

// This is the reference lookup: it returns the first row, in table order, whose name has the same
// length and matches under toupper byte by byte. Rows with a null name are skipped, so when names
// repeat, the earliest row wins.
void* firstRowScan(const std::string& name) {
  for (int r = 0; r < qx::entry_points::kRows; r++) {
    const char* row = qx::entry_points::table()[r].name;
    if (!row || std::string(row).size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; i++)
      same = std::toupper(uint8_t(row[i])) == std::toupper(uint8_t(name[i]));
    if (same) return qx::entry_points::table()[r].function;
  }
  return nullptr;
}

// The uint8_t cast keeps bytes above 0x7F non-negative before they reach the ctype function.
std::string withCase(const char* s, int (*f)(int)) {
  std::string out(s);
  for (char& c : out) c = char(f(uint8_t(c)));
  return out;
}

// Every row below kFilledRows must have a name. Each name is tried as stored, in lower case and in
// upper case, and the ASSERT stops the test at the first disagreement.
TEST(EntryPointLookup, IndexAgreesWithAScanForEveryRowInEveryCase) {
  for (int r = 0; r < qx::entry_points::kFilledRows; r++) {
    const char* name = qx::entry_points::table()[r].name;
    ASSERT_NE(name, nullptr) << r;
    for (const std::string& n : {std::string(name), withCase(name, ::tolower), withCase(name, ::toupper)})
      ASSERT_EQ(qx::loader::findEntryPoint(n.c_str()), firstRowScan(n)) << n;
  }
}

// Near misses: empty, one character too many, a prefix, an inserted underscore and a trailing
// space.
TEST(EntryPointLookup, NamesNoRowCarriesAreNotFound) {
  for (const char* n : {"", "RuntimeInitX", "RuntimeIni", "Runtime_Init", "lineTrace "})
    EXPECT_EQ(qx::loader::findEntryPoint(n), nullptr) << '"' << n << '"';
}

// The runtime's own entry points are matched case-insensitively by findEntryPoint and agree with
// findOwn. The plug-in resolver does not see them, and no table row holds their function pointer.
TEST(EntryPointLookup, RuntimesOwnEntryPointsAreFoundByTheLinkerOnlyAndTakeNoRow) {
  void* own = qx::loader::findEntryPoint("stringstrinteger");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own, qx::entry_points::findOwn("StringStrInteger"));
  EXPECT_EQ(qx::loader::resolveEntryPoint("StringStrInteger"), nullptr);
  for (int r = 0; r < qx::entry_points::kRows; r++) EXPECT_NE(qx::entry_points::table()[r].function, own) << r;
}

// The resolver ignores case and returns null for null or unknown names. Because every filled row
// must resolve to its own function, rows that repeat a name must also share the same function.
TEST(EntryPointLookup, ResolverForPlugInsFindsEveryNameIncludingRepeatedOnes) {
  EXPECT_EQ(qx::loader::resolveEntryPoint("getSerialPortCount"), qx::entry_points::table()[864].function);
  EXPECT_EQ(qx::loader::resolveEntryPoint("PluginRegisterClass"), qx::entry_points::table()[865].function);
  EXPECT_EQ(qx::loader::resolveEntryPoint("runtimeinit"), qx::entry_points::table()[0].function);
  EXPECT_EQ(qx::loader::resolveEntryPoint("NoSuchEntryPoint"), nullptr);
  EXPECT_EQ(qx::loader::resolveEntryPoint(nullptr), nullptr);
  for (int r = 0; r < qx::entry_points::kFilledRows; r++)
    ASSERT_EQ(qx::loader::resolveEntryPoint(qx::entry_points::table()[r].name), qx::entry_points::table()[r].function) << r;
}

}  // namespace
