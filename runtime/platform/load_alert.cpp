// The load-failure alert: an FLTK alert box when an X display can be opened,
// stderr always. The display is probed first because FLTK ends the process
// when it cannot open one.
#include "platform/load_alert.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <X11/Xlib.h>

#include <cstdio>

namespace qx::platform {

namespace {

bool displayAvailable() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  XCloseDisplay(d);
  return true;
}

}  // namespace

void showLoadFailure(const char* text) {
  std::fprintf(stderr, "QX App: %s\n", text);
  std::fflush(stderr);
  if (!displayAvailable()) return;
  fl_message_title("QX App");
  fl_close = fl_ok;  // the alert's only button reads "OK"
  fl_alert("%s", text);
}

}  // namespace qx::platform
