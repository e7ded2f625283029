// The calls the runtime makes on editable text widgets (one-line fields and
// text areas): each goes to the widget's TextEditing side and does nothing
// for other kinds; and the UTF-8 position helpers they share.
#include "platform/fltk_classes.h"
#include "platform/native_clipboard.h"

namespace qx::platform {

int32_t utf8CharIndex(const char* s, int byteOffset) {
  int32_t n = 0;
  for (int i = 0; i < byteOffset; i++)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) n++;
  return n;
}

int utf8ByteOffset(const char* s, int size, int32_t chars) {
  if (chars <= 0) return 0;
  int i = 0;
  for (int32_t n = 0; i < size; i++) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == chars) return i;
  }
  return size;
}

void widgetSelection(const NativeWidget* n, int32_t* start, int32_t* end) {
  *start = *end = 0;
  if (n->editing) n->editing->selection(start, end);
}

void widgetSetSelection(NativeWidget* n, int32_t start, int32_t end) {
  if (n->editing) n->editing->setSelection(start, end);
}

void widgetReplaceSelection(NativeWidget* n, const char* text, int32_t length) {
  if (n->editing) n->editing->replaceSelection(text, length);
}

void widgetSetReadOnly(NativeWidget* n, bool on) {
  if (n->editing) n->editing->setReadOnly(on);
}

void widgetSetBorder(NativeWidget* n, bool on) {
  if (n->editing) n->editing->setBorder(on);
}

void widgetSetPassword(NativeWidget* n, bool on) {
  if (n->editing) n->editing->setPassword(on);
}

void widgetSetMaxLength(NativeWidget* n, int32_t characters) {
  if (n->editing) n->editing->setMaxLength(characters);
}

void widgetEditCommand(NativeWidget* n, EditCommand c) {
  if (n->editing) n->editing->command(c);
}

// Asked through the clipboard module: it also knows what this process
// serves itself, and never waits on a request that only it could answer.
bool textPasteAvailable() { return clipboard::contains(clipboard::Kind::Text, ""); }

}  // namespace qx::platform
