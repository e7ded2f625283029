// The menu-bar item built from a MenuBar declaration, and menu items by name.
#include <gtest/gtest.h>

#include "compiler/image_data.h"
#include "compiler_test_support.h"

namespace {

// The Undo item has its own Action event and the separator has neither an event nor an As clause,
// so the three items of this bar resolve to three different classes: QuitMenuItem, an unnamed
// class and plain MenuItem. Main assigns EditUndo.Text, so item names must also be usable as
// values in code.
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

// The table's first word is the class count n, followed by n pointers to class records. A record
// whose first word is 1 keeps its name pointer at +4; any other record keeps it at +8. Returns -1
// when no record matches.
int classIndex(const qxtest::Object& o, const std::string& name) {
  uint32_t table = o.symbols.at("qx_project_table");
  for (uint32_t i = 0, n = o.word(".data", table); i < n; i++) {
    uint32_t rec = o.pointer(".data", table + 4 + 4 * i).offset;
    bool external = o.word(".data", rec) == 1;
    qxtest::Target ref = o.pointer(".data", rec + (external ? 4 : 8));
    // A name pointer without a relocation has an empty section. Such a record matches only the
    // empty name, which is how the handler's unnamed class is found.
    if (ref.section.empty() ? name.empty() : qxtest::stringAt(o, ref.offset) == name) return static_cast<int>(i);
  }
  return -1;
}

// Appends one expected menu entry in the compiled layout. A menu or submenu entry is followed by a
// compact count of its children and then the children themselves. INT32_MIN is the index of an
// item declared without Index.
void entry(std::vector<uint8_t>& s, const char* text, const char* name, const char* key, int cls,
           int32_t index = INT32_MIN, bool submenu = false) {
  using namespace qx::lang;
  appendCompact(s, 0);
  appendCounted(s, text);
  appendCounted(s, name);
  appendCompact(s, index);
  appendCounted(s, key);
  appendCounted(s, "");
  appendCounted(s, "");
  s.push_back(0);
  // One flag byte set only for Submenu entries.
  s.push_back(submenu ? 1 : 0);
  appendCompact(s, cls);
}

// The bytes of the menu-bar project item.
std::vector<uint8_t> menuBarItem(const qxtest::Object& o) {
  uint32_t table = o.symbols.at("qx_project_table");
  uint32_t classes = o.word(".data", table);
  // The project-item count word sits right after the class pointers, at table + 4 + 4 * classes.
  // The first item pointer follows it at table + 8 + 4 * classes; with 3 classes that is table +
  // 20.
  uint32_t item = o.pointer(".data", table + 8 + 4 * classes).offset;
  EXPECT_EQ(o.word(".data", item), 2u);
  // The word at item + 4 is the payload length, and the payload starts at item + 8.
  uint32_t n = o.word(".data", item + 4);
  return std::vector<uint8_t>(o.data().begin() + item + 8, o.data().begin() + item + 8 + n);
}

TEST(CompilerMenus, MenuBarItemHoldsTheMenusAndTheirItems) {
  qxtest::Object o;
  std::string msg;
  ASSERT_TRUE(qxtest::build(kMenus, o, msg)) << msg;
  uint32_t table = o.symbols.at("qx_project_table");
  uint32_t classes = o.word(".data", table);
  uint32_t items = o.word(".data", table + 4 + 4 * classes);
  ASSERT_EQ(items, 3u);  // the menu bar, the application information, the line table
  uint32_t item = o.pointer(".data", table + 8 + 4 * classes).offset;
  ASSERT_EQ(o.word(".data", item), 2u);
  uint32_t n = o.word(".data", item + 4);
  std::vector<uint8_t> got(o.data().begin() + item + 8, o.data().begin() + item + 8 + n);
  // Undo's class has no name because it exists only to carry the Action event, so it is looked up
  // with the empty string.
  int quit = classIndex(o, "QuitMenuItem"), plain = classIndex(o, "MenuItem"), undo = classIndex(o, "");
  ASSERT_GE(quit, 0);
  ASSERT_GE(plain, 0);
  ASSERT_GE(undo, 0);
  std::vector<uint8_t> want;
  // The bar holds two top-level menus.
  qx::lang::appendCompact(want, 2);
  entry(want, "File", "FileMenu", "", quit);
  qx::lang::appendCompact(want, 1);
  entry(want, "Quit", "FileQuit", "Q", quit);
  entry(want, "Edit", "EditMenu", "", undo);
  qx::lang::appendCompact(want, 2);
  entry(want, "Undo", "EditUndo", "Z", undo);
  // A separator is an ordinary entry with text "-" and gets the plain MenuItem class.
  entry(want, "-", "EditSep", "", plain);
  EXPECT_EQ(got, want);
  // the handler's class derives from MenuItem
  uint32_t rec = o.pointer(".data", table + 4 + 4 * undo).offset;
  // For this internal record, the word at rec + 12 is compared with the MenuItem index.
  EXPECT_EQ(o.word(".data", rec + 12), static_cast<uint32_t>(plain));
}

TEST(CompilerMenus, MenuItemErrors) {
  std::string out = qxtest::compileErrors(
      "MenuBar\n  Menu F = \"File\"\n    Item A = \"a\" As Window\n    Item B = \"b\"\n    Item B = \"c\"\n  End Menu\nEnd MenuBar\n");
  EXPECT_NE(out.find("bad.qx:3:21: 'Window' is not a MenuItem class"), std::string::npos) << out;
  EXPECT_NE(out.find("bad.qx:5:10: 'B' is already declared"), std::string::npos) << out;
}

// Menu arrays carry their indexes; a submenu's items follow its entry, and
// the submenu may hold submenus of its own.
TEST(CompilerMenus, ArrayIndexesAndSubmenusAreEncoded) {
  qxtest::Object o;
  std::string msg;
  ASSERT_TRUE(qxtest::build(R"(
MenuBar
  Menu FileMenu = "File"
    Item FileRecent = "one" Index 0
    Item FileRecent = "two" Index 3 Key "2"
    Submenu FileExport = "Export"
      Item ExportText = "Text"
      Submenu ExportPicture = "Picture" Key "P"
        Item ExportPng = "PNG"
      End Submenu
    End Submenu
  End Menu
End MenuBar
Module M
  Sub Main()
    MenuArrayItem("FileRecent", 3).Enabled = False
  End Sub
End Module
)",
                            o, msg))
      << msg;
  int plain = classIndex(o, "MenuItem");
  ASSERT_GE(plain, 0);
  std::vector<uint8_t> want;
  qx::lang::appendCompact(want, 1);
  entry(want, "File", "FileMenu", "", plain);
  qx::lang::appendCompact(want, 3);
  // Index 0 is written explicitly and is distinct from INT32_MIN, which means no Index.
  entry(want, "one", "FileRecent", "", plain, 0);
  entry(want, "two", "FileRecent", "2", plain, 3);
  // The submenu flag is set, and its two children follow at once under their own count, before
  // anything else in File.
  entry(want, "Export", "FileExport", "", plain, INT32_MIN, true);
  qx::lang::appendCompact(want, 2);
  entry(want, "Text", "ExportText", "", plain);
  // A nested submenu repeats the pattern: flag set, then a count of 1 and the PNG entry.
  entry(want, "Picture", "ExportPicture", "P", plain, INT32_MIN, true);
  qx::lang::appendCompact(want, 1);
  entry(want, "PNG", "ExportPng", "", plain);
  EXPECT_EQ(menuBarItem(o), want);
}

TEST(CompilerMenus, MenuArrayAndMenuHandlerErrors) {
  std::string out = qxtest::compileErrors(R"(MenuBar
  Menu F = "File"
    Item R = "a" Index 1
    Item R = "b" Index 1
    Item S = "c"
    Item S = "d" Index 2
    Submenu X = "x"
      Item Y = "y"
    End Submenu
  End Menu
End MenuBar
Class C
  MenuHandler S() As Boolean
  End MenuHandler
End Class
Window W
  MenuHandler Nope() As Boolean
  End MenuHandler
  MenuHandler S() As Integer
  End MenuHandler
  MenuHandler Y(a As String)
  End MenuHandler
  Sub Open()
    R.Enabled = True
  End Sub
End Window
)");
  // Each message is searched for separately, so one compile must report all seven problems.
  for (const char* want : {"bad.qx:4:10: menu item 'R' already has Index 1",
                           "bad.qx:6:10: 'S' is already declared (items of one name need an Index each)",
                           "bad.qx:13:15: menu handlers belong in a Window or in a class derived from Application",
                           "bad.qx:17:15: the MenuBar has no item named 'Nope'",
                           "bad.qx:19:15: a menu handler's result is Boolean",
                           "bad.qx:21:15: a menu handler takes no parameter or the item's Index As Integer",
                           "bad.qx:24:5: 'R' is a menu array; use MenuArrayItem(\"R\", index)"})
    EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;
  out = qxtest::compileErrors("MenuBar\n  Menu F = \"File\"\n    Submenu X = \"x\"\n      Item Y = \"y\"\n  End Menu\nEnd MenuBar\n");
  EXPECT_NE(out.find("bad.qx:5:3: missing 'End Submenu' for 'X'"), std::string::npos) << out;
}

}  // namespace
