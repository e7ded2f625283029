// One located message per mistake: a Sub where a value is needed, New with
// arguments that no Constructor takes, an error in the opening line of a
// block, an undeclared name used again, control bytes in what a message
// quotes. Each source below gives exactly the message shown, nothing more.
#include <gtest/gtest.h>

#include "compiler_test_support.h"

namespace {

// expected is the whole output without its final newline; expectExactly adds that newline.
struct Case {
  const char* source;
  const char* expected;  // the whole output
};

// Wraps each source in prefix and suffix and requires the output to equal the expected text
// exactly, so any second message fails the case.
void expectExactly(const Case* begin, const Case* end, const std::string& prefix = "", const std::string& suffix = "") {
  for (const Case* c = begin; c != end; ++c)
    EXPECT_EQ(qxtest::compileErrors(prefix + c->source + suffix), std::string(c->expected) + "\n") << c->source;
}

// Line 7 is the statement under test; F is a Sub, G takes a String.
const char* kModuleHead = "Module M\n  Sub F()\n  End Sub\n  Sub G(s As String)\n  End Sub\n  Sub Main()\n";
const char* kModuleTail = "\n  End Sub\nEnd Module\n";

// Columns point at the offending token: in "    G(\"a\" + F())" the F is column 13. Used as the
// target of an assignment, F() gets a different message, and naming the module M where a value is
// needed gets its own.
TEST(CompilerErrorRecovery, ASubWhereAValueIsNeeded) {
  const Case cases[] = {
      // the fuzzer's crash: the argument was checked twice
      {"    G(\"a\" + F())", "bad.qx:7:13: 'F' is a Sub and gives no value"},
      {"    Trace \"a\" + F()", "bad.qx:7:17: 'F' is a Sub and gives no value"},
      {"    Trace 1 + F()", "bad.qx:7:15: 'F' is a Sub and gives no value"},
      {"    Trace F() = \"x\"", "bad.qx:7:11: 'F' is a Sub and gives no value"},
      {"    Trace -F()", "bad.qx:7:12: 'F' is a Sub and gives no value"},
      {"    Dim n As Integer = F", "bad.qx:7:24: 'F' is a Sub and gives no value"},
      {"    If F() Then Trace 1", "bad.qx:7:8: 'F' is a Sub and gives no value"},
      {"    Raise F()", "bad.qx:7:11: 'F' is a Sub and gives no value"},
      {"    F().X = 1", "bad.qx:7:5: 'F' is a Sub and gives no value"},
      {"    F() = \"x\"", "bad.qx:7:5: this cannot be assigned to"},
      {"    Trace M", "bad.qx:7:11: 'M' is a module, not a value"},
      {"    Dim a(2) As Integer\n    Trace Str(a.Append(1))", "bad.qx:8:17: 'append' gives no value"},
  };
  expectExactly(std::begin(cases), std::end(cases), kModuleHead, kModuleTail);
}

// The same checks inside a class: F called bare or through Me counts as a Sub, and in "    Trace
// Me.F()" the column, 14, points at the F after "Me.".
TEST(CompilerErrorRecovery, ASubOfTheClassWhereAValueIsNeeded) {
  const char* head = "Class C\n  Sub F()\n  End Sub\n  Sub G(s As String)\n  End Sub\n  Sub H()\n";
  const char* tail = "\n  End Sub\nEnd Class\n";
  const Case cases[] = {
      {"    G(\"a\" + F())", "bad.qx:7:13: 'F' is a Sub and gives no value"},
      {"    Trace 1 + F", "bad.qx:7:15: 'F' is a Sub and gives no value"},
      {"    Trace Me.F() = \"x\"", "bad.qx:7:14: 'F' is a Sub and gives no value"},
      {"    Dim b As Boolean = Not F()", "bad.qx:7:28: 'F' is a Sub and gives no value"},
  };
  expectExactly(std::begin(cases), std::end(cases), head, tail);
}

// The classes follow the module source, so line numbers count within the module. Column 18 is the
// class name after New. A Single converts to both Integer and Double, so T's two Constructors tie.
TEST(CompilerErrorRecovery, NewTakesTheConstructorTheArgumentsSelect) {
  const char* classes =
      "Class P\n  Sub Constructor(a As Integer)\n  End Sub\n  Sub Constructor(a As Integer, b As Integer)\n  End Sub\nEnd Class\n"
      "Class T\n  Sub Constructor(a As Integer)\n  End Sub\n  Sub Constructor(a As Double)\n  End Sub\nEnd Class\n";
  const Case cases[] = {
      {"Module M\n  Sub Main()\n    Dim p As New P(\"x\")\n  End Sub\nEnd Module\n",
       "bad.qx:3:18: no 'Constructor' takes (String); there are Constructor(Integer), Constructor(Integer, Integer)"},
      {"Module M\n  Sub Main()\n    Dim p As P = New P(1, 2, 3)\n  End Sub\nEnd Module\n",
       "bad.qx:3:18: no 'Constructor' takes (Integer, Integer, Integer); there are Constructor(Integer), Constructor(Integer, Integer)"},
      {"Module M\n  Sub Main()\n    Dim s As Single\n    Dim t As New T(s)\n  End Sub\nEnd Module\n",
       "bad.qx:4:18: the call of 'Constructor' with (Single) is ambiguous between Constructor(Integer), Constructor(Double)"},
  };
  expectExactly(std::begin(cases), std::end(cases), "", classes);
}

// After an error in the opening line of a block the block is still read
// to its end: its lines and its end are not reported again.
TEST(CompilerErrorRecovery, BlocksRecoverFromAnErrorInTheirOpeningLine) {
  const char* head = "Module M\n  Sub Main()\n";
  const char* tail = "  End Sub\n  Sub Other()\n    Trace \"fine\"\n  End Sub\nEnd Module\n";
  const Case cases[] = {
      {"    For i As = 1 To 10\n      Trace Str(i)\n      If i = 3 Then\n        Exit For\n      End If\n    Next\n",
       "bad.qx:3:14: expected a type name but found '='"},
      {"    For = 1 To 3\n      Trace \"x\"\n    Next i\n", "bad.qx:3:9: expected a loop variable but found '='"},
      {"    If 1 = Then\n      Trace \"a\"\n    ElseIf 2 > Then\n      Trace \"b\"\n    Else\n      Trace \"c\"\n    End If\n",
       "bad.qx:3:12: expected an expression but found keyword 'Then'\n"
       "bad.qx:5:16: expected an expression but found keyword 'Then'"},
      {"    While 1 +\n      Trace \"c\"\n    Wend\n", "bad.qx:3:14: expected an expression but found end of line"},
      {"    Do Until )\n      Trace \"c\"\n    Loop\n", "bad.qx:3:14: expected an expression but found ')'"},
      {"    Select Cas 3\n    Case 1\n      Trace \"one\"\n    End Select\n",
       "bad.qx:3:12: expected 'Case' but found 'Cas'"},
      {"    Select Case 3\n    Case 1 To\n      Trace \"one\"\n    Case Else\n    End Select\n",
       "bad.qx:4:14: expected an expression but found end of line"},
      {"    Try\n      Trace \"t\"\n    Catch e As\n      Trace \"c\"\n    End Try\n",
       "bad.qx:5:15: expected a type name but found end of line"},
  };
  expectExactly(std::begin(cases), std::end(cases), head, tail);
  // a method's opening line
  EXPECT_EQ(qxtest::compileErrors("Module M\n  Sub F(x As)\n    Trace \"d\"\n    If True Then\n    End If\n  End Sub\nEnd Module\n"),
            "bad.qx:2:13: expected a type name but found ')'\n");
}

// A type after the counter declares it for the loop only: a String counter and one that is already
// declared are refused, and after Next the name is unknown.
TEST(CompilerErrorRecovery, ForDeclaresItsCounter) {
  const Case cases[] = {
      {"Module M\n  Sub Main()\n    For i As String = 1 To 3\n    Next\n  End Sub\nEnd Module\n",
       "bad.qx:3:9: the loop variable must be an Integer or Double variable (not ByRef)"},
      {"Module M\n  Sub Main()\n    Dim i As Integer\n    For i As Integer = 1 To 3\n    Next\n  End Sub\nEnd Module\n",
       "bad.qx:4:9: 'i' is already declared in this method"},
      // the counter belongs to the loop
      {"Module M\n  Sub Main()\n    For i As Integer = 1 To 3\n    Next\n    Trace Str(i)\n  End Sub\nEnd Module\n",
       "bad.qx:5:15: unknown name 'i'"},
  };
  expectExactly(std::begin(cases), std::end(cases));
}

// The unknown i is used three times in one method but reported once; k is reported once in each of
// the two methods that use it.
TEST(CompilerErrorRecovery, AnUndeclaredNameIsReportedOncePerMethod) {
  const Case cases[] = {
      {"Module M\n  Sub Main()\n    For i = 1 To 10\n      Trace Str(i)\n      If i = 3 Then Trace \"x\"\n    Next\n  End Sub\nEnd Module\n",
       "bad.qx:3:9: unknown name 'i'"},
      {"Module M\n  Sub Main()\n    If k > 2 And k < 5 Then\n      k = k + 1\n    End If\n  End Sub\n  Sub Other()\n    Trace k\n  End Sub\nEnd Module\n",
       "bad.qx:3:8: unknown name 'k'\nbad.qx:8:11: unknown name 'k'"},
  };
  expectExactly(std::begin(cases), std::end(cases));
}

// Bytes in a quoted string are escaped in the message: CR as \r, tab as \t, and other control
// bytes as \x with two uppercase hex digits, so 0x7F prints as \x7F.
TEST(CompilerErrorRecovery, ControlBytesInMessagesAreEscaped) {
  const Case cases[] = {
      {"Module M\n  Sub Main()\n    Trace 1 \"x\ry\"\n  End Sub\nEnd Module\n",
       "bad.qx:3:13: expected end of line but found string \"x\\ry\""},
      {"Module M\n  Sub Main()\n    Trace 1 \"a\x01\tb\x7f\"\n  End Sub\nEnd Module\n",
       "bad.qx:3:13: expected end of line but found string \"a\\x01\\tb\\x7F\""},
  };
  expectExactly(std::begin(cases), std::end(cases));
}

}  // namespace
