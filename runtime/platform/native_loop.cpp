// The display, the fixed look, the wait for events and the pre-translation
// hook that sees every key and press before any widget does.
#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <poll.h>
#include <unistd.h>

#include <ctime>
#include <unordered_map>
#include <vector>

#include "platform/fltk_classes.h"
#include "platform/x_display.h"

namespace qx::platform {
namespace {

bool gInitialised = false;
bool gDisplayOpen = false;
KeyFilter gKeyFilter = nullptr;
PressFilter gPressFilter = nullptr;

NativeWindow* runtimeWindow(Fl_Window* w) { return runtimeWindowOf(w); }
void addWatchesToToolkit();

// The Menu key or Shift+F10 asks for a contextual menu.
bool contextMenuKey() {
  int k = Fl::event_key();
  return k == FL_Menu || (k == FL_F + 10 && Fl::event_state(FL_SHIFT) && !Fl::event_state(FL_CTRL | FL_ALT));
}

// Every key press goes to the runtime first. In the runtime's windows, keys
// it does not consume reach the focused widget only: the toolkit's own Tab
// and arrow navigation and its Escape-closes-the-window rule are not
// applied. The toolkit's own windows (file dialogs) keep all their keys.
int dispatch(int event, Fl_Window* w) {
  // An open menu holds the grab: its keys (arrows, Return, Escape) are its own.
  if (Fl::grab() && (event == FL_KEYDOWN || event == FL_SHORTCUT)) return Fl::handle_(event, w);
  if (event == FL_KEYDOWN || event == FL_SHORTCUT) {
    int32_t vk = virtualKey(Fl::event_key());
    NativeWindow* nw = runtimeWindow(w);
    if (nw && nw->events && event == FL_KEYDOWN && contextMenuKey() && nw->events->contextMenu(-1, -1, true))
      return 1;
    if (event == FL_KEYDOWN && gKeyFilter && gKeyFilter(nw, Fl::event_text(), Fl::event_length(), vk, eventModifiers())) return 1;
    if (nw && (vk == 9 || vk == 27 || (vk >= 37 && vk <= 40))) {
      Fl_Widget* f = Fl::focus();
      return f && event == FL_KEYDOWN ? f->handle(FL_KEYBOARD) : 1;
    }
  }
  if (event == FL_PUSH && gPressFilter && gPressFilter(runtimeWindow(w))) return 1;
  return Fl::handle_(event, w);
}

}  // namespace

int32_t eventModifiers() {
  int32_t m = 0;
  if (Fl::event_state(FL_SHIFT)) m |= 1;
  if (Fl::event_state(FL_CTRL)) m |= 2;
  return m;
}

// Windows made by windowCreate carry the class NativeWindow; the toolkit's
// own windows (the message box) are told apart by their user data.
NativeWindow* asRuntimeWindow(Fl_Window* w) {
  return w->user_data() == reinterpret_cast<void*>(&gInitialised) ? static_cast<NativeWindow*>(w) : nullptr;
}

void initDisplay() {
  if (gInitialised) return;
  gInitialised = true;
  if (!openToolkitDisplay()) return;
  gDisplayOpen = true;
  Fl::scheme("none");
  Fl::background(0xC0, 0xC0, 0xC0);
  Fl::foreground(0, 0, 0);
  Fl::background2(0xFF, 0xFF, 0xFF);
  Fl::dnd_text_ops(0);
  Fl::option(Fl::OPTION_ARROW_FOCUS, false);
  Fl::event_dispatch(dispatch);
  addWatchesToToolkit();
}

bool displayOpen() {
  initDisplay();
  return gDisplayOpen;
}

void* runtimeWindowTag() { return &gInitialised; }

void setKeyFilter(KeyFilter f) { gKeyFilter = f; }
void setPressFilter(PressFilter f) { gPressFilter = f; }

int32_t virtualKey(int k) {
  if (k >= 'a' && k <= 'z') return k - 'a' + 'A';
  if ((k >= '0' && k <= '9') || k == ' ') return k;
  switch (k) {
    case FL_Tab: return 9;
    case FL_Enter:
    case FL_KP_Enter: return 13;
    case FL_Escape: return 27;
    case FL_BackSpace: return 8;
    case FL_Page_Up: return 33;
    case FL_Page_Down: return 34;
    case FL_End: return 35;
    case FL_Home: return 36;
    case FL_Left: return 37;
    case FL_Up: return 38;
    case FL_Right: return 39;
    case FL_Down: return 40;
    case FL_Delete: return 46;
    default: return k < 256 ? k : 0;
  }
}

NativeWindow* focusWindow() {
  Fl_Widget* f = gDisplayOpen ? Fl::focus() : nullptr;
  if (!f) return nullptr;
  Fl_Window* w = f->as_window() ? f->as_window() : f->window();
  return runtimeWindow(w);
}

namespace {

struct FdWatch {
  FdReady ready;
  void* data;
};
// Readability and writability watches, each keyed by descriptor.
std::unordered_map<int, FdWatch> gFdWatches, gFdWriteWatches;

std::unordered_map<int, FdWatch>& watchesFor(int events) { return events == FL_READ ? gFdWatches : gFdWriteWatches; }

// A watch fires once, then rests until the runtime watches again.
void fire(int fd, int events) {
  auto& watches = watchesFor(events);
  auto it = watches.find(fd);
  if (it == watches.end()) return;
  FdWatch w = it->second;
  watches.erase(it);
  if (gDisplayOpen) Fl::remove_fd(fd, events);
  w.ready(fd, w.data);
}

void unwatch(int fd, int events) {
  if (watchesFor(events).erase(fd) && gDisplayOpen) Fl::remove_fd(fd, events);
}

void readCallback(int fd, void*) { fire(fd, FL_READ); }
void writeCallback(int fd, void*) { fire(fd, FL_WRITE); }

void watch(int fd, int events, FdReady ready, void* data) {
  unwatch(fd, events);
  watchesFor(events)[fd] = {ready, data};
  if (gDisplayOpen) Fl::add_fd(fd, events, events == FL_READ ? readCallback : writeCallback, nullptr);
}

// Watches made before the display opened go to the toolkit when it opens.
void addWatchesToToolkit() {
  for (auto& [fd, w] : gFdWatches) Fl::add_fd(fd, FL_READ, readCallback, nullptr);
  for (auto& [fd, w] : gFdWriteWatches) Fl::add_fd(fd, FL_WRITE, writeCallback, nullptr);
}

// Without a display the wait is a poll of the watched descriptors.
void pollWatches(int32_t timeoutMs) {
  std::vector<pollfd> fds;
  for (auto& [fd, w] : gFdWatches) fds.push_back({fd, POLLIN, 0});
  for (auto& [fd, w] : gFdWriteWatches) fds.push_back({fd, POLLOUT, 0});
  if (poll(fds.data(), fds.size(), timeoutMs < 0 ? -1 : timeoutMs) <= 0) return;
  for (const pollfd& p : fds) {
    if (p.revents & (POLLIN | POLLHUP | POLLERR) && p.events == POLLIN) fire(p.fd, FL_READ);
    if (p.revents & (POLLOUT | POLLHUP | POLLERR) && p.events == POLLOUT) fire(p.fd, FL_WRITE);
  }
}

}  // namespace

void waitEvents(int32_t timeoutMs) {
  if (!gDisplayOpen) {
    pollWatches(timeoutMs);
    return;
  }
  Fl::wait(timeoutMs < 0 ? 1e20 : timeoutMs / 1000.0);
}

void watchFd(int fd, FdReady ready, void* data) { watch(fd, FL_READ, ready, data); }
void unwatchFd(int fd) { unwatch(fd, FL_READ); }
void watchFdWritable(int fd, FdReady ready, void* data) { watch(fd, FL_WRITE, ready, data); }
void unwatchFdWritable(int fd) { unwatch(fd, FL_WRITE); }

uint32_t tickCount() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  uint64_t ms = static_cast<uint64_t>(t.tv_sec) * 1000u + static_cast<uint64_t>(t.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(ms);
}

int32_t screenWidth() { return displayOpen() ? Fl::w() : 0; }
int32_t screenHeight() { return displayOpen() ? Fl::h() : 0; }
// The toolkit's face, text and selection colours; its bevels are white and
// the face's dark shade.
int32_t systemColor(SystemColor which) {
  initDisplay();
  Fl_Color c = FL_BACKGROUND_COLOR;
  switch (which) {
    case SystemColor::ButtonFace: c = FL_BACKGROUND_COLOR; break;
    case SystemColor::ButtonText: c = FL_FOREGROUND_COLOR; break;
    case SystemColor::ButtonHighlight: return 0xFFFFFF;
    case SystemColor::ButtonShadow: c = FL_DARK3; break;
    case SystemColor::SelectionHighlight: c = FL_SELECTION_COLOR; break;
  }
  uchar r, g, b;
  Fl::get_color(c, r, g, b);
  return r << 16 | g << 8 | b;
}

void beep() {
  if (displayOpen()) fl_beep(FL_BEEP_DEFAULT);
}

}  // namespace qx::platform
