// The open file behind a stream. A stream keeps it in its first field as
// the system's file handle plus one, so that 0 (nil) means closed; every
// operation on a closed stream does nothing and answers 0.
#pragma once
#include <cstdint>
#include <string>

#include "core/objects.h"
#include "platform/file_handle.h"

namespace qx::files {

constexpr int32_t kFileField = 16;

// A stream object of class id with the file opened from the path (file
// system bytes), or null when it cannot be opened. The stream's own fields
// after the file are left zero.
QxObject* openStream(int classId, const std::string& path, platform::OpenMode mode);
// The handle, -1 when closed.
int handle(QxObject* stream);
// Closes the file; harmless when it is closed already.
void closeStream(QxObject* stream);
// Position and length clamped to the 32-bit Integer range.
int32_t clampToInteger(int64_t v);

}  // namespace qx::files
