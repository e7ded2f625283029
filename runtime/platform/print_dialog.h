// The print dialog: where the job goes, the number of copies and the pages.
#pragma once
#include <cstdint>
#include <string>

namespace qx::platform {

struct PrintChoice {
  std::string printer;  // shown, UTF-8
  int32_t copies = 1;
  bool pageRange = false;  // false: all pages
  int32_t fromPage = 1, toPage = 1;
};

// Shows the modal dialog on *choice. OK (or Return) with a usable choice
// (1 to 999 copies, a range of pages from 1 up) stores it and gives true;
// Cancel, Escape or closing gives false. Without a display: false.
bool printDialog(PrintChoice* choice);

}  // namespace qx::platform
