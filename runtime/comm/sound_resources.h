// Sounds linked into the image: a project's sound item holds the number of
// a resource of the image's resource table, a WAV file that the media
// library plays as a file of its own.
#pragma once
#include <cstdint>
#include <string>

namespace qx::comm {

// The path of a private file holding resource `number` of the image (written
// the first time it is asked for), or "" when there is no such resource or
// it is not a whole WAV file, or the file cannot be written.
std::string soundResourceFile(uint32_t number);

}  // namespace qx::comm
