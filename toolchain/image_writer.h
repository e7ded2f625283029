// Writing a linked application image: as the development-mode files
// ("code1.dat", "code2.dat", "data1.dat", "data2.dat" and, with a resource
// table, "data3.dat") in a folder, or attached to a copy of the runtime
// executable with its locator patched. Outputs appear whole or not at all.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "image_blocks.h"

namespace qx::imagefile {

// Checks that `table` is a well-formed resource table: a big-endian count R,
// R big-endian offsets, each inside the data that follows. `name` is used in
// the error.
std::string checkResourceTable(const std::string& name, const std::vector<uint8_t>& table);

// Writes the development-mode files into `folder` (created when missing).
// A "data3.dat" left from an earlier link is removed when `resources` is null.
std::string writeDevelopmentFiles(const std::string& folder, const image::Image& image,
                                  const std::vector<uint8_t>* resources);

// The bytes of an executable: `runtime` (the runtime file's bytes) with the
// image appended as four blocks (u32 length, then the bytes), the resource
// table after them when given, and the locator section patched with the
// image offset and the resource-table offset. Refuses a runtime without a
// locator section or whose locator no longer holds the template (an image
// is already attached).
std::string buildExecutable(const std::string& runtimeName, std::vector<uint8_t> runtime,
                            const image::Image& image, const std::vector<uint8_t>* resources,
                            std::vector<uint8_t>& out);

// Reads the runtime, builds the executable and writes it to `output`
// with the runtime's permission bits (and always executable by its owner).
std::string attachImage(const std::string& runtimePath, const image::Image& image,
                        const std::vector<uint8_t>* resources, const std::string& output);

}  // namespace qx::imagefile
