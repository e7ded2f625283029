// The bytes the runtime reads from compiled code: frame record lists,
// call-site records with their temporaries, handler entries, the saving of
// callee-saved registers, and the entry function's call order.
#include <gtest/gtest.h>

#include <set>

#include "compiler_test_support.h"

namespace {

using qxtest::Object;

struct Call {
  uint32_t at;          // offset of the E8 byte
  std::string target;   // import name or local function symbol
  std::vector<uint8_t> record;  // bytes after EB n (2F ... 00), empty when none
};

std::string localAt(const Object& o, uint32_t off) {
  for (auto& [name, value] : o.symbols)
    if (value == off && o.symbolSection.at(name) == ".text") return name;
  return "?";
}

// Calls from [begin, end) of .text, with their records.
std::vector<Call> calls(const Object& o, uint32_t begin, uint32_t end) {
  std::vector<Call> out;
  const auto& t = o.text();
  for (uint32_t i = begin; i + 5 <= end; i++) {
    if (t[i] != 0xE8) continue;
    Call c;
    c.at = i;
    qxtest::Target r = o.pointer(".text", i + 1);
    if (!r.symbol.empty()) {
      c.target = r.symbol;
    } else {
      int32_t rel = static_cast<int32_t>(o.word(".text", i + 1));
      c.target = localAt(o, i + 5 + rel);
      if (c.target == "?") continue;  // an E8 byte inside another instruction
    }
    if (i + 7 < t.size() && t[i + 5] == 0xEB && t[i + 7] == 0x2F)
      c.record.assign(t.begin() + i + 7, t.begin() + i + 7 + t[i + 6]);
    out.push_back(c);
    i += 4;
  }
  return out;
}

// Function [start, trailer) where trailer is the offset of its C9 C3 2F.
std::pair<uint32_t, uint32_t> function(const Object& o, const std::string& name) {
  uint32_t start = o.symbols.at(name);
  const auto& t = o.text();
  for (uint32_t i = start; i + 2 < t.size(); i++)
    if (t[i] == 0xC9 && t[i + 1] == 0xC3 && t[i + 2] == 0x2F) return {start, i};
  return {start, start};
}

struct FrameRecord {
  uint8_t kind;
  int32_t value;       // EBP offset (5/6) or handler offset in .text (4)
  uint16_t classIndex = 0;
};

std::vector<FrameRecord> frameRecords(const Object& o, uint32_t trailer) {
  std::vector<FrameRecord> out;
  const auto& t = o.text();
  uint32_t p = trailer + 3;
  while (p < t.size() && t[p] != 0) {
    if (t[p] == 4) {
      uint16_t c = static_cast<uint16_t>(t[p + 1] << 8 | t[p + 2]);
      int32_t d = static_cast<int32_t>(static_cast<uint32_t>(t[p + 3]) << 24 | t[p + 4] << 16 | t[p + 5] << 8 | t[p + 6]);
      out.push_back({4, static_cast<int32_t>(p + 3) + d, c});
      p += 7;
    } else {
      out.push_back({t[p], static_cast<int16_t>(t[p + 1] << 8 | t[p + 2])});
      p += 3;
    }
  }
  return out;
}

bool contains(const std::vector<uint8_t>& hay, uint32_t from, uint32_t to, std::vector<uint8_t> needle) {
  for (uint32_t i = from; i + needle.size() <= to; i++)
    if (std::equal(needle.begin(), needle.end(), hay.begin() + i)) return true;
  return false;
}

Object buildOrFail(const std::string& src) {
  Object o;
  std::string msg;
  EXPECT_TRUE(qxtest::build(src, o, msg)) << msg;
  return o;
}

const char* kLocals = R"(
Class Node
  Dim Value As Integer
End Class
Module M
  Function Keep(a As String) As String
    Dim s As String = a + "x"
    Dim n As New Node
    Dim k As Integer
    Return s
  End Function
  Function Join(a As String, b As String) As String
    Return a + b
  End Function
  Sub Main()
    Trace Join(Str(1), Str(2))
    Trace Keep("y")
  End Sub
End Module
)";

TEST(CompilerRecords, FrameRecordsListStringAndObjectLocals) {
  Object o = buildOrFail(kLocals);
  auto [start, trailer] = function(o, "qx_f_M_Keep");
  ASSERT_GT(trailer, start);
  auto recs = frameRecords(o, trailer);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].kind, 5);  // s, a String local
  EXPECT_EQ(recs[0].value, -32);
  EXPECT_EQ(recs[1].kind, 6);  // n, an object local
  EXPECT_EQ(recs[1].value, -36);
  const auto& t = o.text();
  // exception slot and both locals are zeroed on entry
  EXPECT_TRUE(contains(t, start, trailer, {0xC7, 0x45, 0xFC, 0, 0, 0, 0}));
  EXPECT_TRUE(contains(t, start, trailer, {0xC7, 0x45, 0xE0, 0, 0, 0, 0}));
  EXPECT_TRUE(contains(t, start, trailer, {0xC7, 0x45, 0xDC, 0, 0, 0, 0}));
  // both are released on the way out, when they hold something: movl
  // disp(%ebp), %eax; testl %eax, %eax; jz past; pushl %eax; call
  std::set<std::string> released;
  for (const Call& c : calls(o, start, trailer))
    if (c.at >= 8 && t[c.at - 8] == 0x8B && t[c.at - 7] == 0x45 && t[c.at - 5] == 0x85 && t[c.at - 4] == 0xC0 &&
        t[c.at - 3] == 0x74 && t[c.at - 1] == 0x50)
      released.insert(c.target + "@" + std::to_string(static_cast<int8_t>(t[c.at - 6])));
  EXPECT_TRUE(released.count("RuntimeUnlockString@-32"));
  EXPECT_TRUE(released.count("RuntimeUnlockObject@-36"));
  // without a handler nothing is ever stored in the exception slot
  for (const Call& c : calls(o, start, trailer))
    EXPECT_FALSE(c.at >= 3 && t[c.at - 3] == 0xFF && t[c.at - 2] == 0x75 && t[c.at - 1] == 0xFC) << c.target;
}

TEST(CompilerRecords, CallSiteRecordsListOwnedTemporaries) {
  Object o = buildOrFail(kLocals);
  auto [start, trailer] = function(o, "qx_f_M_Main");
  bool sawJoin = false;
  for (const Call& c : calls(o, start, trailer)) {
    if (c.target != "qx_f_M_Join") continue;
    sawJoin = true;
    // Str(2) was pushed first (offset 4), Str(1) last (offset 0): both owned Strings
    EXPECT_EQ(c.record, (std::vector<uint8_t>{0x2F, 1, 4, 1, 0, 0}));
  }
  EXPECT_TRUE(sawJoin);
}

TEST(CompilerRecords, RecordsFollowEveryCallThatMayRaiseAndNoOther) {
  Object o = buildOrFail(kLocals);
  const std::set<std::string> silent = {"RuntimeLockString", "RuntimeUnlockString", "RuntimeLockObject",
                                        "RuntimeThreadStackGuard", "RuntimeBackgroundTask", "RuntimeRun",
                                        "ApplicationQuit"};
  int checked = 0;
  for (const Call& c : calls(o, 0, static_cast<uint32_t>(o.text().size()))) {
    // A release may run a Destructor that raises: the release of the value
    // an assignment drops has its record (see the next test), the releases
    // at a function's end do not.
    if (c.target == "RuntimeUnlockObject") continue;
    bool mayRaise = !silent.count(c.target);
    EXPECT_EQ(!c.record.empty(), mayRaise) << c.target << " at " << c.at;
    if (!c.record.empty()) EXPECT_EQ(c.record.back(), 0);
    checked++;
  }
  EXPECT_GT(checked, 10);
}

TEST(CompilerRecords, TheReleaseOfAnObjectAnAssignmentDropsHasItsRecord) {
  Object o = buildOrFail(R"(
Class Node
End Class
Module M
  Sub Main()
    Dim n As Node
    n = New Node
    n = Nil
  End Sub
End Module
)");
  auto [start, trailer] = function(o, "qx_f_M_Main");
  ASSERT_GT(trailer, start);
  int recorded = 0, bare = 0;
  for (const Call& c : calls(o, start, trailer)) {
    if (c.target != "RuntimeUnlockObject") continue;
    if (c.record.empty()) {
      bare++;
      continue;
    }
    recorded++;
    EXPECT_EQ(c.record, (std::vector<uint8_t>{0x2F, 0}));
  }
  EXPECT_EQ(recorded, 3);  // Dim n (set to Nil), n = New Node, n = Nil
  EXPECT_EQ(bare, 1);      // n at the end of Main
}

const char* kHandler = R"(
Class Oops Inherits RuntimeException
End Class
Module M
  Function Risky(n As Integer) As Integer
    Dim note As String = "n"
    Trace note
    Try
      If n > 1 Then Raise New Oops
    Catch e As Oops
      Return 1
    End Try
    Return 0
  End Function
  Sub Main()
    Trace Risky(2)
  End Sub
End Module
)";

uint32_t classIndexNamed(const Object& o, const std::string& name) {
  uint32_t table = o.symbols.at("qx_project_table");
  uint32_t count = o.word(".data", table);
  for (uint32_t i = 0; i < count; i++) {
    uint32_t rec = o.pointer(".data", table + 4 + 4 * i).offset;
    uint32_t nameWord = o.word(".data", rec) == 1 ? rec + 4 : rec + 8;
    if (qxtest::stringAt(o, o.pointer(".data", nameWord).offset) == name) return i;
  }
  return 0xFFFF;
}

TEST(CompilerRecords, HandlerEntryComesFirstAndPointsAtStackReset) {
  Object o = buildOrFail(kHandler);
  auto [start, trailer] = function(o, "qx_f_M_Risky");
  auto recs = frameRecords(o, trailer);
  ASSERT_GE(recs.size(), 3u);
  EXPECT_EQ(recs[0].kind, 4);
  EXPECT_EQ(recs[0].classIndex, classIndexNamed(o, "RuntimeException"));
  const auto& t = o.text();
  // the handler lies inside the function (before its trailer) and resets ESP from EBP
  ASSERT_GT(recs[0].value, static_cast<int32_t>(start));
  ASSERT_LT(recs[0].value, static_cast<int32_t>(trailer));
  EXPECT_EQ(t[recs[0].value], 0x8D);
  EXPECT_EQ(t[recs[0].value + 1], 0x65);
  EXPECT_EQ(recs[1].kind, 5);  // the String local
  EXPECT_EQ(recs[2].kind, 6);  // the catch variable
}

TEST(CompilerRecords, FunctionsWithHandlersSaveAndRestoreCalleeSavedRegisters) {
  Object o = buildOrFail(kHandler);
  auto [start, trailer] = function(o, "qx_f_M_Risky");
  const auto& t = o.text();
  EXPECT_TRUE(contains(t, start, start + 40, {0x89, 0x5D, 0xF8}));  // movl %ebx, -8(%ebp)
  EXPECT_TRUE(contains(t, start, start + 40, {0x89, 0x75, 0xF4}));  // movl %esi, -12(%ebp)
  EXPECT_TRUE(contains(t, start, start + 40, {0x89, 0x7D, 0xF0}));  // movl %edi, -16(%ebp)
  // the single exit (which handler paths also reach) restores them just before leave/ret
  std::vector<uint8_t> tail(t.begin() + trailer - 9, t.begin() + trailer);
  EXPECT_EQ(tail, (std::vector<uint8_t>{0x8B, 0x5D, 0xF8, 0x8B, 0x75, 0xF4, 0x8B, 0x7D, 0xF0}));
}

TEST(CompilerRecords, CallsOutsideTryBlocksSkipTheFunctionsHandlers) {
  Object o = buildOrFail(kHandler);
  auto [start, trailer] = function(o, "qx_f_M_Risky");
  int outside = 0, inside = 0;
  for (const Call& c : calls(o, start, trailer)) {
    if (c.record.empty()) continue;
    bool no = std::find(c.record.begin(), c.record.end(), 7) != c.record.end();
    if (c.target == "lineTrace") {
      EXPECT_TRUE(no);  // Trace note runs before the Try
      outside++;
    }
    if (c.target == "RuntimeNewObject") {
      EXPECT_FALSE(no);  // inside the Try
      inside++;
    }
  }
  EXPECT_EQ(outside, 1);
  EXPECT_EQ(inside, 1);
}

TEST(CompilerRecords, ConstantsNeverLookLikeAFunctionTrailer) {
  // &h2FC3C9 and &hC32FC3C9 hold the bytes C9 C3 2F; a scan from the
  // function's start must still find its real trailer first
  Object o = buildOrFail(
      "Module M\n  Function F() As Integer\n    Dim x As Integer = &h2FC3C9\n    x = x + &hC32FC3C9\n"
      "    Return x\n  End Function\nEnd Module\n");
  auto [start, trailer] = function(o, "qx_f_M_F");
  const auto& t = o.text();
  std::vector<uint8_t> tail(t.begin() + trailer - 9, t.begin() + trailer);
  EXPECT_EQ(tail, (std::vector<uint8_t>{0x8B, 0x5D, 0xF8, 0x8B, 0x75, 0xF4, 0x8B, 0x7D, 0xF0}));
}

TEST(CompilerRecords, EntryFunctionMakesTheStartUpCallsInOrder) {
  Object o = buildOrFail("Module M\n Sub Main()\n Trace \"hi\"\n End Sub\nEnd Module\n");
  auto [start, trailer] = function(o, "qx_entry");
  std::vector<std::string> order;
  for (const Call& c : calls(o, start, trailer)) order.push_back(c.target);
  EXPECT_EQ(order, (std::vector<std::string>{"RuntimeThreadStackGuard", "Win32InstallPlugins", "RuntimeInit", "qx_start", "RuntimeUnlockObject",
                                             "RuntimeRun", "RuntimeUnlockObject"}));
  // the image linker makes data words 0 and 1 from these two symbols
  EXPECT_EQ(o.symbolSection.at("qx_entry"), ".text");
  EXPECT_EQ(o.symbolSection.at("qx_project_table"), ".data");
}

}  // namespace
