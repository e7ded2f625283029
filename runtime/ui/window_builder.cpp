// Window construction: the window's property texts, its view, its controls
// (filed in the control dictionary, one definition record per name), their
// panes, and the Open events, controls first. The definition is read in
// place (image data lives as long as the process), so no buffer is held
// while application handlers run.
#include "ui/window_builder.h"

#include <cstdio>

#include "core/class_table.h"
#include "core/events.h"
#include "core/runtime_classes.h"
#include "core/stream_reader.h"
#include "platform/native_ui.h"
#include "ui/control_class.h"
#include "ui/control_dictionary.h"
#include "ui/control_object.h"
#include "ui/controls/tab_panel.h"
#include "ui/controls/timer.h"
#include "ui/handler_guard.h"
#include "ui/message_box.h"
#include "ui/property_text.h"
#include "ui/window_bindings.h"
#include "ui/window_class.h"
#include "ui/window_object.h"
#include "ui/window_placement.h"
#include "ui/window_view.h"

namespace qx::ui {
namespace {

using qx::StreamReader;

QxObject* createFromTable(int32_t classIndex) {
  QxClass* c = qx::class_table::get(classIndex);
  return c ? qx::objects::create(c) : nullptr;
}

// Applies n pairs; with a record, keeps each pair there too and notes the
// Name and Index texts.
struct PairSink {
  ControlRecord* record = nullptr;
  QxString* name = nullptr;
  int32_t index = kNotInArray;
};

bool applyPairs(StreamReader& r, QxObject* o, int32_t n, PairSink* sink) {
  for (int32_t i = 0; i < n; i++) {
    QxString *key = nullptr, *value = nullptr;
    if (!r.readCountedString(&key) || !r.readCountedString(&value)) {
      RuntimeUnlockString(key);
      return false;
    }
    if (sink && qx::strings::keywordEqualsC(key, "Index")) sink->index = parseInteger(value);
    if (sink && qx::strings::keywordEqualsC(key, "Name")) {
      RuntimeUnlockString(sink->name);
      sink->name = qx::strings::retain(value);
    }
    applyPropertyText(o, key, value);
    if (sink) {
      ControlRecord* rec = sink->record;
      rec->pairs[2 * rec->pairCount] = key;
      rec->pairs[2 * rec->pairCount + 1] = value;
      rec->pairCount++;
    } else {
      RuntimeUnlockString(key);
      RuntimeUnlockString(value);
    }
  }
  return true;
}

void keepRecord(QxObject* window, ControlRecord* rec, PairSink& sink) {
  if (findRecord(window, sink.name)) {
    for (int32_t i = 0; i < 2 * rec->pairCount; i++) RuntimeUnlockString(rec->pairs[i]);
    delete[] rec->pairs;
    delete rec;
    return;
  }
  rec->name = qx::strings::retain(sink.name);
  rec->index = sink.index;
  rec->next = windowFields(window)->records;
  windowFields(window)->records = rec;
}

// The last Canvas already filed whose bounds contain the control's.
void findEnclosingCanvas(QxObject* window, QxObject* control) {
  QxClass* canvas = qx::runtime_classes::get(qx::runtime_classes::Id::Canvas);
  forEachEntry(window, [&](QxObject* o) {
    if (qx::classes::inherits(o->cls, canvas) && controlFields(o)->bounds.contains(controlFields(control)->bounds))
      controlFields(control)->enclosingCanvas = o;
    return true;
  });
}

// A control whose class no plug-in registered is left out, with a word on
// stderr; the rest of the window is built. Its settings are read past.
bool leaveOut(StreamReader& r, int32_t q, const char* className) {
  QxString* name = nullptr;
  for (int32_t i = 0; i < q; i++) {
    QxString *key = nullptr, *value = nullptr;
    bool ok = r.readCountedString(&key) && r.readCountedString(&value);
    if (ok && !name && qx::strings::keywordEqualsC(key, "Name")) name = qx::strings::retain(value);
    RuntimeUnlockString(key);
    RuntimeUnlockString(value);
    if (!ok) {
      RuntimeUnlockString(name);
      return false;
    }
  }
  std::fprintf(stderr, "QX: the control %s is left out of its window: its class %s is not available.\n",
               name ? qx::strings::text(name) : "?", className);
  RuntimeUnlockString(name);
  return true;
}

bool readControl(StreamReader& r, QxObject* window, WindowView* view) {
  int32_t classIndex = 0, q = 0;
  if (!r.readCompact(&classIndex) || !r.readCompact(&q) || q < 0 || q > int32_t(r.remaining())) return false;
  QxObject* o = createFromTable(classIndex);
  if (!o && qx::class_table::missingName(classIndex)) return leaveOut(r, q, qx::class_table::missingName(classIndex));
  if (!o) return false;
  bool control = isControl(o);
  if (control) {
    ControlFields* c = controlFields(o);
    c->window = window;
    c->paneWindow = window;
    c->view = view;
    c->madeByWindow = 1;
  } else if (timer::isTimer(o)) {
    timer::setOwnerWindow(o, window);
  }
  auto* rec = new ControlRecord{nullptr, nullptr, kNotInArray, o->cls, 0, new QxString*[2 * q]};
  PairSink sink;
  sink.record = rec;
  bool ok = applyPairs(r, o, q, &sink);
  keepRecord(window, rec, sink);
  if (ok) {
    if (control) {
      findEnclosingCanvas(window, o);
      controlFields(o)->index = sink.index;
    }
    QxString* key = controlKey(sink.name, sink.index);
    fileControl(window, key, o);
    RuntimeUnlockString(key);
  }
  RuntimeUnlockString(sink.name);
  qx::objects::release(o);  // the dictionary holds it now
  return ok;
}

// Once every pane exists, each tab panel shows its selected page.
void createPanes(QxObject* window) {
  forEachEntry(window, [](QxObject* o) {
    if (isControl(o)) createPaneOf(o, true);
    return true;
  });
  forEachEntry(window, [](QxObject* o) {
    if (tabpanel::isTabPanel(o)) tabpanel::switchPages(o);
    return true;
  });
}

// A handler that closes the window ends the Open events: the window, held
// here meanwhile, is not told it opens once it has closed.
void raiseOpenEvents(QxObject* window) {
  qx::objects::retain(window);
  holding(window, [window] {
    forEachEntry(window, [](QxObject* o) {
      if (isControl(o)) qx::events::raise(o, controlEvent(ControlEvent::Open), 0);
      return true;
    });
    if (windowFields(window)->view) qx::events::raise(window, windowEvent(WindowEvent::Open), 0);
  });
  qx::objects::release(window);
}

// Gives up on a window whose definition broke off. The window's creation
// count belongs to the global variable when there is one.
QxObject* abandon(QxObject* window, QxObject** global) {
  qx::objects::retain(window);  // kept for the checks below
  if (WindowView* view = windowFields(window)->view) view->close();  // clears the global
  if (global && *global == window) {
    *global = nullptr;
    qx::objects::release(window);
  }
  if (!global) qx::objects::release(window);
  qx::objects::release(window);
  return nullptr;
}

}  // namespace
}  // namespace qx::ui

using namespace qx::ui;

extern "C" QxObject* RuntimeCreateWindow(const uint8_t* definition, QxObject** global) {
  if (!definition) return nullptr;
  uint32_t size = uint32_t(definition[0]) | uint32_t(definition[1]) << 8 | uint32_t(definition[2]) << 16 |
                  uint32_t(definition[3]) << 24;
  StreamReader r(definition + 4, size);
  int32_t p = 0, classIndex = 0;
  if (!r.readCompact(&p) || !r.readCompact(&classIndex)) return nullptr;
  QxObject* window = createFromTable(classIndex);
  if (!window || !isWindow(window)) {
    qx::objects::release(window);
    return nullptr;
  }
  // With a global variable the creation count is the global's, and the
  // caller's count is added only once the Open events are over: a handler's
  // exception caught by the caller's code then leaves no count behind.
  if (global) {
    qx::objects::release(*global);
    *global = window;
  }
  WindowFields* w = windowFields(window);
  if (!applyPairs(r, window, p, nullptr)) return abandon(window, global);
  FrameStyle style = frameStyle(w->frame);
  w->bounds = placeBounds(w->bounds, effectivePlacement(w->frame, w->placement), qx::platform::screenWidth(),
                          qx::platform::screenHeight());
  w->previousBounds = w->bounds;
  createControlDictionary(window);
  WindowView* view = WindowView::create(window, style.kind);
  if (!view) return abandon(window, global);
  installUnhandledReporter();
  view->globalVariable = global;
  int32_t c = 0;
  if (!r.readCompact(&c)) return abandon(window, global);
  for (int32_t i = 0; i < c; i++)
    if (!readControl(r, window, view)) return abandon(window, global);
  createPanes(window);
  if (w->hasBackColor) view->setBackground(true, w->backColor);
  if (!connectWindowBindings(r, window)) return abandon(window, global);
  // Without a global variable the creation count is the caller's result,
  // held here until the Open events are over.
  if (global) raiseOpenEvents(window);
  else holding(window, [window] { raiseOpenEvents(window); });
  if (global) {
    if (*global != window) return nullptr;  // an Open handler closed it
    qx::objects::retain(window);
    return window;
  }
  if (w->view) return window;
  qx::objects::release(window);
  return nullptr;
}
