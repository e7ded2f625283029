// The page setup dialog: paper, orientation, resolution and margins.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qx::platform {

struct PageSetupChoice {
  std::vector<std::string> papers;    // names, UTF-8
  std::vector<int32_t> resolutions;   // dots per inch
  int32_t paper = 0, resolution = 0;  // indexes into the lists
  bool landscape = false;
  int32_t margins[4] = {};            // points: left, top, right, bottom
};

// Says why a choice cannot be taken (shown to the user, who may correct
// it), or returns the empty string.
using PageSetupCheck = std::string (*)(const PageSetupChoice& choice);

// Shows the modal dialog on *choice. OK (or Return) with a choice the check
// accepts stores it and gives true; Cancel, Escape or closing gives false
// and leaves *choice as it was. Without a display: false.
bool pageSetupDialog(PageSetupChoice* choice, PageSetupCheck check);

}  // namespace qx::platform
