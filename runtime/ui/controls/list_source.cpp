// Calls into a bound list's data source by method name, with the clear
// error of a method that the source or its row does not offer.
#include "ui/controls/list_source.h"

#include <algorithm>
#include <string>

#include "core/class_descriptor.h"
#include "core/events.h"
#include "core/exceptions.h"
#include "core/runtime_classes.h"

namespace qx::ui::list_source {
namespace {

using qx::runtime_classes::Id;

// The code of method in the first of the interfaces that o implements and
// that gives it, or null.
void* find(QxObject* o, const char* method, std::initializer_list<Id> interfaces) {
  // A null object offers nothing. Interfaces are tried in the given order, and the first one that
  // gives the method wins.
  if (!o) return nullptr;
  for (Id id : interfaces)
    if (void* code = qx::events::interfaceMethod(o, qx::runtime_classes::get(id), method)) return code;
  return nullptr;
}

[[noreturn]] void raiseMissing(const char* what, const char* method, const char* iface) {
  std::string why = std::string(what) + " does not implement " + method + " of the interface " + iface + ".";
  qx::exceptions::raiseNewWithMessage("RuntimeException", why.c_str());
}

void* sourceMethod(QxObject* source, const char* method) {
  void* code = find(source, method, {Id::ListInterface, Id::ListDataProvider});
  // A missing method raises instead of returning null, so callers call the result directly.
  if (!code) raiseMissing("The list's data source", method, "ListInterface");
  return code;
}

void* rowMethod(QxObject* row, const char* method) {
  void* code = find(row, method, {Id::TupleInterface});
  if (!code) raiseMissing("A row of the list's data source", method, "tupleInterface");
  return code;
}

void* notifierMethod(QxObject* source, const char* method) {
  // No raise here: for a source that is no notifier this gives null, and attach and detach then
  // skip the call.
  return find(source, method, {Id::ListDataNotifier, Id::ListDataProvider});
}

}  // namespace

void check(QxObject* source) {
  // Only looks both methods up and calls neither; the first missing one raises.
  sourceMethod(source, "GetCount");
  sourceMethod(source, "GetRow");
}

int32_t count(QxObject* source) {
  auto code = reinterpret_cast<int32_t (*)(QxObject*)>(sourceMethod(source, "GetCount"));
  // A negative count from the source reads as 0.
  return std::max(0, code(source));
}

// A row that is no tuple is let go before the raise.
QxObject* row(QxObject* source, int32_t index) {
  QxObject* r = reinterpret_cast<QxObject* (*)(QxObject*, int32_t)>(sourceMethod(source, "GetRow"))(source, index);
  // Both tuple methods are checked at fetch time, so a bad row raises here and not at its first
  // field read. A null row is returned as it is.
  for (const char* method : {"FieldCount", "getIndString"})
    if (r && !find(r, method, {Id::TupleInterface})) {
      // The reference from GetRow is released first, since raiseMissing never returns.
      qx::objects::release(r);
      raiseMissing("A row of the list's data source", method, "tupleInterface");
    }
  return r;
}

int32_t fieldCount(QxObject* row) {
  if (!row) return 0;
  return reinterpret_cast<int32_t (*)(QxObject*)>(rowMethod(row, "FieldCount"))(row);
}

QxString* indString(QxObject* row, int32_t column) {
  // Source fields count from 1, so column 0 asks for field 1.
  return reinterpret_cast<QxString* (*)(QxObject*, int32_t)>(rowMethod(row, "getIndString"))(row, column + 1);
}

QxString* field(QxObject* row, int32_t column) {
  // Example: a row with FieldCount 2 answers columns 0 and 1 with fields 1 and 2; column 2 gives
  // null.
  if (!row || column < 0 || column >= fieldCount(row)) return nullptr;
  return indString(row, column);
}

QxString* cell(QxObject* source, int32_t index, int32_t column) {
  QxObject* r = row(source, index);
  QxString* text = field(r, column);
  // The row is released once its text has been read; the caller owns the returned text.
  qx::objects::release(r);
  return text;
}

void attach(QxObject*& slot, QxObject* source, QxObject* control) {
  // The slot holds one count on the source for as long as it stays attached.
  qx::objects::retain(source);
  slot = source;
  if (void* code = notifierMethod(source, "addListDataNotificationReceiver"))
    reinterpret_cast<void (*)(QxObject*, QxObject*)>(code)(source, control);
}

void detach(QxObject*& slot, QxObject* control) {
  QxObject* source = slot;
  if (!source) return;
  // The slot is emptied first, so a detach that re-enters during the removal call finds nothing to
  // do.
  slot = nullptr;
  if (void* code = notifierMethod(source, "removeListDataNotificationReceiver"))
    reinterpret_cast<void (*)(QxObject*, QxObject*)>(code)(source, control);
  // The release comes last, which keeps the source alive through its removal call.
  qx::objects::release(source);
}

}  // namespace qx::ui::list_source
