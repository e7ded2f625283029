// The project object table and its entry points.
#include "core/project_objects.h"

#include <cstring>

#include "core/block_alloc.h"
#include "core/exceptions.h"

namespace qx::proj {
namespace {

QxObject** gSlots = nullptr;
int32_t gItems = 0;

}  // namespace

void create(int32_t n) {
  gItems = n < 0 ? 0 : n;
  int32_t bytes = (gItems + 1) * static_cast<int32_t>(sizeof(QxObject*));
  gSlots = static_cast<QxObject**>(qx::blk::alloc(bytes));
  std::memset(gSlots, 0, bytes);
}

void put(int32_t index, QxObject* o) {
  if (index < 1 || index > gItems) {
    qx::obj::release(o);
    return;
  }
  qx::obj::release(gSlots[index]);
  gSlots[index] = o;
}

int32_t itemCount() { return gItems; }

}  // namespace qx::proj

extern "C" QxObject* RuntimeProjectObject(int32_t index) {
  if (index == 0) return nullptr;
  if (index < 0 || index > qx::proj::gItems) qx::exc::raiseNew("OutOfBoundsException");
  QxObject* o = qx::proj::gSlots[index];
  qx::obj::retain(o);
  return o;
}

extern "C" QxObject* RuntimePictureReference(int32_t index) { return RuntimeProjectObject(index); }
