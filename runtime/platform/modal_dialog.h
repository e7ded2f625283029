// The modal run of the runtime's own dialogs on the toolkit.
#pragma once
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

namespace qx::platform {

// Shows the dialog modally and returns once it is hidden: OK calls
// confirm(ok, data), which hides the window when it takes the choice;
// Cancel, Escape and closing hide it.
void runModalDialog(Fl_Window& window, Fl_Widget& ok, Fl_Widget& cancel, Fl_Callback* confirm, void* data);

}  // namespace qx::platform
