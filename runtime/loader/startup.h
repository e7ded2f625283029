// Process start-up and shut-down: the three calls of the application's
// entry function (Win32InstallPlugins, RuntimeInit, RuntimeRun), the quit
// paths, and the application object.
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

// The quit flag ends the event loop.
bool quitFlag();
void setQuitFlag();
// The quit check: with no quit already under way, asks every window whether
// it may close, then runs the application's "Close" handler and closes the
// windows. False when a quit is under way or a window refused.
bool quitCheck();

QxObject* appObject();  // borrowed; null before start-up
int32_t applicationClassIndex();
bool menuBarPresent();
const uint8_t* pluginListHead();

// The project items behind the class pointers: builds the project object
// table and the application settings. An item, or a part of one, outside
// the data block rejects the image (an empty range admits every address).
void readProjectItems(const uint32_t* itemCountWord, qx::ctab::DataRange range);

// A malformed image: the message, then the end of the process.
[[noreturn]] void rejectImage(const char* text);

}  // namespace qx::startup
