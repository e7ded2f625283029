// The system's open and save file dialogs. Texts and paths cross this
// boundary as UTF-8 (paths in the file system's bytes).
#pragma once
#include <string>
#include <vector>

namespace qx::platform {

struct ChooserFilter {
  std::string description;
  std::vector<std::string> extensions;  // without "."; matched ignoring case; none: every file
};

struct ChooserRequest {
  bool save;                         // a save dialog that confirms replacing a file
  std::vector<ChooserFilter> filters;
  std::string defaultExtension;      // added to a saved name that has none
  std::string folder;                // where the dialog starts
};

// Shows the dialog and waits for the user. True with the chosen path when
// the user confirmed; false when cancelled or when there is no display. An
// open dialog only confirms files that exist.
bool chooseFile(const ChooserRequest& request, std::string* chosen);

}  // namespace qx::platform
