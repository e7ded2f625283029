// The system clipboard (the X CLIPBOARD selection), read and written at
// once: reads wait for the owning program's answer for a limited time and
// writes make this process the owner, serving what it holds to other
// programs until one of them takes the clipboard.
#pragma once
#include <string>

namespace qx::platform::clipboard {

// What a clipboard entry holds: text (UTF-8), a picture (PNG file
// bytes), or data under a name the program chooses.
enum class Kind { Text, Picture, Named };

// False without a display: the clipboard cannot be used.
bool usable();
// Makes this process the owner of an empty clipboard.
void empty();
// Adds (or replaces) one entry of what this process serves; the process
// becomes the owner again when another program took the clipboard since.
void put(Kind kind, const std::string& name, const std::string& bytes);
bool contains(Kind kind, const std::string& name);
// The entry's bytes; false when the clipboard has none of that kind.
bool read(Kind kind, const std::string& name, std::string* bytes);

}  // namespace qx::platform::clipboard
