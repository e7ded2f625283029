// Sound resources: resource k of the image's table taken as a WAV file
// whose length its RIFF header gives, written once into a private file.
#include "comm/sound_resources.h"

#include <algorithm>

#include "core/loaded_image.h"
#include "core/resource_files.h"

namespace qx::comm {
namespace {

uint32_t littleEndian(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

struct Resource {
  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
};

// Resource `number` when it is a whole WAV file, or none.
Resource wavResource(uint32_t number) {
  const uint8_t* p = nullptr;
  uint64_t available = 0;
  if (!qx::image::resource(number, &p, &available) || available < 12) return {};
  uint64_t length = uint64_t(littleEndian(p + 4)) + 8;
  bool wav = std::equal(p, p + 4, "RIFF") && std::equal(p + 8, p + 12, "WAVE");
  if (!wav || length > available) return {};
  return {p, static_cast<uint32_t>(length)};
}

}  // namespace

std::string soundResourceFile(uint32_t number) {
  Resource r = wavResource(number);
  if (!r.bytes) return "";
  return qx::image::resourceFile(number, r.length, "sound" + std::to_string(number) + ".wav");
}

}  // namespace qx::comm
