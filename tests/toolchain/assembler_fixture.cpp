// Scratch-folder fixture that assembles i386 sources for the linker tests.
#include "assembler_fixture.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "command.h"
#include "scratch_folder.h"

namespace qxtest {

// Reads the whole file; a missing file makes the stream fail, so the result is an empty vector.
std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// True for any path that stat can reach, directories included.
bool fileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Each test gets its own "link" scratch folder; every other helper builds its paths from dir_.
void AssemblerTest::SetUp() { dir_ = qx::test::scratchFolder("link"); }

// The command runs from inside the quoted scratch folder, so relative names in it resolve there;
// the result is the exit code, or -1 when the shell did not exit normally.
int AssemblerTest::shell(const std::string& command) const {
  std::string line = "cd '" + dir_ + "' && " + command;
  int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The source is written as NAME.s in the scratch folder and assembled there by its relative name;
// on failure the source is added to the test's failure message and the empty path is returned.
std::string AssemblerTest::assemble(const std::string& name, const std::string& source, const char* flag) {
  std::ofstream(path(name + ".s")) << source << "\n";
  std::string object = path(name + ".o");
  if (shell(std::string("as ") + flag + " -o '" + object + "' '" + name + ".s'") != 0) {
    ADD_FAILURE() << "as failed on:\n" << source;
    return "";
  }
  return object;
}

// Sources are named obj0, obj1, … in order; a source that fails to assemble yields an empty path,
// and readBytes then gives it no bytes.
std::vector<qx::link::ObjectFile> AssemblerTest::objects(const std::vector<std::string>& sources) {
  std::vector<qx::link::ObjectFile> list;
  for (size_t i = 0; i < sources.size(); i++) {
    std::string name = "obj" + std::to_string(i);
    std::string object = assemble(name, sources[i]);
    // The object keeps its relative name, while its bytes are read from the scratch folder.
    list.push_back({name + ".o", readBytes(object)});
  }
  return list;
}

std::string AssemblerTest::link(const std::vector<std::string>& sources, qx::image::Image& image) {
  return qx::link::linkObjects(objects(sources), image);
}

// _start makes the i386 Linux exit system call (eax 1) with status 7 in ebx; the locator goes into
// an allocatable .qxlocator section through .ascii, so escapes such as \0 in it become single
// bytes when it is assembled.
std::string AssemblerTest::fakeRuntime(const std::string& name, const std::string& locator) {
  std::string source =
      "  .text\n  .globl _start\n_start:\n  movl $1, %eax\n  movl $7, %ebx\n  int $0x80\n"
      "  .section .qxlocator,\"a\"\n  .ascii \"" + locator + "\"\n";
  std::string object = assemble(name + "-rt", source);
  // Links the one object for 32-bit x86 with _start as the entry point, giving an executable at
  // path(name).
  if (shell("ld -m elf_i386 -e _start -o '" + name + "' '" + object + "'") != 0) {
    ADD_FAILURE() << "ld failed";
    return "";
  }
  return path(name);
}

// The command is looked up first so that a missing one fails with a clear message instead of a
// status; stderr is captured only around the call.
int AssemblerTest::runCommand(const std::string& name, const std::vector<std::string>& args, std::string& err) {
  if (!qxc::findCommand(name)) {
    ADD_FAILURE() << "qxc has no " << name << " command";
    return -1;
  }
  ::testing::internal::CaptureStderr();
  int status = qxc::runCommand(name, args);
  err = ::testing::internal::GetCapturedStderr();
  return status;
}

}  // namespace qxtest
