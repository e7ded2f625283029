// The message dialog on the toolkit: laid out from its texts (wrapped at a
// width that grows until the dialog fits the screen; an explanation still
// too long scrolls), run in its own modal loop until a button is pressed.
// Keys: Return presses the default button (the focused one when there is
// none), Space the focused one, Escape the escape button, Tab and
// Shift+Tab move between the buttons, and a caption's mnemonic letter
// (alone or with Alt) presses its button.
#include "platform/message_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Text_Display.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>

#include "platform/fltk_classes.h"
#include "platform/native_ui.h"

namespace qx::platform {
namespace {

constexpr int kMargin = 16, kIcon = 32, kGap = 8, kButtonHeight = 26, kMinButton = 80;
constexpr int kWidths[] = {360, 480, 640, 800, 1000};  // text widths tried, narrowest first
constexpr int kMessageSize = 13, kExplanationSize = 12;

// The icon, drawn in a square of kIcon pixels.
struct IconBox : Fl_Box {
  DialogIcon icon;
  IconBox(int x, int y, DialogIcon i) : Fl_Box(x, y, kIcon, kIcon), icon(i) {}
  void draw() override {
    int cx = x(), cy = y();
    const char* mark = "i";
    if (icon == DialogIcon::Caution) {
      fl_color(0xE0, 0xB0, 0x00);
      fl_polygon(cx + kIcon / 2, cy + 1, cx, cy + kIcon - 2, cx + kIcon - 1, cy + kIcon - 2);
      fl_color(FL_BLACK);
      fl_loop(cx + kIcon / 2, cy + 1, cx, cy + kIcon - 2, cx + kIcon - 1, cy + kIcon - 2);
      mark = "!";
    } else {
      fl_color(icon == DialogIcon::Stop ? fl_rgb_color(0xC0, 0x10, 0x10) : fl_rgb_color(0x20, 0x50, 0xC0));
      fl_pie(cx, cy, kIcon, kIcon, 0, 360);
      mark = icon == DialogIcon::Stop ? "X" : icon == DialogIcon::Question ? "?" : "i";
    }
    fl_color(icon == DialogIcon::Caution ? FL_BLACK : FL_WHITE);
    fl_font(FL_HELVETICA_BOLD, 20);
    int dy = icon == DialogIcon::Caution ? 5 : 0;
    fl_draw(mark, cx, cy + dy, kIcon, kIcon, FL_ALIGN_CENTER);
  }
};

struct DialogState {
  Fl_Button* buttons[3] = {nullptr, nullptr, nullptr};
  int32_t defaultButton = 0, escapeButton = 0, pressed = 0;
};

void press(DialogState* s, int32_t button, Fl_Window* w) {
  s->pressed = button;
  w->hide();
}

struct DialogWindow : Fl_Double_Window {
  DialogState* state;
  DialogWindow(int w, int h, const char* title, DialogState* s) : Fl_Double_Window(w, h, title), state(s) {}
  int32_t focusedButton() {
    for (int32_t k = 0; k < 3; k++)
      if (state->buttons[k] && Fl::focus() == state->buttons[k]) return k + 1;
    return 0;
  }
  int handle(int e) override {
    if (e == FL_KEYBOARD || e == FL_SHORTCUT) {
      int k = Fl::event_key();
      if (k == FL_Enter || k == FL_KP_Enter) {
        int32_t b = state->defaultButton ? state->defaultButton : focusedButton();
        if (b) press(state, b, this);
        return 1;
      }
      if (k == FL_Escape) {
        if (state->escapeButton) press(state, state->escapeButton, this);
        return 1;
      }
    }
    return Fl_Double_Window::handle(e);
  }
};

// A caption's width on its button.
int buttonWidth(const std::string& caption) {
  fl_font(FL_HELVETICA, 12);
  int w = 0, h = 0;
  fl_measure(caption.c_str(), w, h, 0);
  return std::max(kMinButton, w + 24);
}

int textHeight(const std::string& text, Fl_Font font, int size, int width) {
  if (text.empty()) return 0;
  fl_font(font, size);
  int w = width, h = 0;
  fl_measure(text.c_str(), w, h, 0);
  return h;
}

struct Layout {
  int textWidth, messageHeight, explanationHeight, buttonsWidth, w, h;
  bool scrolled;
};

// The narrowest text width at which the dialog fits the screen; the widest
// one, with the explanation cut to fit and scrolled, when none does.
Layout layOut(const MessageDialogText& t, const std::string* captions, int screenW, int screenH) {
  Layout l{};
  l.buttonsWidth = -kGap;
  for (int i = 0; i < 3; i++)
    if (!captions[i].empty()) l.buttonsWidth += buttonWidth(captions[i]) + kGap;
  if (!captions[2].empty()) l.buttonsWidth += 2 * kMargin;  // the alternate stands apart
  int most = std::max(120, screenW - 3 * kMargin - kIcon - 2 * kGap);
  for (int width : kWidths) {
    l.textWidth = std::min(width, most);
    l.messageHeight = textHeight(t.message, FL_HELVETICA_BOLD, kMessageSize, l.textWidth);
    l.explanationHeight = textHeight(t.explanation, FL_HELVETICA, kExplanationSize, l.textWidth);
    int text = l.messageHeight + (l.explanationHeight ? kGap + l.explanationHeight : 0);
    l.w = std::max(kMargin * 3 + kIcon + l.textWidth, l.buttonsWidth + 2 * kMargin);
    l.h = kMargin + std::max(kIcon, text) + 2 * kMargin + kButtonHeight;
    if (l.h <= screenH - 2 * kMargin || l.textWidth == most) break;
  }
  int room = screenH - 2 * kMargin;
  l.scrolled = l.h > room && l.explanationHeight > 0;
  if (l.scrolled) {
    l.explanationHeight = std::max(3 * kExplanationSize, l.explanationHeight - (l.h - room));
    l.h = std::min(l.h, room);
  }
  return l;
}

Fl_Button* addButton(DialogWindow& win, int x, int y, int w, const std::string& caption, int32_t number) {
  auto* b = new Fl_Button(x, y, w, kButtonHeight);
  b->copy_label(caption.c_str());
  b->labelsize(12);
  b->visible_focus(1);
  if (win.state->defaultButton == number) b->box(FL_BORDER_BOX), b->color(fl_rgb_color(0xC0, 0xC0, 0xC0));
  b->callback([](Fl_Widget* pressed, void* n) {
    auto* dialog = static_cast<DialogWindow*>(pressed->window());
    press(dialog->state, int32_t(reinterpret_cast<intptr_t>(n)), dialog);
  }, reinterpret_cast<void*>(intptr_t(number)));
  win.state->buttons[number - 1] = b;
  return b;
}

// The buttons along the bottom, right to left: action, cancel; the
// alternate at the left.
void addButtons(DialogWindow& win, const std::string* captions, int w, int h) {
  int y = h - kMargin - kButtonHeight, right = w - kMargin;
  for (int i = 0; i < 2; i++) {
    if (captions[i].empty()) continue;
    int bw = buttonWidth(captions[i]);
    addButton(win, right - bw, y, bw, captions[i], i + 1);
    right -= bw + kGap;
  }
  if (!captions[2].empty()) addButton(win, kMargin, y, buttonWidth(captions[2]), captions[2], 3);
}

void placeDialog(Fl_Window& win, NativeWindow* owner) {
  if (owner && owner->shown()) {
    int ox = owner->clientX(), oy = owner->clientY();
    int x = ox + (owner->w() - win.w()) / 2;
    x = std::max(0, std::min(x, Fl::w() - win.w()));
    win.position(x, std::max(0, std::min(oy, Fl::h() - win.h())));
  } else {
    win.position((Fl::w() - win.w()) / 2, std::max(0, (Fl::h() - win.h()) / 3));
  }
}

}  // namespace

int32_t messageDialog(const MessageDialogText& t, NativeWindow* sheetOwner) {
  if (!displayOpen()) return 0;
  std::string captions[3] = {t.captions[0].empty() ? "OK" : t.captions[0], t.captions[1], t.captions[2]};
  DialogState state;
  auto present = [&](int32_t b) { return b >= 1 && b <= 3 && !captions[b - 1].empty() ? b : 0; };
  state.defaultButton = present(t.defaultButton);
  state.escapeButton = present(t.escapeButton);
  Layout l = layOut(t, captions, Fl::w(), Fl::h());
  Fl_Text_Buffer buffer;  // outlives the window, whose scroller shows it
  DialogWindow win(l.w, l.h, t.title.c_str(), &state);
  win.border(!(sheetOwner && sheetOwner->shown()));
  IconBox icon(kMargin, kMargin, t.icon);
  int tx = 2 * kMargin + kIcon;
  Fl_Box message(tx, kMargin, l.textWidth, l.messageHeight);
  message.copy_label(t.message.c_str());
  message.align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_WRAP);
  message.labelfont(FL_HELVETICA_BOLD);
  message.labelsize(kMessageSize);
  int ey = kMargin + l.messageHeight + (l.messageHeight ? kGap : 0);
  Fl_Box* explanation = nullptr;
  Fl_Text_Display* scroller = nullptr;
  if (l.scrolled) {
    scroller = new Fl_Text_Display(tx, ey, l.textWidth, l.explanationHeight);
    buffer.text(t.explanation.c_str());
    scroller->buffer(&buffer);
    scroller->wrap_mode(Fl_Text_Display::WRAP_AT_BOUNDS, 0);
    scroller->textsize(kExplanationSize);
    scroller->box(FL_FLAT_BOX);
    scroller->color(FL_BACKGROUND_COLOR);
    scroller->clear_visible_focus();
  } else if (!t.explanation.empty()) {
    explanation = new Fl_Box(tx, ey, l.textWidth, l.explanationHeight);
    explanation->copy_label(t.explanation.c_str());
    explanation->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_WRAP);
    explanation->labelsize(kExplanationSize);
  }
  addButtons(win, captions, l.w, l.h);
  win.end();
  win.set_modal();
  win.callback([](Fl_Widget* w, void*) {
    auto* d = static_cast<DialogWindow*>(w);
    if (d->state->escapeButton) press(d->state, d->state->escapeButton, d);
  });
  bool sheet = sheetOwner && sheetOwner->shown();
  placeDialog(win, sheet ? sheetOwner : nullptr);
  win.show();
  // Kept above the sheet's window, or else the front window.
  NativeWindow* above = sheet ? sheetOwner : focusWindow();
  if (above && above->shown()) XSetTransientForHint(fl_display, fl_xid(&win), fl_xid(above->topLevel()));
  int32_t first = state.defaultButton ? state.defaultButton : 1;
  state.buttons[first - 1]->take_focus();
  while (win.shown()) Fl::wait();
  return state.pressed;
}

}  // namespace qx::platform
