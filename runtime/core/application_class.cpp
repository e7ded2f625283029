// The Application class: the events the runtime raises on the application
// object, the NewDocument and OpenDocument methods, and its properties.
#include "core/application_class.h"

#include "core/events.h"
#include "core/field_accessors.h"
#include "core/runtime_classes.h"

namespace qx::application {
namespace {

// The rows must stay in the order of the Event enum, because event() indexes this table by the
// enum's value; for example Event::OpenDocument is 4, the fifth row. The table is not const, and
// each row's declaration starts null.
QxEventRow gEvents[] = {
    {0, "Open", "", "", 0, nullptr},
    {0, "Close", "", "", 0, nullptr},
    {0, "EnableMenuItems", "", "", 0, nullptr},
    {0, "NewDocument", "", "", 0, nullptr},
    {0, "OpenDocument", "item As FolderItem", "", 0, nullptr},
    {0, "HandleAppleEvent", "event As AppleEvent, eventClass As String, eventID As String", "Boolean", 0, nullptr},
    {0, "Activate", "", "", 0, nullptr},
    {0, "Deactivate", "", "", 0, nullptr},
};

// MouseCursor reads its field through the shared objGetter, but writes go through
// appMouseCursorSetter so the cursor is shown anew. ResourceFork has no setter, so it is
// read-only.
const QxPropertyRow kProperties[] = {
    {0, "MouseCursor", "MouseCursor", reinterpret_cast<void*>(objGetter),
     reinterpret_cast<void*>(appMouseCursorSetter), kMouseCursorField},
    {0, "ResourceFork", "Object", reinterpret_cast<void*>(appResourceForkGetter), nullptr, 0},
};

QxParamRecord gItemParam = {0, 0, {}};

// The OpenDocument row declares one parameter, the item record above; NewDocument takes none.
const QxMethodRecord kMethods[] = {
    qx::classes::methodRow("NewDocument", reinterpret_cast<void*>(ApplicationNewDocument), nullptr, 0),
    qx::classes::methodRow("OpenDocument", reinterpret_cast<void*>(ApplicationOpenDocument), &gItemParam, 1),
};

}  // namespace

// Returns the row's declaration as it stands, so it is null until that row's declaration has been
// filled in.
const QxEventDecl* event(Event e) { return gEvents[static_cast<int>(e)].declaration; }

}  // namespace qx::application

extern const QxClassBehaviour qxClass_Application = {
    nullptr, nullptr, QX_ROWS(qx::application::kProperties), QX_ROWS(qx::application::kMethods),
    QX_ROWS(qx::application::gEvents), nullptr, 0,
};

extern "C" void ApplicationNewDocument(QxObject* app) {
  qx::events::raise(app, qx::application::event(qx::application::Event::NewDocument), 0);
}

extern "C" void ApplicationOpenDocument(QxObject* app, QxObject* item) {
  // The item is passed on as the handler's argument.
  qx::events::raise(app, qx::application::event(qx::application::Event::OpenDocument), 0, item);
}

// The selector is ignored. The field is stored first so that refreshCursor sees the new cursor;
// refreshCursor is weak, so it is called only when the user-interface layer defines it.
extern "C" void appMouseCursorSetter(QxObject* app, int32_t, QxObject* cursor) {
  objSetter(app, qx::application::kMouseCursorField, cursor);
  if (qx::application::refreshCursor) qx::application::refreshCursor();
}

// Every read makes a new ResourceFork object; nothing is kept on the application.
extern "C" QxObject* appResourceForkGetter(QxObject*, int32_t) {
  return qx::objects::create(qx::runtime_classes::get(qx::runtime_classes::Id::ResourceFork));
}
