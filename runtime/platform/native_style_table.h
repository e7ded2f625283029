// The style table of a text area: each distinct TextStyle of its runs has a
// one-byte code ('A' onwards) in the parallel style buffer, and a toolkit
// entry (font, size, colour) that the text display draws with. Underline is
// kept beside the entries, as the display draws none.
#pragma once
#include <FL/Fl_Text_Display.H>

#include <string>
#include <vector>

#include "platform/native_ui.h"

namespace qx::platform {

class StyleTable {
 public:
  static constexpr char kFirstCode = 'A';
  // Codes are the bytes from 'A' up: the display looks a byte's entry up
  // as the byte less 'A'.
  static constexpr int kMaxStyles = 0xFF - kFirstCode + 1;

  // The code of a style, added when new; 0 when the table is full.
  char code(const TextStyle& s);
  const TextStyle& style(char code) const;
  // The table entry of a code (the code's byte taken without sign).
  static int index(char code);
  bool underlined(char code) const { return style(code).underline; }
  bool anyUnderline() const;
  const Fl_Text_Display::Style_Table_Entry* entries() const { return entries_.data(); }
  int size() const { return static_cast<int>(entries_.size()); }
  // The tallest line any style needs, in pixels.
  int lineHeight() const;
  // Keeps only the styles whose codes occur in the style bytes (and the
  // codes in keep), rewriting the bytes and keep with the new codes.
  void compact(std::string& styleBytes, std::vector<char*> keep);

 private:
  std::vector<TextStyle> styles_;
  std::vector<Fl_Text_Display::Style_Table_Entry> entries_;
};

// The toolkit entry that draws a style.
Fl_Text_Display::Style_Table_Entry toolkitStyle(const TextStyle& s);

}  // namespace qx::platform
