// The lexer: turns source text into tokens. Names and keywords are one
// token kind (keywords are recognised by the parser, case-insensitively);
// line ends are tokens because statements end at them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/diagnostics.h"

namespace qx::lang {

enum class Tok { Name, Integer, Float, String, Op, Newline, End };

struct Token {
  Tok kind = Tok::End;
  std::string text;   // names: as written; strings: the value; ops: the operator
  std::string lower;  // names: lower case, for keyword and name matching
  int64_t ival = 0;
  double fval = 0;
  SourcePos pos;
};

// Tokenizes one file. Bad characters are reported and skipped; the result
// always ends with a Newline and an End token.
std::vector<Token> tokenize(const std::string& text, int file, Diagnostics& diag);

std::string lowerCase(const std::string& s);

}  // namespace qx::lang
