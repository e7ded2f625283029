// Test helpers around the assembled test images: reading them, writing them
// as development-mode files, attaching them to a copy of the runtime (as the
// image linker does), and running a program in a scratch folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "scratch_folder.h"  // scratchFolder: where programs run

namespace qx::test {

using Bytes = std::vector<uint8_t>;

struct TestImage {
  Bytes block[4];  // code, code fixups, data, data relocations
};

// The raw image assembled from tests/loader/images/NAME.s.
TestImage loadTestImage(const std::string& name);
// The image as appended to an executable: four length-prefixed blocks.
Bytes rawImage(const TestImage& image);

Bytes readFile(const std::string& path);
void writeFile(const std::string& path, const Bytes& bytes);
std::string readText(const std::string& path);  // "" when missing

void writeDevelopmentFiles(const TestImage& image, const std::string& folder);

// File offset of the locator section in an ELF32 executable (0 if absent).
uint32_t locatorFileOffset(const Bytes& elf);
// Copies the runtime to `exe`, appends `tail` (the image, maybe followed by
// more) and points the locator at imageOffset (relative to the end of the
// runtime's bytes) and the given resource-table offset (absolute or none).
void attachImage(const std::string& exe, const Bytes& tail, uint32_t resourceTableOffset = 0xFFFFFFFFu,
                 int64_t imageOffsetAdjust = 0);
std::string runtimePath();  // build/bin/qxrt
uint32_t runtimeSize();

struct RunResult {
  int status;
  std::string out, err, trace;
};
// Runs `program` (a path) with `folder` as its current folder and no
// display, so load failures go to stderr only.
RunResult runIn(const std::string& folder, const std::string& program);

}  // namespace qx::test
