// The project object table and its entry points.
#include "core/project_objects.h"

#include <cstring>

#include "core/block_alloc.h"
#include "core/exceptions.h"

namespace qx::project {
namespace {

// Slot 0 is never written by put, so it stays null; slots 1 to gItems each hold one count that the
// table owns.
QxObject** gSlots = nullptr;
int32_t gItems = 0;

}  // namespace

void create(int32_t n) {
  gItems = n < 0 ? 0 : n;
  // There is one pointer more than there are items: 3 items give 4 pointers, with slots 1 to 3
  // used and slot 0 left zeroed.
  int32_t bytes = (gItems + 1) * static_cast<int32_t>(sizeof(QxObject*));
  gSlots = static_cast<QxObject**>(qx::blocks::alloc(bytes));
  std::memset(gSlots, 0, bytes);
}

void put(int32_t index, QxObject* o) {
  if (index < 1 || index > gItems) {
    // An index outside 1 to gItems still uses up the caller's count, so o is released instead of
    // stored.
    qx::objects::release(o);
    return;
  }
  // The object already in the slot loses the table's count before the new one takes its place.
  qx::objects::release(gSlots[index]);
  gSlots[index] = o;
}

int32_t itemCount() { return gItems; }

}  // namespace qx::project

extern "C" QxObject* RuntimeProjectObject(int32_t index) {
  if (index == 0) return nullptr;
  if (index < 0 || index > qx::project::gItems) qx::exceptions::raiseNew("OutOfBoundsException");
  QxObject* o = qx::project::gSlots[index];
  // The caller gets a count of its own, and the table keeps its one.
  qx::objects::retain(o);
  return o;
}

extern "C" QxObject* RuntimePictureReference(int32_t index) { return RuntimeProjectObject(index); }
