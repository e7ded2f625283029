// Error collection and formatting.
#include "compiler/diagnostics.h"

namespace qx::lang {

int Diagnostics::addFile(const std::string& name) {
  files_.push_back(name);
  return static_cast<int>(files_.size()) - 1;
}

void Diagnostics::error(SourcePos at, const std::string& message) {
  count_++;
  if (count_ > kMaxErrors) return;
  std::string where = at.file < static_cast<int>(files_.size()) ? files_[at.file] : "?";
  messages_.push_back(where + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " + message);
  records_.push_back({where, at.line, at.column, message});
  if (count_ == kMaxErrors) messages_.push_back(where + ": too many errors, stopping");
}

std::string Diagnostics::text() const {
  std::string out;
  for (const auto& m : messages_) out += m + "\n";
  return out;
}

}  // namespace qx::lang
