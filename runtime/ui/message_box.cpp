// RuntimeMsgBox: the text in a modal box titled "QX App" with an OK button;
// the same box reports exceptions that nobody handled once a window exists.
#include "ui/message_box.h"

#include <cstdio>

#include "core/exceptions.h"
#include "core/strings.h"
#include "platform/native_ui.h"
#include "ui/native_text.h"

extern "C" void RuntimeMsgBox(QxString* text) {
  std::string t = qx::ui::toNative(text);
  qx::platform::messageBox(t.data(), static_cast<int32_t>(t.size()), "QX App");
}

namespace qx::ui {
namespace {

// An exception that nobody handled: stderr as ever, and the message in a
// box, its sentences on lines of their own.
void reportUnhandled(const char* text) {
  qx::exceptions::reportToStderr(text);
  std::string shown = text;
  for (char& c : shown)
    if (c == '\r') c = '\n';
  qx::platform::shutdownAlert(shown.data(), static_cast<int32_t>(shown.size()), "QX App");
}

}  // namespace

void installUnhandledReporter() { qx::exceptions::setUnhandledReporter(reportUnhandled); }

}  // namespace qx::ui
