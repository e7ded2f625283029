// RuntimeMsgBox: the text in a modal box titled "QX App" with an OK button.
#include "core/strings.h"
#include "platform/native_ui.h"
#include "ui/native_text.h"

extern "C" void RuntimeMsgBox(QxString* text) {
  std::string t = qx::ui::toNative(text);
  qx::plat::messageBox(t.data(), static_cast<int32_t>(t.size()), "QX App");
}
