// PDF documents of raster pages. Object 1 is the catalogue and object 2 the
// page tree, written last once every page is known; each page takes three
// objects: its picture, its content (which scales the picture to the page)
// and the page itself.
#include "graphics/pdf_pages.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>

namespace qx::gfx {
namespace {

// The two object numbers that open reserves, filled in by finish.
constexpr int32_t kCatalogObject = 1, kPagesObject = 2;

// Turns 0x00RRGGBB pixels into 3 bytes each, in R, G, B order; the size_t arithmetic keeps w × h ×
// 3 from overflowing int32_t.
std::string rgbBytes(const uint32_t* pixels, int32_t w, int32_t h) {
  std::string out(size_t(w) * size_t(h) * 3, '\0');
  char* o = out.data();
  for (size_t i = 0; i < size_t(w) * size_t(h); i++) {
    *o++ = char(pixels[i] >> 16);
    *o++ = char(pixels[i] >> 8);
    *o++ = char(pixels[i]);
  }
  return out;
}

// Compresses with zlib into a buffer of compressBound size, then shrinks the buffer to the length
// compress2 reports.
bool deflate(const std::string& in, std::string& out) {
  uLongf size = compressBound(in.size());
  out.resize(size);
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.data()), in.size(),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    return false;
  out.resize(size);
  return true;
}

}  // namespace

// Closes a file that finish never closed.
PdfPages::~PdfPages() {
  if (file_) std::fclose(file_);
}

// Once a write has failed, nothing more is written. offset_ counts the bytes written so far, which
// gives each object's place in the cross-reference table.
void PdfPages::write(const std::string& s) {
  if (!file_ || failed_) return;
  if (std::fwrite(s.data(), 1, s.size(), file_) != s.size()) failed_ = true;
  offset_ += long(s.size());
}

// Records the current offset as the object's place. The object's number is its 1-based index in
// objectOffsets_, so after the two reserved slots the first page's picture is object 3.
int32_t PdfPages::beginObject() {
  objectOffsets_.push_back(offset_);
  int32_t n = int32_t(objectOffsets_.size());
  write(std::to_string(n) + " 0 obj\n");
  return n;
}

// /Length is the byte size of the stream data. The result is false if any write so far has failed.
bool PdfPages::writeStream(const std::string& dictionary, const std::string& data) {
  write("<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n");
  write(data);
  write("\nendstream\nendobj\n");
  return !failed_;
}

// Every later write depends on file_; if the file cannot be opened, the error is taken from errno.
bool PdfPages::open(const std::string& path, std::string& error) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error = std::strerror(errno);
    return false;
  }
  write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  // The catalogue and the page tree get their numbers now and their
  // places in the file at the end.
  objectOffsets_ = {0, 0};
  return !failed_;
}

// Each page takes three new objects (picture, content, page), so the first page is 3, 4 and 5. Its
// content stream scales the picture's unit square to widthPt × heightPt points with the cm
// operator.
bool PdfPages::addPage(const uint32_t* pixels, int32_t w, int32_t h, int32_t widthPt, int32_t heightPt,
                       std::string& error) {
  std::string packed;
  if (!deflate(rgbBytes(pixels, w, h), packed)) {
    error = "the page could not be compressed";
    return false;
  }
  int32_t image = beginObject();
  writeStream("/Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " + std::to_string(h) +
                  " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
              packed);
  int32_t content = beginObject();
  writeStream("", "q " + std::to_string(widthPt) + " 0 0 " + std::to_string(heightPt) + " 0 0 cm /Im0 Do Q");
  int32_t page = beginObject();
  write("<< /Type /Page /Parent " + std::to_string(kPagesObject) + " 0 R /MediaBox [0 0 " + std::to_string(widthPt) +
        " " + std::to_string(heightPt) + "] /Resources << /XObject << /Im0 " + std::to_string(image) +
        " 0 R >> >> /Contents " + std::to_string(content) + " 0 R >>\nendobj\n");
  // The page numbers are kept in order for the /Kids array of the page tree.
  pages_.push_back(page);
  if (failed_) error = std::strerror(errno);
  return !failed_;
}

// The page tree and the catalogue are written after every page, their offsets going into the slots
// open reserved.
bool PdfPages::finish(std::string& error) {
  objectOffsets_[kPagesObject - 1] = offset_;
  std::string kids;
  for (int32_t p : pages_) kids += std::to_string(p) + " 0 R ";
  write(std::to_string(kPagesObject) + " 0 obj\n<< /Type /Pages /Kids [" + kids + "] /Count " +
        std::to_string(pages_.size()) + " >>\nendobj\n");
  objectOffsets_[kCatalogObject - 1] = offset_;
  write(std::to_string(kCatalogObject) + " 0 obj\n<< /Type /Catalog /Pages " + std::to_string(kPagesObject) +
        " 0 R >>\nendobj\n");
  long xref = offset_;
  // The count includes object 0, the free head entry, so it is one more than the number of
  // objects.
  write("xref\n0 " + std::to_string(objectOffsets_.size() + 1) + "\n0000000000 65535 f \n");
  char entry[24];
  // Each entry is a 10-digit offset followed by generation 0 and n, 20 bytes in all, which fits
  // the 24-byte buffer.
  for (long o : objectOffsets_) {
    std::snprintf(entry, sizeof entry, "%010ld 00000 n \n", o);
    write(entry);
  }
  write("trailer\n<< /Size " + std::to_string(objectOffsets_.size() + 1) + " /Root " + std::to_string(kCatalogObject) +
        " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
  // A failed close counts as failure too. file_ is cleared so that the destructor does not close
  // the file again.
  bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (failed_ || !closed) error = std::strerror(errno);
  return !failed_ && closed;
}

}  // namespace qx::gfx
