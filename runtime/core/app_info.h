// The application information of the image: settings the runtime keeps
// from the project item of kind 4 (file types, message strings, charset,
// MDI mode).
#pragma once
#include <cstdint>

#include "core/strings.h"

namespace qx::appinfo {

struct FileType {
  FileType* next;
  QxString* name;
  QxString* macCreator;
  QxString* macType;
  QxString* extensions;
};

constexpr int kMessageSlots = 12;

struct Info {
  uint8_t flag;
  uint32_t keptValue;
  uint32_t charsetRegion;
  FileType* fileTypes;  // stream order
  QxString* messages[kMessageSlots];
  bool mdi;
  QxString* mdiCaption;
};

// Reads the item's stream (after its kind word: chain pointer, length,
// bytes). False for a malformed stream; what was read before stays.
bool read(const uint32_t* item);
const Info& info();
// The Windows character set of the fonts the runtime creates.
int32_t charset();
// Tests only: forget everything read.
void resetForTesting();

}  // namespace qx::appinfo
