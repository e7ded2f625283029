// The running application's state shared by every layer: the application
// object, the class it was made from, and the quit state that ends the
// event loop.
#pragma once
#include <cstdint>

#include "core/objects.h"

namespace qx::application {

QxObject* appObject();  // borrowed; null before start-up
int32_t applicationClassIndex();  // -1 when the project has no Application subclass
// Start-up records the application object (one count kept here) and its class.
void setAppObject(QxObject* app, int32_t classIndex);

// The quit flag ends the event loop.
bool quitFlag();
void setQuitFlag();
// The quit check: with no quit already under way, asks every window whether
// it may close, then runs the application's "Close" handler and closes the
// windows. False when a quit is under way or a window refused.
bool quitCheck();

}  // namespace qx::application
