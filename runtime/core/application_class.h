// The runtime's Application class: its events, methods and properties.
#pragma once
#include <cstdint>

#include "core/class_descriptor.h"

extern "C" {
void ApplicationNewDocument(QxObject* app);
void ApplicationOpenDocument(QxObject* app, QxObject* item);
void appMouseCursorSetter(QxObject* app, int32_t selector, QxObject* cursor);
QxObject* appResourceForkGetter(QxObject* app, int32_t selector);
}

namespace qx::application {

enum class Event { Open, Close, EnableMenuItems, NewDocument, OpenDocument, HandleAppleEvent, Activate, Deactivate };
// The declaration of an Application event (null before start-up).
const QxEventDecl* event(Event e);

constexpr int32_t kMouseCursorField = 16;

// Shows the application's mouse cursor anew; defined by the user-interface
// layer.
void refreshCursor() __attribute__((weak));

}  // namespace qx::application
