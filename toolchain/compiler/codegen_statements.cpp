// Statements: assignments, loads and stores, control flow, Try and Finally.
#include "compiler/codegen_generator.h"
#include "compiler/line_marks.h"

namespace qx::lang {

// Writes a .loc directive with p.file plus one, so file 0 is written as file 1, and, when the
// output carries a line-mark table, records the same position there too.
void Gen::loc(SourcePos p) {
  o_.ins(".loc " + std::to_string(p.file + 1) + " " + std::to_string(p.line) + " " + std::to_string(p.column));
  if (o_.lines) o_.lines->mark(o_, p);
}

void Gen::block(Block& b) {
  for (auto& s : b) statement(*s);
}

void Gen::statement(Stmt& s) {
  // Every statement, Const included, gets its location mark before any of its code.
  loc(s.pos);
  switch (s.kind) {
    case StmtKind::Dim: return dimStmt(s);
    case StmtKind::Const: return;
    case StmtKind::Assign: return assign(*s.target, s.value);
    case StmtKind::Call:
      // A call used as a statement still leaves a result in %eax or on the x87 stack; discard pops
      // or releases it according to its type.
      expr(*s.value);
      discard(*s.value);
      return;
    case StmtKind::If: return ifStmt(s);
    case StmtKind::Select: return selectStmt(s);
    case StmtKind::For: return forStmt(s);
    case StmtKind::While: return whileStmt(s);
    case StmtKind::Do: return doStmt(s);
    case StmtKind::Exit: return exitStmt(s);
    case StmtKind::Return: return returnStmt(s);
    case StmtKind::Raise:
      // The exception object is pushed as an argument of its own type, and the one argument word
      // is popped after the runtime call.
      pushArg(s.value, s.value->type);
      emitCall("RuntimeRaiseException", true);
      popWords(1);
      return;
    case StmtKind::Try: return tryStmt(s);
    case StmtKind::Trace:
      pushArg(s.value, s.value->type);
      emitCall("lineTrace", true);
      dropWords(1, Type::of(TypeKind::Void));
      return;
    case StmtKind::Quit:
      emitCall("ApplicationQuit", false);
      return;
    case StmtKind::Redim:
      return redim(*s.target);
  }
}

// A Double or Single result sits in st(0) and is popped, so the x87 stack stays balanced across
// statements. A reference the expression owns is pushed with its owned marking and dropped, which
// disposes of it. An Integer, or a reference the expression does not own, needs nothing, since
// later code overwrites %eax.
void Gen::discard(Expr& e) {
  if (e.type.isFloat()) {
    o_.ins("fstp %st(0)");
  } else if (e.type.isRef() && ownsResult(e)) {
    pushWord("%eax", ownedWord(e.type));
    dropWords(1, Type::of(TypeKind::Void));
  }
}

// Arrays are disposed and created again from their bounds each time the Dim runs; scalars take the
// initial value or zero. store releases whatever a reference variable held before, so a Dim inside
// a loop does not keep the previous turn's object.
void Gen::dimStmt(Stmt& s) {
  if (s.isStatic) return;  // set once, when the program starts
  for (auto& n : s.names) {
    if (!n.var) continue;
    if (n.var->type.is(TypeKind::Array)) {
      disposeArray(n.var->type, mem(n.var->offset));  // a Dim that runs again starts afresh
      std::vector<Expr*> bounds;
      for (auto& b : n.bounds) bounds.push_back(b.get());
      // createArray leaves the new array in %eax, which goes straight into the slot without store,
      // since the old array was disposed just above.
      createArray(bounds, {});
      o_.ins("movl %eax, " + mem(n.var->offset));
      continue;
    }
    if (s.value) {
      expr(*s.value);
      storeVar(*n.var, ownsResult(*s.value));
    } else if (n.var->type.isFloat()) {
      o_.ins("fldz");
      storeVar(*n.var, false);
    } else {
      o_.ins("xorl %eax, %eax");
      // A zero reference has nothing to lock, so it counts as owned; for Integer and Boolean the
      // flag has no effect.
      storeVar(*n.var, true);
    }
  }
}

std::string Gen::varAddr(const Var& v) {
  // A variable that a loop holds in a register resolves to that register's name, so every load,
  // store and compare of it uses the register instead of the slot. A parameter with its own copy
  // is addressed at copyOffset.
  if (auto r = registers_.find(&v); r != registers_.end()) return r->second;
  switch (v.storage) {
    case Storage::Local: return mem(v.offset);
    case Storage::Param: return mem(ownCopy(v) ? v.copyOffset : v.offset);
    case Storage::Global: return v.label;
    case Storage::Field: break;
  }
  return "?";
}

// Double and Single values travel on the x87 stack and every other type in %eax; store, discard
// and returnStmt rely on the same convention.
void Gen::load(const Type& t, const std::string& addr) {
  if (t.is(TypeKind::Double)) o_.ins("fldl " + addr);
  else if (t.is(TypeKind::Single)) o_.ins("flds " + addr);
  else o_.ins("movl " + addr + ", %eax");
}

// For a reference, the new value is locked before the old one, kept in %ecx, is released. So x = x
// locks and then releases the same object and never leaves it unheld in between. owned means the
// caller already holds a reference for the variable to take over.
void Gen::store(const Type& t, const std::string& addr, bool owned) {
  if (t.is(TypeKind::Double)) {
    o_.ins("fstpl " + addr);
  } else if (t.is(TypeKind::Single)) {
    o_.ins("fstps " + addr);
  } else if (t.isRef()) {
    if (!owned) lock(t);
    o_.ins("movl " + addr + ", %ecx");
    o_.ins("movl %eax, " + addr);
    releaseDropped(t, "%ecx");
  } else {
    o_.ins("movl %eax, " + addr);
  }
}

// A ByRef parameter's slot holds the address of the caller's variable, which is loaded into %edx
// and stored through. Any lock happens before %edx is loaded, and store is then told the value is
// owned so it does not lock a second time.
void Gen::storeVar(const Var& v, bool owned) {
  if (!v.byRef) return store(v.type, varAddr(v), owned);
  if (v.type.isRef() && !owned) lock(v.type);
  o_.ins("movl " + mem(v.offset) + ", %edx");
  store(v.type, "(%edx)", true);
}

void Gen::loadVar(const Var& v) {
  if (!v.byRef) return load(v.type, varAddr(v));
  o_.ins("movl " + mem(v.offset) + ", %ecx");
  load(v.type, "(%ecx)");
}

// A ByRef variable passes on the address it already holds, a global passes its label as an
// immediate, and a local or by-value parameter passes the frame address that leal computes.
void Gen::pushAddress(const Var& v) {
  if (v.byRef) pushWord(mem(v.offset));
  else if (v.storage == Storage::Global) pushWord("$" + v.label);
  else {
    o_.ins("leal " + varAddr(v) + ", %eax");
    pushWord("%eax");
  }
}

// A ByRef argument must be a variable, whose address is pushed as one word; other arguments are
// pushed as values of the parameter's type.
int Gen::pushParam(ExprP& e, const Var& p) {
  if (!p.byRef) return pushArg(e, p.type);
  pushAddress(*e->var);
  return 1;
}

// Each argument is described by its expression, its size in words (1 for ByRef, otherwise the
// type's size over four, so a Double takes 2) and a closure that pushes it, which pushArguments
// runs. f must have at least as many parameters as there are values.
int Gen::pushParams(std::vector<ExprP>& values, Func* f) {
  std::vector<ArgSlot> args;
  for (size_t i = 0; i < values.size(); i++) {
    const Var& p = *f->params[i];
    ExprP& v = values[i];
    args.push_back({v.get(), p.byRef ? 1 : p.type.size() / 4, [this, &v, &p] { return pushParam(v, p); }});
  }
  return pushArguments(args);
}

// v = v op e for an Integer v that a loop keeps in a register, e running no
// code: the operation works on the register itself.
bool Gen::updateHeldRegister(const Expr& target, Expr& value) {
  // Returns false unless the target is held in a register, the value is a plain binary operator on
  // Integers, its left operand is that same register and its right operand makes no call. For
  // example, with i in %ebx, i = i + n becomes one addl into %ebx. Any operator missing from the
  // table below also returns false.
  std::string reg = heldRegister(target);
  if (reg.empty() || value.kind != ExprKind::Binary || value.sem != Sem::None) return false;
  if (!value.type.is(TypeKind::Integer) || heldRegister(*value.base) != reg || !callFreeExpr(*value.rhs)) return false;
  static const std::map<std::string, std::string> ops = {
      {"+", "addl"}, {"-", "subl"}, {"*", "imull"}, {"and", "andl"}, {"or", "orl"}};
  auto op = ops.find(value.name);
  if (op == ops.end() || !value.rhs->type.is(TypeKind::Integer)) return false;
  std::string right = simpleOperand(*value.rhs);
  // A right operand with no simple form is computed into %eax first. Because it makes no call, no
  // code runs that could read the register-held variable's stale slot.
  if (right.empty()) {
    expr(*value.rhs);
    right = "%eax";
  }
  o_.ins(op->second + " " + right + ", " + reg);
  return true;
}

void Gen::assign(Expr& target, ExprP& value) {
  // A String assignment that builds on its own target is appended in place when appendChain
  // accepts it; every other assignment is handled by target kind below.
  if (appendChain(target, value)) return;
  if (target.sem == Sem::Var) {
    if (updateHeldRegister(target, *value)) return;
    expr(*value);
    storeVar(*target.var, ownsResult(*value));
    return;
  }
  if (target.sem == Sem::Field) {
    // The value is pushed first and the object on top of it. objectOperand also leaves the object
    // in %eax, so the field is addressed off %eax and the value lies 4 bytes up the stack (its low
    // word, for a Double).
    int words = pushArg(value, target.type);
    objectOperand(target.base);
    const std::string addr = mem(target.var->offset, "%eax");
    int vOff = 4;  // the object is on top, the value below it
    const Type& t = target.type;
    if (t.is(TypeKind::Double)) {
      o_.ins("fldl " + mem(vOff, "%esp"));
      o_.ins("fstpl " + addr);
    } else if (t.is(TypeKind::Single)) {
      o_.ins("flds " + mem(vOff, "%esp"));
      o_.ins("fstps " + addr);
    } else if (t.isRef()) {
      // vs_ records how each pushed word is held, and the value's entry is second from the end,
      // under the object's. A Plain (borrowed) value is locked, with %eax saved around the call.
      // Its entry is then marked Plain, so dropping it later does not release the reference the
      // field now keeps.
      size_t vIndex = vs_.size() - 2;
      if (vs_[vIndex] == Plain) {
        o_.ins("movl " + mem(vOff, "%esp") + ", %ecx");
        o_.ins("pushl %eax");
        o_.ins("pushl %ecx");
        o_.ins("call " + lockFn(t));
        o_.ins("addl $4, %esp");
        o_.ins("popl %eax");
      }
      vs_[vIndex] = Plain;  // the field takes over the reference
      o_.ins("movl " + mem(vOff, "%esp") + ", %ecx");
      // The old field value is taken into %edx and released only after the new one is in place.
      o_.ins("movl " + addr + ", %edx");
      o_.ins("movl %ecx, " + addr);
      releaseDropped(t, "%edx");
    } else {
      o_.ins("movl " + mem(vOff, "%esp") + ", %ecx");
      o_.ins("movl %ecx, " + addr);
    }
    dropWords(1 + words, Type::of(TypeKind::Void));
    return;
  }
  if (target.sem == Sem::ArrayElem) {
    // arrayAccess, given the value, stores into the element rather than reading it.
    arrayAccess(target, &value);
    return;
  }
  if (target.sem == Sem::Call && target.func->propertySetter) {  // a computed property
    Func* set = target.func->propertySetter;
    int words = pushArg(value, set->params[0]->type);
    objectOperand(target.base);
    emitCall(set->label, true);
    dropWords(words + 1, Type::of(TypeKind::Void));
    return;
  }
  if (target.sem == Sem::Call && !target.func->setter.empty()) {  // obj.Cell(r, c) = v
    Func* f = target.func;
    int words = pushArg(value, f->result);
    // Arguments are pushed last to first after the value. For obj.Cell(r, c) = v the stack holds,
    // from the top down, obj, r, c and v when the setter is called.
    for (size_t i = target.args.size(); i-- > 0;) words += pushArg(target.args[i], f->params[i]->type);
    objectOperand(target.base);
    emitCall(f->setter, true);
    dropWords(words + 1, Type::of(TypeKind::Void));
    return;
  }
  if (target.sem == Sem::PropGet) {
    int words = pushArg(value, target.type);
    // The property's selector goes between the value and the object, which is why two words beyond
    // the value are dropped.
    pushWord("$" + std::to_string(target.prop->selector));
    objectOperand(target.base);
    emitCall(target.prop->setter, true);
    dropWords(2 + words, Type::of(TypeKind::Void));
  }
}

// Self is never nil inside a method: its caller checked the object.
bool Gen::neverNil(const Expr& e) {
  return (e.kind == ExprKind::Self || e.kind == ExprKind::Me) && e.sem != Sem::OwnerWindow;
}

void Gen::objectOperand(ExprP& e) {
  expr(*e);
  // An owned object is marked OwnedObject so that dropping its word disposes of it. Without
  // optimisation every object, Self included, is checked for nil.
  pushWord("%eax", ownsResult(*e) ? OwnedObject : Plain);
  if (!u_.optimise || !neverNil(*e)) nilCheck();
}

void Gen::condJumpFalse(Expr& c, const std::string& target) {
  // The branch uses the inverse condition and jumps to target when the test fails. For i <= n it
  // emits jg, because cmpl right, left sets the flags from left minus right. A register-held left
  // operand is compared directly with a simple right operand; otherwise intOperands gives the
  // right operand with the left one in %eax. The jumps are signed, and the remaining operator (>=)
  // gets jl.
  if (isIntCompare(c)) {  // compare and branch without making a Boolean
    std::string held = heldRegister(*c.base), right = held.empty() ? "" : simpleOperand(*c.rhs);
    if (!right.empty()) o_.ins("cmpl " + right + ", " + held);
    else o_.ins("cmpl " + intOperands(c) + ", %eax");
    const std::string& op = c.name;
    std::string jump = op == "=" ? "jne" : op == "<>" ? "je" : op == "<" ? "jge" : op == "<=" ? "jg" : op == ">" ? "jle" : "jl";
    o_.ins(jump + " " + target);
    return;
  }
  // Any other condition is computed as a Boolean in %eax, with zero meaning false.
  expr(c);
  o_.ins("testl %eax, %eax");
  o_.ins("jz " + target);
}

void Gen::ifStmt(Stmt& s) {
  // Each arm's failing condition jumps to the label after its body, where the next arm or the Else
  // begins.
  std::string end = o_.newLabel();
  for (auto& arm : s.arms) {
    std::string next = o_.newLabel();
    condJumpFalse(*arm.cond, next);
    block(arm.body);
    // When optimising, the last arm with no Else omits its jump to end, because next and end are
    // then adjacent.
    if (&arm != &s.arms.back() || !s.elseBody.empty() || !u_.optimise) o_.ins("jmp " + end);
    o_.label(next);
  }
  block(s.elseBody);
  o_.label(end);
}

void Gen::selectStmt(Stmt& s) {
  if (!s.hidden) return;
  expr(*s.value);
  storeVar(*s.hidden, ownsResult(*s.value));
  std::string end = o_.newLabel();
  for (auto& c : s.cases) {
    std::string body = o_.newLabel(), next = o_.newLabel();
    // A Case matches when any of its items is true, and the first true item jumps to the body. A
    // Case with no items has no jump to next and falls straight into its body.
    for (auto& it : c.items) {
      expr(*it.cond);
      o_.ins("testl %eax, %eax");
      o_.ins("jnz " + body);
    }
    if (!c.items.empty()) o_.ins("jmp " + next);
    o_.label(body);
    block(c.body);
    o_.ins("jmp " + end);
    o_.label(next);
  }
  o_.label(end);
  // Storing zero as owned releases the subject's reference right after the Select.
  if (s.hidden->type.isRef()) {  // the subject is not needed any more
    o_.ins("xorl %eax, %eax");
    storeVar(*s.hidden, true);
  }
}

bool callFreeExpr(const Expr& e) {
  // Returns true only when computing e calls nothing: a constant or variable of a non-reference,
  // non-array type, a numeric-to-numeric conversion of one, or unary and binary operators over
  // them. ^ and & are refused whatever their operands, so i + 2 * j qualifies and x ^ 2 does not.
  switch (e.sem) {
    case Sem::Value:
    case Sem::Var: return !e.type.isRef() && !e.type.is(TypeKind::Array);
    case Sem::Convert: return e.type.isNumeric() && e.base->type.isNumeric() && callFreeExpr(*e.base);
    case Sem::None: break;
    default: return false;
  }
  if (e.kind == ExprKind::Unary) return !e.type.isRef() && callFreeExpr(*e.base);
  if (e.kind != ExprKind::Binary || e.name == "^" || e.name == "&") return false;
  return !e.base->type.isRef() && !e.rhs->type.isRef() && callFreeExpr(*e.base) && callFreeExpr(*e.rhs);
}

namespace {

// Declared ahead because callFreeStmt and callFreeBlock call each other.
bool callFreeBlock(const Block& b, std::vector<ExitKind>& loops);

// Code for s makes no call, and every Exit in it ends a loop inside the
// loops listed (those from the loop being compiled inward).
bool callFreeStmt(const Stmt& s, std::vector<ExitKind>& loops) {
  // Pushes the nested loop's kind while its body is checked, so an Exit inside may name a loop
  // that lies within the compiled one.
  auto inLoop = [&](ExitKind k, const Block& body) {
    loops.push_back(k);
    bool ok = callFreeBlock(body, loops);
    loops.pop_back();
    return ok;
  };
  switch (s.kind) {
    case StmtKind::Assign:
      return s.target->sem == Sem::Var && callFreeExpr(*s.target) && callFreeExpr(*s.value);
    case StmtKind::If:
      for (const IfArm& a : s.arms)
        if (!callFreeExpr(*a.cond) || !callFreeBlock(a.body, loops)) return false;
      return callFreeBlock(s.elseBody, loops);
    case StmtKind::While: return callFreeExpr(*s.value) && inLoop(ExitKind::While, s.body);
    case StmtKind::Do: return (!s.value || callFreeExpr(*s.value)) && inLoop(ExitKind::Do, s.body);
    case StmtKind::For:
      return s.target->sem == Sem::Var && callFreeExpr(*s.target) && callFreeExpr(*s.from) &&
             callFreeExpr(*s.to) && inLoop(ExitKind::For, s.body);
    case StmtKind::Exit:
      // An Exit with no kind ends the innermost loop, which is always listed. An Exit While in a
      // For body with no inner While would jump past the end label where the loop's registers are
      // handed back, so it fails. Exit Sub fails too.
      return s.exitKind == ExitKind::Any ||
             std::find(loops.begin(), loops.end(), s.exitKind) != loops.end();
    // Any other statement, such as Dim, Return, Select, Try or a call, makes the block unsuitable.
    default: return false;
  }
}

bool callFreeBlock(const Block& b, std::vector<ExitKind>& loops) {
  for (const StmtP& s : b)
    if (!callFreeStmt(*s, loops)) return false;
  return true;
}

// How often each Integer or Boolean local is named in code that makes no
// call (the loop bodies above), in the order they first appear.
void countScalarLocals(const Expr* e, std::vector<std::pair<const Var*, int>>& uses) {
  if (!e) return;
  if (e->sem == Sem::Var && e->var->storage == Storage::Local &&
      (e->var->type.is(TypeKind::Integer) || e->var->type.is(TypeKind::Boolean))) {
    // A linear search keeps the vector in first-appearance order, which the stable sort in
    // takeLoopRegisters preserves among equal counts.
    auto it = std::find_if(uses.begin(), uses.end(), [&](auto& u) { return u.first == e->var; });
    if (it == uses.end()) uses.push_back({e->var, 1});
    else it->second++;
  }
  countScalarLocals(e->base.get(), uses);
  countScalarLocals(e->rhs.get(), uses);
}

void countScalarLocals(const Block& b, std::vector<std::pair<const Var*, int>>& uses) {
  for (const StmtP& s : b) {
    for (const Expr* e : {s->target.get(), s->value.get(), s->from.get(), s->to.get()}) countScalarLocals(e, uses);
    // A For's end value lives in its hidden variable, which no expression names, so a temporary
    // Var expression counts it once.
    if (s->kind == StmtKind::For && s->hidden) {  // read at every turn of that loop
      Expr end;
      end.sem = Sem::Var;
      end.var = s->hidden;
      countScalarLocals(&end, uses);
    }
    for (const IfArm& a : s->arms) {
      countScalarLocals(a.cond.get(), uses);
      countScalarLocals(a.body, uses);
    }
    countScalarLocals(s->elseBody, uses);
    countScalarLocals(s->body, uses);
  }
}

// Whether code that makes no call (the loop bodies above) stores into v:
// only assignments and For counters can.
bool storesInto(const Block& b, const Var* v) {
  for (const StmtP& s : b) {
    // Checks s->target->var for Assign and For alike; in call-free blocks every Assign targets a
    // plain variable.
    if ((s->kind == StmtKind::Assign || s->kind == StmtKind::For) && s->target->var == v) return true;
    for (const IfArm& a : s->arms)
      if (storesInto(a.body, v)) return true;
    if (storesInto(s->elseBody, v) || storesInto(s->body, v)) return true;
  }
  return false;
}

}  // namespace

// While a For loop whose body makes no call runs, its Integer counter, its
// end value and the Integer and Boolean locals its body names most live in
// the registers that the frame saves (EBX, EDI, ESI); they are loaded before
// the loop and go back to their slots when it ends. Nothing can read the
// slots meanwhile, as no code of the program or the runtime runs. Returns
// the locals given registers, which the caller hands back.
std::vector<const Var*> Gen::takeLoopRegisters(const Stmt& s) {
  const Var& v = *s.target->var;
  // Takes no registers when the counter is not an Integer local, is already held by an enclosing
  // loop, or the body could call or exit past this loop.
  if (v.storage != Storage::Local || !v.type.is(TypeKind::Integer) || registers_.count(&v)) return {};
  std::vector<ExitKind> loops{ExitKind::For};
  if (!callFreeBlock(s.body, loops)) return {};
  // The counter weighs 1 << 30 and the end value 1 << 29, far above any real count, so they come
  // first and second. The body's locals follow by count, with ties in order of first appearance.
  std::vector<std::pair<const Var*, int>> uses = {{&v, 1 << 30}, {s.hidden, 1 << 29}};
  countScalarLocals(s.body, uses);
  std::stable_sort(uses.begin(), uses.end(), [](auto& a, auto& b) { return a.second > b.second; });
  std::vector<const Var*> taken;
  // A register held by an enclosing loop is skipped, and locals that loop holds are passed over.
  // Inside a loop that took %ebx and %edi, an inner loop gets only %esi, for its own counter.
  for (const char* r : {"%ebx", "%edi", "%esi"}) {
    bool used = false;
    for (auto& [var, reg] : registers_) used = used || reg == r;
    if (used) continue;
    while (!uses.empty() && registers_.count(uses.front().first)) uses.erase(uses.begin());
    if (uses.empty()) break;
    const Var* w = uses.front().first;
    // The slot's current value is loaded so the local keeps its value on entry; from here on
    // varAddr names the register.
    o_.ins("movl " + varAddr(*w) + ", " + r);
    registers_[w] = r;
    taken.push_back(w);
  }
  return taken;
}

void Gen::giveBackRegisters(const std::vector<const Var*>& taken) {
  for (const Var* w : taken) {
    // The mapping is erased before varAddr is asked, so varAddr names the stack slot and the
    // register's value goes back there.
    std::string reg = registers_[w];
    registers_.erase(w);
    o_.ins("movl " + reg + ", " + varAddr(*w));
  }
}

// Whether the end of an Integer For loop is a constant that the counter
// can pass by one step without leaving the Integer range, and only the
// loop itself moves the counter, so that the loop needs no overflow test.
bool Gen::endLeavesRoomForStep(const Stmt& s) const {
  const Expr& to = *s.to;
  if (!s.target->var->type.is(TypeKind::Integer) || to.sem != Sem::Value || !to.type.is(TypeKind::Integer)) return false;
  if (storesInto(s.body, s.target->var)) return false;
  // Step 1 with To 100 qualifies, since 100 <= INT32_MAX - 1, but To INT32_MAX does not, because
  // the counter would overflow on leaving. The bounds are computed in int64_t, so INT32_MAX - step
  // cannot itself overflow.
  int64_t step = s.step ? s.step->ival : 1;
  int64_t last = to.ival;
  return step > 0 ? last <= INT32_MAX - step : last >= INT32_MIN - step;
}

// A loop whose counter and end are in registers and whose end leaves room
// for a step: tested once before the body, then at its foot, so that each
// round ends in a single conditional jump.
void Gen::registerLoop(Stmt& s, bool down) {
  std::string counter = varAddr(*s.target->var), last = varAddr(*s.hidden);
  std::string body = o_.newLabel(), end = o_.newLabel();
  // For i = 1 To 3, the entry test passes and the body runs for 1, 2 and 3. The foot's compare of
  // 4 then fails, leaving i at 4, one step past the end, and endLeavesRoomForStep has checked that
  // this step fits.
  o_.ins("cmpl " + last + ", " + counter);
  o_.ins(std::string(down ? "jl " : "jg ") + end);
  o_.label(body);
  // The loop's record gives exitStmt its end label, the try state and the number of open Finallies
  // when the loop began.
  loops_.push_back({ExitKind::For, end, tryState_, finallies_.size()});
  block(s.body);
  loops_.pop_back();
  o_.ins("addl $" + std::to_string(s.step ? s.step->ival : 1) + ", " + counter);
  o_.ins("cmpl " + last + ", " + counter);
  o_.ins(std::string(down ? "jge " : "jle ") + body);
  o_.label(end);
}

void Gen::forStmt(Stmt& s) {
  Var& v = *s.target->var;
  const Type& t = v.type;
  std::vector<const Var*> held;
  // Registers are taken before the start and end values are stored, so those stores land in the
  // registers.
  if (u_.optimise) held = takeLoopRegisters(s);
  bool down = false;
  if (s.step) down = t.is(TypeKind::Integer) ? s.step->ival < 0 : s.step->fval < 0;
  expr(*s.from);
  storeVar(v, false);
  expr(*s.to);
  storeVar(*s.hidden, false);
  if (registers_.count(&v) && endLeavesRoomForStep(s)) {
    registerLoop(s, down);
    giveBackRegisters(held);
    return;
  }
  std::string top = o_.newLabel(), end = o_.newLabel();
  o_.label(top);
  // A register-held counter is compared in place; otherwise it is loaded into %eax for the test.
  std::string counter = registers_.count(&v) ? varAddr(v) : "";
  if (t.is(TypeKind::Integer)) {
    if (counter.empty()) {
      o_.ins("movl " + varAddr(v) + ", %eax");
      counter = "%eax";
    }
    o_.ins("cmpl " + varAddr(*s.hidden) + ", " + counter);
    o_.ins(std::string(down ? "jl " : "jg ") + end);
  } else {
    // The end and then the counter are loaded. fucomip compares the counter in st(0) with the end
    // and pops it, fstp pops the end, and ja or jb reads the flags that fucomip sets.
    o_.ins("fldl " + varAddr(*s.hidden));
    o_.ins("fldl " + varAddr(v));
    o_.ins("fucomip %st(1), %st");
    o_.ins("fstp %st(0)");
    o_.ins(std::string(down ? "jb " : "ja ") + end);
  }
  loops_.push_back({ExitKind::For, end, tryState_, finallies_.size()});
  block(s.body);
  loops_.pop_back();
  if (t.is(TypeKind::Integer)) {
    // A counter that would pass the Integer limits has gone past the end:
    // the loop ends there, the counter keeping its last value.
    int64_t step = s.step ? s.step->ival : 1;
    // For i = 2147483646 To 2147483647, addl overflows after the second turn, jno falls through,
    // subl restores 2147483647 and the loop ends.
    if (registers_.count(&v)) {  // in place, taken back when it passed the limit
      o_.ins("addl $" + std::to_string(step) + ", " + varAddr(v));
      o_.ins("jno " + top);
      o_.ins("subl $" + std::to_string(step) + ", " + varAddr(v));
      o_.label(end);
      giveBackRegisters(held);
      return;
    } else {
      o_.ins("movl " + varAddr(v) + ", %eax");
      o_.ins("addl $" + std::to_string(step) + ", %eax");
      // On overflow the sum in %eax is never stored, so the slot keeps the last value.
      o_.ins("jo " + end);
      o_.ins("movl %eax, " + varAddr(v));
    }
  } else {
    double step = s.step ? s.step->fval : 1.0;
    o_.ins("fldl " + varAddr(v));
    o_.ins("faddl " + o_.doubleConst(step));
    o_.ins("fstpl " + varAddr(v));
  }
  o_.ins("jmp " + top);
  o_.label(end);
  giveBackRegisters(held);
}

void Gen::whileStmt(Stmt& s) {
  std::string top = o_.newLabel(), end = o_.newLabel();
  o_.label(top);
  condJumpFalse(*s.value, end);
  loops_.push_back({ExitKind::While, end, tryState_, finallies_.size()});
  block(s.body);
  loops_.pop_back();
  o_.ins("jmp " + top);
  o_.label(end);
}

void Gen::doStmt(Stmt& s) {
  std::string top = o_.newLabel(), end = o_.newLabel();
  o_.label(top);
  // Until inverts the test. At the top, While leaves when the condition is zero and Until when it
  // is not; at the foot, While loops back on nonzero and Until on zero. With no condition, the
  // foot jumps back unconditionally.
  if (s.value && !s.condAtEnd) {
    expr(*s.value);
    o_.ins("testl %eax, %eax");
    o_.ins(std::string(s.isUntil ? "jnz " : "jz ") + end);
  }
  loops_.push_back({ExitKind::Do, end, tryState_, finallies_.size()});
  block(s.body);
  loops_.pop_back();
  if (s.value && s.condAtEnd) {
    expr(*s.value);
    o_.ins("testl %eax, %eax");
    o_.ins(std::string(s.isUntil ? "jz " : "jnz ") + top);
  } else {
    o_.ins("jmp " + top);
  }
  o_.label(end);
}

bool Gen::emitFinallies(size_t depth) {
  // Inlines, innermost first, the Finally bodies of the Trys entered beyond depth, for an Exit or
  // Return that leaves them. With three open and depth 1, bodies 2 and then 1 are compiled.
  // Returns whether any body was emitted.
  if (finallies_.size() <= depth) return false;
  std::vector<FinallyCtx> saved = finallies_;
  for (size_t i = saved.size(); i-- > depth;) {
    // finallies_ is cut to the Finallies outside this one while its body compiles, so an Exit or
    // Return inside a Finally inlines only outer ones and never this one again.
    finallies_.resize(i);
    // The try state is set to the Try's outer state first, so an exception the Finally raises goes
    // to the enclosing Try.
    o_.ins("movl $" + std::to_string(saved[i].outerState) + ", " + mem(frame::kTryState));
    int state = tryState_;
    tryState_ = saved[i].outerState;
    block(*saved[i].body);
    tryState_ = state;
  }
  // Code after the Exit or Return is still compiled inside those Trys, so the list is restored.
  finallies_ = saved;
  return true;
}

void Gen::exitStmt(Stmt& s) {
  if (s.exitKind == ExitKind::Sub || s.exitKind == ExitKind::Function) {
    emitFinallies(0);
    o_.ins("jmp " + retLabel_);
    return;
  }
  // The innermost loop of the named kind is left, or the innermost loop for an Exit with no kind,
  // and only Finallies opened inside that loop run.
  for (auto l = loops_.rbegin(); l != loops_.rend(); ++l) {
    if (s.exitKind != ExitKind::Any && l->kind != s.exitKind) continue;
    bool ran = emitFinallies(l->finallyDepth);
    // The state is rewritten after inlined Finallies, each of which leaves it at its Try's outer
    // state, or when the loop began under another Try. Either way the frame holds the loop's state
    // after the jump.
    if (ran || l->tryState != tryState_) o_.ins("movl $" + std::to_string(l->tryState) + ", " + mem(frame::kTryState));
    o_.ins("jmp " + l->exitLabel);
    return;
  }
}

void Gen::returnStmt(Stmt& s) {
  if (s.value) {
    expr(*s.value);
    const Type& t = f_.result;
    if (t.is(TypeKind::Double) || t.is(TypeKind::Single)) {
      // Double and Single results are both stored as an 8-byte double in the frame's result slot.
      o_.ins("fstpl " + mem(frame::kResult));
    } else if (t.isRef() && f_.hasFinally) {  // a Finally may return again: release the earlier result
      store(t, mem(frame::kResult), ownsResult(*s.value));
    } else {
      if (t.isRef() && !ownsResult(*s.value)) lock(t);
      o_.ins("movl %eax, " + mem(frame::kResult));
    }
  }
  emitFinallies(0);
  o_.ins("jmp " + retLabel_);
}

void Gen::tryStmt(Stmt& s) {
  // Each Try's state is its position in tries_ plus one, so the Trys of one function get distinct
  // nonzero states; outer is the state restored on leaving.
  TryCtx t{static_cast<int>(tries_.size()) + 1, tryState_, o_.newLabel()};
  tries_.push_back(t);
  std::string end = o_.newLabel();
  int outer = tryState_;
  bool fin = s.hasFinally;
  std::string finNormal = o_.newLabel(), finRaised = o_.newLabel();
  int clauseState = outer;
  if (fin) {
    // A second state covers the Catch bodies. Its dispatch restores outer and jumps to the raised
    // Finally path, so an exception inside a Catch still runs the Finally. Pushing onto finallies_
    // makes an Exit or Return in the body or a Catch inline it.
    TryCtx c{static_cast<int>(tries_.size()) + 1, outer, o_.newLabel()};
    tries_.push_back(c);
    clauseState = c.id;
    dispatchCode_.push_back(c.dispatch + ":\n\tmovl $" + std::to_string(outer) + ", " + mem(frame::kTryState) +
                            "\n\tjmp " + finRaised + "\n");
    finallies_.push_back({&s.finallyBody, outer});
  }
  // The frame's try-state slot holds this Try's id while the body runs.
  o_.ins("movl $" + std::to_string(t.id) + ", " + mem(frame::kTryState));
  tryState_ = t.id;
  block(s.body);
  tryState_ = outer;
  // A body that ends normally reaches the Finally through finNormal, which resets the state
  // itself; without a Finally the state is reset here.
  if (fin) {
    o_.ins("jmp " + finNormal);
  } else {
    o_.ins("movl $" + std::to_string(outer) + ", " + mem(frame::kTryState));
    o_.ins("jmp " + end);
  }
  // The dispatch code is placed after the function; it jumps back here.
  std::string d = t.dispatch + ":\n";
  std::vector<std::string> clauseLabels;
  for (auto& c : s.catches) {
    std::string l = o_.newLabel();
    clauseLabels.push_back(l);
    // Catch classes are tested in source order with RuntimeObjectIsa on the exception in the slot,
    // and the first match wins; both argument words are removed after the call.
    d += "\tpushl $" + std::to_string(c.cls->index) + "\n\tpushl " + mem(frame::kExceptionSlot) +
         "\n\tcall RuntimeObjectIsa\n" + callSiteRecord({{frame_records::kNoHandler, 0}}) +
         "\taddl $8, %esp\n\ttestb %al, %al\n\tjnz " + l + "\n";
  }
  // No clause took it: the Finally, or the enclosing Try of this function.
  d += "\tmovl $" + std::to_string(outer) + ", " + mem(frame::kTryState) + "\n";
  if (fin) {
    d += "\tjmp " + finRaised + "\n";
  } else {
    // Without a Finally, the exception goes back to the function's handler at its _again entry
    // with the outer state in %eax, giving the enclosing Try its turn.
    d += "\tmovl " + mem(frame::kTryState) + ", %eax\n";
    d += "\tjmp " + handlerLabel_ + "_again\n";
  }
  dispatchCode_.push_back(d);
  for (size_t i = 0; i < s.catches.size(); i++) {
    CatchClause& c = s.catches[i];
    o_.label(clauseLabels[i]);
    // The clause's variable takes the exception from the slot.
    o_.ins("movl " + mem(frame::kExceptionSlot) + ", %eax");
    // The slot is cleared and the variable is stored as owned, so the slot's reference passes to
    // the variable without a lock.
    o_.ins("movl $0, " + mem(frame::kExceptionSlot));
    storeVar(*c.var, true);
    // The Catch body runs under clauseState, which is the Finally's catch state, or outer when
    // there is no Finally.
    o_.ins("movl $" + std::to_string(clauseState) + ", " + mem(frame::kTryState));
    tryState_ = clauseState;
    block(c.body);
    tryState_ = outer;
    o_.ins("jmp " + (fin ? finNormal : end));
  }
  if (fin) finallyParts(s, outer, finNormal, finRaised, end);
  o_.label(end);
}

void Gen::finallyParts(Stmt& s, int outer, const std::string& normal, const std::string& raised, const std::string& end) {
  // Popped before the Finally body compiles, so an Exit or Return inside it does not inline this
  // Finally into itself.
  finallies_.pop_back();
  o_.label(normal);
  o_.ins("movl $" + std::to_string(outer) + ", " + mem(frame::kTryState));
  block(s.finallyBody);
  o_.ins("jmp " + end);
  // reached from the handler with the try state at `outer`
  const std::string held = mem(s.hidden->offset);
  o_.label(raised);
  // On the raised path the exception moves from the slot into the hidden variable, so the slot is
  // free while the Finally runs.
  o_.ins("movl " + mem(frame::kExceptionSlot) + ", %eax");
  o_.ins("movl $0, " + mem(frame::kExceptionSlot));
  o_.ins("movl " + held + ", %ecx");  // left by an earlier run whose Finally raised
  o_.ins("movl %eax, " + held);
  o_.ins("pushl %ecx");
  o_.ins("call RuntimeUnlockObject");
  o_.ins("addl $4, %esp");
  block(s.finallyBody);
  // Afterwards the held exception returns to the slot and the hidden variable is zeroed, leaving
  // the slot its only holder. Whatever the slot held meanwhile is unlocked, and the exception is
  // raised again.
  o_.ins("movl " + held + ", %eax");
  o_.ins("movl $0, " + held);
  o_.ins("movl " + mem(frame::kExceptionSlot) + ", %ecx");
  o_.ins("movl %eax, " + mem(frame::kExceptionSlot));
  o_.ins("pushl %ecx");
  o_.ins("call RuntimeUnlockObject");
  o_.ins("addl $4, %esp");
  pushWord(mem(frame::kExceptionSlot));
  emitCall("RuntimeRaiseException", true);
  popWords(1);
}

}  // namespace qx::lang
