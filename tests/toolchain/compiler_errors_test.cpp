// Bad sources: every error is reported as file:line:column: message,
// several per run, and no input makes the compiler crash or hang.
#include <gtest/gtest.h>

#include <random>

#include "compiler_test_support.h"

namespace {

// expected is one line that must appear somewhere in the output; other messages may come with it.
struct Case {
  const char* source;
  const char* expected;  // a line of the output
};

// Each message is looked for as a whole line: in "    Dim x As Integer = \"a\"" the opening quote
// is column 24.
TEST(CompilerErrors, MessagesNameFileLineAndColumn) {
  const Case cases[] = {
      {"Module M\n  Sub Main()\n    Dim x As Integer = \"a\"\n  End Sub\nEnd Module\n",
       "bad.qx:3:24: the initial value is String where Integer is needed"},
      {"Module M\n  Sub Main()\n    Trace y\n  End Sub\nEnd Module\n", "bad.qx:3:11: unknown name 'y'"},
      {"Module M\n  Sub Main()\n    If 1 Then Trace \"x\"\n  End Sub\nEnd Module\n",
       "bad.qx:3:8: a condition must be Boolean, not Integer"},
      {"Module M\n  Sub Main()\n    Dim f As FolderItem\n    Trace f.Colour\n  End Sub\nEnd Module\n",
       "bad.qx:4:13: 'FolderItem' has no member 'Colour'"},
      {"Class A Inherits Window\n  Event Opened()\n  End Event\nEnd Class\n",
       "bad.qx:2:9: 'A' inherits no event named 'Opened'"},
      {"Class A Inherits Application\n  Event Open(x As Integer)\n  End Event\nEnd Class\n",
       "bad.qx:2:9: event 'Open' has 0 parameter(s)"},
      {"Module M\n  Sub Main()\n    For i = 1 To 3\n  End Sub\nEnd Module\n",
       "bad.qx:4:3: expected 'Next' (for the For at line 3) but found 'End'"},
      {"Module M\n  Sub Main()\n    Dim s As String = \"abc\n  End Sub\nEnd Module\n",
       "bad.qx:3:23: string literal has no closing quote"},
      // Literals become bytes of code page 1252: what it lacks, and what is not UTF-8, is refused.
      {"Module M\n  Sub Main()\n    Trace \"a\xe6\x97\xa5\" \"b\"\n  End Sub\nEnd Module\n",
       "bad.qx:3:11: the character \xe6\x97\xa5 (U+65E5) is not in code page 1252"},
      {"Module M\n  Sub Main()\n    Trace \"caf\xe9\"\n  End Sub\nEnd Module\n",
       "bad.qx:3:11: the string literal is not UTF-8 text"},
      {"Module M\n  Sub Main()\n    Trace \"\xc0\xaf\"\n  End Sub\nEnd Module\n",
       "bad.qx:3:11: the string literal is not UTF-8 text"},
      {"Module M\n  Sub Main()\n    Raise 3\n  End Sub\nEnd Module\n",
       "bad.qx:3:11: Raise needs an object of RuntimeException or a subclass, not Integer"},
      {"Module M\n  Function F() As Integer\n    Return\n  End Function\nEnd Module\n",
       "bad.qx:3:5: 'Return' needs a value of type Integer"},
      {"Module M\n  Sub Main()\n    Exit For\n  End Sub\nEnd Module\n", "bad.qx:3:5: 'Exit' outside a matching loop"},
      {"Class A\n  Function F() As Integer\n    Return 1\n  End Function\nEnd Class\nClass B Inherits A\n  Function F() As String\n    Return \"\"\n  End Function\nEnd Class\n",
       "bad.qx:7:12: 'F' overrides a method of 'A' with another signature"},
      {"Module M\n  Sub Main()\n    Dim x As Integer = 5 +\n  End Sub\nEnd Module\n",
       "bad.qx:3:27: expected an expression but found end of line"},
      {"Module M\n  Sub Main()\n    Trace 1 @ 2\n  End Sub\nEnd Module\n", "bad.qx:3:13: unexpected character (byte 0x40)"},
      {"Class C\nEnd Class\nClass C\nEnd Class\n", "bad.qx:3:7: 'C' is already declared"},
      {"Interface I\n  Sub Go()\nEnd Interface\nClass C Implements I\nEnd Class\n",
       "bad.qx:4:7: class 'C' does not implement 'I.Go'"},
      {"Class R Implements dataNotificationReceiver\nEnd Class\n",
       "bad.qx:1:7: class 'R' does not implement 'dataNotificationReceiver.DataChanged'"},
      {"Class R Implements StringProvider\n  Function getString() As Integer\n    Return 1\n  End Function\nEnd Class\n",
       "bad.qx:2:12: 'getString' does not match the signature in interface 'StringProvider'"},
      {"Class B\nEnd Class\nWindow W\n  Control C As CheckBox\n  End Control\n  Bind C.getCheckedAction To Nope Using B\nEnd Window\n",
       "bad.qx:6:30: the window has no control 'Nope'"},
      {"Class B\nEnd Class\nWindow W\n  Control C As CheckBox\n  End Control\n  Bind C.getCheckedAction To C Using B\nEnd Window\n",
       "bad.qx:6:38: 'B' does not implement bindingInterface"},
      {"Module M\n  Sub Main()\n    Dim p As StringProvider = New StringProvider\n  End Sub\nEnd Module\n",
       "bad.qx:3:31: an interface cannot be created with New"},
      {"Module M\n  Sub Main()\n    Dim x As Integer = 99999999999\n  End Sub\nEnd Module\n",
       "bad.qx:3:24: the initial value is 99999999999, which does not fit in an Integer"},
      {"Module M\n  Sub Main()\n    Trace &h1FFFFFFFF\n  End Sub\nEnd Module\n",
       "bad.qx:3:11: integer literal '&h1FFFFFFFF' is too large"},
      {"Class C\n  Property P As Integer\n    Get\n      Return 1\n    End Get\n  End Property\n  Sub S()\n    P = 2\n  End Sub\nEnd Class\n",
       "bad.qx:8:5: property 'P' is read-only"},
      {"Class C\n  Property P As Integer\n    Get\n      Return 1\n    End Get\n    Set(v As String)\n    End Set\n  End Property\nEnd Class\n",
       "bad.qx:6:5: the Set of 'P' takes one value of type Integer"},
      {"Module M\n  Sub Main()\n    Dim a(3) As Integer\n    Dim b(3) As Integer\n    a = b\n    Trace a(1, 2)\n  End Sub\nEnd Module\n",
       "bad.qx:5:5: arrays cannot be assigned; assign their elements"},
      {"Module M\n  Sub Main()\n    Dim a(3) As Integer\n    Trace a(1, 2)\n  End Sub\nEnd Module\n",
       "bad.qx:4:11: the array has 1 dimension(s)"},
      {"Module M\n  Sub Main()\n    Try\n      Trace 1\n    End Try\n  End Sub\nEnd Module\n",
       "bad.qx:5:5: a Try needs a Catch or a Finally"},
      {"Module M\n  Sub Main()\n    Try\n    Finally\n    Catch\n    End Try\n  End Sub\nEnd Module\n",
       "bad.qx:5:5: expected 'End Try' (for the block opened at line 3) but found 'Catch'"},
  };
  // The search uses expected plus "\n", so a longer message that merely starts the same way does
  // not count as a match.
  for (const Case& c : cases) {
    std::string out = qxtest::compileErrors(c.source);
    EXPECT_NE(out.find(std::string(c.expected) + "\n"), std::string::npos) << "got:\n" << out;
  }
}

TEST(CompilerErrors, VariantsAndCollections) {
  const Case cases[] = {
      {"Module M\n  Sub Main()\n    Dim a, b As Variant\n    If a = b Then Trace 1\n  End Sub\nEnd Module\n",
       "bad.qx:4:10: '=' on two Variants: convert one of them to the type meant"},
      {"Interface I\n  Sub Go()\nEnd Interface\nModule M\n  Sub Main()\n    Dim v As Variant\n    Dim i As I = v\n  End Sub\nEnd Module\n",
       "bad.qx:7:18: the initial value is Variant where I is needed"},
      {"Module M\n  Sub Main()\n    Dim v() As Variant\n    v.Sort\n  End Sub\nEnd Module\n",
       "bad.qx:4:7: arrays of Variants cannot be sorted"},
      {"Module M\n  Sub Main()\n    Dim v As Variant\n    Dim a(1) As Integer\n    v = a\n  End Sub\nEnd Module\n",
       "bad.qx:5:9: the assigned value is Integer() where Variant is needed"},
      {"Module M\n  Sub Main()\n    Dim v As Variant\n    Trace -v\n  End Sub\nEnd Module\n",
       "bad.qx:4:11: '-' needs a number, not Variant"},
      {"Module M\n  Sub Main()\n    Dim c As New Collection\n    Trace c.Item(1, 2)\n  End Sub\nEnd Module\n",
       "bad.qx:4:13: 'Item' takes 1 argument(s), not 2"},
      {"Module M\n  Sub Main()\n    Dim c As New Collection\n    c.Add 1\n  End Sub\nEnd Module\n",
       "bad.qx:4:7: 'Add' takes 2 argument(s), not 1"},
      {"Module M\n  Sub Main()\n    Dim c As New Collection\n    Trace c.Keys\n  End Sub\nEnd Module\n",
       "bad.qx:4:13: 'Collection' has no member 'Keys'"},
      {"Class Variant\nEnd Class\n", "bad.qx:1:7: 'Variant' is the name of a type"},
  };
  for (const Case& c : cases) {
    std::string out = qxtest::compileErrors(c.source);
    EXPECT_NE(out.find(std::string(c.expected) + "\n"), std::string::npos) << "got:\n" << out;
  }
}

TEST(CompilerErrors, ByRefArgumentsAreVariablesOfTheParametersType) {
  const char* callee = "Module M\n  Sub Inc(ByRef n As Integer)\n    n = n + 1\n  End Sub\n";
  const Case cases[] = {
      {"  Sub Main()\n    Inc 3\n  End Sub\nEnd Module\n",
       "bad.qx:6:9: argument 1 is passed ByRef and must be a local, parameter or module variable"},
      {"  Sub Main()\n    Dim d As Double\n    Inc d\n  End Sub\nEnd Module\n",
       "bad.qx:7:9: argument 1 is passed ByRef and must be Integer, not Double"},
      {"  Sub Main()\n    Dim i As Integer\n    Inc(i + 1)\n  End Sub\nEnd Module\n",
       "bad.qx:7:11: argument 1 is passed ByRef and must be a local, parameter or module variable"},
      {"  Sub Count(ByRef i As Integer)\n    For i = 1 To 2\n    Next\n  End Sub\nEnd Module\n",
       "bad.qx:6:9: the loop variable must be an Integer or Double variable (not ByRef)"},
      {"  Sub A(ByRef a() As Integer)\n  End Sub\nEnd Module\n",
       "bad.qx:5:15: an array parameter already uses the caller's array; drop ByRef"},
  };
  for (const Case& c : cases) {
    std::string out = qxtest::compileErrors(std::string(callee) + c.source);
    EXPECT_NE(out.find(std::string(c.expected) + "\n"), std::string::npos) << "got:\n" << out;
  }
  std::string out = qxtest::compileErrors(
      "Class A\n  Sub S(ByRef x As Integer)\n  End Sub\nEnd Class\n"
      "Class B Inherits A\n  Sub S(x As Integer)\n  End Sub\nEnd Class\n"
      "Class C\n  Property P As Integer\n    Get\n      Return 1\n    End Get\n    Set(ByRef v As Integer)\n    End Set\n  End Property\nEnd Class\n");
  EXPECT_NE(out.find("bad.qx:6:7: 'S' overrides a method of 'A' with another signature\n"), std::string::npos) << out;
  EXPECT_NE(out.find("bad.qx:14:15: only the parameters of a Sub or Function can be ByRef\n"), std::string::npos) << out;
  // A built-in's ByRef parameter (SelectColor's colour) takes the same arguments.
  out = qxtest::compileErrors(
      "Module M\n  Sub Main()\n    Dim ok As Boolean = SelectColor(RGB(1, 2, 3))\n    Dim d As Double\n"
      "    ok = SelectColor(d)\n    Dim c As Color\n    ok = SelectColor((c))\n    ok = SelectColor(c)\n  End Sub\nEnd Module\n");
  EXPECT_NE(out.find("bad.qx:3:37: argument 1 is passed ByRef and must be a local, parameter or module variable\n"),
            std::string::npos) << out;
  EXPECT_NE(out.find("bad.qx:5:22: argument 1 is passed ByRef and must be Integer, not Double\n"), std::string::npos) << out;
  EXPECT_NE(out.find("bad.qx:7:23: argument 1 is passed ByRef and must be a local, parameter or module variable\n"),
            std::string::npos) << out;
  EXPECT_EQ(out.find("bad.qx:8:"), std::string::npos) << out;
}

TEST(CompilerErrors, SeveralErrorsInOneRun) {
  std::string out = qxtest::compileErrors(
      "Module M\n"
      "  Sub Main()\n"
      "    Trace a\n"
      "    Dim s As String = 1\n"
      "    Trace b +\n"
      "    Trace c\n"
      "  End Sub\n"
      "End Module\n");
  // parse errors are reported first (checking stops after them): line 5 only
  EXPECT_NE(out.find("bad.qx:5:14:"), std::string::npos) << out;
  std::string checkOut = qxtest::compileErrors(
      "Module M\n  Sub Main()\n    Trace a\n    Dim s As String = 1\n    Trace c\n  End Sub\nEnd Module\n");
  EXPECT_NE(checkOut.find("bad.qx:3:11:"), std::string::npos) << checkOut;
  EXPECT_NE(checkOut.find("bad.qx:4:23:"), std::string::npos) << checkOut;
  EXPECT_NE(checkOut.find("bad.qx:5:11:"), std::string::npos) << checkOut;
}

// One mistake gives one message: no second error about what follows from it.
TEST(CompilerErrors, OneMessagePerMistake) {
  // Exact equality: nothing may follow from the unknown name, for example about the type of
  // Nope(n) + 1 or about the loop counter k.
  const Case cases[] = {
      {"Module M\n  Sub Main()\n    Foo 1\n  End Sub\nEnd Module\n", "bad.qx:3:5: unknown name 'Foo'"},
      {"Module M\n  Sub Main()\n    For k = 1 To 3\n    Next\n  End Sub\nEnd Module\n", "bad.qx:3:9: unknown name 'k'"},
      {"Module M\n  Sub Main()\n    Dim n As Integer\n    Trace Nope(n) + 1\n  End Sub\nEnd Module\n",
       "bad.qx:4:11: unknown name 'Nope'"},
      {"Module M\n  Function F() As Boolean\n    Return 1 >= Nope\n  End Function\nEnd Module\n",
       "bad.qx:3:17: unknown name 'Nope'"},
  };
  for (const Case& c : cases) {
    std::string out = qxtest::compileErrors(c.source);
    EXPECT_EQ(out, std::string(c.expected) + "\n");
  }
  // Inside a control's event, Me stands for the control, so the member is looked up in PushButton.
  std::string out = qxtest::compileErrors(
      "Window W\n  Control B As PushButton\n    Event Action()\n      Me.Enable\n    End Event\n  End Control\nEnd Window\n");
  EXPECT_NE(out.find("bad.qx:4:10: control 'B' of class 'PushButton' has no member 'Enable'\n"), std::string::npos) << out;
}

// Static declares a local kept between calls: it is refused outside methods, as an array, with a
// value that is not a constant, and as a duplicate of a name in the method.
TEST(CompilerErrors, StaticLocals) {
  const Case cases[] = {
      {"Class C\n  Static n As Integer\nEnd Class\n",
       "bad.qx:2:3: 'Static' declares a variable inside a method; use Dim for a field or module variable"},
      {"Module M\n  Sub Main()\n    Dim k As Integer\n    Static n As Integer = k\n  End Sub\nEnd Module\n",
       "bad.qx:4:27: the initial value of a Static variable must be a constant of its type"},
      {"Module M\n  Sub Main()\n    Static a(3) As Integer\n  End Sub\nEnd Module\n",
       "bad.qx:3:12: a Static variable cannot be an array"},
      {"Module M\n  Sub Main()\n    Dim n As Integer\n    Static n As String\n  End Sub\nEnd Module\n",
       "bad.qx:4:12: 'n' is already declared in this method"},
  };
  for (const Case& c : cases) {
    std::string out = qxtest::compileErrors(c.source);
    EXPECT_NE(out.find(std::string(c.expected) + "\n"), std::string::npos) << "got:\n" << out;
  }
}

// Exact equality: each mistake about declaring, raising or handling a user event gives one message
// and nothing more.
TEST(CompilerErrors, UserEvents) {
  const Case cases[] = {
      {"Class C\n  Sub S()\n    RaiseEvent Gone(1)\n  End Sub\nEnd Class\n", "bad.qx:3:5: 'C' declares no event named 'Gone'"},
      {"Class W Inherits Window\n  Sub S()\n    RaiseEvent Open()\n  End Sub\nEnd Class\n",
       "bad.qx:3:5: 'Open' is an event of a runtime class, which the runtime raises; RaiseEvent raises the events "
       "that the program's classes declare"},
      {"Module M\n  Sub Main()\n    RaiseEvent Hit()\n  End Sub\nEnd Module\n",
       "bad.qx:3:5: RaiseEvent is used in the methods of a class that declares the event"},
      {"Class A\n  Event Hit(n As Integer)\n  Sub S()\n    RaiseEvent Hit(\"x\")\n  End Sub\nEnd Class\n",
       "bad.qx:4:20: argument 1 is String where Integer is needed"},
      {"Class A\n  Event Hit()\n  Sub S()\n    Dim x As Integer = RaiseEvent Hit()\n  End Sub\nEnd Class\n",
       "bad.qx:4:24: the event 'Hit' has no result, so RaiseEvent gives no value"},
      {"Class A\n  Sub S()\n    RaiseEvent\n  End Sub\nEnd Class\n",
       "bad.qx:3:15: RaiseEvent needs the name of an event that the class declares, not end of line"},
      // handlers that do not match the declaration
      {"Class A\n  Event Hit(n As Integer)\nEnd Class\nClass B Inherits A\n  Event Hit(s As String)\n  End Event\nEnd Class\n",
       "bad.qx:5:13: parameter 1 of event 'Hit' is Integer"},
      {"Class A\n  Event Hit(n As Integer)\nEnd Class\nClass B Inherits A\n  Event Hit()\n  End Event\nEnd Class\n",
       "bad.qx:5:9: event 'Hit' of 'A' has 1 parameter(s)"},
      {"Class A\n  Event Hit(n As Integer)\nEnd Class\nClass B Inherits A\n  Event Hit(n As Integer) As Boolean\n"
       "    Return True\n  End Event\nEnd Class\n",
       "bad.qx:5:9: event 'Hit' has no result"},
      {"Class A\n  Event Hit()\n  Event Hit()\n  End Event\nEnd Class\n",
       "bad.qx:3:9: a class does not handle the event 'Hit' that it declares; its subclasses and controls do"},
      // declarations
      {"Class W Inherits Window\n  Event Open(x As Integer)\nEnd Class\n",
       "bad.qx:2:9: 'Open' is an event of a runtime class; declare the event under another name"},
      {"Class A\n  Event Hit()\n  Event Hit(n As Integer)\nEnd Class\n", "bad.qx:3:9: event 'Hit' is already declared in this class"},
      {"Module M\n  Event Hit()\nEnd Module\n", "bad.qx:2:9: events are declared in classes and windows, not in modules"},
      {"Class A\n  Event Hit(ByRef n As Integer)\nEnd Class\n",
       "bad.qx:2:19: only the parameters of a Sub or Function can be ByRef"},
  };
  for (const Case& c : cases) EXPECT_EQ(qxtest::compileErrors(c.source), std::string(c.expected) + "\n") << c.source;
}

// shows is appended after each source, so the line numbers count within the module; parameter
// names do not tell overloads apart, and a variable and a method cannot share a name.
TEST(CompilerErrors, Overloads) {
  const char* shows =
      "Class P\n  Function Show(x As Integer) As String\n    Return \"i\"\n  End Function\n"
      "  Function Show(x As Double) As String\n    Return \"d\"\n  End Function\nEnd Class\n";
  const Case cases[] = {
      {"Module M\n  Sub F(x As Integer)\n  End Sub\n  Sub F(y As Integer)\n  End Sub\nEnd Module\n",
       "bad.qx:4:7: 'F' is already declared with these parameter types"},
      {"Module M\n  Dim F As Integer\n  Sub F(x As Integer)\n  End Sub\nEnd Module\n", "bad.qx:3:7: 'F' is already declared"},
      // a Single converts to both Integer and Double
      {"Module M\n  Sub Main()\n    Dim p As New P\n    Dim s As Single\n    Trace p.Show(s)\n  End Sub\nEnd Module\n",
       "bad.qx:5:13: the call of 'Show' with (Single) is ambiguous between Show(Integer), Show(Double)"},
      {"Module M\n  Sub Main()\n    Dim p As New P\n    Trace p.Show(\"x\")\n  End Sub\nEnd Module\n",
       "bad.qx:4:13: no 'Show' takes (String); there are Show(Integer), Show(Double)"},
      {"Module M\n  Sub Main()\n    Dim p As New P\n    Trace p.Show(1, 2)\n  End Sub\nEnd Module\n",
       "bad.qx:4:13: no 'Show' takes (Integer, Integer); there are Show(Integer), Show(Double)"},
  };
  for (const Case& c : cases)  // the class P follows the module, so the lines above stay as they are
    EXPECT_EQ(qxtest::compileErrors(std::string(c.source) + shows), std::string(c.expected) + "\n") << c.source;
}

// A call on an array element (with or without parentheses, as a statement
// or in an expression) is checked against the method like any other call.
TEST(CompilerErrors, CallsOnArrayElements) {
  const char* shows =
      "Class P\n  Function Show(x As Integer) As String\n    Return \"i\"\n  End Function\n"
      "  Function Show(x As Double) As String\n    Return \"d\"\n  End Function\n"
      "  Sub Put(a As Integer, b As String)\n  End Sub\nEnd Class\n";
  const Case cases[] = {
      {"Module M\n  Sub Main()\n    Dim ps(2) As P\n    ps(1).Put 1\n  End Sub\nEnd Module\n",
       "bad.qx:4:11: 'Put' takes 2 argument(s), not 1"},
      {"Module M\n  Sub Main()\n    Dim ps(2) As P\n    ps(1).Put(1, 2)\n  End Sub\nEnd Module\n",
       "bad.qx:4:18: argument 2 is Integer where String is needed"},
      {"Module M\n  Sub Main()\n    Dim ps(2, 2) As P\n    Trace ps(1, 1).Show(\"x\")\n  End Sub\nEnd Module\n",
       "bad.qx:4:20: no 'Show' takes (String); there are Show(Integer), Show(Double)"},
      {"Module M\n  Sub Main()\n    Dim ps(2) As P\n    ps(0).Hide 1, 2\n  End Sub\nEnd Module\n",
       "bad.qx:4:11: 'P' has no member 'Hide'"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qxtest::compileErrors(std::string(c.source) + shows), std::string(c.expected) + "\n") << c.source;
}

// Plug-in global methods are declared, then called like built-ins; runtime
// interfaces are implemented, not created.
TEST(CompilerErrors, PluginDeclarationsAndRuntimeInterfaces) {
  const Case cases[] = {
      {"Declare Sub Go()\n", "bad.qx:1:9: expected 'Plugin' but found 'Sub'"},
      {"Declare Plugin Go()\n", "bad.qx:1:16: expected 'Sub', 'Function' or 'Class' after 'Declare Plugin' but found 'Go'"},
      {"Declare Plugin Function Add(a As Integer)\n", "bad.qx:1:42: a Function needs 'As' and a result type"},
      {"Declare Plugin Sub Go(a As Nonsense)\n", "bad.qx:1:28: unknown type 'Nonsense'"},
      {"Declare Plugin Sub Go()\nDeclare Plugin Sub go(a As Integer)\n",
       "bad.qx:2:20: the plug-in method 'go' is already declared; plug-ins register one routine per name"},
      {"Declare Plugin Function Add(a As Integer, b As Integer) As Integer\nModule M\n  Sub Main()\n    Trace Add(1)\n  End Sub\nEnd Module\n",
       "bad.qx:4:11: 'Add' does not take 1 argument(s)"},
      {"Declare Plugin Function Add(a As Integer, b As Integer) As Integer\nModule M\n  Sub Main()\n    Dim s As String = Add(1, 2)\n  End Sub\nEnd Module\n",
       "bad.qx:4:23: the initial value is Integer where String is needed"},
      {"Module M\n  Sub Main()\n    Dim r As actionNotificationReceiver = New actionNotificationReceiver\n  End Sub\nEnd Module\n",
       "bad.qx:3:43: an interface cannot be created with New"},
      {"Class R Inherits actionNotificationReceiver\nEnd Class\n",
       "bad.qx:1:18: 'actionNotificationReceiver' is an interface; use Implements"},
  };
  for (const Case& c : cases) EXPECT_EQ(qxtest::compileErrors(c.source), std::string(c.expected) + "\n") << c.source;
}

// Plug-in classes are declared once, with members named once, below a
// runtime class or another plug-in class; their size is known only at
// start-up, so a class below one holds no fields.
TEST(CompilerErrors, PluginClassDeclarations) {
  const char* gauge = "Declare Plugin Class Gauge Inherits RectControl\n  Property Level As Integer\n"
                      "  Function Scaled(f As Integer) As Integer\n  Event Moved(x As Integer)\nEnd Class\n";
  auto withGauge = [&](const char* rest) { return std::string(gauge) + rest; };
  // std::string sources let withGauge cases sit next to literal ones in the same table.
  const struct {
    std::string source;
    const char* expected;
  } cases[] = {
      {"Declare Plugin Class Timer\nEnd Class\n",
       "bad.qx:1:22: 'Timer' is the name of a runtime class; a plug-in class needs a name of its own"},
      {"Declare Plugin Class String\nEnd Class\n", "bad.qx:1:22: 'String' is the name of a type"},
      {withGauge("Declare Plugin Class gauge\nEnd Class\n"), "bad.qx:6:22: the plug-in class 'gauge' is already declared"},
      {withGauge("Class Gauge\nEnd Class\n"), "bad.qx:6:7: 'Gauge' is the name of a plug-in class"},
      {"Declare Plugin Class G\n  Property Level As Integer\n  Sub level()\nEnd Class\n",
       "bad.qx:3:7: the method 'level' is declared twice in plug-in class 'G'"},
      {"Declare Plugin Class G\n  Event Moved()\n  Event Moved(x As Integer)\nEnd Class\n",
       "bad.qx:3:9: the event 'Moved' is declared twice in plug-in class 'G'"},
      {"Declare Plugin Class G\n  Property List(row As Integer) As String\n  Property List As String\nEnd Class\n",
       "bad.qx:3:12: the property 'List' is declared twice in plug-in class 'G'"},
      {"Declare Plugin Class G Inherits Nothing\nEnd Class\n",
       "bad.qx:1:33: a plug-in class inherits a runtime class or another plug-in class; 'Nothing' is neither"},
      {"Class Mine\nEnd Class\nDeclare Plugin Class G Inherits Mine\nEnd Class\n",
       "bad.qx:3:33: a plug-in class inherits a runtime class or another plug-in class; 'Mine' is neither"},
      {"Declare Plugin Class G Inherits actionNotificationReceiver\nEnd Class\n",
       "bad.qx:1:33: 'actionNotificationReceiver' is an interface; a plug-in class inherits a class"},
      {"Declare Plugin Class A Inherits B\nEnd Class\nDeclare Plugin Class B Inherits A\nEnd Class\n",
       "bad.qx:1:33: the plug-in class 'A' inherits itself"},
      {"Declare Plugin Class G\n  Property Level As Nonsense\nEnd Class\n", "bad.qx:2:21: unknown type 'Nonsense'"},
      {"Declare Plugin Class G Implements Collection, actionSource\nEnd Class\n",
       "bad.qx:1:35: a plug-in class implements interfaces of the runtime; 'Collection' is not one"},
      {"Declare Plugin Class G\n  Property Cell(ByRef r As Integer) As String\nEnd Class\n",
       "bad.qx:2:23: the arguments of an indexed property are passed by value"},
      {"Declare Plugin Class G\n  Property Level\nEnd Class\n", "bad.qx:2:17: a property needs 'As' and a type"},
      {"Declare Plugin Class G\n  Dim x As Integer\nEnd Class\n",
       "bad.qx:2:3: expected 'Property', 'Sub', 'Function', 'Event' or 'End Class' but found 'Dim'"},
      {"Declare Plugin Class G\n  Sub Go()\n", "bad.qx:2:11: missing 'End Class' at end of file"},
      {withGauge("Class Big Inherits Gauge\n  Dim Extra As Integer\nEnd Class\n"),
       "bad.qx:7:7: a class that inherits the plug-in class 'Gauge' cannot hold fields: the plug-in's data size is known only "
       "at start-up"},
      {withGauge("Class Big Inherits Gauge\n  Event Moved()\n  End Event\nEnd Class\n"),
       "bad.qx:7:9: event 'Moved' has 1 parameter(s)"},
      {withGauge("Module M\n  Sub Main()\n    Dim g As Gauge\n    g.Level = \"x\"\n    Trace Str(g.Scaled(1, 2))\n"
                 "  End Sub\nEnd Module\n"),
       "bad.qx:9:15: the assigned value is String where Integer is needed\nbad.qx:10:17: 'Scaled' takes 1 argument(s), not 2"},
  };
  for (const auto& c : cases) {
    std::string out = qxtest::compileErrors(c.source);
    EXPECT_NE(out.find(std::string(c.expected) + "\n"), std::string::npos) << c.source << "\n" << out;
  }
}

// 200 unknown names would give 200 messages; the output must say "too many errors" and stay under
// 60 lines.
TEST(CompilerErrors, ErrorCountIsCapped) {
  std::string src = "Module M\n  Sub Main()\n";
  for (int i = 0; i < 200; i++) src += "    Trace nope" + std::to_string(i) + "\n";
  src += "  End Sub\nEnd Module\n";
  std::string out = qxtest::compileErrors(src);
  EXPECT_NE(out.find("too many errors"), std::string::npos);
  EXPECT_LT(std::count(out.begin(), out.end(), '\n'), 60);
}

// A program that uses interfaces, constructors, exceptions, Static, Select Case and loops; it
// serves as the starting text for the mutations.
const char* kSeed = R"(
Interface Speaker
  Function Speak() As String
End Interface
Class Animal Implements Speaker
  Dim Name As String
  Sub Constructor(n As String)
    Name = n
  End Sub
  Function Speak() As String
    Return Name + " says hi"
  End Function
End Class
Class Failure Inherits RuntimeException
End Class
Module Main
  Const Limit = 10
  Function Fact(n As Integer) As Integer
    Static calls As Integer = 0
    calls = calls + 1
    If n <= 1 Then Return 1
    Return n * Fact(n - 1)
  End Function
  Sub Main()
    Dim a As Animal = New Animal("Rex")
    Dim i As Integer
    For i = 1 To Limit Step 2
      Select Case i
      Case 1, 3
        Trace a.Speak()
      Case Is > 7
        Trace Str(Fact(i))
      Case Else
        Trace "other"
      End Select
    Next
    Try
      Raise New Failure
    Catch e As Failure
      Trace "caught"
    End Try
    Do While i > 0
      i = i - 1
    Loop
  End Sub
End Module
)";

// Compiles 400 mutations of seed (deletions, duplications and
// replacements of characters and lines); returns how many were rejected.
int mutatedRejections(const std::string& seed, unsigned rngSeed) {
  // A fixed seed gives the same 400 mutations on every run, so a failing input can be reproduced.
  std::mt19937 rng(rngSeed);
  // Mostly characters that matter to the grammar, plus a few letters and digits that can form or
  // break keywords and names.
  const std::string alphabet = "()=.,\"'_:+-*\\&<>\n aZ0Ifnd";
  int rejected = 0;
  for (int round = 0; round < 400; round++) {
    std::string s = seed;
    // One to six edits per round; the loop stops early if the text has become empty.
    int edits = 1 + static_cast<int>(rng() % 6);
    for (int e = 0; e < edits && !s.empty(); e++) {
      size_t at = rng() % s.size();
      switch (rng() % 4) {
        // Deletes 1 to 8 characters; erase stops at the end of the text.
        case 0: s.erase(at, 1 + rng() % 8); break;
        case 1: s.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
        case 2: s[at] = alphabet[rng() % alphabet.size()]; break;
        default: {
          // Copies up to 40 characters from at, clipped to what remains, and inserts the copy at
          // another random position.
          size_t len = std::min<size_t>(s.size() - at, 1 + rng() % 40);
          s.insert(rng() % s.size(), s.substr(at, len));
        }
      }
    }
    std::string out = qxtest::compileErrors(s);
    // Any output counts as a rejection; a crash or hang would stop the test itself, and that is
    // what the name means by never crashing.
    if (!out.empty()) rejected++;
  }
  return rejected;
}

// More than 100 of the 400 rounds must be rejected, which shows the mutations reach the error
// paths.
TEST(CompilerErrors, MutatedSourcesNeverCrashTheCompiler) { EXPECT_GT(mutatedRejections(kSeed, 1234), 100); }

const char* kSeedOfLaterFeatures = R"(
Class Thing
  Dim Tag As Variant
End Class
Module Main
  Sub Bump(ByRef n As Integer, ByRef s As String)
    n = n + 1
    s = s + "x"
  End Sub
  Function Work(v As Variant) As Variant
    Dim c As New Collection
    Dim t As New Thing
    Dim n As Integer = v
    Dim s As String
    Try
      c.Add v, "k"
      c.Add t, "t"
      Bump n, s
      If c.Item("K") = 3 Then Return c.Item(1)
      Dim back As Thing = c.Item("t")
      c.Remove 1
      c.Remove "t"
    Catch e As OutOfBoundsException
      Return Nil
    Finally
      Trace VarType(v) + BitwiseAnd(n, 3) + Ticks
    End Try
    Return Rnd() * v
  End Function
End Module
)";

TEST(CompilerErrors, MutatedSourcesOfLaterFeaturesNeverCrashTheCompiler) {
  // The seed must compile with no messages, so every rejection comes from a mutation.
  ASSERT_EQ(qxtest::compileErrors(kSeedOfLaterFeatures), "");
  EXPECT_GT(mutatedRejections(kSeedOfLaterFeatures, 4321), 100);
}

const char* kSeedOfEventsAndOverloads = R"(
Class Dial Inherits Canvas
  Dim Turns As Integer
  Event Turned(by As Integer) As Boolean
  Event Named() As String
  Sub Turn(n As Integer)
    Turns = Turns + n
    If RaiseEvent Turned(n) Then RaiseEvent Named()
  End Sub
  Sub Turn(s As String)
    Turn Len(s)
  End Sub
End Class
Class FineDial Inherits Dial
  Event Turned(by As Integer) As Boolean
    Return by > 2
  End Event
End Class
Window W
  Const Stride = 3
  Control D As Dial
    Event Turned(by As Integer) As Boolean
      Return by = Stride
    End Event
  End Control
  Event Open()
    D.Turn 2 * Stride
    D.Turn "abc"
  End Event
End Window
)";

TEST(CompilerErrors, MutatedSourcesOfEventsAndOverloadsNeverCrashTheCompiler) {
  ASSERT_EQ(qxtest::compileErrors(kSeedOfEventsAndOverloads), "");
  EXPECT_GT(mutatedRejections(kSeedOfEventsAndOverloads, 2468), 100);
}

// Each input nests far deeper than the parser allows: 100000 parentheses, a sum of 100001 terms,
// 20000 If blocks and 50000 Nots must each give a message rather than overflow the stack; only the
// first 300 characters of the output are shown on failure.
TEST(CompilerErrors, DeepNestingIsAnErrorNotAStackOverflow) {
  std::string deep(100000, '(');
  std::string out = qxtest::compileErrors("Module M\n  Sub Main()\n    Trace " + deep + "1\n  End Sub\nEnd Module\n");
  EXPECT_NE(out.find("nested too deeply"), std::string::npos) << out.substr(0, 300);
  std::string sum = "1";
  for (int i = 0; i < 100000; i++) sum += "+1";
  out = qxtest::compileErrors("Module M\n  Sub Main()\n    Trace " + sum + "\n  End Sub\nEnd Module\n");
  EXPECT_NE(out.find("nested too deeply"), std::string::npos) << out.substr(0, 300);
  std::string ifs;
  for (int i = 0; i < 20000; i++) ifs += "If True Then\n";
  out = qxtest::compileErrors("Module M\n  Sub Main()\n" + ifs + "  End Sub\nEnd Module\n");
  // Nested blocks get their own wording, "blocks are nested too deeply", unlike nested
  // expressions.
  EXPECT_NE(out.find("blocks are nested too deeply"), std::string::npos) << out.substr(0, 300);
  std::string nots;
  for (int i = 0; i < 50000; i++) nots += "Not ";
  out = qxtest::compileErrors("Module M\n  Sub Main()\n    Trace " + nots + "True\n  End Sub\nEnd Module\n");
  EXPECT_NE(out.find("nested too deeply"), std::string::npos) << out.substr(0, 300);
}

}  // namespace
