// MenuItem and QuitMenuItem classes. QuitMenuItem answers MenuItem's
// "EnableMenu" by enabling itself and "Action" by offering its own "Action"
// event to the application first, then quitting when nobody handled it.
#include "core/menu_item_class.h"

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

void destroyMenuItem(QxObject* o, QxClass*) {
  for (Field f : kStringFields) {
    QxString*& s = qx::objects::field<QxString*>(o, f);
    RuntimeUnlockString(s);
    s = nullptr;
  }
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

const QxEventDecl* actionEvent() { return gMenuItemEvents[0].declaration; }
const QxEventDecl* enableMenuEvent() { return gMenuItemEvents[1].declaration; }
const QxEventDecl* quitActionEvent() { return gQuitItemEvents[0].declaration; }

}  // namespace qx::menuitem

extern const QxClassBehaviour qxClass_MenuItem = {
    nullptr, qx::menuitem::destroyMenuItem, nullptr, 0, nullptr, 0, QX_ROWS(qx::menuitem::gMenuItemEvents), nullptr, 0,
};

extern const QxClassBehaviour qxClass_QuitMenuItem = {
    nullptr, nullptr, nullptr, 0, nullptr, 0, QX_ROWS(qx::menuitem::gQuitItemEvents),
    QX_ROWS(qx::menuitem::kQuitItemHandlers),
};
