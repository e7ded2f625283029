// Where print jobs go: the file that QX_PRINT_FILE names (each job replaces
// it), else the system's print spooler through lpr. Documents are PDF.
#pragma once
#include <cstdint>
#include <string>

namespace qx::platform {

struct PrintTarget {
  bool available = false;  // false: no file named and no lpr on PATH
  std::string file;        // the file named, empty for the spooler
  std::string description; // for the print dialog, UTF-8
};
PrintTarget printTarget();

// A new empty file for a document on its way to the spooler.
bool spoolFile(std::string& path, std::string& error);
// Hands the finished document to lpr, which prints the copies and removes
// the file; false (and the file removed) when lpr cannot be started.
bool spoolDocument(const std::string& path, int32_t copies, std::string& error);

}  // namespace qx::platform
