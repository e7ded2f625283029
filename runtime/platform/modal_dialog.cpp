// The modal run of the runtime's own dialogs: the window's own loop of
// waits until it is hidden.
#include "platform/modal_dialog.h"

#include <FL/Fl.H>

namespace qx::platform {

void runModalDialog(Fl_Window& window, Fl_Widget& ok, Fl_Widget& cancel, Fl_Callback* confirm, void* data) {
  ok.callback(confirm, data);
  cancel.callback([](Fl_Widget* b, void*) { b->window()->hide(); });
  window.callback([](Fl_Widget* w, void*) { w->hide(); });
  window.set_modal();
  window.show();
  while (window.shown()) Fl::wait();
}

}  // namespace qx::platform
