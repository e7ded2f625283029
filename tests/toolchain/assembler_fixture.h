// Test fixture that writes i386 assembly sources into a scratch folder,
// assembles them with `as --32` and links them with the image linker.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "image_linker.h"

namespace qxtest {

std::vector<uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool fileExists(const std::string& path);

class AssemblerTest : public ::testing::Test {
 protected:
  // The scratch folder: the shared helper removes it after a pass.
  void SetUp() override;

  // Path of `name` inside the scratch folder.
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  // Assembles `source` into NAME.o and returns its path ("" after a failure,
  // which is also reported to the test).
  std::string assemble(const std::string& name, const std::string& source, const char* flag = "--32");

  // Assembles each source as an object, in memory.
  std::vector<qx::link::ObjectFile> objects(const std::vector<std::string>& sources);

  // Assembles and links; the error text ("" on success).
  std::string link(const std::vector<std::string>& sources, qx::image::Image& image);

  // Links with ld into an i386 executable that has a ".qxlocator" section
  // holding `locator` (8 bytes), standing in for the runtime; it exits with 7.
  std::string fakeRuntime(const std::string& name, const std::string& locator = "PICKLE\\0\\0");

  // Runs `qxc NAME ARGS...` in this process; its exit status, with what it
  // printed on stderr in `err`.
  int runCommand(const std::string& name, const std::vector<std::string>& args, std::string& err);

  // Runs a shell command in the scratch folder; its exit status.
  int shell(const std::string& command) const;

 private:
  std::string dir_;
};

}  // namespace qxtest
