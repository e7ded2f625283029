// The message box: a modal window with the text and an OK button, centred
// on the screen. Return, Escape and Space close it as well as the button.
// Lines of the text end at CR, LF or CR LF.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>

#include "platform/fltk_classes.h"

namespace qx::platform {
namespace {

constexpr int kMargin = 16, kButtonWidth = 80, kButtonHeight = 26, kMinWidth = 160, kMaxTextWidth = 420;

struct OkButton : Fl_Button {
  OkButton(int x, int y, int w, int h) : Fl_Button(x, y, w, h, "OK") {
    labelsize(12);
    clear_flag(SHORTCUT_LABEL);
    callback([](Fl_Widget* b, void*) { b->window()->hide(); });
  }
  int handle(int e) override {
    if (e == FL_KEYBOARD || e == FL_SHORTCUT) {
      int k = Fl::event_key();
      if (k == FL_Enter || k == FL_KP_Enter || k == FL_Escape || k == ' ') {
        window()->hide();
        return 1;
      }
    }
    return Fl_Button::handle(e);
  }
};

// The text's size when wrapped at kMaxTextWidth.
void measure(const std::string& text, int* w, int* h) {
  fl_font(FL_HELVETICA, 12);
  *w = kMaxTextWidth;
  *h = 0;
  fl_measure(text.c_str(), *w, *h, 0);
  *w = std::max(*w, 1);
  *h = std::max(*h, fl_height());
}

// The toolkit breaks lines at LF only.
std::string withLineFeeds(std::string s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] == '\r') {
      out += '\n';
      if (i + 1 < s.size() && s[i + 1] == '\n') i++;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

void messageBox(const char* text, int32_t length, const char* title) {
  if (!displayOpen()) return;
  std::string label = withLineFeeds(labelText(text, length));
  int tw, th;
  measure(label, &tw, &th);
  int w = std::max(kMinWidth, tw + 2 * kMargin);
  int h = th + 3 * kMargin + kButtonHeight;
  Fl_Window box((Fl::w() - w) / 2, (Fl::h() - h) / 2, w, h, title);
  Fl_Box message(kMargin, kMargin, w - 2 * kMargin, th, label.c_str());
  message.align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_WRAP);
  message.labelfont(FL_HELVETICA);
  message.labelsize(12);
  OkButton ok((w - kButtonWidth) / 2, h - kMargin - kButtonHeight, kButtonWidth, kButtonHeight);
  box.end();
  box.set_modal();
  box.callback([](Fl_Widget* b, void*) { b->hide(); });
  box.show();
  ok.take_focus();
  while (box.shown()) Fl::wait();
}

}  // namespace qx::platform
