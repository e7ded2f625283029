// The checker: resolves names, types every expression, inserts implicit
// conversions, lays out classes and collects what the code generator needs.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compiler/ast.h"
#include "compiler/bindings.h"

namespace qx::lang {

struct ConstValue {
  Type type;
  int64_t ival = 0;
  double fval = 0;
  std::string sval;
};

// Everything the checker resolved for one program.
struct Unit {
  std::deque<ClassInfo> classStore;
  std::deque<Var> varStore;
  std::deque<Func> funcStore;
  std::vector<ClassInfo*> classes;  // class table order (index = position)
  std::vector<ClassInfo*> modules;
  std::vector<ClassInfo*> windows;
  std::vector<Var*> globals;
  std::vector<Func*> functions;     // compiled functions, in source order
  Func* mainSub = nullptr;          // a module's Sub Main
  std::map<std::pair<const ClassBinding*, const MethodDef*>, Func*> externalMethods;
  std::deque<BuiltinDef> pluginGlobals;  // the program's "Declare Plugin" rows
  std::deque<ClassBinding> pluginClasses;  // the program's "Declare Plugin Class" rows

  ClassInfo* runtimeException = nullptr;  // set when some code needs it
  bool stackCheck = true;                 // code generation: the stack check on entry
  bool optimise = true;                   // code generation: registers for loop counters, Self unchecked
};

// Checks prog; errors go to diag. The unit is usable for code generation
// only when diag has no errors afterwards.
// Global Integer constants from outside the sources (the project's named
// pictures, sounds, cursors, databases and movies) may be given.
void check(Program& prog, Unit& unit, Diagnostics& diag,
           const std::vector<std::pair<std::string, int32_t>>& constants = {});

}  // namespace qx::lang
