// The declaration tokenizer and parser of plug-in methods and events.
#include "plugins/plugin_declarations.h"

#include <cctype>
#include <cstring>

#include "core/strings.h"
#include "plugins/plugin_host.h"

namespace qx::plugins {
namespace {

// Canonical spellings: knownType returns these, so "integer" comes back as "Integer".
const char* const kValueTypes[] = {"Integer", "Boolean", "Color", "String", "Double", "Single"};

// Lengths are compared first, so "Int" never equals "Integer". Letters are compared through
// tolower on unsigned char, which avoids passing negative bytes to it.
bool sameWord(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Tokens: names (letters, digits, '_', '$'), and the punctuation "(", ")", ",".
struct Tokens {
  const char* p;
  std::string tok;
  bool isName = false;
  bool bad = false;

  // After skipping spaces and tabs, reads one token. An empty tok with bad unset means the end of
  // the text. A first character that is neither a letter nor '_' (a digit, '$' or other
  // punctuation) sets bad and leaves p in place, so bad stays set and atEnd stays false. '$' is
  // allowed only after the first character, as in "Left$".
  void next() {
    while (*p == ' ' || *p == '\t') p++;
    tok.clear();
    isName = false;
    if (!*p) return;
    if (*p == '(' || *p == ')' || *p == ',') {
      tok = *p++;
      return;
    }
    if (!(std::isalpha(static_cast<unsigned char>(*p)) || *p == '_')) {
      bad = true;
      return;
    }
    while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_' || *p == '$') tok += *p++;
    isName = true;
  }
  bool at(const char* s) const { return !isName && tok == s; }
  bool atWord(const char* w) const { return isName && sameWord(tok, w); }
  // True only when the whole text was read with no bad character.
  bool atEnd() const { return tok.empty() && !bad; }
};

bool parseType(Tokens& t, std::string& type) {
  if (!t.isName) return false;
  type = knownType(t.tok);
  if (type.empty()) return false;
  t.next();
  return true;
}

// ByVal is accepted and dropped, and ByRef sets byRef. A parameter named "As" is refused, so "(As
// Integer)" fails instead of declaring a parameter called As.
bool parseParam(Tokens& t, DeclaredParam& p) {
  if (t.atWord("ByVal")) t.next();
  else if (t.atWord("ByRef")) {
    p.byRef = true;
    t.next();
  }
  if (!t.isName || t.atWord("As")) return false;
  p.name = t.tok;
  t.next();
  if (!t.atWord("As")) return false;
  t.next();
  return parseType(t, p.type);
}

// The current token must be "(". The empty list "()" is accepted. A trailing comma, as in "(a As
// Integer,)", fails because parseParam then meets ")".
bool parseParams(Tokens& t, std::vector<DeclaredParam>& params) {
  t.next();  // past "("
  if (t.at(")")) {
    t.next();
    return true;
  }
  for (;;) {
    DeclaredParam p;
    if (!parseParam(t, p)) return false;
    params.push_back(p);
    if (t.at(")")) {
      t.next();
      return true;
    }
    if (!t.at(",")) return false;
    t.next();
  }
}

}  // namespace

bool isValueType(const std::string& type) {
  for (const char* v : kValueTypes)
    if (sameWord(type, v)) return true;
  return false;
}

// Value types are checked before classes, so a class spelled like a value type is never returned.
// A class comes back under its stored name, not the caller's spelling.
std::string knownType(const std::string& type) {
  for (const char* v : kValueTypes)
    if (sameWord(type, v)) return v;
  QxClass* c = findClassAnywhere(type.c_str());
  return c ? std::string(qx::strings::text(c->name)) : std::string();
}

std::string Declaration::paramText() const {
  std::string s;
  for (size_t i = 0; i < params.size(); i++) {
    if (i) s += ", ";
    if (params[i].byRef) s += "ByRef ";
    s += params[i].name + " As " + params[i].type;
  }
  return s;
}

// Example: "Sum(a As integer) As double" gives name "Sum", one parameter a of type "Integer" and
// result "Double". Text that does not start with a name leaves out untouched. A failure after the
// name leaves out partly filled. Any trailing text makes atEnd false.
bool parseDeclaration(const char* text, Declaration& out) {
  if (!text) return false;
  Tokens t{text, {}};
  t.next();
  if (!t.isName) return false;
  out = Declaration{};
  out.name = t.tok;
  t.next();
  if (t.at("(") && !parseParams(t, out.params)) return false;
  if (t.atWord("As")) {
    t.next();
    if (!parseType(t, out.result)) return false;
  }
  return t.atEnd();
}

}  // namespace qx::plugins
