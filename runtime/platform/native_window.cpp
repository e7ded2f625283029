// Top-level windows on the toolkit: creation, geometry, showing, the close
// request and the mouse presses that land on the window itself.
#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <memory>
#include <vector>

#include "platform/fltk_classes.h"

namespace qx::platform {
namespace {

// The close box: only a real close request of the system asks the window;
// Escape, which the toolkit also routes here, does nothing.
void closeCallback(Fl_Widget* w, void*) {
  if (Fl::event() != FL_CLOSE) return;
  auto* nw = static_cast<NativeWindow*>(w);
  if (!nw->closeBox) return;
  if (nw->events) nw->events->closeRequest();
}

}  // namespace

NativeWindow::NativeWindow(const WindowShape& s, WindowEvents* e)
    : Fl_Double_Window(s.x, s.y, s.w, s.h), events(e) {
  end();
  callback(closeCallback, runtimeWindowTag());
  if (!s.border) clear_border();
  userResizable = s.resizable;
  closeBox = s.closeBox;
  if (s.resizable) {
    minW = s.minW > 0 ? s.minW : 1, minH = s.minH > 0 ? s.minH : 1;
    maxW = s.maxW, maxH = s.maxH;
  } else {
    minW = maxW = s.w, minH = maxH = s.h;
  }
  // No widget is resizable: the toolkit would scale every control with the
  // window, where the runtime moves each by its Lock flags alone.
  size_range(minW, minH, maxW, maxH);
}

int NativeWindow::handle(int event) {
  // The right button asks for a contextual menu wherever it is pressed;
  // where none is shown, the press goes on to the widgets.
  if (event == FL_PUSH && Fl::event_button() == FL_RIGHT_MOUSE && events &&
      events->contextMenu(Fl::event_x(), Fl::event_y(), false))
    return 1;
  int handled = Fl_Double_Window::handle(event);
  if (!events) return handled;  // destroyed, waiting for deletion
  switch (event) {
    case FL_PUSH:
      if (handled || Fl::event_button() != FL_LEFT_MOUSE) return handled;
      captured = events->mouseDown(Fl::event_x(), Fl::event_y(), eventModifiers());
      return 1;  // the window takes the press so that the release comes back
    case FL_DRAG:
      if (captured) events->mouseDrag(Fl::event_x(), Fl::event_y());
      return 1;
    case FL_RELEASE:
      if (captured) {
        captured = false;
        events->mouseUp(Fl::event_x(), Fl::event_y());
      }
      return 1;
    case FL_ENTER:
    case FL_MOVE:
      events->mouseMove(Fl::event_x(), Fl::event_y());
      if (events) showCursorAt(Fl::event_x(), Fl::event_y());
      return 1;
    case FL_LEAVE:
      events->mouseExit();
      return 1;
    default:
      return handled;
  }
}

namespace {

// The program's own shapes, from PointerShape::FirstImage on.
struct PointerImage {
  std::unique_ptr<uint8_t[]> rgba;
  std::unique_ptr<Fl_RGB_Image> image;
  int hotColumn, hotRow;
};
std::vector<PointerImage>& pointerImages() {
  static std::vector<PointerImage> images;
  return images;
}

const PointerImage* imageOf(PointerShape s) {
  size_t k = static_cast<size_t>(static_cast<int32_t>(s) - static_cast<int32_t>(PointerShape::FirstImage));
  return k < pointerImages().size() ? &pointerImages()[k] : nullptr;
}

Fl_Cursor toolkitCursor(PointerShape s) {
  switch (s) {
    case PointerShape::Arrow: return FL_CURSOR_ARROW;
    case PointerShape::Watch: return FL_CURSOR_WAIT;
    case PointerShape::IBeam: return FL_CURSOR_INSERT;
    default: break;
  }
  return FL_CURSOR_DEFAULT;
}

}  // namespace

PointerShape pointerImage(const uint8_t pixels[256], int hotColumn, int hotRow) {
  PointerImage p;
  p.rgba.reset(new uint8_t[256 * 4]);
  for (int i = 0; i < 256; i++) {
    uint8_t grey = pixels[i] == 2 ? 255 : 0;
    uint8_t* q = &p.rgba[i * 4];
    q[0] = q[1] = q[2] = grey;
    q[3] = pixels[i] ? 255 : 0;
  }
  p.image = std::make_unique<Fl_RGB_Image>(p.rgba.get(), 16, 16, 4);
  p.hotColumn = hotColumn;
  p.hotRow = hotRow;
  pointerImages().push_back(std::move(p));
  return static_cast<PointerShape>(static_cast<int32_t>(PointerShape::FirstImage) + pointerImages().size() - 1);
}

bool pointerShapeKnown(PointerShape s) {
  return (s >= PointerShape::Unset && s <= PointerShape::IBeam) || imageOf(s);
}

// A widget may have chosen the shape while the event went through it (a
// text field its I-beam); a shape of the runtime replaces it, and the
// system's default comes back only where a shape of the runtime was shown.
void NativeWindow::showCursorAt(int x, int y) {
  PointerShape s = events->cursorAt(x, y);
  if (s == PointerShape::Unset && shownCursor == PointerShape::Unset) return;
  if (const PointerImage* p = imageOf(s)) cursor(p->image.get(), p->hotColumn, p->hotRow);
  else cursor(toolkitCursor(s));
  shownCursor = s;
}

// Inside a frame the frame reports the geometry (in screen coordinates).
void NativeWindow::resize(int x, int y, int w, int h) {
  bool changed = x != this->x() || y != this->y() || w != this->w() || h != this->h();
  Fl_Double_Window::resize(x, y, w, h);
  if (changed && !frame && !settingBounds && events) events->geometryChanged(x, y, w, h);
}

Fl_Window* NativeWindow::topLevel() { return frame ? reinterpret_cast<Fl_Window*>(frame) : this; }
int NativeWindow::clientX() { return frame ? topLevel()->x() + x() : x(); }
int NativeWindow::clientY() { return frame ? topLevel()->y() + y() : y(); }

NativeWindow* runtimeWindowOf(Fl_Window* w) {
  for (; w; w = w->window()) {
    if (NativeWindow* n = asRuntimeWindow(w)) return n;
    if (NativeWindow* n = frameClient(w)) return n;
  }
  return nullptr;
}

NativeWindow* NativeWindow::painting = nullptr;

void NativeWindow::draw() {
  NativeWindow* outer = painting;
  painting = this;
  if (damage() & ~FL_DAMAGE_CHILD) {
    draw_box(box(), 0, 0, w(), h(), color());  // x() and y() are the window's place on the screen
    if (events) events->paint();
  }
  draw_children();
  painting = outer;
}

std::string labelText(const char* text, int32_t length) {
  std::string s;
  for (int32_t i = 0; i < length; i++) {
    if (text[i] == '@') s += '@';
    s += text[i];
  }
  return s;
}

NativeWindow* windowCreate(const WindowShape& shape, const char* title, int32_t length, WindowEvents* events) {
  if (!displayOpen()) return nullptr;
  auto* w = new NativeWindow(shape, events);
  windowSetTitle(w, title, length);
  return w;
}

void setWindowClassName(const char* name) { Fl_Window::default_xclass(name); }

void windowSetClassName(NativeWindow* w, const char* name) { w->topLevel()->xclass(name); }

void windowDestroy(NativeWindow* w) {
  w->events = nullptr;
  Fl_Window* top = w->topLevel();
  top->hide();
  Fl::delete_widget(top);
}

void windowShow(NativeWindow* w) {
  Fl_Window* top = w->topLevel();
  bool appears = !top->shown();
  top->show();
  if (w->frame) w->show();
  if (appears) {
    w->applySystemHints();
    // The system's arrow wherever nothing else chooses a shape, whatever
    // the root window shows.
    top->cursor(FL_CURSOR_DEFAULT);
    w->cursor(FL_CURSOR_DEFAULT);
  }
}

void windowRaise(NativeWindow* w) {
  Fl_Window* top = w->topLevel();
  if (top->shown()) XRaiseWindow(fl_display, fl_xid(top));
}

void windowSetOwner(NativeWindow* w, NativeWindow* owner) {
  w->owner = owner;
  if (w->topLevel()->shown()) w->applySystemHints();
}

// _MOTIF_WM_HINTS as window managers read it: flags, functions,
// decorations, input mode, status.
void NativeWindow::applySystemHints() {
  Fl_Window* top = topLevel();
  if (!top->shown()) return;
  Window xid = fl_xid(top);
  if (owner && owner->topLevel()->shown()) XSetTransientForHint(fl_display, xid, fl_xid(owner->topLevel()));
  if (!closeBox) {
    constexpr long kFunctions = 1, kAll = 1, kClose = 32;
    long hints[5] = {kFunctions, kAll | kClose, 0, 0, 0};  // "all but close"
    Atom motif = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(fl_display, xid, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
  }
}
void windowHide(NativeWindow* w) { w->topLevel()->hide(); }
bool windowShown(const NativeWindow* w) {
  Fl_Window* top = const_cast<NativeWindow*>(w)->topLevel();
  return top->shown() && top->visible();
}

void windowSetTitle(NativeWindow* w, const char* title, int32_t length) {
  w->title.assign(title, length);  // window titles show no symbols
  w->topLevel()->label(w->title.c_str());
}

void windowSetBounds(NativeWindow* w, int32_t x, int32_t y, int32_t width, int32_t height) {
  w->settingBounds = true;
  int32_t bar = w->frame ? menuBarHeight() : 0;
  if (!w->userResizable) {  // a fixed size follows the program's changes
    w->minW = w->maxW = width, w->minH = w->maxH = height;
    w->size_range(width, height, width, height);
    if (w->frame) w->topLevel()->size_range(width, height + bar, width, height + bar);
  }
  w->topLevel()->resize(x, y - bar, width, height + bar);
  w->settingBounds = false;
}

void windowSetBackground(NativeWindow* w, int32_t rgb) {
  if (rgb < 0) w->color(FL_BACKGROUND_COLOR);
  else w->color(fl_rgb_color(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
  w->redraw();
}

void windowRedraw(NativeWindow* w) { w->redraw(); }

void windowClientGeometry(NativeWindow* w, int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
  *x = w->clientX();
  *y = w->clientY();
  *width = w->w();
  *height = w->h();
}

void windowMouse(const NativeWindow* w, int32_t* x, int32_t* y) {
  int sx = 0, sy = 0;
  Fl::get_mouse(sx, sy);
  *x = sx - const_cast<NativeWindow*>(w)->clientX();
  *y = sy - const_cast<NativeWindow*>(w)->clientY();
}

void windowUpdateCursor(NativeWindow* w) {
  int32_t x, y;
  windowMouse(w, &x, &y);
  if (w->events && w->shown() && x >= 0 && y >= 0 && x < w->w() && y < w->h()) w->showCursorAt(x, y);
}

}  // namespace qx::platform
