// The CLIPBOARD selection through Xlib, beside the toolkit. This process
// serves what it put on the clipboard from a hidden window of its own,
// answering other programs' requests before the toolkit sees them; text
// the toolkit itself holds (copied from a text field) is read back through
// the toolkit; other owners are asked directly and answered within a time
// limit, large answers arriving in parts (INCR) included.
#include "platform/native_clipboard.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <poll.h>
#include <time.h>

#include <climits>
#include <map>
#include <vector>

#include "platform/fltk_classes.h"
#include "platform/native_ui.h"

// The toolkit's own window that owns the selections it copies; its public
// headers declare it only for the toolkit itself.
extern Window fl_message_window;

namespace qx::platform::clipboard {
namespace {

constexpr int kAnswerLimitMs = 2000;

struct Atoms {
  Atom clipboard, targets, utf8, string, text, plainUtf8, plain, incr, png, property;
};

Window gWindow = 0;
Atoms gAtoms{};
bool gOwner = false;
std::map<Atom, std::string> gEntries;  // by target: text as UTF8_STRING, pictures, named data

Atom atom(const char* name) { return XInternAtom(fl_display, name, False); }

// Named data goes under a target of its own, so that a name such as "TEXT"
// never stands for the system's text.
Atom namedAtom(const std::string& name) { return atom(("application/x-qx-" + name).c_str()); }

int64_t nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Text for a client that asks for Latin-1 (STRING): UTF-8 sequences beyond
// it become '?'.
std::string latin1Of(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c), i++;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      unsigned v = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
      out += v < 0x100 ? static_cast<char>(v) : '?', i += 2;
    } else {
      out += '?', i++;
      while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) i++;
    }
  }
  return out;
}

std::string utf8OfLatin1(const std::string& latin1) {
  std::string out;
  for (char ch : latin1) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) out += ch;
    else out += static_cast<char>(0xC0 | (c >> 6)), out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

bool isTextTarget(Atom t) { return t == gAtoms.utf8 || t == gAtoms.plainUtf8; }
bool isLatin1Target(Atom t) { return t == gAtoms.string || t == gAtoms.text || t == gAtoms.plain; }

// The bytes this process serves for a target, with their property type.
bool servedBytes(Atom target, std::string* bytes, Atom* type) {
  auto text = gEntries.find(gAtoms.utf8);
  if (text != gEntries.end() && isTextTarget(target)) {
    *bytes = text->second, *type = target;
    return true;
  }
  if (text != gEntries.end() && isLatin1Target(target)) {
    *bytes = latin1Of(text->second), *type = gAtoms.string;
    return true;
  }
  auto e = gEntries.find(target);
  if (e == gEntries.end() || target == gAtoms.utf8) return false;
  *bytes = e->second, *type = target;
  return true;
}

std::vector<Atom> servedTargets() {
  std::vector<Atom> t = {gAtoms.targets};
  for (auto& [target, bytes] : gEntries) {
    t.push_back(target);
    if (target == gAtoms.utf8) t.insert(t.end(), {gAtoms.plainUtf8, gAtoms.string, gAtoms.text, gAtoms.plain});
  }
  return t;
}

// Answers a request; data too large for one request is refused.
void serve(const XSelectionRequestEvent& r) {
  XSelectionEvent n{};
  n.type = SelectionNotify;
  n.display = r.display;
  n.requestor = r.requestor;
  n.selection = r.selection;
  n.target = r.target;
  n.time = r.time;
  n.property = None;
  Atom property = r.property != None ? r.property : r.target;
  std::string bytes;
  Atom type = None;
  long maxBytes = XExtendedMaxRequestSize(fl_display) ? XExtendedMaxRequestSize(fl_display) * 4 - 1024
                                                      : XMaxRequestSize(fl_display) * 4 - 1024;
  if (r.target == gAtoms.targets) {
    std::vector<Atom> t = servedTargets();
    XChangeProperty(fl_display, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(t.data()), static_cast<int>(t.size()));
    n.property = property;
  } else if (servedBytes(r.target, &bytes, &type) && static_cast<long>(bytes.size()) <= maxBytes) {
    XChangeProperty(fl_display, r.requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    n.property = property;
  }
  XSendEvent(fl_display, r.requestor, False, 0, reinterpret_cast<XEvent*>(&n));
  XFlush(fl_display);
}

// Sees every X event before the toolkit: requests to the hidden window and
// the loss of the clipboard are this file's.
int systemEvent(void* event, void*) {
  const XEvent* e = static_cast<const XEvent*>(event);
  if (e->type == SelectionRequest && e->xselectionrequest.owner == gWindow && gWindow) {
    serve(e->xselectionrequest);
    return 1;
  }
  if (e->type == SelectionClear && e->xselectionclear.window == gWindow && gWindow &&
      e->xselectionclear.selection == gAtoms.clipboard) {
    gOwner = false;
    gEntries.clear();
    return 1;
  }
  return 0;
}

bool ready() {
  if (gWindow) return true;
  if (!displayOpen() || !fl_display) return false;
  gAtoms = {atom("CLIPBOARD"), atom("TARGETS"), atom("UTF8_STRING"), XA_STRING, atom("TEXT"),
            atom("text/plain;charset=utf-8"), atom("text/plain"), atom("INCR"), atom("image/png"),
            atom("QX_CLIPBOARD")};
  gWindow = XCreateSimpleWindow(fl_display, RootWindow(fl_display, fl_screen), -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(fl_display, gWindow, PropertyChangeMask);
  Fl::add_system_handler(systemEvent, nullptr);
  return true;
}

// Whether this process still serves the clipboard. The toolkit does not
// always pass on the notice of its loss (a copy in a text field of this
// process takes the clipboard without one), so the server is asked.
bool stillOwner() {
  if (gOwner && XGetSelectionOwner(fl_display, gAtoms.clipboard) != gWindow) {
    gOwner = false;
    gEntries.clear();
  }
  return gOwner;
}

bool takeOwnership() {
  XSetSelectionOwner(fl_display, gAtoms.clipboard, gWindow, fl_event_time ? fl_event_time : CurrentTime);
  gOwner = XGetSelectionOwner(fl_display, gAtoms.clipboard) == gWindow;
  return gOwner;
}

// Waits for an event of the type on the hidden window, within the limit.
bool waitFor(int type, XEvent* ev, int64_t deadline) {
  for (;;) {
    if (XCheckTypedWindowEvent(fl_display, gWindow, type, ev)) return true;
    int64_t left = deadline - nowMs();
    if (left <= 0) return false;
    pollfd p{ConnectionNumber(fl_display), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left < 50 ? left : 50));
  }
}

// Takes the property off the hidden window: true with its bytes and type.
bool takeProperty(std::string* out, Atom* type) {
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(fl_display, gWindow, gAtoms.property, 0, LONG_MAX / 4, True, AnyPropertyType, type, &format,
                         &items, &after, &data) != Success)
    return false;
  size_t unit = format == 32 ? sizeof(long) : format / 8;
  if (data) out->assign(reinterpret_cast<char*>(data), items * unit);
  if (data) XFree(data);
  return *type != None;
}

// An answer in parts: each new value of the property is the next part, an
// empty one ends it.
bool takeIncremental(std::string* out, int64_t deadline) {
  out->clear();
  for (;;) {
    XEvent ev;
    if (!waitFor(PropertyNotify, &ev, deadline)) return false;
    if (ev.xproperty.atom != gAtoms.property || ev.xproperty.state != PropertyNewValue) continue;
    std::string part;
    Atom type = None;
    // Notices of values taken before (the INCR announcement itself) come
    // first; the property is gone then.
    if (!takeProperty(&part, &type)) continue;
    if (part.empty()) return true;
    *out += part;
  }
}

// Asks the owner for the target and waits for the answer.
bool convert(Atom target, std::string* out, Atom* type) {
  XDeleteProperty(fl_display, gWindow, gAtoms.property);
  XConvertSelection(fl_display, gAtoms.clipboard, target, gAtoms.property, gWindow, CurrentTime);
  XFlush(fl_display);
  int64_t deadline = nowMs() + kAnswerLimitMs;
  XEvent ev;
  if (!waitFor(SelectionNotify, &ev, deadline) || ev.xselection.property == None) return false;
  if (!takeProperty(out, type)) return false;
  if (*type == gAtoms.incr) return takeIncremental(out, deadline + kAnswerLimitMs * 4);
  return true;
}

std::vector<Atom> foreignTargets() {
  std::string bytes;
  Atom type = None;
  std::vector<Atom> out;
  if (!convert(gAtoms.targets, &bytes, &type) || type != XA_ATOM) return out;
  const long* a = reinterpret_cast<const long*>(bytes.data());
  for (size_t i = 0; i < bytes.size() / sizeof(long); i++) out.push_back(static_cast<Atom>(a[i]));
  return out;
}

std::vector<Atom> targetsOf(Kind kind, const std::string& name) {
  switch (kind) {
    case Kind::Text: return {gAtoms.utf8, gAtoms.plainUtf8, gAtoms.string, gAtoms.text, gAtoms.plain};
    case Kind::Picture: return {gAtoms.png};  // the form every X program offers
    case Kind::Named: return {namedAtom(name)};
  }
  return {};
}

// The targets of the kind that another owner offers, in the order of
// preference. Only offered targets are asked for: some owners answer any
// target with what they hold.
std::vector<Atom> offeredTargets(Kind kind, const std::string& name) {
  std::vector<Atom> offered = foreignTargets(), out;
  for (Atom t : targetsOf(kind, name))
    for (Atom o : offered)
      if (t == o) {
        out.push_back(t);
        break;
      }
  return out;
}

// The toolkit of this process holds text copied from a text field: it hands
// it over at once, without the server.
struct PasteReceiver : Fl_Widget {
  std::string text;
  bool got = false;
  PasteReceiver() : Fl_Widget(0, 0, 0, 0) {}
  void draw() override {}
  int handle(int e) override {
    if (e != FL_PASTE) return 0;
    text.assign(Fl::event_text() ? Fl::event_text() : "", Fl::event_text() ? Fl::event_length() : 0);
    got = true;
    return 1;
  }
};

bool toolkitOwns() { return XGetSelectionOwner(fl_display, gAtoms.clipboard) == fl_message_window && fl_message_window; }

// The receiver lives on: the toolkit keeps it as the requestor of a paste.
bool toolkitText(std::string* out) {
  static PasteReceiver* r = [] {
    Fl_Group* current = Fl_Group::current();
    Fl_Group::current(nullptr);
    auto* made = new PasteReceiver;
    Fl_Group::current(current);
    return made;
  }();
  r->got = false;
  Fl::paste(*r, 1, Fl::clipboard_plain_text);
  if (r->got) *out = r->text;
  return r->got;
}

}  // namespace

bool usable() { return ready(); }

void empty() {
  if (!ready()) return;
  gEntries.clear();
  takeOwnership();
}

void put(Kind kind, const std::string& name, const std::string& bytes) {
  if (!ready()) return;
  if (!stillOwner() && !takeOwnership()) return;
  Atom target = kind == Kind::Text ? gAtoms.utf8 : kind == Kind::Picture ? gAtoms.png : namedAtom(name);
  gEntries[target] = bytes;
}

bool contains(Kind kind, const std::string& name) {
  if (!ready()) return false;
  if (stillOwner()) {
    for (Atom t : targetsOf(kind, name))
      if (gEntries.count(t)) return true;
    return false;
  }
  if (XGetSelectionOwner(fl_display, gAtoms.clipboard) == None) return false;
  if (toolkitOwns()) return kind == Kind::Text && Fl::clipboard_contains(Fl::clipboard_plain_text);
  return !offeredTargets(kind, name).empty();
}

bool read(Kind kind, const std::string& name, std::string* bytes) {
  if (!ready()) return false;
  if (stillOwner()) {
    for (Atom t : targetsOf(kind, name))
      if (auto e = gEntries.find(t); e != gEntries.end()) return *bytes = e->second, true;
    return false;
  }
  if (XGetSelectionOwner(fl_display, gAtoms.clipboard) == None) return false;
  if (toolkitOwns()) return kind == Kind::Text && toolkitText(bytes);
  for (Atom t : offeredTargets(kind, name)) {
    Atom type = None;
    if (!convert(t, bytes, &type)) continue;
    if (kind == Kind::Text && type == XA_STRING) *bytes = utf8OfLatin1(*bytes);
    return true;
  }
  return false;
}

}  // namespace qx::platform::clipboard

namespace qx::platform {

void pasteClipboardText(Fl_Widget* w) {
  if (!clipboard::usable()) {  // no window of our own to receive it: the toolkit's way
    Fl::paste(*w, 1);
    return;
  }
  std::string text;
  if (!clipboard::read(clipboard::Kind::Text, "", &text)) return;
  char* heldText = Fl::e_text;
  int heldLength = Fl::e_length;
  Fl::e_text = text.data();
  Fl::e_length = static_cast<int>(text.size());
  w->handle(FL_PASTE);
  Fl::e_text = heldText;
  Fl::e_length = heldLength;
}

bool isPasteKey() {
  int key = Fl::event_key();
  return (key == 'v' && Fl::event_state(FL_CTRL)) || (key == FL_Insert && Fl::event_state(FL_SHIFT));
}

}  // namespace qx::platform
