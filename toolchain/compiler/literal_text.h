// String literals: the source is UTF-8 text, while the program's Strings
// hold bytes of the runtime's code page. A literal is stored as those
// bytes, in the code page the runtime takes: Windows-1252 unless the
// environment variable QX_CODEPAGE names another that iconv serves (the
// runtime's own rule, so compile and run with the same setting).
#pragma once
#include <string>

namespace qx::lang {

int literalCodePage();

// The literal's bytes in the code page. False with the reason in why when
// the text is not UTF-8 or holds a character that the code page lacks.
bool literalBytes(const std::string& utf8, std::string& out, std::string& why);

}  // namespace qx::lang
