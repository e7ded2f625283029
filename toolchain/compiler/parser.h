// The parser: tokens to the syntax tree, with error recovery at line ends
// so that one run reports several errors.
#pragma once
#include <string>
#include <vector>

#include "compiler/ast.h"
#include "compiler/lexer.h"

namespace qx::lang {

// Parses one source file into prog (several files may add to one program).
void parseFile(const std::string& text, int file, Program& prog, Diagnostics& diag);

}  // namespace qx::lang
