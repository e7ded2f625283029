// Resource files: the bytes of a resource written once into a private
// folder, which lasts as long as the process.
#include "core/resource_files.h"

#include <map>

#include "core/loaded_image.h"
#include "platform/private_files.h"

namespace qx::image {

std::string resourceFile(uint32_t number, uint64_t length, const std::string& name) {
  static std::map<uint32_t, std::string> written;
  static std::string folder;
  if (auto it = written.find(number); it != written.end()) return it->second;
  const uint8_t* bytes = nullptr;
  uint64_t available = 0;
  if (!length || length > UINT32_MAX || !resource(number, &bytes, &available) || length > available) return "";
  if (folder.empty()) folder = qx::platform::makePrivateFolder();
  if (folder.empty()) return "";
  std::string path = folder + "/" + name;
  if (!qx::platform::writeNewPrivateFile(path, bytes, static_cast<uint32_t>(length))) return "";
  written[number] = path;
  return path;
}

}  // namespace qx::image
