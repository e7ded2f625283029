// Files that only this process's user may read: a fresh private folder
// (mode 0700) and files created anew inside it, for the plug-in libraries
// that start-up writes out and loads.
#pragma once
#include <cstdint>
#include <string>

namespace qx::platform {

// Creates a new folder that no other user can enter, below the user's
// runtime folder or the temporary folder; its path, or "" with errno set.
std::string makePrivateFolder();
// Creates folder/name (which must not exist yet) and writes the bytes.
// False, with errno set and nothing left behind, when any step fails.
bool writeNewPrivateFile(const std::string& path, const uint8_t* bytes, uint32_t n);
// Removes a file or an empty folder; failures are ignored.
void removePrivatePath(const std::string& path);

}  // namespace qx::platform
