// The image linker: turns i386 ELF relocatable objects (from `as --32`)
// into an application image, and writes it either as the development-mode
// files or attached to a copy of the runtime executable.
//
// How objects become an image:
// - Code block: the allocated executable sections (.text ...) of all objects,
//   in the order given. Calls and jumps between code locations are resolved
//   here, PC-relative; calls to symbols that no object defines become
//   imports (the name is the symbol's text: a runtime entry point such as
//   `RuntimeInit`, "!X" library "!" routine, or "!" + a deferred member name;
//   GNU as accepts any text as a quoted symbol: call "!Xlibc.so.6!puts").
//   Only `call` (E8) may reach an import.
// - Data block: two fixed words, then the allocated data sections (.data,
//   .rodata*, .bss as zeros, common symbols) of all objects. Word 0 is a code
//   pointer to the global symbol `qx_entry`, word 1 a data pointer to the
//   global symbol `qx_project_table`; both must exist.
// - Absolute references to data from code become data fixups; absolute
//   code or data addresses stored in data become data relocations.
// Everything the image format cannot express (an absolute code address in
// code, a PC-relative reference from code into data, an import reached by
// anything but a call, an unknown relocation type) is an error that names
// the object, section, offset and symbol.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "image_blocks.h"

namespace qx::link {

// One object to link: a name for messages (its path) and its bytes.
struct ObjectFile {
  std::string name;
  std::vector<uint8_t> bytes;
};

// Links the objects into `out`. Returns "" on success, otherwise the error.
std::string linkObjects(const std::vector<ObjectFile>& objects, image::Image& out);

// A whole link, as `qxc link` and `qxc build` run it.
struct LinkRequest {
  std::vector<std::string> objectPaths;  // object files read from disk, linked first
  std::vector<ObjectFile> objects;       // objects already in memory, linked after them
  std::string resourcePath;              // resource table file ("data3.dat"); "" for none
  std::string runtimePath;               // runtime to attach to; "" writes development files
  std::string output;                    // the folder (development files) or the executable
};

// Reads the inputs, links them and writes the output. The output appears
// whole or not at all. Returns "" on success, otherwise the error.
std::string link(const LinkRequest& request);

}  // namespace qx::link
