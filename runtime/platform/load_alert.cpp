// The load-failure alert: an FLTK alert box when an X display can be opened,
// stderr always. The display is probed first because FLTK ends the process
// when it cannot open one; the connection that answered is the one FLTK uses.
#include "platform/load_alert.h"

#include "platform/x_display.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>

#include <cstdio>

namespace qx::platform {

void showLoadFailure(const char* text) {
  std::fprintf(stderr, "QX App: %s\n", text);
  std::fflush(stderr);
  if (!openToolkitDisplay()) return;
  fl_message_title("QX App");
  fl_close = fl_ok;  // the alert's only button reads "OK"
  fl_alert("%s", text);
}

}  // namespace qx::platform
