// The message box: a modal window with the text and an OK button, centred
// on the screen, which takes the keyboard focus when it appears. Return,
// Escape and Space close it as well as the button and the close box.
// Lines of the text end at CR, LF or CR LF.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <string>

#include "platform/fltk_classes.h"

namespace qx::platform {
namespace {

constexpr int kMargin = 16, kButtonWidth = 80, kButtonHeight = 26, kMinWidth = 160, kMaxTextWidth = 420;
// Screen kept free around the box for the system's frame and title.
constexpr int kScreenRoom = 40;
// The toolkit draws a left-aligned label this far inside its box.
constexpr int kLabelInset = 3;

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

namespace {

// While the toolkit's grab holds the input it ignores close requests: the
// alert's close box is seen here.
int closeBoxPressed(void* event, void* data) {
  const XEvent* e = static_cast<const XEvent*>(event);
  auto* box = static_cast<Fl_Window*>(data);
  if (e->type != ClientMessage || !box->shown() || e->xclient.window != fl_xid(box)) return 0;
  if (static_cast<Atom>(e->xclient.data.l[0]) != XInternAtom(fl_display, "WM_DELETE_WINDOW", False)) return 0;
  box->hide();
  return 1;
}

// Shows the box, gives it the keyboard focus once it is on the screen and,
// when holdInput is set, every key and press of the display (so that no
// other window's handlers run while it is up); returns when it is closed.
void runBox(const char* text, int32_t length, const char* title, bool holdInput) {
  if (!displayOpen()) return;
  std::string label = withLineFeeds(labelText(text, length));
  int tw, th;
  measure(label, &tw, &th);
  tw += 2 * kLabelInset;
  // The text's view: all of it, or as much as the screen leaves room for,
  // with scroll bars for the rest.
  int viewW = std::min(tw, Fl::w() - 2 * kMargin - kScreenRoom);
  int viewH = std::min(th, Fl::h() - 3 * kMargin - kButtonHeight - kScreenRoom);
  bool scrolls = viewW < tw || viewH < th;
  if (scrolls) viewW = std::min(viewW + Fl::scrollbar_size(), Fl::w() - 2 * kMargin - kScreenRoom);
  int side = kMargin - kLabelInset;  // the text itself starts kMargin from the edge
  int w = std::max(kMinWidth, viewW + 2 * side);
  int h = viewH + 3 * kMargin + kButtonHeight;
  Fl_Window box((Fl::w() - w) / 2, (Fl::h() - h) / 2, w, h, title);
  Fl_Scroll view(side, kMargin, w - 2 * side, viewH);
  view.type(scrolls ? Fl_Scroll::BOTH : 0);
  view.box(FL_NO_BOX);
  Fl_Box message(side, kMargin, tw, th, label.c_str());
  message.align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_WRAP);
  message.labelfont(FL_HELVETICA);
  message.labelsize(12);
  view.end();
  OkButton ok((w - kButtonWidth) / 2, h - kMargin - kButtonHeight, kButtonWidth, kButtonHeight);
  box.end();
  box.set_modal();
  box.callback([](Fl_Widget* b, void*) { b->hide(); });
  box.show();
  box.wait_for_expose();
  XSetInputFocus(fl_display, fl_xid(&box), RevertToPointerRoot, CurrentTime);
  ok.take_focus();
  if (holdInput) {
    Fl::grab(&box);
    Fl::add_system_handler(closeBoxPressed, &box);
  }
  while (box.shown()) Fl::wait();
  if (holdInput) {
    Fl::remove_system_handler(closeBoxPressed);
    Fl::grab(nullptr);
  }
}

}  // namespace

void messageBox(const char* text, int32_t length, const char* title) { runBox(text, length, title, false); }

void shutdownAlert(const char* text, int32_t length, const char* title) { runBox(text, length, title, true); }

}  // namespace qx::platform
