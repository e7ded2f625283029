// Debug information for gdb (qxc build --debug): DWARF 4 entries for the
// compiled functions, their parameters and locals with their frame slots,
// appended to the assembly text. The assembler makes the line program from
// the .loc lines; this adds the compile unit that refers to it, so that gdb
// can stop on a line of a .qx file and print a local.
#pragma once
#include <string>
#include <vector>

#include "compiler/line_marks.h"

namespace qx::lang {

// Labels the caller puts at the start and the end of the .text section.
constexpr const char* kTextStart = ".Lqx_text_start";
constexpr const char* kTextEnd = ".Lqx_text_end";

// The .debug_abbrev, .debug_info and .debug_line sections' text for the
// functions in `ranges`; `unitName` names the compile unit (the first
// source file).
std::string debugInfoSections(const std::vector<LineMarks::Range>& ranges, const std::string& unitName);

}  // namespace qx::lang
