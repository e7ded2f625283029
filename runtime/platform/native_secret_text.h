// The hidden text of a password text area: the area's buffer shows one '*'
// for each character (line feeds stay, so lines keep their place) while the
// characters themselves are kept here. Positions into the shown buffer are
// character indexes, since every shown character is one byte.
#pragma once
#include <FL/Fl_Text_Buffer.H>

#include <string>

namespace qx::platform {

class SecretText {
 public:
  // The text as typed, with LF line ends.
  const std::string& text() const { return text_; }
  void reset(std::string text) { text_ = std::move(text); }

  // Follows a change of the shown buffer (already made): the deleted
  // characters go, and the inserted bytes, which the buffer still shows as
  // typed, are taken in at the same character index.
  void follow(const Fl_Text_Buffer& shown, int pos, int inserted, const char* deletedText, int deleted);

  // The shown form of a text: '*' for each character but line feeds.
  static std::string masked(const char* s, int length);
  // The first run of characters at or after byte `from` of the buffer that
  // still shows as typed; false when all of it is masked.
  static bool findUnmasked(const Fl_Text_Buffer& shown, int from, int* start, int* end);

 private:
  std::string text_;
};

}  // namespace qx::platform
