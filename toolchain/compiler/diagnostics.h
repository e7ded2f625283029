// Error reporting of the compiler: "file:line:column: message" lines,
// collected so that one run can report several errors.
#pragma once
#include <string>
#include <vector>

namespace qx::lang {

struct SourcePos {
  int file = 0;  // index into Diagnostics::files
  int line = 0;
  int column = 0;
};

// One message as an editor reads it (qxc check --json).
struct DiagnosticRecord {
  std::string file;
  int line = 0;
  int column = 0;
  std::string message;
};

class Diagnostics {
 public:
  static constexpr int kMaxErrors = 50;

  int addFile(const std::string& name);
  void error(SourcePos at, const std::string& message);
  bool hasErrors() const { return count_ > 0; }
  bool full() const { return count_ >= kMaxErrors; }
  int count() const { return count_; }
  const std::vector<std::string>& messages() const { return messages_; }
  const std::string& fileName(int file) const { return files_[file]; }
  std::string text() const;
  const std::vector<DiagnosticRecord>& records() const { return records_; }

 private:
  std::vector<std::string> files_;
  std::vector<std::string> messages_;
  std::vector<DiagnosticRecord> records_;
  int count_ = 0;
};

}  // namespace qx::lang
