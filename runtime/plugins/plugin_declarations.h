// Parsing the declarations that plug-ins give for their methods and events:
// "Name", "Name(a As Integer, ByRef b As String) As Boolean". Keywords are
// case-insensitive; a type is a value type or the name of a known class.
#pragma once
#include <string>
#include <vector>

namespace qx::plugins {

struct DeclaredParam {
  std::string name;
  std::string type;
  bool byRef = false;
};

struct Declaration {
  std::string name;
  std::vector<DeclaredParam> params;
  std::string result;  // "" when there is none
  std::string paramText() const;  // "a As Integer, b As String"
};

// False when the text is not a valid declaration.
bool parseDeclaration(const char* text, Declaration& out);

// True for the value types a plug-in may name (any letter case).
bool isValueType(const std::string& type);
// The canonical spelling of a value type or known class, or "" when the
// name is neither.
std::string knownType(const std::string& type);

}  // namespace qx::plugins
