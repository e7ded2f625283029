// The checker of the application language: the passes over a program
// (declarations, class layout, virtual method tables, bodies) in order.
#include "compiler/sema_checker.h"

namespace qx::lang {

void Checker::addConstant(const std::string& name, int32_t value) {
  ConstValue cv;
  cv.type = Type::of(TypeKind::Integer);
  cv.ival = value;
  globalConsts_[lowerCase(name)] = cv;
}

void Checker::run() {
  declarePluginClasses();
  declareContainers();
  resolveHeaders();
  checkPluginMemberTypes();
  declarePluginGlobals();
  declareMembers();
  indexMembers();
  layoutClasses();
  buildVTables();
  checkBodies();
  assignIndexes();
}

void check(Program& prog, Unit& unit, Diagnostics& diag, const std::vector<std::pair<std::string, int32_t>>& constants) {
  Checker c(prog, unit, diag);
  for (const auto& [name, value] : constants) c.addConstant(name, value);
  c.run();
}

}  // namespace qx::lang
