// The entry points of menu items: lookups by name, cloning, removal,
// enabling, and the accessors whose changes reach the native menus.
#include "core/menu_item_class.h"
#include "core/runtime_classes.h"
#include "core/strings.h"
#include "ui/menu_bar.h"

using namespace qx::menuitem;
namespace menus = qx::ui::menus;

namespace {

bool isMenuItem(QxObject* o) { return o && qx::classes::inherits(o->cls, qx::runtime_classes::get(qx::runtime_classes::Id::MenuItem)); }

QxString*& stringField(QxObject* item, Field f) { return qx::objects::field<QxString*>(item, f); }

void replace(QxObject* item, Field f, QxString* s) {
  QxString* old = stringField(item, f);
  stringField(item, f) = qx::strings::retain(s);
  RuntimeUnlockString(old);
}

QxObject* withReference(QxObject* o) {
  qx::objects::retain(o);
  return o;
}

}  // namespace

extern "C" QxObject* RuntimeMenuReference(QxString* name) { return withReference(menus::find(name, menus::kNoIndex)); }

extern "C" QxObject* RuntimeMenuArrayReference(QxString* name, int32_t index) {
  return withReference(menus::find(name, index));
}

extern "C" QxObject* RuntimeCloneMenu(QxString* name) { return withReference(menus::clone(name)); }

extern "C" void RuntimeCloseMenuItem(QxObject* item) {
  if (isMenuItem(item)) menus::close(item);
}

extern "C" void RuntimeEnableMenu(QxObject* item) {
  if (isMenuItem(item)) qx::objects::field<uint8_t>(item, kEnabled) = 1;
}

extern "C" QxString* menuItemTextGetter(QxObject* item, int32_t) { return qx::strings::retain(stringField(item, kText)); }

extern "C" void menuItemTextSetter(QxObject* item, int32_t, QxString* text) {
  replace(item, kText, text);
  if (qx::objects::field<uint8_t>(item, kInserted)) menus::synchronise();
}

extern "C" void menuItemCommandKeySetter(QxObject* item, int32_t, QxString* key) {
  replace(item, kCommandKey, key);
  if (qx::objects::field<uint8_t>(item, kInserted)) menus::synchronise();
}

// Enabled, Checked and Visible are stored; the native menus take them at
// the next menu opening (an item's Visible also counts for its command key
// at once).
#define MENU_ITEM_FLAG(Name, slot)                                                            \
  extern "C" int32_t menuItem##Name##Getter(QxObject* item, int32_t) {                          \
    return isMenuItem(item) && qx::objects::field<uint8_t>(item, slot) ? 1 : 0;                \
  }                                                                                             \
  extern "C" void menuItem##Name##Setter(QxObject* item, int32_t, int32_t v) {                  \
    if (isMenuItem(item)) qx::objects::field<uint8_t>(item, slot) = (v & 0xFF) != 0;           \
  }
MENU_ITEM_FLAG(Enabled, kEnabled)
MENU_ITEM_FLAG(Checked, kChecked)
MENU_ITEM_FLAG(Visible, kVisible)
#undef MENU_ITEM_FLAG

// An item outside a menu array reports no index as -2147483648.
extern "C" int32_t menuItemIndexGetter(QxObject* item, int32_t) {
  return isMenuItem(item) ? qx::objects::field<int32_t>(item, kIndex) : menus::kNoIndex;
}
