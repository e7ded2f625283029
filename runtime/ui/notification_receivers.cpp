// Lists of notification receivers and calling them.
#include "ui/notification_receivers.h"

#include <algorithm>
#include <vector>

#include "core/events.h"

namespace qx::ui::receivers {
namespace {

using List = std::vector<QxObject*>;

// The list word holds a heap vector that add creates and that remove or clear frees once it
// empties, so an empty list is always a null word.
List* L(void* list) { return static_cast<List*>(list); }

}  // namespace

void add(void*& list, QxObject* receiver) {
  // Null receivers and ones already listed are ignored, so the list holds each receiver once with
  // exactly one reference, which remove drops.
  if (!receiver || contains(list, receiver)) return;
  if (!list) list = new List;
  qx::objects::retain(receiver);
  L(list)->push_back(receiver);
}

void remove(void*& list, QxObject* receiver) {
  if (!list) return;
  List& l = *L(list);
  auto it = std::find(l.begin(), l.end(), receiver);
  if (it == l.end()) return;
  l.erase(it);
  if (l.empty()) {
    delete L(list);
    list = nullptr;
  }
  qx::objects::release(receiver);
}

void clear(void*& list) {
  List* l = L(list);
  // The word is nulled before any release, so a release that leads back to this list finds it
  // empty rather than a vector being deleted.
  list = nullptr;
  if (!l) return;
  for (QxObject* r : *l) qx::objects::release(r);
  delete l;
}

bool contains(void* list, const QxObject* receiver) {
  return list && std::find(L(list)->begin(), L(list)->end(), receiver) != L(list)->end();
}

void notify(void* list, qx::runtime_classes::Id iface, const char* method) {
  if (!list) return;
  QxClass* interfaceClass = qx::runtime_classes::get(iface);
  // The loop runs over a copy, with an extra reference per receiver: a call that adds, removes or
  // clears receivers cannot change this loop's vector or free its objects.
  List now = *L(list);
  for (QxObject* r : now) qx::objects::retain(r);
  // A receiver whose class has no such method of the interface is skipped.
  for (QxObject* r : now)
    if (void* code = qx::events::interfaceMethod(r, interfaceClass, method))
      reinterpret_cast<void (*)(QxObject*)>(code)(r);
  for (QxObject* r : now) qx::objects::release(r);
}

}  // namespace qx::ui::receivers
