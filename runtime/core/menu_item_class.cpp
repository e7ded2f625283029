// MenuItem and QuitMenuItem classes. An item made with New is enabled and
// visible, outside any menu array; the items appended to it (a menu that
// pops up) go with it. QuitMenuItem answers MenuItem's
// "EnableMenu" by enabling itself and "Action" by offering its own "Action"
// event to the application first, then quitting when nobody handled it.
#include "core/menu_item_class.h"

#include <climits>

#include "core/application_state.h"
#include "core/events.h"
#include "core/runtime_classes.h"

namespace qx::menuitem {
namespace {

QxEventRow gMenuItemEvents[] = {
    {0, "Action", "", "Boolean", 0, nullptr},
    {0, "EnableMenu", "", "", 0, nullptr},
};

QxEventRow gQuitItemEvents[] = {
    {0, "Action", "", "Boolean", 0, nullptr},
};

const Field kStringFields[] = {kName, kText, kBalloonHelp, kDisabledBalloonHelp, kTag, kCommandKey};

void constructMenuItem(QxObject* o, QxClass*) {
  qx::objects::field<uint8_t>(o, kEnabled) = 1;
  qx::objects::field<uint8_t>(o, kVisible) = 1;
  qx::objects::field<int32_t>(o, kIndex) = INT32_MIN;
}

void destroyMenuItem(QxObject* o, QxClass*) {
  for (Field f : kStringFields) {
    QxString*& s = qx::objects::field<QxString*>(o, f);
    RuntimeUnlockString(s);
    s = nullptr;
  }
  std::vector<QxObject*>*& children = qx::objects::field<std::vector<QxObject*>*>(o, kChildren);
  if (!children) return;
  for (QxObject* child : *children) qx::objects::release(child);
  delete children;
  children = nullptr;
}

int32_t quitItemEnableMenu(QxObject* item) {
  qx::objects::field<uint8_t>(item, kEnabled) = 1;
  return 0;
}

int32_t quitItemAction(QxObject* item) {
  if (!qx::events::raiseBoolean(item, quitActionEvent()) && qx::application::quitCheck())
    qx::application::setQuitFlag();
  return 1;
}

const QxHandlerRow kQuitItemHandlers[] = {
    {"EnableMenu", reinterpret_cast<void*>(quitItemEnableMenu)},
    {"Action", reinterpret_cast<void*>(quitItemAction)},
};

}  // namespace

std::vector<QxObject*>* childrenOf(QxObject* item) {
  return item ? qx::objects::field<std::vector<QxObject*>*>(item, kChildren) : nullptr;
}

void appendChild(QxObject* item, QxObject* child) {
  std::vector<QxObject*>*& children = qx::objects::field<std::vector<QxObject*>*>(item, kChildren);
  if (!children) children = new std::vector<QxObject*>;
  qx::objects::retain(child);
  children->push_back(child);
}

const QxEventDecl* actionEvent() { return gMenuItemEvents[0].declaration; }
const QxEventDecl* enableMenuEvent() { return gMenuItemEvents[1].declaration; }
const QxEventDecl* quitActionEvent() { return gQuitItemEvents[0].declaration; }

}  // namespace qx::menuitem

extern const QxClassBehaviour qxClass_MenuItem = {
    qx::menuitem::constructMenuItem, qx::menuitem::destroyMenuItem, nullptr, 0, nullptr, 0, QX_ROWS(qx::menuitem::gMenuItemEvents), nullptr, 0,
};

extern const QxClassBehaviour qxClass_QuitMenuItem = {
    nullptr, nullptr, nullptr, 0, nullptr, 0, QX_ROWS(qx::menuitem::gQuitItemEvents),
    QX_ROWS(qx::menuitem::kQuitItemHandlers),
};
