// The class table: the image's classes by class index, built at start-up
// from the class records of the project table.
#pragma once
#include <cstdint>

#include "core/class_descriptor.h"

namespace qx::class_table {

// Where the data block lies, so that records pointing outside it are
// rejected. An empty range (the default) accepts every address.
struct DataRange {
  const uint8_t* begin = nullptr;
  const uint8_t* end = nullptr;
};

struct BuildResult {
  bool ok;
  char message[200];  // why the image was rejected
  const uint32_t* after;  // the word behind the last class record pointer
};

// Reads the C class records (project table words 1..C) into the class
// table: descriptors, superclasses, linking. The runtime classes must be
// registered first.
BuildResult build(const uint32_t* projectTable, DataRange range);

int32_t count();
QxClass* get(int32_t index);  // null outside the table
// For a slot left empty at start-up: the class that no one registered
// (itself or the superclass it needs); null otherwise.
const char* missingName(int32_t index);
// The last own class whose superclass chain (itself excluded) reaches
// Application, or -1.
int32_t findApplicationClass();

// Tests only: a table made by hand.
void setForTesting(QxClass** classes, int32_t n);

}  // namespace qx::class_table
