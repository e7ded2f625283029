// The lexer of the application language.
#include "compiler/lexer.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "compiler/literal_text.h"

namespace qx::lang {

// Each byte is cast to unsigned char before std::tolower, because passing a negative char value is
// undefined; bytes at or above 0x80 therefore stay in the 0–255 range.
std::string lowerCase(const std::string& s) {
  std::string r = s;
  for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

namespace {

bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

class Lexer {
 public:
  // src_ keeps a reference to t, so the text must outlive the Lexer; tokenize uses it only within
  // one expression.
  Lexer(const std::string& t, int file, Diagnostics& d) : src_(t), file_(file), diag_(d) {}

  // Every branch of step() consumes at least one byte, so this loop ends. The closing Newline is
  // pushed even after an existing one, so the parser always sees a line end before End.
  std::vector<Token> run() {
    while (i_ < src_.size()) step();
    push(Tok::Newline, "");
    push(Tok::End, "");
    return std::move(out_);
  }

 private:
  const std::string& src_;
  int file_;
  Diagnostics& diag_;
  // i_ is a byte offset; lineStart_ is the offset of the current line's first byte, and start_ is
  // where the token being read began, stamped on it by push().
  size_t i_ = 0;
  int line_ = 1;
  size_t lineStart_ = 0;
  std::vector<Token> out_;
  SourcePos start_;

  // Lookahead past the end yields '\0', so callers can peek at i_ + 1 or i_ + 2 without bounds
  // checks.
  char at(size_t k) const { return k < src_.size() ? src_[k] : '\0'; }
  // The column is 1-based in bytes: with i_ = 10 and lineStart_ = 7 it is 4.
  SourcePos here() const { return {file_, line_, static_cast<int>(i_ - lineStart_) + 1}; }

  // The returned reference lets callers fill lower, ival or fval, and it stays valid only until
  // the next push.
  Token& push(Tok k, std::string text) {
    Token t;
    t.kind = k;
    t.text = std::move(text);
    t.pos = start_;
    out_.push_back(std::move(t));
    return out_.back();
  }

  void newline() {
    i_++;
    line_++;
    lineStart_ = i_;
  }

  void skipToLineEnd() {
    while (i_ < src_.size() && src_[i_] != '\n') i_++;
  }

  void step() {
    start_ = here();
    char c = src_[i_];
    if (c == '\n') {
      // Blank lines, or a line end after a ':' separator, add no second Newline token.
      if (out_.empty() || out_.back().kind != Tok::Newline) push(Tok::Newline, "");
      newline();
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
      i_++;
    } else if (c == '\'' || (c == '/' && at(i_ + 1) == '/')) {
      skipToLineEnd();
    } else if (c == '_' && !isNameChar(at(i_ + 1)) && continuation()) {
      // handled by continuation()
    } else if (isNameStart(c)) {
      name();
    } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && std::isdigit(static_cast<unsigned char>(at(i_ + 1))))) {
      number();
    } else if (c == '&' && std::strchr("hHbBoO", at(i_ + 1)) && at(i_ + 1) != '\0') {
      radixNumber();
    } else if (c == '"') {
      string();
    } else {
      op();
    }
  }

  // "_" followed only by blanks (or a comment) up to the line end joins the lines.
  bool continuation() {
    size_t k = i_ + 1;
    while (at(k) == ' ' || at(k) == '\t' || at(k) == '\r') k++;
    // Only blanks followed by a line end, the end of text, or a ' comment make a continuation;
    // "//" does not.
    if (at(k) != '\n' && at(k) != '\0' && at(k) != '\'') return false;
    i_ = k;
    skipToLineEnd();
    // The '\n' is consumed here without a Newline token, which joins the two lines; line_ still
    // advances, so later positions stay correct.
    if (i_ < src_.size()) newline();
    return true;
  }

  void name() {
    size_t b = i_;
    while (isNameChar(at(i_))) i_++;
    std::string word = src_.substr(b, i_ - b);
    std::string low = lowerCase(word);
    // "Rem" in any case, as a whole word, starts a comment; "Remark" remains a name.
    if (low == "rem") {
      skipToLineEnd();
      return;
    }
    push(Tok::Name, word).lower = low;
  }

  void number() {
    size_t b = i_;
    bool isFloat = false;
    while (std::isdigit(static_cast<unsigned char>(at(i_)))) i_++;
    // A '.' needs a digit after it, so "1." gives the Integer 1 and then the operator ".".
    // Likewise "1e" gives 1 and then the name "e".
    if (at(i_) == '.' && std::isdigit(static_cast<unsigned char>(at(i_ + 1)))) {
      isFloat = true;
      i_++;
      while (std::isdigit(static_cast<unsigned char>(at(i_)))) i_++;
    }
    if ((at(i_) == 'e' || at(i_) == 'E') &&
        (std::isdigit(static_cast<unsigned char>(at(i_ + 1))) ||
         ((at(i_ + 1) == '-' || at(i_ + 1) == '+') && std::isdigit(static_cast<unsigned char>(at(i_ + 2)))))) {
      isFloat = true;
      // This skips the 'e' and the sign or the first exponent digit.
      i_ += 2;
      while (std::isdigit(static_cast<unsigned char>(at(i_)))) i_++;
    }
    std::string text = src_.substr(b, i_ - b);
    if (isFloat) {
      push(Tok::Float, text).fval = std::strtod(text.c_str(), nullptr);
      return;
    }
    // A decimal literal beyond the Integer range is a Double constant.
    int64_t v = 0;
    for (char d : text) {
      v = v * 10 + (d - '0');
      // Stopping as soon as v exceeds the Integer range keeps a long digit string from overflowing
      // v. For example, "2147483648" becomes a Float, which the parser's unary() turns back into
      // the least Integer when it follows '-'.
      if (v > 2147483647) break;
    }
    if (v > 2147483647) {
      push(Tok::Float, text).fval = std::strtod(text.c_str(), nullptr);
      return;
    }
    push(Tok::Integer, text).ival = v;
  }

  void radixNumber() {
    char r = static_cast<char>(std::tolower(static_cast<unsigned char>(at(i_ + 1))));
    int base = r == 'h' ? 16 : r == 'b' ? 2 : 8;
    size_t b = i_;
    i_ += 2;
    int64_t v = 0;
    int digits = 0;
    bool tooLarge = false;
    while (std::isxdigit(static_cast<unsigned char>(at(i_)))) {
      int d = std::isdigit(static_cast<unsigned char>(at(i_))) ? at(i_) - '0' : std::tolower(at(i_)) - 'a' + 10;
      // A digit too big for the base ends the literal: "&b102" reads "&b10", and "2" is lexed as a
      // separate number.
      if (d >= base) break;
      v = v * base + d;
      // Values up to 0xFFFFFFFF, the full unsigned 32-bit range, are accepted.
      if (v > 0xFFFFFFFFLL) tooLarge = true;
      digits++;
      i_++;
    }
    std::string text = src_.substr(b, i_ - b);
    // A bare "&h" is reported, and it still yields an Integer token of 0.
    if (digits == 0) diag_.error(start_, "'" + text + "' needs digits");
    if (tooLarge) diag_.error(start_, "integer literal '" + text + "' is too large");
    push(Tok::Integer, text).ival = tooLarge ? 0 : v;
  }

  void string() {
    i_++;
    std::string value;
    for (;;) {
      // An unclosed literal is reported but still pushed; the '\n' is left unread, so the line's
      // Newline follows it.
      if (i_ >= src_.size() || src_[i_] == '\n') {
        diag_.error(start_, "string literal has no closing quote");
        break;
      }
      if (src_[i_] == '"') {
        // A doubled quote inside the literal stands for one quote character.
        if (at(i_ + 1) == '"') {
          value += '"';
          i_ += 2;
          continue;
        }
        i_++;
        break;
      }
      value += src_[i_++];
    }
    std::string bytes, why;
    if (!literalBytes(value, bytes, why)) diag_.error(start_, why);
    // The 255-byte limit applies to the converted code-page bytes, not to the UTF-8 source.
    if (bytes.size() > 255) diag_.error(start_, "string literal is longer than 255 bytes");
    push(Tok::String, bytes);
  }

  void op() {
    // Two-character operators are tried first, so "<=" is not split into "<" and "=".
    static const char* twoChar[] = {"<>", "<=", ">=", nullptr};
    for (int k = 0; twoChar[k]; k++) {
      if (src_.compare(i_, 2, twoChar[k]) == 0) {
        i_ += 2;
        push(Tok::Op, twoChar[k]);
        return;
      }
    }
    char c = src_[i_];
    if (c == ':') {  // statement separator: ends the statement like a line end
      i_++;
      // No Newline is added at the start of the tokens or after another line end, matching the
      // collapsing in step().
      if (!out_.empty() && out_.back().kind != Tok::Newline) push(Tok::Newline, "");
      return;
    }
    if (std::strchr("+-*/\\^=<>(),.&", c) && c != '\0') {
      i_++;
      push(Tok::Op, std::string(1, c));
      return;
    }
    // An unknown byte is reported in hex and skipped without producing a token.
    char buf[64];
    std::snprintf(buf, sizeof buf, "unexpected character (byte 0x%02X)", static_cast<unsigned char>(c));
    diag_.error(start_, buf);
    i_++;
  }
};

}  // namespace

std::vector<Token> tokenize(const std::string& text, int file, Diagnostics& diag) {
  return Lexer(text, file, diag).run();
}

}  // namespace qx::lang
