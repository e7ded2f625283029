// Requests handed to the desktop: a URL opened by the program the user
// chose for it (xdg-open), and the system's beep.
#pragma once
#include <string>

namespace qx::ui {

// Whether text (UTF-8) may go to the URL opener: a web, FTP or mail URL,
// no control characters, nothing the opener could take for an option.
// Local paths and other schemes (file:, desktop entries...) are refused,
// since opening them may run programs.
bool urlMayOpen(const std::string& url);

}  // namespace qx::ui
