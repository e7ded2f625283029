// Building a String piece by piece: an assignment v = v + a + b + ... (or
// &) to a String variable or to a field of Self, a left-nested chain whose
// innermost left operand is v itself, appends each piece to v's record
// (StringAppendTo), which grows in place when v holds its only reference,
// instead of copying all of v once per piece. A piece Str(n) of an Integer
// appends n's digits (StringAppendInteger) without a record of its own.
//
// The pieces are all computed first, left to right, while v still holds
// its old text, as the concatenation computes them; a piece that is v
// itself is held with a reference of its own, so that growing v's record
// does not change it. The result is that of the concatenation as long as
// v cannot change while the pieces are computed: a local changes only when
// a piece passes it to a call (which may take it ByRef); a module variable,
// a ByRef parameter or a field also when a piece runs the program's code.
#include "compiler/codegen_generator.h"

namespace qx::lang {

namespace {

// Whether a call in e takes the variable v itself as an argument.
bool passesVariable(const Expr& e, const Var* v) {
  for (const ExprP& a : e.args)
    if ((a->sem == Sem::Var && a->var == v) || passesVariable(*a, v)) return true;
  return (e.base && passesVariable(*e.base, v)) || (e.rhs && passesVariable(*e.rhs, v));
}

// Whether computing e may run the program's own code (a method, a
// property, a constructor).
bool runsProgramCode(const Expr& e) {
  if (e.sem == Sem::Call || e.sem == Sem::PropGet || e.sem == Sem::RaiseEvent || e.kind == ExprKind::New) return true;
  if (e.base && runsProgramCode(*e.base)) return true;
  if (e.rhs && runsProgramCode(*e.rhs)) return true;
  for (const ExprP& a : e.args)
    if (runsProgramCode(*a)) return true;
  return false;
}

// Str(n) of an Integer n.
bool integerText(const Expr& e) { return e.sem == Sem::Builtin && e.builtin->entry == "StringStrInteger"; }

bool isSelf(const Expr& e) { return (e.kind == ExprKind::Self || e.kind == ExprKind::Me) && e.sem != Sem::OwnerWindow; }

// Whether e reads the String that target assigns: the same variable, or
// the same field of Self.
bool sameString(const Expr& e, const Expr& target) {
  if (e.sem != target.sem || e.var != target.var || e.parenthesised) return false;
  return e.sem == Sem::Var || (e.sem == Sem::Field && isSelf(*e.base));
}

// The pieces of value when it is target + piece + piece ..., left to right.
bool chainPieces(const Expr& target, ExprP& value, std::vector<ExprP*>& pieces) {
  ExprP* node = &value;
  while ((*node)->kind == ExprKind::Binary && (*node)->name == "&" && (node == &value || !(*node)->parenthesised)) {
    pieces.insert(pieces.begin(), &(*node)->rhs);
    node = &(*node)->base;
  }
  return !pieces.empty() && sameString(**node, target);
}

bool appendable(const Expr& target) {
  if (!target.type.is(TypeKind::String)) return false;
  return target.sem == Sem::Var || (target.sem == Sem::Field && isSelf(*target.base));
}

// Whether v may change while the pieces are computed.
bool changesMeanwhile(const Expr& target, const std::vector<ExprP*>& pieces) {
  const Var* v = target.var;
  bool local = target.sem == Sem::Var && v->storage != Storage::Global && !v->byRef;
  for (ExprP* p : pieces)
    if ((target.sem == Sem::Var && passesVariable(**p, v)) || (!local && runsProgramCode(**p))) return true;
  return false;
}

}  // namespace

void Gen::pushAppendTarget(const Expr& target) {
  if (target.sem == Sem::Var) {
    pushAddress(*target.var);
    return;
  }
  o_.ins("movl 8(%ebp), %eax");  // Self
  o_.ins("leal " + mem(target.var->offset, "%eax") + ", %eax");
  pushWord("%eax");
}

bool Gen::appendChain(Expr& target, ExprP& value) {
  std::vector<ExprP*> pieces;
  if (!appendable(target) || !chainPieces(target, value, pieces) || changesMeanwhile(target, pieces)) return false;
  const Type text = Type::of(TypeKind::String);
  for (ExprP* p : pieces) {
    if (integerText(**p)) {
      pushArg((*p)->args[0], Type::of(TypeKind::Integer));
      continue;
    }
    expr(**p);
    bool owned = ownsResult(**p);
    if (!owned && sameString(**p, target)) {
      lock(text);
      owned = true;
    }
    pushResult(text, owned);
  }
  // piece k lies n - 1 - k words above the stack's top before each append
  int n = static_cast<int>(pieces.size());
  for (int k = 0; k < n; k++) {
    pushWord(mem(4 * (n - 1 - k), "%esp"));
    pushAppendTarget(target);
    emitCall(integerText(**pieces[k]) ? "StringAppendInteger" : "StringAppendTo", false);
    popWords(2);
  }
  dropWords(n, Type::of(TypeKind::Void));
  return true;
}

}  // namespace qx::lang
