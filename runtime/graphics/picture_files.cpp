// Pictures from files: FolderItem.OpenAsPicture reads BMP files (checked
// first) and the other formats the toolkit's image support knows (PNG,
// JPEG, GIF, XPM) into a bitmap image; a file that cannot be read gives Nil
// and a line on stderr saying why.
#include <cstdio>
#include <string>
#include <vector>

#include "files/folder_item.h"
#include "graphics/bmp_check.h"
#include "graphics/picture_object.h"

namespace {

bool endsWithBmp(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".bmp";
}

bool readAll(const std::string& path, std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

QxObject* nothing(const std::string& path, const std::string& why) {
  std::fprintf(stderr, "QX: the picture file %s cannot be read: %s.\n", path.c_str(), why.c_str());
  return nullptr;
}

}  // namespace

extern "C" {

QxObject* FolderItemOpenImage(QxObject* item) {
  if (!item) return nullptr;
  std::string path = qx::folder::fileSystemPath(item);
  std::vector<uint8_t> bytes;
  if (!readAll(path, bytes)) return nothing(path, "it cannot be opened");
  std::string why;
  if (endsWithBmp(path) && !qx::gfx::bmpConsistent(bytes.data(), bytes.size(), why)) return nothing(path, why);
  qx::platform::NativeSurface* s = qx::platform::surfaceFromImageFile(path.c_str(), why);
  if (!s) return nothing(path, why);
  return qx::gfx::makePicture(qx::gfx::imageBitmap(s), 0);
}

// Pictures are not written to files on this platform.
void FolderItemSaveAsPicture(QxObject*, QxObject*) {}

}  // extern "C"
