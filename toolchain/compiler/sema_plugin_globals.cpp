// Global methods that the project's plug-ins register ("Declare Plugin"):
// each declaration becomes a built-in row whose entry is the deferred import
// "!M" + name, which the runtime binds to the plug-in's routine of that name
// once the plug-ins are installed.
#include "compiler/sema_checker.h"

namespace qx::lang {

namespace {

// A type as the binding rows write it: "Integer", "ByRef String", "Integer()".
std::string rowType(const TypeRef& t, bool byRef) {
  std::string s = (byRef ? "ByRef " : "") + t.name;
  if (t.arrayDims > 0) s += "()";
  return s;
}

}  // namespace

bool Checker::pluginParamRows(const std::vector<Param>& params, std::vector<std::string>& rows) {
  bool ok = true;
  for (const Param& p : params) {
    if (p.type.arrayDims > 1) {
      error(p.pos, "a plug-in method takes arrays of one dimension only");
      ok = false;
    }
    rows.push_back(rowType(p.type, p.byRef));
  }
  return ok;
}

void Checker::checkPluginSignatureTypes(const FuncDecl& f) {
  for (const Param& p : f.params) typeOf(p.type);  // reports an unknown type where it is written
  if (!f.result.name.empty()) typeOf(f.result);
}

void Checker::declarePluginGlobals() {
  for (auto& f : prog_.pluginGlobals) {
    std::string low = lowerCase(f->name);
    bool clash = false;
    for (const BuiltinDef& b : u_.pluginGlobals) clash = clash || lowerCase(b.name) == low;
    if (clash) {
      error(f->pos, "the plug-in method '" + f->name + "' is already declared; plug-ins register one routine per name");
      continue;
    }
    BuiltinDef b{f->name, "!M" + f->name, f->result.name, {}};
    bool ok = pluginParamRows(f->params, b.params);
    checkPluginSignatureTypes(*f);
    if (ok) u_.pluginGlobals.push_back(std::move(b));
  }
}

std::vector<const BuiltinDef*> Checker::builtinsNamed(const std::string& low) {
  std::vector<const BuiltinDef*> out;
  for (const BuiltinDef& b : u_.pluginGlobals)
    if (lowerCase(b.name) == low) out.push_back(&b);
  if (!out.empty()) return out;  // a plug-in's method hides a built-in of its name
  return findBuiltins(low);
}

}  // namespace qx::lang
