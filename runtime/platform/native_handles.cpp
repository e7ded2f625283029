// The toolkit object behind a window, handed to plug-ins.
#include "platform/fltk_classes.h"

namespace qx::platform {

void* windowToolkitObject(NativeWindow* w) { return w ? static_cast<Fl_Window*>(w) : nullptr; }

}  // namespace qx::platform
