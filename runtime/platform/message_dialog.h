// The message dialog with choices: an icon, a message in bold, an
// explanation below it and up to three buttons, shown modally. Text is
// UTF-8; "&" before a letter of a caption marks its mnemonic ("&&" is an
// ampersand).
#pragma once
#include <cstdint>
#include <string>

namespace qx::platform {

struct NativeWindow;

enum class DialogIcon : int32_t { Note, Caution, Stop, Question };

// Buttons count from 1: the action button (at the right), the cancel
// button (left of it) and the alternate button (at the left). An empty
// caption leaves that button out; the action button is always there
// ("OK" when its caption is empty).
struct MessageDialogText {
  std::string title, message, explanation;
  DialogIcon icon = DialogIcon::Note;
  std::string captions[3];
  // The button that Return presses (drawn with the thick frame) and the
  // one that Escape and the close box press; 0 or a button left out for
  // none.
  int32_t defaultButton = 1, escapeButton = 2;
};

// Shows the dialog and returns the button pressed (1, 2 or 3). Centred on
// the screen and kept above the front window; with a sheet owner, at the
// top of that window's client area, centred across it and kept above it.
// 0 without a display.
int32_t messageDialog(const MessageDialogText& text, NativeWindow* sheetOwner);

}  // namespace qx::platform
