// Assembly text output shared by the code generator and the image data
// writer: the text and data streams, fresh labels, the pool of string and
// floating-point constants, and the encodings of call-site records and
// frame record lists.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qx::lang {

class LineMarks;

class AsmOut {
 public:
  LineMarks* lines = nullptr;  // gathers the line table's marks, when one is made

  std::string text;  // .text section body
  std::string data;  // .data section body (after the fixed header words)

  void ins(const std::string& s) { text += "\t" + s + "\n"; }
  void label(const std::string& l) { text += l + ":\n"; }
  std::string newLabel() { return ".L" + std::to_string(next_++); }

  // Label of the string record of a constant; "" has none (the empty
  // string is the null pointer). The constant's text (length byte first)
  // is at the label with "_text" appended.
  std::string stringConst(const std::string& s);
  std::string doubleConst(double v);

  // Appends the pooled constants to data.
  void flushConstants();

 private:
  int next_ = 0;
  std::map<std::string, std::string> strings_;
  std::vector<std::pair<std::string, std::string>> stringOrder_;
  std::map<uint64_t, std::string> doubles_;
};

// Entry of a call-site record (kinds in runtime/core/frame_records.h): a
// String or object at a byte offset of the argument area, or "no handler".
struct SiteEntry {
  uint8_t kind;
  uint8_t offset;
};

// ".byte" lines of the record that follows a call: EB n 2F entries 00.
std::string callSiteRecord(const std::vector<SiteEntry>& entries);

// A frame record entry: a String or object local with its EBP offset, or
// a handler whose displacement is taken to handlerLabel.
struct FrameEntry {
  uint8_t kind;
  int16_t offset = 0;        // locals
  uint16_t classIndex = 0;   // the handler
  std::string handlerLabel;  // the handler
};

// Lines of the frame record list that follows a function's leave/ret.
std::string frameRecordList(const std::vector<FrameEntry>& entries, const std::string& uniq);

// s as a quoted string of the assembler (for .file and .string).
std::string asmQuoted(const std::string& s);

// Bytes of a string constant as laid out in the data block: length byte,
// text, 0, padding to 4 (the record follows).
std::vector<uint8_t> stringConstantBytes(const std::string& s);

}  // namespace qx::lang
