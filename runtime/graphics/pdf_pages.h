// A PDF document of raster pages, written page by page: each page is one
// picture (RGB, compressed) filling a page of the given size in points.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace qx::gfx {

class PdfPages {
 public:
  ~PdfPages();
  // Starts the document in a new file; false with the reason when the file
  // cannot be made.
  bool open(const std::string& path, std::string& error);
  // Adds a page of w x h pixels (0x00RRGGBB, top row first) shown on a page
  // of widthPt x heightPt points.
  bool addPage(const uint32_t* pixels, int32_t w, int32_t h, int32_t widthPt, int32_t heightPt, std::string& error);
  // Writes the page list and the cross-reference table and closes the file.
  bool finish(std::string& error);
  int32_t pageCount() const { return static_cast<int32_t>(pages_.size()); }

 private:
  int32_t beginObject();
  bool writeStream(const std::string& dictionary, const std::string& data);
  std::FILE* file_ = nullptr;
  long offset_ = 0;
  std::vector<long> objectOffsets_;  // object k + 1 at [k]
  std::vector<int32_t> pages_;       // object numbers of the pages
  bool failed_ = false;
  void write(const std::string& s);
};

}  // namespace qx::gfx
