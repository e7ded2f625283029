// The font chooser: a face from the system's families, a size and the bold
// and italic styles, with a sample line in the choice.
#pragma once
#include <cstdint>
#include <string>

namespace qx::platform {

struct FontPick {
  std::string face;  // a family name, UTF-8; "" for the system font
  int32_t size = 12;  // pixels, 1 to 999
  bool bold = false, italic = false;
};

// Shows the modal dialog (titled "Font") starting at *pick: OK or Return
// stores the choice and gives true; Cancel, Escape or closing gives false
// and leaves *pick. A face the system lacks starts with none selected; OK
// with none selected keeps the face.
// Without a display: false.
bool fontDialog(FontPick* pick);

}  // namespace qx::platform
