// The menu-bar item built from a MenuBar declaration, and menu items by name.
#include <gtest/gtest.h>

#include "compiler/image_data.h"
#include "compiler_test_support.h"

namespace {

const char* kMenus = R"(
MenuBar
  Menu FileMenu = "File"
    Item FileQuit = "Quit" Key "Q" As QuitMenuItem
  End Menu
  Menu EditMenu = "Edit"
    Item EditUndo = "Undo" Key "Z"
      Event Action() As Boolean
        Return True
      End Event
    Item EditSep = "-"
  End Menu
End MenuBar
Module M
  Sub Main()
    EditUndo.Text = "Undo typing"
  End Sub
End Module
)";

int classIndex(const qxtest::Object& o, const std::string& name) {
  uint32_t table = o.symbols.at("qx_project_table");
  for (uint32_t i = 0, n = o.word(".data", table); i < n; i++) {
    uint32_t rec = o.pointer(".data", table + 4 + 4 * i).offset;
    bool external = o.word(".data", rec) == 1;
    qxtest::Target ref = o.pointer(".data", rec + (external ? 4 : 8));
    if (ref.section.empty() ? name.empty() : qxtest::stringAt(o, ref.offset) == name) return static_cast<int>(i);
  }
  return -1;
}

void entry(std::vector<uint8_t>& s, const char* text, const char* name, const char* key, int cls) {
  using namespace qx::lang;
  appendCompact(s, 0);
  appendCounted(s, text);
  appendCounted(s, name);
  appendCompact(s, INT32_MIN);
  appendCounted(s, key);
  appendCounted(s, "");
  appendCounted(s, "");
  s.push_back(0);
  s.push_back(0);
  appendCompact(s, cls);
}

TEST(CompilerMenus, MenuBarItemHoldsTheMenusAndTheirItems) {
  qxtest::Object o;
  std::string msg;
  ASSERT_TRUE(qxtest::build(kMenus, o, msg)) << msg;
  uint32_t table = o.symbols.at("qx_project_table");
  uint32_t classes = o.word(".data", table);
  uint32_t items = o.word(".data", table + 4 + 4 * classes);
  ASSERT_EQ(items, 2u);  // the menu bar, then the application information
  uint32_t item = o.pointer(".data", table + 8 + 4 * classes).offset;
  ASSERT_EQ(o.word(".data", item), 2u);
  uint32_t n = o.word(".data", item + 4);
  std::vector<uint8_t> got(o.data().begin() + item + 8, o.data().begin() + item + 8 + n);
  int quit = classIndex(o, "QuitMenuItem"), plain = classIndex(o, "MenuItem"), undo = classIndex(o, "");
  ASSERT_GE(quit, 0);
  ASSERT_GE(plain, 0);
  ASSERT_GE(undo, 0);
  std::vector<uint8_t> want;
  qx::lang::appendCompact(want, 2);
  entry(want, "File", "FileMenu", "", quit);
  qx::lang::appendCompact(want, 1);
  entry(want, "Quit", "FileQuit", "Q", quit);
  entry(want, "Edit", "EditMenu", "", undo);
  qx::lang::appendCompact(want, 2);
  entry(want, "Undo", "EditUndo", "Z", undo);
  entry(want, "-", "EditSep", "", plain);
  EXPECT_EQ(got, want);
  // the handler's class derives from MenuItem
  uint32_t rec = o.pointer(".data", table + 4 + 4 * undo).offset;
  EXPECT_EQ(o.word(".data", rec + 12), static_cast<uint32_t>(plain));
}

TEST(CompilerMenus, MenuItemErrors) {
  std::string out = qxtest::compileErrors(
      "MenuBar\n  Menu F = \"File\"\n    Item A = \"a\" As Window\n    Item B = \"b\"\n    Item B = \"c\"\n  End Menu\nEnd MenuBar\n");
  EXPECT_NE(out.find("bad.qx:3:21: 'Window' is not a MenuItem class"), std::string::npos) << out;
  EXPECT_NE(out.find("bad.qx:5:10: 'B' is already declared"), std::string::npos) << out;
}

}  // namespace
