// Start-up and shut-down steps that belong to other subsystems. The
// subsystem that provides a step defines its function. Most hooks are weak
// declarations: until the step exists, start-up skips it (or makes the
// plain object named below). The window classes and the MDI frame are
// required: a build without them fails to link.
#pragma once
#include <cstdint>

#include "core/objects.h"
#include "core/strings.h"

namespace qx::hooks {

// RuntimeInit step 1: the native window classes of windows and panes.
void registerWindowClasses();
// RuntimeInit step 4: writes out and loads every plug-in of the list
// (first node, possibly null); each registers its classes.
void installPlugins(const uint8_t* firstNode) __attribute__((weak));
// The resolver that plug-ins get (from the loader's entry-point table): the
// entry point with this name, or null.
void* resolveEntryPoint(const char* name) __attribute__((weak));

// Project items. Each gives a new object with one count, or null.
QxObject* makePicture(const uint8_t* pictureData, uint32_t transparent) __attribute__((weak));
QxObject* makeMouseCursor(uint32_t resourceNumber) __attribute__((weak));
// The application's menu bar from its stream.
void buildMenuBar(const uint8_t* stream, uint32_t length) __attribute__((weak));
// The MDI frame window, when the application runs in MDI mode.
void createMdiFrame(QxString* caption, int32_t width, int32_t height);

// RuntimeRun: the event loop returns once the quit flag is set (or when it
// has nothing left to run); then the remaining native windows go.
void runEventLoop() __attribute__((weak));
void destroyNativeWindows() __attribute__((weak));
void releaseMovieLibrary() __attribute__((weak));

// The quit check: false when a window's CancelClose handler refuses.
bool windowsAgreeToClose() __attribute__((weak));
void closeAllWindows() __attribute__((weak));

}  // namespace qx::hooks
