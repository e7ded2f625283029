// The checker's names and members: a name in an expression (local, field,
// constant, control, global, ...), members of objects and modules.
#include "compiler/sema_checker.h"

namespace qx::lang {

// Builds the implicit Self of a name found as a member, typed as the current class; with window
// set it stands for the owner window instead and takes that window's class as its type. It reads
// cls_, so it is only called while a class body is checked.
ExprP Checker::selfNode(SourcePos pos, bool window) {
  auto s = std::make_unique<Expr>();
  s->kind = ExprKind::Self;
  s->pos = pos;
  s->type = Type::object(cls_);
  if (window) {
    s->sem = Sem::OwnerWindow;
    s->type = Type::object(cls_->ownerWindow);
  }
  return s;
}

// Memoized per pair of binding and method row in u_.externalMethods, so every use of one runtime
// method shares one Func, and the overload list that objectMember fills stays filled. Parameters
// get no names; only their types and ByRef flags come from the row.
Func* Checker::externalMethod(const ClassBinding* b, const MethodDef* m) {
  auto key = std::make_pair(b, m);
  auto it = u_.externalMethods.find(key);
  if (it != u_.externalMethods.end()) return it->second;
  Func* f = newFunc();
  f->name = m->name;
  f->label = m->entry;
  f->isExternal = true;
  f->isMethod = true;
  f->result = bindingType(m->result);
  for (const auto& p : m->params) {
    f->params.push_back(newVar("", bindingType(paramType(p)), Storage::Param, {}));
    f->params.back()->byRef = byRefParam(p);
  }
  u_.externalMethods[key] = f;
  return f;
}

// A linear scan over every indexed property Func made so far, so the cost grows with that count.
bool Checker::isIndexedProperty(const Func* f) const {
  for (auto& [ix, g] : indexed_)
    if (g == f) return true;
  return false;
}

// Memoized like externalMethod; the setter label copied here is what callTarget tests to accept
// the property as an assignment target.
Func* Checker::indexedProperty(const IndexedDef* ix) {
  auto it = indexed_.find(ix);
  if (it != indexed_.end()) return it->second;
  Func* f = newFunc();
  f->name = ix->name;
  f->label = ix->getter;
  f->setter = ix->setter;
  f->isExternal = true;
  f->isMethod = true;
  f->result = bindingType(ix->type);
  for (const auto& p : ix->params) f->params.push_back(newVar("", bindingType(p), Storage::Param, {}));
  indexed_[ix] = f;
  return f;
}

// Resolves low as a member of class c by walking up the superclasses and fills e.sem with the
// matching var, func, cls or prop. In an own class the order is controls, control arrays, fields,
// methods, properties; in a bound class it is properties, methods, indexed properties. The first
// hit wins, so a field hides a method of the same name in the same class. Returns false when no
// class in the chain has the name.
bool Checker::objectMember(Expr& e, ClassInfo* c, const std::string& low) {
  ClassInfo* k = c;
  // The visitor stores each owner it sees and returns true, so the visit stops at the nearest
  // declaring class. With no declarer, firstRuntimeAncestor gives the first external class above
  // c, or null, which skips own classes that cannot match. Before indexing, the walk simply starts
  // at c.
  if (membersIndexed_) {  // straight to the nearest own class that declares the name, else to the runtime's classes
    k = nullptr;
    visitDeclaring(c, low, [&](ClassInfo* owner) { return (k = owner) != nullptr; });
    if (!k) k = firstRuntimeAncestor(c);
  }
  for (; k; k = k->super) {
    if (!k->external) {
      for (auto& [name, ctl] : k->controls)
        if (name == low) {
          e.sem = Sem::Control;
          e.cls = ctl;
          return true;
        }
      for (auto& [name, ctl] : k->controlArrays)
        if (name == low) {
          e.sem = Sem::ControlArray;
          e.cls = ctl;
          return true;
        }
      for (Var* f : k->fields)
        if (lowerCase(f->name) == low) {
          e.sem = Sem::Field;
          e.var = f;
          return true;
        }
      if (Func* f = ownMethod(k, low)) {
        e.sem = Sem::Call;
        e.func = f;
        return true;
      }
      for (Func* p : k->properties)
        if (lowerCase(p->name) == low) {
          e.sem = Sem::Call;
          e.func = p;
          return true;
        }
    } else if (k->binding) {
      if (const PropertyDef* p = findProperty(*k->binding, low)) {
        e.sem = Sem::PropGet;
        e.prop = p;
        return true;
      }
      if (auto rows = findMethods(*k->binding, low); !rows.empty()) {
        e.sem = Sem::Call;
        e.func = externalMethod(k->binding, rows[0]);
        // The shared Func of the first row collects all rows, itself included: three rows give
        // three overloads. The empty test keeps a later lookup from appending them again.
        if (rows.size() > 1 && e.func->overloads.empty())
          for (const MethodDef* m : rows) e.func->overloads.push_back(externalMethod(k->binding, m));
        return true;
      }
      if (const IndexedDef* ix = findIndexed(*k->binding, low)) {
        e.sem = Sem::Call;
        e.func = indexedProperty(ix);
        return true;
      }
    }
  }
  return false;
}

// Lookup order: scopes from the innermost outward, class constants, the owner window's members,
// the class's own members, global constants, global variables, module methods, menu items,
// built-ins with no arguments, windows, class names. The first match wins, so a local hides a
// field, and a window member hides a member of the class itself.
Type Checker::nameExpr(ExprP& e, bool asTarget) {
  const std::string& low = e->lower;
  for (auto s = scopes_.rbegin(); s != scopes_.rend(); ++s) {
    auto it = s->find(low);
    if (it == s->end()) continue;
    // A local constant has cv set and no var; Const statements create these.
    if (it->second.cv) return constValue(*e, *it->second.cv);
    e->sem = Sem::Var;
    e->var = it->second.var;
    return e->var->type;
  }
  if (cls_) {
    if (const ConstValue* cv = classConst(low)) return constValue(*e, *cv);
    if (cls_->ownerWindow && objectMember(*e, cls_->ownerWindow, low)) {  // the window's members first
      e->base = selfNode(e->pos, true);
      return memberResult(e, asTarget);
    }
    if (objectMember(*e, cls_, low)) {
      e->base = selfNode(e->pos);
      return memberResult(e, asTarget);
    }
  }
  if (auto it = globalConsts_.find(low); it != globalConsts_.end()) return constValue(*e, it->second);
  if (auto it = globalVars_.find(low); it != globalVars_.end()) {
    e->sem = Sem::Var;
    e->var = it->second;
    return e->var->type;
  }
  if (auto it = moduleFuncs_.find(low); it != moduleFuncs_.end()) {
    e->sem = Sem::Call;
    e->func = it->second;
    return memberResult(e, asTarget);
  }
  // A menu array element is reported but still resolved as a MenuItem, so checking goes on with
  // its class type.
  if (auto it = menuItems_.find(low); it != menuItems_.end() && it->second->cls) {
    if (it->second->index != INT32_MIN)
      error(e->pos, "'" + it->second->name + "' is a menu array; use MenuArrayItem(\"" + it->second->name + "\", index)");
    e->sem = Sem::MenuItem;
    e->name = it->second->name;
    return Type::object(it->second->cls);
  }
  // Only a built-in that takes no arguments can stand as a bare name; toCall turns the name node
  // into a call before its fields are set.
  auto builtins = builtinsNamed(low);
  for (const BuiltinDef* b : builtins)
    if (b->arity() == 0) {
      toCall(e);
      e->sem = Sem::Builtin;
      e->builtin = b;
      return bindingType(b->result);
    }
  if (auto w = named_.find(low); w != named_.end() && w->second->isWindow) {
    e->sem = Sem::Call;
    e->func = w->second->accessor;
    e->base.reset();
    toCall(e);
    return e->func->result;
  }
  // A class name yields Void; named_ holds the program's classes, and findClass is used for names
  // only a binding knows.
  if (named_.count(low) || bindingNamed(low)) {
    e->sem = Sem::Class;
    e->cls = named_.count(low) ? named_[low] : findClass(low);
    return Type::of(TypeKind::Void);
  }
  // Built-ins exist, but each needs arguments. An unknown name is reported once per method,
  // because checkBodies clears unknownNames_ for each method.
  if (!builtins.empty()) error(e->pos, "'" + e->name + "' needs arguments");
  else if (unknownNames_.insert(low).second) error(e->pos, "unknown name '" + e->name + "'");
  return Type::of(TypeKind::Void);
}

Type Checker::constValue(Expr& e, const ConstValue& cv) {
  e.ival = cv.ival;
  e.fval = cv.fval;
  e.sval = cv.sval;
  return setValue(e, cv.type);
}

// Replaces a name or member node with a Call node that keeps only pos, name, sem, func and base;
// other fields such as interfaceCall are lost, which is why memberResult copies that flag back. An
// existing Call is left as it is, with its arguments.
void Checker::toCall(ExprP& e) {
  if (e->kind == ExprKind::Call) return;
  auto c = std::make_unique<Expr>();
  c->kind = ExprKind::Call;
  c->pos = e->pos;
  c->name = e->name;
  c->sem = e->sem;
  c->func = e->func;
  c->base = std::move(e->base);
  e = std::move(c);
}

Type Checker::memberResult(ExprP& e, bool asTarget) {
  // Taken before toCall replaces the node, since the pointer test against calleeOf_ would fail
  // afterwards.
  bool isCallee = e.get() == calleeOf_;
  if (e->sem == Sem::Field) return e->var->type;
  if (e->sem == Sem::Control) return Type::object(e->cls);
  if (e->sem == Sem::ControlArray) {
    if (!isCallee) error(e->pos, "control array '" + e->name + "' needs an index");
    return Type::of(TypeKind::Void);
  }
  if (e->sem == Sem::PropGet) {
    // A write-only property is accepted only as an assignment target.
    if (!asTarget && e->prop->getter.empty()) error(e->pos, "property '" + e->prop->name + "' is write-only");
    return bindingType(e->prop->type);
  }
  Func* f = e->func;
  bool viaInterface = e->interfaceCall;
  toCall(e);
  e->interfaceCall = viaInterface;
  // A bare use is checked as a call with no arguments, because the new Call node has none.
  if (!isCallee) checkArgs(*e, f);
  return e->func->result;
}

Type Checker::memberExpr(ExprP& e, bool asTarget) {
  Expr* b = e->base.get();
  if (b->kind == ExprKind::Name) {
    auto it = named_.find(b->lower);
    bool local = false;
    // A local of any open scope with the module's name hides the module.
    for (auto& s : scopes_) local = local || s.count(b->lower);
    if (it != named_.end() && it->second->isModule && !local) return moduleMember(e, it->second, asTarget);
  }
  Type bt = expr(e->base);
  if (bt.is(TypeKind::Array)) {
    static const std::set<std::string> ops = {"append", "insert", "remove", "sort"};
    if (ops.count(e->lower)) {
      e->sem = Sem::ArrayOp;
      e->name = e->lower;
      // Arrays of objects or Variants cannot be sorted; append, insert and remove need exactly one
      // dimension.
      if (e->lower == "sort" && (bt.elem == TypeKind::Object || bt.elem == TypeKind::Variant))
        error(e->pos, "arrays of " + std::string(bt.elem == TypeKind::Object ? "objects" : "Variants") + " cannot be sorted");
      if (e->lower != "sort" && bt.dims != 1) error(e->pos, "'" + e->lower + "' works on arrays of one dimension");
      return Type::of(TypeKind::Void);
    }
    error(e->pos, "an array has no member '" + e->name + "'");
    return Type::of(TypeKind::Void);
  }
  if (!bt.is(TypeKind::Object)) {
    // A Void base was reported where it failed, so no second error.
    if (!bt.is(TypeKind::Void)) error(e->pos, "a value of type " + bt.name() + " has no member '" + e->name + "'");
    return Type::of(TypeKind::Void);
  }
  if (bt.cls->isInterface) {
    // Only the interface's own methods are searched: no properties and no inherited members.
    for (Func* m : bt.cls->methods)
      if (lowerCase(m->name) == e->lower) {
        e->sem = Sem::Call;
        e->func = m;
        e->interfaceCall = true;
        return memberResult(e, asTarget);
      }
  } else if (objectMember(*e, bt.cls, e->lower)) {
    return memberResult(e, asTarget);
  }
  error(e->pos, described(bt.cls) + " has no member '" + e->name + "'");
  return Type::of(TypeKind::Void);
}

Type Checker::moduleMember(ExprP& e, ClassInfo* m, bool asTarget) {
  std::string low = e->lower;
  ClassDecl* d = declOf_[m];
  // Scans the module's declared members; break leaves only the names loop of a member with no var,
  // and the search goes on with the next member and then the module's methods. Resetting base
  // makes the variable or method be used directly, not through the module.
  for (auto& mem : d->members)
    for (auto& n : mem->names)
      if (lowerCase(n.name) == low) {
        if (mem->kind == StmtKind::Const) return constValue(*e, globalConsts_[low]);
        if (!n.var) break;
        e->sem = Sem::Var;
        e->var = n.var;
        e->base.reset();
        return n.var->type;
      }
  if (Func* f = ownMethod(m, low)) {
    e->sem = Sem::Call;
    e->func = f;
    e->base.reset();
    return memberResult(e, asTarget);
  }
  error(e->pos, "module '" + m->name + "' has no member '" + e->name + "'");
  return Type::of(TypeKind::Void);
}

}  // namespace qx::lang
