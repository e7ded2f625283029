// Pictures from and to files: FolderItem.OpenAsPicture reads BMP files
// (checked first) and the other formats the toolkit's image support knows
// (PNG, JPEG, GIF, XPM) into a bitmap image; a file that cannot be read
// gives Nil and a line on stderr saying why. An image with see-through
// pixels comes in composed over white, with Transparent set. Saving writes
// an uncompressed 24-bit BMP, a PNG (white see-through when the picture's
// Transparent is set) or a JPEG of a quality: FolderItem.SaveAsPicture
// chooses by the file's extension (BMP for any other), SavePicture by its
// format argument. A file goes into a temporary file beside the target that
// replaces the target only once complete, so a failed save leaves the old
// file.
#include <cstdio>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "core/strings.h"
#include "files/folder_item.h"
#include "graphics/bmp_check.h"
#include "graphics/picture_object.h"
#include "platform/image_encoders.h"

namespace {

enum class Format { Bmp, Png, Jpeg, Unknown };

constexpr int32_t kJpegQuality = 90;  // SaveAsPicture's, and SavePicture's for quality 0

std::string lowered(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

bool endsWith(const std::string& path, const char* tail) {
  std::string t = tail;
  return path.size() >= t.size() && lowered(path.substr(path.size() - t.size())) == t;
}

bool endsWithBmp(const std::string& path) { return endsWith(path, ".bmp"); }

// By the file's extension: .png, .jpg and .jpeg; BMP for any other name.
Format formatOfName(const std::string& path) {
  if (endsWith(path, ".png")) return Format::Png;
  if (endsWith(path, ".jpg") || endsWith(path, ".jpeg")) return Format::Jpeg;
  return Format::Bmp;
}

// A format word of SavePicture, in any case; "" leaves it to the name.
Format formatOfWord(const std::string& word, const std::string& path) {
  std::string w = lowered(word);
  if (w.empty()) return formatOfName(path);
  if (w == "bmp") return Format::Bmp;
  if (w == "png") return Format::Png;
  if (w == "jpeg" || w == "jpg") return Format::Jpeg;
  return Format::Unknown;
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

std::vector<uint8_t> encoded(const uint32_t* px, int32_t w, int32_t h, Format f, bool transparent, int32_t quality,
                             std::string& why) {
  std::vector<uint8_t> out;
  bool ok = true;
  if (f == Format::Png) ok = qx::platform::encodePng(px, w, h, transparent, out, why);
  else if (f == Format::Jpeg) ok = qx::platform::encodeJpeg(px, w, h, quality, out, why);
  else out = encodeBmp(px, w, h);
  if (!ok) out.clear();
  return out;
}

// Writes the picture in the format; false (with a line on stderr saying
// why) when there is nothing to write or it cannot be written.
bool savePicture(QxObject* item, QxObject* picture, Format f, int32_t quality) {
  if (!item || !picture) return false;
  std::string path = qx::folder::fileSystemPath(item);
  qx::gfx::NativeImage* img = qx::gfx::imageOf(picture);
  qx::platform::NativeSurface* s = img ? qx::gfx::imageSurface(img) : nullptr;
  std::string why = path.empty() ? "the item names no file" : !s ? "it has no pixels" : "";
  std::vector<uint8_t> bytes;
  if (why.empty()) {
    int32_t w = qx::platform::surfaceWidth(s), h = qx::platform::surfaceHeight(s);
    bytes = encoded(qx::platform::surfaceBits(s, false), w, h, f, qx::gfx::pictureTransparent(picture), quality, why);
    if (why.empty() && !writeReplacing(path, bytes)) why = "it cannot be written";
  }
  if (why.empty()) return true;
  std::fprintf(stderr, "QX: the picture cannot be saved to %s: %s.\n", path.c_str(), why.c_str());
  return false;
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
  bool seeThrough = false;
  qx::platform::NativeSurface* s = qx::platform::surfaceFromImageFile(path.c_str(), why, &seeThrough);
  if (!s) return nothing(path, why);
  return qx::gfx::makePicture(qx::gfx::imageBitmap(s), seeThrough ? 1 : 0);
}

// Like every file operation it raises nothing: a nil item or picture, a
// picture without pixels or a file that cannot be written changes nothing
// (a line on stderr says why).
void FolderItemSaveAsPicture(QxObject* item, QxObject* picture) {
  if (item) savePicture(item, picture, formatOfName(qx::folder::fileSystemPath(item)), kJpegQuality);
}

// SavePicture(picture, format, quality): format "BMP", "PNG", "JPEG" (or
// "JPG"), in any case, or "" for the extension's; quality 1 to 100 for
// JPEG, 0 for the usual 90. True when the file was written; False as
// SaveAsPicture fails. A format or quality outside these raises a
// RuntimeException saying which (before anything is written).
int32_t FolderItemSavePicture(QxObject* item, QxObject* picture, QxString* format, int32_t quality) {
  if (!item) qx::exceptions::raiseNew("NilObjectException");
  Format f = Format::Unknown;
  char message[160] = "";
  {
    std::string word(qx::strings::text(format), size_t(qx::strings::length(format)));
    f = formatOfWord(word, qx::folder::fileSystemPath(item));
    if (f == Format::Unknown)
      std::snprintf(message, sizeof message, "SavePicture knows the formats BMP, PNG and JPEG, not \"%.60s\".",
                    word.c_str());
    else if (quality < 0 || quality > 100)
      std::snprintf(message, sizeof message, "SavePicture takes a quality from 1 to 100 (0 for 90), not %d.",
                    int(quality));
  }
  if (message[0]) qx::exceptions::raiseNewWithMessage("RuntimeException", message);
  return savePicture(item, picture, f, quality == 0 ? kJpegQuality : quality) ? 1 : 0;
}

}  // extern "C"
