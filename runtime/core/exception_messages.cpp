// The message an exception carries: the text the runtime gives an exception
// it raises, readable by compiled code as RuntimeException.Message. The
// exception classes keep their 24-byte instances (application subclasses
// place their own fields right after), so the texts live beside the objects,
// and the exception's destructor hook lets go of its text.
#include <utility>
#include <vector>

#include "core/class_descriptor.h"
#include "core/exceptions.h"
#include "core/raise_places.h"
#include "core/runtime_classes.h"
#include "core/strings.h"

namespace qx::exceptions {
namespace {

std::vector<std::pair<QxObject*, QxString*>>& messages() {
  static std::vector<std::pair<QxObject*, QxString*>> table;
  return table;
}

auto findMessage(QxObject* x) {
  auto& t = messages();
  auto it = t.begin();
  while (it != t.end() && it->first != x) ++it;
  return it;
}

void forgetMessage(QxObject* x, QxClass*) {
  auto it = findMessage(x);
  if (it == messages().end()) return;
  QxString* text = it->second;
  messages().erase(it);
  RuntimeUnlockString(text);
}

// The destructor hook: the text and the raise places go with the object.
void forgetException(QxObject* x, QxClass* c) {
  qx::raise_places::forget(x);
  forgetMessage(x, c);
}

}  // namespace

void setMessage(QxObject* x, QxString* text) {
  if (!x) return;
  forgetMessage(x, nullptr);
  if (text) messages().push_back({x, strings::retain(text)});
}

}  // namespace qx::exceptions

extern "C" {

// Message: the text given when the runtime raised the exception, or what
// the program assigned.
QxString* runtimeExceptionMessageGetter(QxObject* x, int32_t) {
  auto it = qx::exceptions::findMessage(x);
  return it == qx::exceptions::messages().end() ? nullptr : qx::strings::retain(it->second);
}

void runtimeExceptionMessageSetter(QxObject* x, int32_t, QxString* text) { qx::exceptions::setMessage(x, text); }

}  // extern "C"

namespace qx::exceptions {
namespace {

const QxPropertyRow kExceptionProperties[] = {
    {0, "Message", "String", reinterpret_cast<void*>(runtimeExceptionMessageGetter),
     reinterpret_cast<void*>(runtimeExceptionMessageSetter), 0},
    {0, "Stack", "String", reinterpret_cast<void*>(runtimeExceptionStackGetter), nullptr, 0},
};

}  // namespace
}  // namespace qx::exceptions

extern const QxClassBehaviour qxClass_RuntimeException = {
    nullptr, qx::exceptions::forgetException, QX_ROWS(qx::exceptions::kExceptionProperties), nullptr, 0, nullptr, 0,
    nullptr, 0,
};
