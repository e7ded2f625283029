// Error collection and formatting.
#include "compiler/diagnostics.h"

namespace qx::lang {

namespace {

// Control bytes of the source (a carriage return inside a string literal)
// are shown escaped, so that a message never moves the terminal's cursor.
std::string printable(const std::string& s) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string r;
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != 0x7f) r += ch;
    else if (c == '\r') r += "\\r";
    else if (c == '\n') r += "\\n";
    else if (c == '\t') r += "\\t";
    else r += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
  }
  return r;
}

}  // namespace

int Diagnostics::addFile(const std::string& name) {
  files_.push_back(name);
  return static_cast<int>(files_.size()) - 1;
}

void Diagnostics::error(SourcePos at, const std::string& message) {
  count_++;
  if (count_ > kMaxErrors) return;
  std::string where = at.file < static_cast<int>(files_.size()) ? files_[at.file] : "?";
  messages_.push_back(printable(where + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " + message));
  records_.push_back({where, at.line, at.column, printable(message)});
  if (count_ == kMaxErrors) messages_.push_back(printable(where + ": too many errors, stopping"));
}

std::string Diagnostics::text() const {
  std::string out;
  for (const auto& m : messages_) out += m + "\n";
  return out;
}

}  // namespace qx::lang
