// PNG through libpng and JPEG through libjpeg, both into memory. The
// libraries report errors by a long jump back to the encoding function,
// which then gives up with the library's message.
#include "platform/image_encoders.h"

#include <png.h>
#include <csetjmp>
#include <cstdlib>

#include <jpeglib.h>

namespace qx::platform {
namespace {

struct PngSink {
  std::vector<uint8_t>* out;
  std::string* error;
};

// libpng hands over the file in chunks; each is appended, so out keeps any bytes it held before
// encodePng was called, and its size grows by exactly what libpng writes.
void pngWrite(png_structp png, png_bytep data, png_size_t n) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  sink->out->insert(sink->out->end(), data, data + n);
}

// Output goes straight into a vector and nothing is buffered here, so there is nothing to flush.
void pngFlush(png_structp) {}

void pngError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
  *sink->error = message;
  // libpng requires its error handler not to return. The message is saved first, then control
  // jumps back to the setjmp in encodePng, which frees the structs and returns false.
  png_longjmp(png, 1);
}

// Warnings are ignored; only an error stops the encoding.
void pngWarning(png_structp, png_const_charp) {}

// One row of pixels as R, G, B (and A) bytes.
void rgbRow(const uint32_t* px, int32_t w, bool whiteClear, std::vector<uint8_t>& row) {
  // row must already hold w * 3 bytes, or w * 4 with whiteClear; the caller sizes it once and
  // reuses it for every row.
  uint8_t* q = row.data();
  for (int32_t x = 0; x < w; x++) {
    *q++ = uint8_t(px[x] >> 16);
    *q++ = uint8_t(px[x] >> 8);
    *q++ = uint8_t(px[x]);
    // Only the low 24 bits are tested, so 0x00FFFFFF and 0xFFFFFFFF both get alpha 0, while
    // 0x00FEFFFF gets alpha 255.
    if (whiteClear) *q++ = (px[x] & 0xFFFFFF) == 0xFFFFFF ? 0 : 255;
  }
}

// manager is the first member, so the jpeg_error_mgr pointer that libjpeg keeps in info->err can
// be cast back to the whole JpegErrors in jpegError.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  std::string* error;
};

// libjpeg's default error_exit ends the process; this replacement formats the library's message
// into error and jumps back to encodeJpeg instead.
void jpegError(j_common_ptr info) {
  auto* e = reinterpret_cast<JpegErrors*>(info->err);
  char text[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, text);
  *e->error = text;
  std::longjmp(e->jump, 1);
}

}  // namespace

bool encodePng(const uint32_t* pixels, int32_t w, int32_t h, bool whiteClear, std::vector<uint8_t>& out,
               std::string& error) {
  PngSink sink{&out, &error};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, pngError, pngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    error = "the PNG library could not start";
    return false;
  }
  std::vector<uint8_t> row(size_t(w) * (whiteClear ? 4 : 3));
  // A nonzero return means pngError jumped here; error already holds libpng's message.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  // Sink is passed again as the I/O pointer, so pngWrite reaches the same vector that pngError's
  // error pointer shares.
  png_set_write_fn(png, &sink, pngWrite, pngFlush);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, whiteClear ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < h; y++) {
    rgbRow(pixels + size_t(y) * size_t(w), w, whiteClear, row);
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool encodeJpeg(const uint32_t* pixels, int32_t w, int32_t h, int32_t quality, std::vector<uint8_t>& out,
                std::string& error) {
  jpeg_compress_struct info;
  JpegErrors errors;
  errors.error = &error;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jpegError;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<uint8_t> row(size_t(w) * 3);
  // Reached again through jpegError; buffer may already have been allocated by the memory
  // destination, so it is freed on this path too.
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return false;
  }
  jpeg_create_compress(&info);
  // libjpeg allocates buffer and keeps it and size updated as it compresses; it is released with
  // free on both the success and the failure path.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(w);
  info.image_height = JDIMENSION(h);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so the colour space must be set before this call.
  jpeg_set_defaults(&info);
  // TRUE limits the quantization tables to baseline values.
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    rgbRow(pixels + size_t(info.next_scanline) * size_t(w), w, false, row);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  // Unlike encodePng, which appends to out, this replaces out's contents with the finished JPEG.
  out.assign(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return true;
}

}  // namespace qx::platform
