// The toolkit objects behind widgets and windows, handed to plug-ins.
#include "platform/fltk_classes.h"

namespace qx::plat {

void* widgetHandle(NativeWidget* w) { return w ? static_cast<Fl_Widget*>(w->widget) : nullptr; }

void* windowHandle(NativeWindow* w) { return w ? static_cast<Fl_Window*>(w) : nullptr; }

}  // namespace qx::plat
