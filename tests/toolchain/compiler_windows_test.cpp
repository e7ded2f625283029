// Windows declared in text: the window definition stream decoded back,
// the per-control anonymous subclasses carrying handlers, and the
// implicit instance's accessor.
#include <gtest/gtest.h>

#include "compiler/window_definition.h"
#include "compiler_test_support.h"

namespace {

using qx::lang::WindowDefinition;

// A single window declares three controls; only Greet has a handler. Row is a control-array member
// with Index 2, Caption is a constant expression, and BackColor is given in hex. The window's
// field is used from the handler bare, through Self, and through the window name.
const char* kWindow = R"(
Window Main Inherits Dialog
  Title = "Hello"
  Width = 300
  Visible = True
  BackColor = &hFFFFFF
  Control Greet As PushButton
    Left = 10
    Caption = "Greet" + "!"
    Event Action()
      Trace "clicked " + Me.Caption
      Count = Count + 1           ' the window's field
      Self.Count = Main.Count + 1 ' Self is the window
    End Event
  End Control
  Control Label As StaticText
    Top = -4
    Text = "hi"
  End Control
  Control Row As EditField Index 2
    Text = ""
  End Control
  Dim Count As Integer
  Event Open()
    Greet.Caption = Title
  End Event
End Window
)";

// qx_project_table holds a count word followed by one relocated pointer per class record. A record
// whose first word is 1 keeps its name pointer at +4; any other keeps it at +8. A record without a
// name pointer matches only the empty name, which is how the anonymous subclass is found. Returns
// -1 when no record matches.
int indexNamed(const qxtest::Object& o, const std::string& name) {
  uint32_t table = o.symbols.at("qx_project_table");
  for (uint32_t i = 0, n = o.word(".data", table); i < n; i++) {
    uint32_t rec = o.pointer(".data", table + 4 + 4 * i).offset;
    bool external = o.word(".data", rec) == 1;
    qxtest::Target nameRef = o.pointer(".data", rec + (external ? 4 : 8));
    if (nameRef.section.empty()) {
      if (name.empty()) return static_cast<int>(i);
      continue;
    }
    if (qxtest::stringAt(o, nameRef.offset) == name) return static_cast<int>(i);
  }
  return -1;
}

TEST(CompilerWindows, DefinitionStreamDecodesToTheDeclaredWindow) {
  qxtest::Object o;
  std::string msg;
  ASSERT_TRUE(qxtest::build(kWindow, o, msg)) << msg;
  // The definition is a length word followed by that many encoded bytes.
  uint32_t at = o.symbols.at("qx_windef_Main");
  uint32_t n = o.word(".data", at);
  const auto& d = o.data();
  std::vector<uint8_t> block(d.begin() + at + 4, d.begin() + at + 4 + n);
  WindowDefinition w;
  ASSERT_TRUE(qx::lang::decodeWindowDefinition(block, w));
  EXPECT_EQ(w.classIndex, indexNamed(o, "Main"));
  // Name comes first and the rest follow in declaration order; BackColor &hFFFFFF appears in
  // decimal as 16777215.
  EXPECT_EQ(w.properties, (WindowDefinition::Pairs{{"Name", "Main"},
                                                   {"Title", "Hello"},
                                                   {"Width", "300"},
                                                   {"Visible", "True"},
                                                   {"BackColor", "16777215"}}));
  ASSERT_EQ(w.controls.size(), 3u);
  // Controls without an Index clause carry -2147483648, the smallest 32-bit integer. Caption holds
  // the folded constant "Greet" + "!".
  EXPECT_EQ(w.controls[0].properties,
            (WindowDefinition::Pairs{{"Name", "Greet"}, {"Index", "-2147483648"}, {"Left", "10"}, {"Caption", "Greet!"}}));
  EXPECT_EQ(w.controls[1].properties,
            (WindowDefinition::Pairs{{"Name", "Label"}, {"Index", "-2147483648"}, {"Top", "-4"}, {"Text", "hi"}}));
  EXPECT_EQ(w.controls[2].properties, (WindowDefinition::Pairs{{"Name", "Row"}, {"Index", "2"}, {"Text", ""}}));
  // Greet has handlers: its own anonymous subclass of PushButton; the others use their classes
  EXPECT_EQ(w.controls[1].classIndex, indexNamed(o, "StaticText"));
  EXPECT_EQ(w.controls[2].classIndex, indexNamed(o, "EditField"));
  // The empty name returns the first nameless record; here only Greet has handlers, so that record
  // is its subclass.
  int anon = indexNamed(o, "");
  ASSERT_GE(anon, 0);
  EXPECT_EQ(w.controls[0].classIndex, anon);
  uint32_t table = o.symbols.at("qx_project_table");
  uint32_t rec = o.pointer(".data", table + 4 + 4 * anon).offset;
  // Word +12 of the subclass record holds the index of the class it extends.
  EXPECT_EQ(o.word(".data", rec + 12), static_cast<uint32_t>(indexNamed(o, "PushButton")));
  // Re-encoding the decoded definition must reproduce the exact stored bytes.
  EXPECT_EQ(qx::lang::encodeWindowDefinition(w), block);
}

TEST(CompilerWindows, AccessorCreatesTheImplicitInstanceOnce) {
  qxtest::Object o;
  std::string msg;
  ASSERT_TRUE(qxtest::build(kWindow, o, msg)) << msg;
  uint32_t start = o.symbols.at("qx_acc_Main");
  const auto& t = o.text();
  // pushes the global's address and the definition, then calls RuntimeCreateWindow
  std::vector<std::string> pushed;
  bool created = false;
  // Scans the accessor byte by byte without disassembling, collecting pushes until the first call
  // to RuntimeCreateWindow.
  for (uint32_t i = start; i + 5 < t.size() && !created; i++) {
    // A stray 0x68 inside another instruction has no .data relocation at i+1, so it adds nothing
    // to pushed.
    if (t[i] == 0x68) {  // pushl $imm32
      qxtest::Target r = o.pointer(".text", i + 1);
      for (auto& [name, off] : o.symbols)
        if (r.section == ".data" && off == r.offset && o.symbolSection.at(name) == ".data") pushed.push_back(name);
    }
    // 0xE8 is call rel32. A call to an undefined function has a relocation on its displacement
    // that names the function.
    if (t[i] == 0xE8 && o.pointer(".text", i + 1).symbol == "RuntimeCreateWindow") created = true;
  }
  EXPECT_TRUE(created);
  EXPECT_EQ(pushed, (std::vector<std::string>{"qx_win_Main", "qx_windef_Main"}));
  // the program has no Sub Main: its only window is started by the entry function
  bool startsWindow = false;
  uint32_t qxStart = o.symbols.at("qx_start");
  for (uint32_t i = qxStart; i + 5 < t.size(); i++)
    if (t[i] == 0xE8) {  // the first call (an E8 byte inside an instruction lands nowhere known)
      // The target is the end of the 5-byte call plus the signed displacement. For example, E8 at
      // 0x40 with displacement 0x20 lands at 0x65.
      uint32_t target = i + 5 + static_cast<int32_t>(o.word(".text", i + 1));
      bool known = false;
      for (auto& [name, off] : o.symbols) known = known || (off == target && o.symbolSection.at(name) == ".text");
      if (!known) continue;
      // Only the first call that lands on a known .text symbol decides the result.
      startsWindow = target == start;
      break;
    }
  EXPECT_TRUE(startsWindow);
}

TEST(CompilerWindows, ControlHandlersSeeTheirWindowAsSelf) {
  qxtest::Object o;
  std::string msg;
  ASSERT_TRUE(qxtest::build(kWindow, o, msg)) << msg;
  // Greet's Action handler reaches the window through controlWindowGetter(Me)
  uint32_t start = o.symbols.at("qx_e_Main_Greet_Action");
  const auto& t = o.text();
  int windows = 0;
  for (uint32_t i = start; i + 5 < t.size(); i++) {
    // Scanning stops at the bytes C9 C3 (leave, ret) followed by 0x2F, which this test treats as
    // the end of the handler's code.
    if (t[i] == 0xC9 && t[i + 1] == 0xC3 && t[i + 2] == 0x2F) break;
    if (t[i] == 0xE8 && o.pointer(".text", i + 1).symbol == "controlWindowGetter") windows++;
  }
  EXPECT_EQ(windows, 3);  // Count (read), Count (write), Self.Count (write); Main.Count uses the accessor
  // Inside a control's handler, Self is the window W, which has no Caption. Column 12 is where
  // Caption starts after six spaces and "Self.".
  std::string out = qxtest::compileErrors(
      "Window W\n  Control B As PushButton\n    Event Action()\n      Self.Caption = \"x\"\n    End Event\n  End Control\nEnd Window\n");

  EXPECT_NE(out.find("bad.qx:4:12: 'W' has no member 'Caption'"), std::string::npos) << out;
}

TEST(CompilerWindows, ControlArrayMembersByIndex) {
  qxtest::Object o;
  std::string msg;
  ASSERT_TRUE(qxtest::build("Window W\n  Control Row As EditField Index 0\n  End Control\n"
                            "  Control Row As EditField Index 1\n  End Control\n"
                            "  Event Open()\n    Row(1).Text = \"x\"\n  End Event\nEnd Window\n",
                            o, msg))
      << msg;
  const auto& t = o.text();
  int found = 0;
  // The i + 12 bound leaves room for the bytes read after each call.
  for (uint32_t i = 0; i + 12 < t.size(); i++)
    if (t[i] == 0xE8 && o.pointer(".text", i + 1).symbol == "RuntimeControlArrayItemReference") {
      found++;
      // (window, name, index): the window is a borrowed Self, the name a constant
      EXPECT_EQ(t[i + 5], 0xEB);
      EXPECT_EQ(t[i + 7], 0x2F);
    }
  // Row(1) is the only indexed access in the program.
  EXPECT_EQ(found, 1);
  std::string out = qxtest::compileErrors(
      "Window W\n  Control Row As EditField Index 0\n  End Control\n  Control Row As CheckBox Index 1\n  End Control\n"
      "  Event Open()\n    Row.Text = \"x\"\n  End Event\nEnd Window\n");
  EXPECT_NE(out.find("bad.qx:4:11: the members of control array 'Row' must have one class"), std::string::npos) << out;
  EXPECT_NE(out.find("bad.qx:7:5: control array 'Row' needs an index"), std::string::npos) << out;
}

TEST(CompilerWindows, PluginControlsTakeHandlers) {
  qxtest::Object o;
  std::string msg;
  ASSERT_TRUE(qxtest::build("Window W\n  Control A As LittleArrows\n    Event Down()\n    End Event\n  End Control\n"
                            "End Window\n",
                            o, msg))
      << msg;
  int arrows = indexNamed(o, "LittleArrows"), anon = indexNamed(o, "");
  ASSERT_GE(arrows, 0);
  ASSERT_GE(anon, 0);
  uint32_t table = o.symbols.at("qx_project_table");
  uint32_t rec = o.pointer(".data", table + 4 + 4 * anon).offset;
  // LittleArrows is named in the test title as a plug-in control.
  EXPECT_EQ(o.word(".data", rec + 4), 104u);  // the plug-in class's size: its own fields would follow
  EXPECT_EQ(o.word(".data", rec + 12), static_cast<uint32_t>(arrows));
  // Events are checked against the control's own class, so Action is refused for LittleArrows.
  std::string out = qxtest::compileErrors(
      "Window W\n  Control A As LittleArrows\n    Event Action()\n    End Event\n  End Control\nEnd Window\n");
  EXPECT_NE(out.find("'LittleArrows' has no event named 'Action'"), std::string::npos) << out;
}

TEST(CompilerWindows, WindowErrors) {
  // A single source holds four errors; all must be reported, so one error does not stop the next
  // from being found.
  std::string out = qxtest::compileErrors(
      "Window W\n  Title = Foo()\n  Control B As Picture\n  End Control\n  Control C As Nope\n  End Control\n"
      "  Control D As PushButton\n    Event Actoin()\n    End Event\n  End Control\nEnd Window\n");
  EXPECT_NE(out.find("bad.qx:3:16: 'Picture' is not a control class"), std::string::npos) << out;
  EXPECT_NE(out.find("bad.qx:5:16: unknown control class 'Nope'"), std::string::npos) << out;
  EXPECT_NE(out.find("bad.qx:8:11: 'PushButton' has no event named 'Actoin'"), std::string::npos) << out;
  // Only the presence of each message is checked, not their order.
  EXPECT_NE(out.find("bad.qx:2:11: the value of 'Title' must be a constant"), std::string::npos) << out;
}

TEST(CompilerWindows, DecodingRejectsTruncatedStreams) {
  WindowDefinition w;
  w.classIndex = 3;
  // A 200-character title lengthens the stream, so the 7-byte steps test many cut points.
  w.properties = {{"Name", "W"}, {"Title", std::string(200, 'x')}};
  w.controls.push_back({5, {{"Name", "B"}}});
  auto bytes = qx::lang::encodeWindowDefinition(w);
  WindowDefinition back;
  ASSERT_TRUE(qx::lang::decodeWindowDefinition(bytes, back));
  EXPECT_EQ(back.properties, w.properties);
  // Every prefix shorter than the whole stream at a multiple of 7, starting with the empty one,
  // must be refused.
  for (size_t cut = 0; cut < bytes.size(); cut += 7) {
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + cut);
    EXPECT_FALSE(qx::lang::decodeWindowDefinition(part, back)) << cut;
  }
}

}  // namespace

namespace {

TEST(CompilerWindows, PropertiesWithArgumentsCallTheirSetterWithTheValueLast) {
  qxtest::Object o;
  std::string msg;
  ASSERT_TRUE(qxtest::build("Window W\n  Control L As Listbox\n  End Control\n  Event Open()\n"
                            "    L.Cell(0, 1) = \"x\" + Str(1)\n    Trace L.Cell(0, 1)\n  End Event\nEnd Window\n",
                            o, msg))
      << msg;
  const auto& t = o.text();
  int setters = 0;
  for (uint32_t i = 0; i + 12 < t.size(); i++) {
    if (t[i] != 0xE8 || o.pointer(".text", i + 1).symbol != "listSetCell") continue;
    setters++;
    // setter(list, row, column, value): the owned list reference at 0 and the
    // owned String value at 12 are both released if the setter raises
    std::vector<uint8_t> rec(t.begin() + i + 5, t.begin() + i + 5 + 2 + t[i + 6]);
    EXPECT_EQ(rec, (std::vector<uint8_t>{0xEB, 6, 0x2F, 1, 12, 2, 0, 0}));
  }
  EXPECT_EQ(setters, 1);
  std::string out = qxtest::compileErrors(
      "Window W\n  Control P As PopupMenu\n  End Control\n  Event Open()\n    P.Text = \"a\"\n  End Event\nEnd Window\n");
  // PopupMenu's Text can be read but not assigned. Column 7 is where Text starts after "    P.".
  EXPECT_NE(out.find("bad.qx:5:7: property 'Text' is read-only"), std::string::npos) << out;
}

}  // namespace
