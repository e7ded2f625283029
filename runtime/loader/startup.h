// Process start-up and shut-down: the three calls of the application's
// entry function (Win32InstallPlugins, RuntimeInit, RuntimeRun) and
// ApplicationQuit. The application object and the quit state they set up
// are in core/application_state.h.
#pragma once
#include <cstdint>

#include "core/class_table.h"
#include "core/objects.h"

extern "C" {
void Win32InstallPlugins(const uint8_t* firstNode);
void RuntimeInit(const uint32_t* projectTable);
void RuntimeRun();
void ApplicationQuit();
QxObject* getAppObject();
}

namespace qx::startup {

bool menuBarPresent();
const uint8_t* pluginListHead();

// The project items behind the class pointers: builds the project object
// table and the application settings. An item, or a part of one, outside
// the data block rejects the image (an empty range admits every address).
void readProjectItems(const uint32_t* itemCountWord, qx::class_table::DataRange range);

// A malformed image: the message, then the end of the process.
[[noreturn]] void rejectImage(const char* text);

}  // namespace qx::startup
