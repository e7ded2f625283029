// The style table of text areas: codes for styles, their toolkit entries
// and the compaction that frees codes no run uses any more.
#include "platform/native_style_table.h"

#include <FL/fl_draw.H>

#include <algorithm>

#include "platform/fltk_classes.h"

namespace qx::platform {

Fl_Text_Display::Style_Table_Entry toolkitStyle(const TextStyle& s) {
  FontChoice f{s.face.c_str(), s.size, s.bold, s.italic, s.underline};
  Fl_Text_Display::Style_Table_Entry e;
  // The colour comes from 0xRRGGBB: 0x336699 gives red 0x33, green 0x66 and blue 0x99; a size of 0
  // or less draws at 12.
  e.color = fl_rgb_color(s.rgb >> 16 & 0xFF, s.rgb >> 8 & 0xFF, s.rgb & 0xFF);
  e.font = toolkitFont(f);
  e.size = s.size > 0 ? s.size : 12;
  e.attr = 0;
  return e;
}

char StyleTable::code(const TextStyle& s) {
  // An equal style reuses its code, so each distinct style has one code; the style at position i
  // has code 'A' + i, so the third one added is 'C'.
  auto at = std::find(styles_.begin(), styles_.end(), s);
  if (at != styles_.end()) return static_cast<char>(kFirstCode + (at - styles_.begin()));
  // When the table is full nothing is added and 0 is returned, though styles already present are
  // still found above.
  if (size() >= kMaxStyles) return 0;
  styles_.push_back(s);
  entries_.push_back(toolkitStyle(s));
  return static_cast<char>(kFirstCode + size() - 1);
}

// The byte is taken without sign so that codes above 0x7F, which a signed char holds as negative,
// index high entries: 0xFF gives 0xFF - 'A' = 190.
int StyleTable::index(char code) { return static_cast<unsigned char>(code) - kFirstCode; }

const TextStyle& StyleTable::style(char code) const {
  // A code outside the table, such as the 0 from a full table, gives a default-constructed style.
  static const TextStyle kNone;
  int i = index(code);
  return i >= 0 && i < size() ? styles_[i] : kNone;
}

bool StyleTable::anyUnderline() const {
  return std::any_of(styles_.begin(), styles_.end(), [](const TextStyle& s) { return s.underline; });
}

int StyleTable::lineHeight() const {
  int h = 0;
  for (const auto& e : entries_) {
    // Each entry's font is selected in turn to measure it, which leaves the last entry's font
    // current; an empty table gives 0.
    fl_font(e.font, e.size);
    h = std::max(h, fl_height());
  }
  return h;
}

void StyleTable::compact(std::string& styleBytes, std::vector<char*> keep) {
  // At first remap marks the indexes in use with 1; each kept index then has that mark replaced by
  // its new code.
  std::vector<char> remap(size(), 0);
  auto mark = [&](char c) {
    int i = index(c);
    if (i >= 0 && i < size()) remap[i] = 1;
  };
  for (char c : styleBytes) mark(c);
  for (char* c : keep) mark(*c);
  std::vector<TextStyle> styles;
  std::vector<Fl_Text_Display::Style_Table_Entry> entries;
  for (int i = 0; i < size(); i++) {
    if (!remap[i]) continue;
    // Kept styles keep their order and take codes from 'A' up: with A, B and C, and only A and C
    // in use, C becomes B.
    remap[i] = static_cast<char>(kFirstCode + styles.size());
    styles.push_back(styles_[i]);
    entries.push_back(entries_[i]);
  }
  auto rewrite = [&](char& c) {
    int i = index(c);
    // Bytes outside the table, such as 0, stay as they are.
    if (i >= 0 && i < size()) c = remap[i];
  };
  for (char& c : styleBytes) rewrite(c);
  for (char* c : keep) rewrite(*c);
  styles_ = std::move(styles);
  entries_ = std::move(entries);
}

}  // namespace qx::platform
