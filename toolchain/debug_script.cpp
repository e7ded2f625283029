// The gdb script of `qxc build --debug`.
#include "debug_script.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace qxc {
namespace {

// The object's path as gdb's eval format reads it: absolute, with '%'
// doubled and quotes and backslashes escaped.
std::string formatPath(const std::string& path) {
  char full[PATH_MAX];
  std::string p = realpath(path.c_str(), full) ? full : path;
  std::string out;
  for (char c : p) {
    if (c == '%') out += '%';
    if (c == '"' || c == '\\') out += "\\\\\\";
    out += c;
  }
  return out;
}

}  // namespace

std::string debugScript(const std::string& objectPath) {
  return "# Loads the debug information of a QX program into gdb (docs/debugging.md):\n"
         "#   gdb -x PROGRAM.gdb PROGRAM   or, through the emulator, see the doc.\n"
         "# The runtime places the code at start-up and then calls\n"
         "# qx_debug_image_loaded(); the object is loaded at the addresses it chose.\n"
         "set breakpoint pending on\n"
         "set confirm off\n"
         "break qx_debug_image_loaded\n"
         "commands\n"
         "  silent\n"
         "  eval \"add-symbol-file \\\"" +
         formatPath(objectPath) + "\\\" -s .text %u -s .data %u\", qx_debug_image.code, qx_debug_image.data + " +
         std::to_string(kDataSectionOffset) +
         "\n"
         "  continue\n"
         "end\n";
}

}  // namespace qxc
