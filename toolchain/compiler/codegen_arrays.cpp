// Arrays: creation, disposal, element access, Append/Insert/Remove/Sort and
// Redim, through the runtime's array entry points.
#include "compiler/codegen_generator.h"

namespace qx::lang {

// Infix of the element-typed entry points (append, insert, sort, read, write). Variant uses the
// Object entries, and every kind not listed, Boolean included, uses Int.
std::string Gen::arrayKind(TypeKind k) {
  switch (k) {
    case TypeKind::Single: return "Single";
    case TypeKind::Double: return "Double";
    case TypeKind::String: return "String";
    case TypeKind::Object:
    case TypeKind::Variant: return "Object";
    default: return "Int";
  }
}

// Coarser than arrayKind, for the entry points where only releasing elements matters (dispose,
// remove, redim); Single and Double fall under Int here.
std::string Gen::storageKind(TypeKind k) {
  return k == TypeKind::String ? "String" : k == TypeKind::Object || k == TypeKind::Variant ? "Object" : "Int";
}

// A zero variable means no array and is skipped; the variable is cleared before the call, so it
// never holds a disposed array.
void Gen::disposeArray(const Type& t, const std::string& addr) {
  std::string skip = o_.newLabel();
  o_.ins("movl " + addr + ", %eax");
  o_.ins("testl %eax, %eax");
  o_.ins("jz " + skip);
  o_.ins("movl $0, " + addr);
  o_.ins("pushl %eax");
  o_.ins("call RuntimeDispose" + storageKind(t.elem) + "Array");
  o_.ins("addl $4, %esp");
  o_.label(skip);
}

// Creates an empty array that stays on the stack while one dimension per bound is added. Each
// bound comes from exprs, else from consts, else is -1, and with neither one dimension of -1 is
// added. Consts {4, 2} give AddIndex calls with 4, then 2.
void Gen::createArray(const std::vector<Expr*>& exprs, const std::vector<int32_t>& consts) {
  emitCall("RuntimeCreateArray", true);
  pushWord("%eax");
  size_t n = exprs.empty() ? consts.size() : exprs.size();
  if (n == 0) n = 1;
  for (size_t i = 0; i < n; i++) {
    if (!exprs.empty()) expr(*exprs[i]);
    else o_.ins("movl $" + std::to_string(consts.empty() ? -1 : consts[i]) + ", %eax");
    pushWord("%eax");
    pushWord("$0");
    // After the bound and 0 are pushed, the array sits 8 bytes up, so the call gets (array, 0,
    // bound).
    pushWord("8(%esp)");
    emitCall("RuntimeArrayCreateAddIndex", true);
    popWords(3);
  }
  o_.ins("movl (%esp), %eax");
  popWords(1);
}

void Gen::arrayAccess(Expr& e, ExprP* value) {
  Type elem = e.base->type.element();
  Type passed = elem.is(TypeKind::Single) ? Type::of(TypeKind::Double) : elem;
  std::string kind = arrayKind(elem.kind);
  int words = 0;
  if (value) {
    expr(**value);
    pushResult(passed, ownsResult(**value));
    words = passed.size() / 4;
  }
  int n = static_cast<int>(e.args.size());
  for (auto& a : e.args) {
    expr(*a);
    pushWord("%eax");
  }
  expr(*e.base);
  pushWord("%eax");
  // now: array at 0, index k at 4 * (n - k), the value above the indexes
  const char* mode = value ? "Write" : "Read";
  // Every index but the last is passed as (array, index k), first to RuntimeArrayStart...Access
  // and then to RuntimeArrayAdd...Index; with one index this loop does nothing.
  for (int k = 0; k + 1 < n; k++) {
    pushWord(mem(4 * (n - k), "%esp"));
    pushWord("4(%esp)");
    emitCall(std::string(k == 0 ? "RuntimeArrayStart" : "RuntimeArrayAdd") + mode + (k == 0 ? "Access" : "Index"), true);
    popWords(2);
  }
  // Each push moves the stack by a word, so the same offset walks down the value and the copy
  // keeps its word order.
  for (int w = 0; w < words; w++) pushWord(mem(4 * (n + words), "%esp"));  // a copy of the value
  pushWord(mem(4 * (1 + words), "%esp"));                                   // the last index
  pushWord(mem(4 * (1 + words), "%esp"));                                   // the array
  // An Integer read with one index calls RuntimeDirectReadIntArray; with two,
  // RuntimeArrayStartReadAccess and then RuntimeReadIntArray.
  std::string fn = std::string("Runtime") + (n == 1 ? "Direct" : "") + mode + kind + "Array";
  emitCall(fn, true);
  Type result = value ? Type::of(TypeKind::Void) : elem.is(TypeKind::Single) ? passed : elem;
  if (!value && elem.is(TypeKind::Boolean)) booleanResult();
  // The copied call words are popped plainly; dropWords then releases any owned index, array or
  // value word and keeps the result.
  popWords(2 + words);
  dropWords(n + 1 + words, result);
}

void Gen::arrayOp(Expr& e) {
  const Type& at = e.base->type;
  Type elem = at.element();
  Type passed = elem.is(TypeKind::Single) ? Type::of(TypeKind::Double) : elem;
  const std::string& op = e.name;
  int words = 0;
  // Pushed last to first, so insert is called as (array, position, value), remove as (array,
  // position) and append as (array, value).
  if (op == "append" || op == "insert") words += pushArg(e.args.back(), passed);
  if (op == "insert" || op == "remove") words += pushArg(e.args[0], Type::of(TypeKind::Integer));
  expr(*e.base);
  pushWord("%eax");
  words++;
  std::string fn;
  if (op == "ubound") fn = "RuntimeUBound";
  else if (op == "append") fn = "Runtime" + arrayKind(elem.kind) + "ArrayAppend";
  else if (op == "insert") fn = "Runtime" + arrayKind(elem.kind) + "ArrayInsert";
  else if (op == "remove") fn = "Runtime" + storageKind(elem.kind) + "ArrayRemove";
  else fn = "Runtime" + arrayKind(elem.kind) + "ArraySort";
  emitCall(fn, true);
  dropWords(words, op == "ubound" ? Type::of(TypeKind::Integer) : Type::of(TypeKind::Void));
}

// One call per dimension, (array, level, bound), with the array expression evaluated again at each
// level.
void Gen::redim(Expr& target) {
  const Type& at = target.base->type;
  for (size_t level = 0; level < target.args.size(); level++) {
    expr(*target.args[level]);
    pushWord("%eax");
    pushWord("$" + std::to_string(level));
    expr(*target.base);
    pushWord("%eax");
    emitCall("RuntimeRedim" + storageKind(at.elem) + "ArrayLevel", true);
    popWords(3);
  }
}

}  // namespace qx::lang
