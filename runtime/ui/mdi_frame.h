// MDI mode: the application's frame window, titled with the MDI caption,
// holds the menu bar and owns the document windows; menu enabling and menu
// commands go to the active document window. Outside MDI mode there is no
// frame and every function here says so.
#pragma once

namespace qx::platform {
struct NativeWindow;
}

namespace qx::ui::mdi {

// Whether the application runs in MDI mode (the frame was made).
bool running();
// The frame, or null outside MDI mode.
platform::NativeWindow* frame();

}  // namespace qx::ui::mdi
