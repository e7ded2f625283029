// The hidden text of password text areas (see native_secret_text.h).
#include "platform/native_secret_text.h"

#include "platform/fltk_classes.h"

namespace qx::platform {
namespace {

// A UTF-8 byte of the form 10xxxxxx continues a character, so counting only the other bytes counts
// characters: "é" is 0xC3 0xA9, and only 0xC3 counts.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Characters (code points) of the buffer before byte pos.
int charsBefore(const Fl_Text_Buffer& b, int pos) {
  int n = 0;
  for (int i = 0; i < pos; i++)
    if (!isContinuation(b.byte_at(i))) n++;
  return n;
}

}  // namespace

void SecretText::follow(const Fl_Text_Buffer& shown, int pos, int inserted, const char* deletedText, int deleted) {
  // The shown buffer may still hold freshly typed multi-byte characters, so its bytes before pos
  // are counted as characters rather than taken as the index.
  int at = charsBefore(shown, pos);
  size_t from = static_cast<size_t>(utf8ByteOffset(text_.c_str(), static_cast<int>(text_.size()), at));
  if (deleted > 0) {
    // The deleted characters are counted from the deleted bytes when they are given; otherwise
    // each deleted byte counts as one character.
    int gone = deletedText ? utf8CharIndex(deletedText, deleted) : deleted;
    size_t to = static_cast<size_t>(utf8ByteOffset(text_.c_str(), static_cast<int>(text_.size()), at + gone));
    text_.erase(from, to - from);
  }
  if (inserted > 0) {
    // The inserted bytes are copied out of the shown buffer while they still show as typed; the
    // copy is released with free once it has been inserted.
    char* typed = const_cast<Fl_Text_Buffer&>(shown).text_range(pos, pos + inserted);
    text_.insert(from, typed);
    free(typed);
  }
}

std::string SecretText::masked(const char* s, int length) {
  std::string out;
  for (int i = 0; i < length; i++) {
    // A line feed passes through, each lead byte of any other character becomes one '*', and
    // continuation bytes add nothing: "né\n" (4 bytes) masks to "**\n".
    if (s[i] == '\n') out += '\n';
    else if (!isContinuation(s[i])) out += '*';
  }
  return out;
}

bool SecretText::findUnmasked(const Fl_Text_Buffer& shown, int from, int* start, int* end) {
  int length = shown.length(), i = from;
  while (i < length && (shown.byte_at(i) == '*' || shown.byte_at(i) == '\n')) i++;
  if (i >= length) return false;
  *start = i;
  while (i < length && shown.byte_at(i) != '*' && shown.byte_at(i) != '\n') i++;
  *end = i;
  return true;
}

}  // namespace qx::platform
