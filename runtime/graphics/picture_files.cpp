// Pictures from and to files: FolderItem.OpenAsPicture reads BMP files
// (checked first) and the other formats the toolkit's image support knows
// (PNG, JPEG, GIF, XPM) into a bitmap image; a file that cannot be read
// gives Nil and a line on stderr saying why. FolderItem.SaveAsPicture
// writes the picture as an uncompressed 24-bit BMP file, whatever the name
// says (the one format written here, and the one OpenAsPicture checks
// first); it goes into a temporary file beside the target that replaces
// the target only once complete, so a failed save leaves the old file.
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

void putLE(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int k = 0; k < bytes; k++) out.push_back(uint8_t(v >> (8 * k)));
}

// A BMP file of the pixels (0x00RRGGBB, top row first): file header,
// 40-byte information header, rows bottom-up as blue, green, red bytes,
// each padded to 4 bytes.
std::vector<uint8_t> encodeBmp(const uint32_t* pixels, int32_t w, int32_t h) {
  uint32_t row = (uint32_t(w) * 3 + 3) & ~3u, size = 54 + row * uint32_t(h);
  std::vector<uint8_t> out{'B', 'M'};
  out.reserve(size);
  putLE(out, size, 4);
  putLE(out, 0, 4);
  putLE(out, 54, 4);
  putLE(out, 40, 4);
  putLE(out, uint32_t(w), 4);
  putLE(out, uint32_t(h), 4);
  putLE(out, 1, 2);
  putLE(out, 24, 2);
  putLE(out, 0, 4);  // no compression
  putLE(out, row * uint32_t(h), 4);
  putLE(out, 2835, 4);  // 72 dots per inch
  putLE(out, 2835, 4);
  putLE(out, 0, 4);
  putLE(out, 0, 4);
  for (int32_t y = h - 1; y >= 0; y--) {
    const uint32_t* p = pixels + size_t(y) * size_t(w);
    for (int32_t x = 0; x < w; x++) {
      out.push_back(uint8_t(p[x]));
      out.push_back(uint8_t(p[x] >> 8));
      out.push_back(uint8_t(p[x] >> 16));
    }
    for (uint32_t k = uint32_t(w) * 3; k < row; k++) out.push_back(0);
  }
  return out;
}

bool writeReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string partial = path + ".partial";
  std::remove(partial.c_str());
  FILE* f = std::fopen(partial.c_str(), "wbx");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  ok = ok && std::rename(partial.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(partial.c_str());
  return ok;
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

// Like every file operation it raises nothing: a nil item or picture, a
// picture without pixels or a file that cannot be written changes nothing
// (a line on stderr says why).
void FolderItemSaveAsPicture(QxObject* item, QxObject* picture) {
  if (!item || !picture) return;
  std::string path = qx::folder::fileSystemPath(item);
  qx::gfx::NativeImage* img = qx::gfx::imageOf(picture);
  qx::platform::NativeSurface* s = img ? qx::gfx::imageSurface(img) : nullptr;
  if (path.empty() || !s) {
    std::fprintf(stderr, "QX: the picture cannot be saved to %s: %s.\n", path.c_str(),
                 path.empty() ? "the item names no file" : "it has no pixels");
    return;
  }
  int32_t w = qx::platform::surfaceWidth(s), h = qx::platform::surfaceHeight(s);
  if (!writeReplacing(path, encodeBmp(qx::platform::surfaceBits(s, false), w, h)))
    std::fprintf(stderr, "QX: the picture cannot be saved to %s: it cannot be written.\n", path.c_str());
}

}  // extern "C"
