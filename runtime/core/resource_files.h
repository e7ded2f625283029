// Resources of the image handed to the system as files of their own (the
// media library plays sound and movie files): each is written once into a
// private folder of the process (mode 0700) when first asked for.
#pragma once
#include <cstdint>
#include <string>

namespace qx::image {

// The path of a private file named `name` holding the first `length` bytes
// of resource `number`, or "" when there is no such resource, it is shorter
// than that, or the file cannot be written. A resource asked for again gives
// the same file.
std::string resourceFile(uint32_t number, uint64_t length, const std::string& name);

}  // namespace qx::image
