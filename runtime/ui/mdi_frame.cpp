// The MDI frame window. It has no window object of the program: closing it
// is a quit request, and its own events draw nothing and raise nothing.
#include "ui/mdi_frame.h"

#include "core/application_state.h"
#include "core/startup_hooks.h"
#include "platform/native_ui.h"
#include "ui/menu_bar.h"
#include "ui/native_text.h"
#include "ui/window_view.h"

namespace qx::ui::mdi {
namespace {

platform::NativeWindow* gFrame = nullptr;

// Where the frame appears when nothing else decides.
constexpr int32_t kLeft = 40, kTop = 40;

struct FrameEvents final : platform::WindowEvents {
  void closeRequest() override {
    if (qx::application::quitCheck()) qx::application::setQuitFlag();
  }
  void geometryChanged(int32_t, int32_t, int32_t, int32_t) override {}
  bool mouseDown(int32_t, int32_t, int32_t) override { return false; }
  void mouseDrag(int32_t, int32_t) override {}
  void mouseUp(int32_t, int32_t) override {}
  void mouseMove(int32_t, int32_t) override {}
  void mouseExit() override {}
  void paint() override {}
};
FrameEvents gFrameEvents;

}  // namespace

bool running() { return gFrame != nullptr; }
platform::NativeWindow* frame() { return gFrame; }

}  // namespace qx::ui::mdi

namespace qx::hooks {

// The frame is shown at once; a program without a display ends here, as
// when it makes its first window.
void createMdiFrame(QxString* caption, int32_t width, int32_t height) {
  platform::WindowShape shape{qx::ui::mdi::kLeft, qx::ui::mdi::kTop, width, height, true, true};
  std::string title = qx::ui::toNative(caption);
  platform::NativeWindow* f =
      platform::windowCreate(shape, title.data(), static_cast<int32_t>(title.size()), &qx::ui::mdi::gFrameEvents);
  if (!f) qx::ui::noDisplay();
  qx::ui::mdi::gFrame = f;
  qx::ui::menus::placeBarOnFrame(f);
  platform::windowSetClassName(f, "QX_MDIFRAME");  // of the window that holds the bar, if any
  platform::windowShow(f);
}

}  // namespace qx::hooks
