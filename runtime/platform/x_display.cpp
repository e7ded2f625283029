// Opening the X display for the toolkit, with a short retry while a server
// resets.
#include "platform/x_display.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <time.h>

#include <cstdlib>

namespace qx::platform {

namespace {

Display* openWithRetry() {
  const char* name = std::getenv("DISPLAY");
  bool named = name && *name;
  for (int attempt = 0;; attempt++) {
    if (Display* d = XOpenDisplay(nullptr)) return d;
    if (!named || attempt == 5) return nullptr;  // nothing to wait for, or waited ~1 s
    timespec pause{0, 200'000'000};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace

bool openToolkitDisplay() {
  if (fl_display) return true;
  Display* d = openWithRetry();
  if (!d) return false;
  fl_open_display(d);
  return true;
}

}  // namespace qx::platform
