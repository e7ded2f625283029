// The project object table: the run-time objects made from the image's
// project items, slot j + 1 for item j, slot 0 always empty.
#pragma once
#include <cstdint>

#include "core/objects.h"

extern "C" {
QxObject* RuntimeProjectObject(int32_t index);
QxObject* RuntimePictureReference(int32_t index);
}

namespace qx::project {

// A table of itemCount + 1 empty slots (start-up fills it).
void create(int32_t itemCount);
// Stores o into slot index; the table takes over the caller's count.
void put(int32_t index, QxObject* o);
int32_t itemCount();

}  // namespace qx::project
