// Which assignments build a String in place: a chain v = v + a + b ...
// becomes one StringAppendTo per piece (no concatenation that copies all
// of v), unless v could change while the pieces are computed. The results
// are checked by tests/programs/string_append_chains.qx.
#include <gtest/gtest.h>

#include "compiler_test_support.h"

namespace {

struct Calls {
  int appends = 0, joins = 0, integers = 0;
};

Calls stringCalls(const std::string& source) {
  qxtest::Object obj;
  std::string messages;
  Calls calls;
  if (!qxtest::build(source, obj, messages)) {
    ADD_FAILURE() << messages;
    return calls;
  }
  for (const auto& [offset, target] : obj.relocs[".text"]) {
    calls.appends += target.symbol == "StringAppendTo" || target.symbol == "StringAppendInteger";
    calls.integers += target.symbol == "StringAppendInteger";
    calls.joins += target.symbol == "RuntimeAddString";
  }
  return calls;
}

TEST(StringAppendCode, ChainsAppendEachPieceInPlace) {
  const char* head =
      "Class Acc\n  Dim Text As String\n  Sub Add(p As String)\n    Text = Text + p + \";\"\n  End Sub\nEnd Class\n"
      "Module M\n  Dim Log As String\n"
      "  Function Bump(ByRef x As String) As String\n    x = \"\"\n    Return \"b\"\n  End Function\n"
      "  Sub Put(ByRef s As String, a As String)\n    ";
  const char* tail = "\n  End Sub\nEnd Module\n";
  const struct {
    const char* statement;  // in a Sub with a local String t beside the ByRef s
    int appends, joins;     // besides the field's two appends in Acc.Add
  } cases[] = {
      {"Dim t As String\n    t = t + Str(1) + \",\"", 2, 0},
      {"Dim t As String\n    t = t + a & a + \"x\" & a", 4, 0},
      {"Dim t As String\n    t = t + t + \"!\"", 2, 0},
      {"s = s + a + \"x\"", 2, 0},
      {"Log = Log + a + \"x\"", 2, 0},
      {"Dim t As String\n    t = t + (a + \"x\")", 1, 1},
      // v may change meanwhile: a call takes it (ByRef), program code may change a module variable
      {"Dim t As String\n    t = t + Bump(t) + \"x\"", 0, 2},
      {"Log = Log + \"a\" + Bump(a)", 0, 2},
      {"s = s + Bump(a) + \"x\"", 0, 2},
      // not a chain onto the variable
      {"Dim t As String\n    t = a + t + \"x\"", 0, 2},
  };
  for (const auto& c : cases) {
    Calls got = stringCalls(std::string(head) + c.statement + tail);
    EXPECT_EQ(got.appends, c.appends + 2) << c.statement;
    EXPECT_EQ(got.joins, c.joins) << c.statement;
  }
}

// Str of an Integer appends its digits; Str of a Double makes its text.
TEST(StringAppendCode, IntegerPiecesAppendTheirDigits) {
  const char* head = "Module M\n  Sub Main()\n    Dim t As String\n    Dim n As Integer = 5\n    ";
  const char* tail = "\n  End Sub\nEnd Module\n";
  EXPECT_EQ(stringCalls(std::string(head) + "t = t + Str(n) + \",\" + Str(n * 2)" + tail).integers, 2);
  EXPECT_EQ(stringCalls(std::string(head) + "t = t + Str(1.5) + Str(n / 2)" + tail).integers, 0);
}

}  // namespace
