// The checker's calls: arguments against parameters, overloads, built-ins,
// array operations, casts and New.
#include "compiler/sema_checker.h"

namespace qx::lang {

Func* Checker::chooseOverload(Expr& call, Func* f) {
  for (int exact = 1; exact >= 0; exact--)
    for (Func* o : f->overloads) {
      if (o->params.size() != call.args.size()) continue;
      bool fits = true;
      for (size_t i = 0; i < call.args.size() && fits; i++) {
        const Type& a = call.args[i]->type;
        fits = exact ? sameType(a, o->params[i]->type) : assignable(a, o->params[i]->type);
      }
      if (fits) return o;
    }
  return f;
}

std::string Checker::signatureText(const Func* f) {
  std::string s = f->name + "(";
  for (size_t i = 0; i < f->params.size(); i++) s += (i ? ", " : "") + f->params[i]->type.name();
  return s + ")";
}

// Of several overloads that all take the arguments, those taking fewer
// plain Objects are nearer: Sub F(d As Dog) is chosen over Sub F(o As
// Object) for a Puppy.
void Checker::dropAnyObjectOverloads(std::vector<Func*>& candidates) {
  auto anyObjects = [](const Func* f) {
    int n = 0;
    for (const auto* p : f->params) n += p->type.is(TypeKind::Object) && p->type.cls && p->type.cls->isAnyObject();
    return n;
  };
  int fewest = anyObjects(candidates[0]);
  for (const Func* f : candidates) fewest = std::min(fewest, anyObjects(f));
  std::erase_if(candidates, [&](const Func* f) { return anyObjects(f) > fewest; });
}

// The program's own overloads: the one whose parameter types equal the
// arguments' types; else the only one that takes them with implicit
// conversions. None or several of those is an error naming the candidates.
Func* Checker::chooseOwnOverload(Expr& call, const std::vector<Func*>& set) {
  std::string args;
  for (size_t i = 0; i < call.args.size(); i++) {
    if (call.args[i]->type.is(TypeKind::Void)) return nullptr;  // reported already
    args += (i ? ", " : "") + call.args[i]->type.name();
  }
  std::vector<Func*> converted;
  for (Func* o : set) {
    if (o->params.size() != call.args.size()) continue;
    bool exact = true, fits = true;
    for (size_t i = 0; i < call.args.size(); i++) {
      exact = exact && sameType(call.args[i]->type, o->params[i]->type);
      fits = fits && assignable(call.args[i]->type, o->params[i]->type);
    }
    if (exact) return o;
    if (fits) converted.push_back(o);
  }
  if (converted.size() > 1) dropAnyObjectOverloads(converted);
  if (converted.size() == 1) return converted[0];
  std::string names;
  for (Func* o : converted.empty() ? set : converted) names += (names.empty() ? "" : ", ") + signatureText(o);
  if (converted.empty())
    error(call.pos, "no '" + set[0]->name + "' takes (" + args + "); there are " + names);
  else
    error(call.pos, "the call of '" + set[0]->name + "' with (" + args + ") is ambiguous between " + names);
  return nullptr;
}

void Checker::checkArgs(Expr& call, Func* f) {
  if (!f->overloads.empty()) {
    for (auto& a : call.args)
      if (!a->checked) expr(a);
    f = chooseOverload(call, f);
    call.func = f;
  } else if (!f->isExternal && !f->isEventDeclaration && f->decl) {
    std::vector<Func*> set = overloadSet(f);
    if (set.size() > 1) {
      for (auto& a : call.args)
        if (!a->checked) expr(a);
      f = chooseOwnOverload(call, set);
      if (!f) return;
      call.func = f;
    }
  }
  if (call.args.size() != f->params.size()) {
    error(call.pos, "'" + f->name + "' takes " + std::to_string(f->params.size()) + " argument(s), not " +
                        std::to_string(call.args.size()));
    return;
  }
  for (size_t i = 0; i < call.args.size(); i++) {
    if (!call.args[i]->checked) expr(call.args[i]);
    if (f->params[i]->byRef) byRefArg(*call.args[i], f->params[i]->type, i);
    else coerce(call.args[i], f->params[i]->type, ("argument " + std::to_string(i + 1)).c_str());
  }
}

void Checker::byRefArg(Expr& a, const Type& t, size_t i) {
  std::string what = "argument " + std::to_string(i + 1);
  if (a.sem != Sem::Var || a.parenthesised) {
    if (!a.type.is(TypeKind::Void)) error(a.pos, what + " is passed ByRef and must be a local, parameter or module variable");
    return;
  }
  if (!sameType(a.type, t)) {
    error(a.pos, what + " is passed ByRef and must be " + t.name() + ", not " + a.type.name());
    return;
  }
  if (a.var->storage == Storage::Param) a.var->assigned = true;
}

// A call of a bare name `Name(args)` that no local variable hides is looked
// up in this order, the first match winning:
//   1. in a control's handler, a method of the control's window;
//   2. a method of the current class or its superclasses (called on Self);
//   3. a module function;
//   4. UBound of an array;
//   5. a built-in function;
//   6. a class name: a cast of one object to that class.
// False when the name is none of these; it is then an expression (a
// variable, array, property or control array) that the caller types.
bool Checker::bareNameCall(ExprP& e, Type& result) {
  const std::string& low = e->base->lower;
  for (auto& s : scopes_)
    if (s.count(low)) return false;
  if (cls_) {
    for (int pass = 0; pass < 2; pass++) {
      ClassInfo* k = pass == 0 ? cls_->ownerWindow : cls_;
      Expr probe;
      if (k && objectMember(probe, k, low) && probe.sem == Sem::Call) {
        e->sem = Sem::Call;
        e->func = probe.func;
        e->base = selfNode(e->pos, pass == 0);
        checkArgs(*e, e->func);
        result = e->func->result;
        return true;
      }
    }
  }
  if (auto it = moduleFuncs_.find(low); it != moduleFuncs_.end()) {
    e->sem = Sem::Call;
    e->func = it->second;
    e->base.reset();
    checkArgs(*e, e->func);
    result = e->func->result;
    return true;
  }
  if (low == "ubound" && e->args.size() == 1 && e->args[0]->type.is(TypeKind::Array)) {
    e->sem = Sem::ArrayOp;
    e->name = "ubound";
    e->base = std::move(e->args[0]);
    e->args.clear();
    if (e->base->type.dims != 1) error(e->pos, "UBound works on arrays of one dimension");
    result = Type::of(TypeKind::Integer);
    return true;
  }
  if (auto builtins = builtinsNamed(low); !builtins.empty()) {
    result = builtinCall(*e, builtins);
    return true;
  }
  if (ClassInfo* c = findClass(low)) {
    result = castExpr(*e, c);
    return true;
  }
  return false;
}

Type Checker::callExpr(ExprP& e) {
  for (auto& a : e->args) expr(a);
  if (Type t; e->base->kind == ExprKind::Name && bareNameCall(e, t)) return t;
  // The callee learns through calleeOf_ that its arguments are these; a
  // call inside the callee's own base (players(i).PlayNote) leaves it as
  // it found it.
  const Expr* outerCallee = calleeOf_;
  calleeOf_ = e->base.get();
  Type ct = callOrValue(e->base);
  calleeOf_ = outerCallee;
  if (ct.is(TypeKind::Array)) return arrayElement(*e, ct);
  if (e->base->sem == Sem::ControlArray) {  // Row(2): a member of a control array
    Expr* m = e->base.get();
    if (e->args.size() != 1) {
      error(e->pos, "a control array takes one index");
      return Type::of(TypeKind::Void);
    }
    coerce(e->args[0], Type::of(TypeKind::Integer), "the index");
    e->sem = Sem::ControlArrayItem;
    e->cls = m->cls;
    e->name = m->name;
    e->base = std::move(m->base);
    return Type::object(e->cls);
  }
  if (e->base->sem == Sem::ArrayOp) return arrayOp(e);
  if (e->base->kind == ExprKind::Call) {
    // the callee was already a call without parentheses (a method
    // reached by name): the arguments belong to it
    Expr* inner = e->base.get();
    if (inner->sem == Sem::Call && inner->args.empty() && !e->args.empty()) {
      inner->args = std::move(e->args);
      checkArgs(*inner, inner->func);
      ExprP keep = std::move(e->base);
      e = std::move(keep);
      return e->func->result;
    }
    if (e->args.empty()) {
      ExprP keep = std::move(e->base);
      e = std::move(keep);
      return ct;
    }
  }
  if (e->base->sem == Sem::Builtin && e->args.empty()) {
    ExprP keep = std::move(e->base);
    e = std::move(keep);
    return ct;
  }
  if (!ct.is(TypeKind::Void) || e->base->sem != Sem::None) error(e->pos, "this is not something that can be called");
  return Type::of(TypeKind::Void);
}

Type Checker::arrayElement(Expr& e, const Type& at) {
  if (static_cast<int>(e.args.size()) != at.dims) {
    error(e.pos, "the array has " + std::to_string(at.dims) + " dimension(s)");
    return Type::of(TypeKind::Void);
  }
  for (auto& a : e.args) coerce(a, Type::of(TypeKind::Integer), "the index");
  e.sem = Sem::ArrayElem;
  return at.element();
}

Type Checker::arrayOp(ExprP& e) {
  Expr* m = e->base.get();
  Type at = m->base->type;
  const std::string& op = m->name;
  size_t want = op == "append" ? 1 : op == "insert" ? 2 : op == "remove" ? 1 : 0;
  if (e->args.size() != want) {
    error(e->pos, "'" + op + "' takes " + std::to_string(want) + " argument(s)");
    return Type::of(TypeKind::Void);
  }
  if (op == "insert" || op == "remove") coerce(e->args[0], Type::of(TypeKind::Integer), "the index");
  if (op == "append" || op == "insert") coerce(e->args.back(), at.element(), "the value");
  e->sem = Sem::ArrayOp;
  e->name = op;
  e->base = std::move(m->base);
  return Type::of(TypeKind::Void);
}

const BuiltinDef* Checker::chooseBuiltin(const Expr& e, const std::vector<const BuiltinDef*>& defs) {
  const BuiltinDef* byArity = nullptr;
  for (int exact = 1; exact >= 0; exact--)
    for (const BuiltinDef* b : defs) {
      if (b->arity() != static_cast<int>(e.args.size())) continue;
      if (!byArity) byArity = b;
      bool fits = true;
      size_t k = 0;
      for (const auto& p : b->params) {
        if (!fits) break;
        if (!p.empty() && p[0] == '#') continue;
        const Type& a = e.args[k++]->type;
        Type want = bindingType(paramType(p));
        fits = exact || byRefParam(p) ? sameType(a, want) : assignable(a, want);
      }
      if (fits) return b;
    }
  return byArity;
}

Type Checker::builtinCall(Expr& e, const std::vector<const BuiltinDef*>& defs) {
  if (const BuiltinDef* b = chooseBuiltin(e, defs)) {
    e.sem = Sem::Builtin;
    e.builtin = b;
    size_t k = 0;
    for (const auto& p : b->params) {
      if (!p.empty() && p[0] == '#') continue;
      if (byRefParam(p)) byRefArg(*e.args[k], bindingType(paramType(p)), k);
      else coerce(e.args[k], bindingType(p), ("argument " + std::to_string(k + 1)).c_str());
      k++;
    }
    return bindingType(b->result);
  }
  error(e.pos, "'" + defs[0]->name + "' does not take " + std::to_string(e.args.size()) + " argument(s)");
  return Type::of(TypeKind::Void);
}

Type Checker::castExpr(Expr& e, ClassInfo* c) {
  if (e.args.size() != 1) {
    error(e.pos, "a conversion to '" + c->name + "' takes one object");
    return Type::of(TypeKind::Void);
  }
  if (e.args[0]->type.is(TypeKind::Variant)) {
    coerce(e.args[0], Type::object(c), "the value");  // as the implicit conversion does
  } else if (!e.args[0]->type.is(TypeKind::Object) && !e.args[0]->type.is(TypeKind::Nil)) {
    if (!e.args[0]->type.is(TypeKind::Void))
      error(e.args[0]->pos, "only objects and Variants can be converted to '" + c->name + "'");
    return Type::of(TypeKind::Void);
  }
  e.sem = Sem::Cast;
  e.cls = c;
  return Type::object(c);
}

// RaiseEvent Name(args) in a method of a class that declares the event or
// inherits it from an own class: raised on the current object; its value
// is the handler's result, or the result type's zero when nobody handles it.
Type Checker::raiseEventExpr(ExprP& e) {
  for (auto& a : e->args) expr(a);
  if (!cls_) {
    error(e->pos, "RaiseEvent is used in the methods of a class that declares the event");
    return Type::of(TypeKind::Void);
  }
  Func* ev = nullptr;
  for (ClassInfo* k = cls_; k && !k->external && !ev; k = k->super)
    for (Func* d : k->events)
      if (lowerCase(d->name) == e->lower) {
        ev = d;
        break;
      }
  if (!ev) {
    if (inheritedEvent(cls_, e->name))
      error(e->pos, "'" + e->name + "' is an event of a runtime class, which the runtime raises; RaiseEvent raises the events that the program's classes declare");
    else
      error(e->pos, described(cls_) + " declares no event named '" + e->name + "'");
    return Type::of(TypeKind::Void);
  }
  checkArgs(*e, ev);
  e->sem = Sem::RaiseEvent;
  e->func = ev;
  e->base = selfNode(e->pos);
  return ev->result;
}

Type Checker::newExpr(Expr& e) {
  ClassInfo* c = findClass(e.name);
  for (auto& a : e.args) expr(a);
  if (!c) {
    error(e.pos, "unknown class '" + e.name + "'");
    return Type::of(TypeKind::Void);
  }
  if (c->isInterface) error(e.pos, "an interface cannot be created with New");
  e.cls = c;
  Func* ctor = nullptr;
  for (ClassInfo* k = c; k && !k->external && !ctor; k = k->super) ctor = k->constructor;
  if (ctor) {
    e.func = ctor;  // checkArgs puts the overload that the arguments select in its place
    checkArgs(e, ctor);
  } else if (!e.args.empty()) {
    error(e.pos, "'" + c->name + "' has no Constructor that takes arguments");
  }
  return Type::object(c);
}

}  // namespace qx::lang
