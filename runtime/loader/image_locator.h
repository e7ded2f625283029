// The locator: 8 bytes in a section of the runtime executable of their own,
// ".qxlocator", that tell the runtime where its application image is.
//
//   bytes 0-3  image offset: u32, file offset of the image in the executable
//   bytes 4-7  resource-table offset: u32 file offset, 0xFFFFFFFF for none
//
// As built, the runtime holds the template "PICKLE\0\0": a first word of
// "PICK" (or no section at all) selects development mode, in which the image
// is read from code1.dat, code2.dat, data1.dat, data2.dat (and data3.dat for
// the resource table) in the current folder. Attaching an image (qxc link
// --runtime) appends the image to the executable and overwrites these 8
// bytes at the section's file offset.
#pragma once
#include <cstdint>

namespace qx::locator {

constexpr const char* kSectionName = ".qxlocator";
constexpr uint8_t kTemplate[8] = {'P', 'I', 'C', 'K', 'L', 'E', 0, 0};
constexpr uint32_t kNoResourceTable = 0xFFFFFFFFu;

}  // namespace qx::locator
