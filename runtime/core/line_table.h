// The line table: an optional project item of the application image that
// maps code addresses to the compiled function and the source line they
// belong to. The toolchain writes it (qxc build leaves it out with
// --no-line-table), the runtime reads it only when an exception has been
// raised and its place is wanted; both use this one definition. An image
// without it loads and runs as ever: its exceptions then name no place, and
// a runtime that does not know the item kind passes it over like any
// unknown project item.
//
// Project item kind 11, in the data block (words little-endian):
//   word 0   11
//   word 1   F, the number of function records
//   F records of five words:
//     code pointer   the function's first byte
//     u32            the function's length in bytes
//     data pointer   its name, a string constant: "Class.Method",
//                    "Module.Function", "Window1.PushButton1.Action"
//     data pointer   the name of its source file, a string constant ("prog.qx")
//     data pointer   its line marks: u32 N, then N marks of two LEB128
//                    numbers each: the unsigned distance in bytes from the
//                    previous mark (the first: from the function's first
//                    byte) and the signed difference of the line from the
//                    previous mark's (the first: from 0).
// An address A of the function belongs to the last mark at or before A.
// The place of a call is that of its return address minus 1.
#pragma once
#include <cstdint>

namespace qx::line_table {

constexpr uint32_t kItemKind = 11;
constexpr uint32_t kRecordWords = 5;

// Where a code address lies: the function's name and file (texts of the
// image, with their lengths) and the source line.
struct Place {
  const char* function;
  int32_t functionLength;
  const char* file;
  int32_t fileLength;
  int32_t line;
};

// The place of code address a; false when the image has no line table or
// none of its functions holds a.
bool find(uintptr_t a, Place* out);

// Whether the loaded image has a line table (looked for once).
bool present();

// Forgets the line table found in the image loaded before (tests).
void reset();

}  // namespace qx::line_table
