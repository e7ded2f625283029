// Damaged menu-bar streams build no menu bar: a stream cut short, an item
// whose class is no menu item class, and counts out of range.
#include <gtest/gtest.h>

#include <vector>

#include "ui/menu_bar.h"
#include "ui_fixture.h"

namespace {

// One menu "File" holding one item of the class at the given index.
std::vector<uint8_t> oneItem(uint8_t itemClass) {
  std::vector<uint8_t> entryHead = {0, 4, 'F', 'i', 'l', 'e', 2, 'F', 'M', 0, 0, 0, 0, 0, 0};
  std::vector<uint8_t> s = {1};  // one menu
  s.insert(s.end(), entryHead.begin(), entryHead.end());
  s.push_back(0);  // the menu's class index
  s.push_back(1);  // one item
  s.insert(s.end(), entryHead.begin(), entryHead.end());
  s.push_back(itemClass);
  return s;
}

TEST(MenuStream, DamagedStreamsBuildNothing) {
  uitest::resetClasses();  // index 0 is Window: not a menu item class
  std::vector<uint8_t> wrongClass = oneItem(0);
  std::vector<uint8_t> cut(wrongClass.begin(), wrongClass.begin() + 20);
  std::vector<uint8_t> tooManyMenus = {0x80 | 0x3F, 0x7F};  // 8191 menus
  std::vector<uint8_t> negativeItems = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x41};  // -1 items
  for (const auto* s : {&wrongClass, &cut, &tooManyMenus, &negativeItems}) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(qx::ui::menus::build(s->data(), static_cast<uint32_t>(s->size())));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the menu bar is damaged"), std::string::npos);
    EXPECT_FALSE(qx::ui::menus::present());
    EXPECT_TRUE(qx::ui::menus::all().empty());
  }
}

}  // namespace
