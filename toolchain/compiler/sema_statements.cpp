// The checker's statements: method bodies, locals, assignments and targets,
// control flow, Try blocks.
#include "compiler/sema_checker.h"

namespace qx::lang {

// The first pass checks the settings of every class and its controls with per-method state
// emptied. The second pass checks each method body; interfaces and event declarations have none.
// Loops, Try depth and reported names start afresh for each method. In a module cls_ is null, so
// names resolve through globals and module methods instead of objectMember. Parameters fill scope
// 0; the body's block opens scope 1.
void Checker::checkBodies() {
  for (auto& d : prog_.decls) {
    cls_ = nullptr;
    scopes_.clear();
    unknownNames_.clear();
    checkSettings(d->settings);
    for (ControlDecl& c : d->controls) checkSettings(c.settings);
  }
  for (auto& d : prog_.decls) {
    if (d->kind == ClassDecl::Interface) continue;
    for (auto& m : d->methods) {
      if (!m->func || m->kind == FuncKind::EventDeclaration) continue;
      fn_ = m->func;
      cls_ = d->cls->isModule ? nullptr : d->cls;
      scopes_.assign(1, {});
      loops_.clear();
      tryDepth_ = 0;
      unknownNames_.clear();
      for (Var* p : fn_->params) scopes_[0][lowerCase(p->name)] = Local{p, nullptr};
      block(m->body);  // a Function that falls off its end returns zero, "" or Nil
    }
  }
}

// Each block has a scope of its own, so a local declared in an If arm is out of sight after it,
// and two sibling blocks can declare the same name.
void Checker::block(Block& b) {
  scopes_.emplace_back();
  for (auto& s : b) statement(*s);
  scopes_.pop_back();
}

Var* Checker::declareLocal(const std::string& name, Type t, SourcePos pos) {
  std::string low = lowerCase(name);
  // Every open scope is searched, not only the innermost, so a nested block cannot redeclare an
  // outer local. The duplicate is still declared and replaces the innermost entry, so checking
  // goes on.
  for (auto& s : scopes_)
    if (s.count(low)) {
      error(pos, "'" + name + "' is already declared in this method");
      break;
    }
  Var* v = newVar(name, t, Storage::Local, pos);
  scopes_.back()[low] = Local{v, nullptr};
  fn_->locals.push_back(v);
  return v;
}

void Checker::statement(Stmt& s) {
  switch (s.kind) {
    case StmtKind::Dim: return dimStmt(s);
    case StmtKind::Const: {
      ConstValue cv;
      if (!constant(s.value.get(), cv)) {
        error(s.value->pos, "a constant needs a value known when compiling");
        return;
      }
      if (!s.type.name.empty() && !convertConst(cv, typeOf(s.type))) error(s.type.pos, "the value does not fit the type");
      constStore_.push_back(cv);
      // Only the first name of the statement is bound; the Local points into constStore_.
      scopes_.back()[lowerCase(s.names[0].name)] = Local{nullptr, &constStore_.back()};
      return;
    }
    case StmtKind::Assign: return assignStmt(s);
    case StmtKind::Call: {
      Type t = callOrValue(s.value);
      // A Void result with no sem means the lookup failed and has already been reported, so it is
      // not reported a second time as a non-statement.
      bool reported = t.is(TypeKind::Void) && s.value->sem == Sem::None;  // an unknown name, already reported
      if (s.value->sem != Sem::Call && s.value->sem != Sem::Builtin && s.value->sem != Sem::ArrayOp &&
          s.value->sem != Sem::RaiseEvent && !reported)
        error(s.pos, "this expression is not a statement");
      return;
    }
    case StmtKind::If:
      for (auto& a : s.arms) {
        condition(a.cond);
        block(a.body);
      }
      block(s.elseBody);
      return;
    case StmtKind::Select: return selectStmt(s);
    case StmtKind::For: return forStmt(s);
    case StmtKind::While:
      condition(s.value);
      loop(ExitKind::While, s.body);
      return;
    case StmtKind::Do:
      // A Do loop may have no condition at all.
      if (s.value) condition(s.value);
      loop(ExitKind::Do, s.body);
      return;
    case StmtKind::Exit: return exitStmt(s);
    case StmtKind::Return: return returnStmt(s);
    case StmtKind::Raise: {
      Type t = expr(s.value);
      if (t.is(TypeKind::Void)) return;  // reported already
      if (!t.is(TypeKind::Object) || !t.cls->isSubclassOf(runtimeException()))
        error(s.value->pos, "Raise needs an object of RuntimeException or a subclass, not " + t.name());
      return;
    }
    case StmtKind::Try: return tryStmt(s);
    case StmtKind::Trace:
      expr(s.value);
      toText(s.value);
      return;
    case StmtKind::Quit:
      return;
    case StmtKind::Redim: {
      Type t = expr(s.target);
      if (s.target->sem != Sem::ArrayElem) {
        // A Void type was already reported where it failed.
        if (!t.is(TypeKind::Void)) error(s.target->pos, "Redim needs an array");
        return;
      }
      return;  // an array parameter is the caller's array, resized in place
    }
  }
}

// Static name As Type [= constant]: a variable of the program that only
// this method sees, kept between calls (one for the method, not one per
// object), set to its initial value once, when the program starts.
void Checker::staticStmt(Stmt& s) {
  Type t = typeOf(s.type);
  ConstValue init;
  bool hasInit = false;
  // Reported, and the checks go on without a New.
  if (s.dimNew) error(s.type.pos, "a Static variable cannot be 'As New'; assign it an object when it is Nil");
  if (s.value) {
    if (!constant(s.value.get(), init) || !convertConst(init, t))
      error(s.value->pos, "the initial value of a Static variable must be a constant of its type");
    else
      hasInit = true;
  }
  for (auto& n : s.names) {
    if (n.isArray) {
      error(n.pos, "a Static variable cannot be an array");
      continue;
    }
    std::string low = lowerCase(n.name);
    for (auto& sc : scopes_)
      if (sc.count(low)) {
        error(n.pos, "'" + n.name + "' is already declared in this method");
        break;
      }
    Var* v = newVar(n.name, t, Storage::Global, n.pos);
    // The count of globals so far goes into the label, so two methods with a Static of the same
    // name get different labels.
    v->label = "qx_static_" + std::to_string(u_.globals.size()) + "_" + labelPart(n.name);
    // Without a valid initializer the init fields keep ConstValue's defaults and hasInit stays
    // false.
    v->hasInit = hasInit;
    v->initInt = init.ival;
    v->initFloat = init.fval;
    v->initString = init.sval;
    u_.globals.push_back(v);
    scopes_.back()[low] = Local{v, nullptr};
    n.var = v;
  }
}

void Checker::dimStmt(Stmt& s) {
  if (s.isStatic) return staticStmt(s);
  Type t = typeOf(s.type);
  // As New with no initializer makes a New expression of the type's name, which is then checked
  // and coerced like a written value. A single initializer is checked once for all the names of
  // the statement.
  if (s.dimNew) {
    if (!t.is(TypeKind::Object)) {
      error(s.type.pos, "'As New' needs a class type");
    } else if (!s.value) {
      auto n = std::make_unique<Expr>();
      n->kind = ExprKind::New;
      n->pos = s.type.pos;
      n->name = s.type.name;
      s.value = std::move(n);
    }
  }
  if (s.value) {
    expr(s.value);
    coerce(s.value, t, "the initial value");
  }
  for (auto& n : s.names) {
    Type vt = t;
    if (n.isArray) {
      vt = arrayType(t, n, nullptr);
      // the function's handler disposes of its arrays when an exception passes
      fn_->hasTry = true;
      runtimeException();
      if (s.value) error(s.value->pos, "an array has no initial value");
      for (auto& b : n.bounds) {
        expr(b);
        coerce(b, Type::of(TypeKind::Integer), "the bound");
      }
    }
    n.var = declareLocal(n.name, vt, n.pos);
  }
}

void Checker::assignStmt(Stmt& s) {
  // The value is checked before the target, and its type is not used; coerce converts it to the
  // target's type.
  Type vt = expr(s.value);
  (void)vt;
  Type tt = target(s.target);
  // A Void target was reported already or cannot take a value, so no coercion follows.
  if (tt.is(TypeKind::Void)) return;
  coerce(s.value, tt, "the assigned value");
}

Type Checker::target(ExprP& e) {
  if (e->kind == ExprKind::Name || e->kind == ExprKind::Member) {
    // Checked as a target, so a write-only property is accepted; if the check turned the node into
    // a Call, it names a property or method.
    Type t = expr(e, true);
    if (e->kind == ExprKind::Call) return callTarget(e, t);  // a computed property
    return plainTarget(e, t);
  }
  if (e->kind == ExprKind::Call) return callTarget(e, callOrValue(e));
  error(e->pos, "this cannot be assigned to");
  return Type::of(TypeKind::Void);
}

Type Checker::callTarget(ExprP& e, Type t) {
  if (e->sem == Sem::ArrayElem) return t;
  if (e->sem == Sem::Call && e->func) {
    Func* f = e->func;
    // Assignable when a setter label exists (a bound or indexed property) or when an own property
    // has a setter and is used with no arguments; an indexed property without a setter, or an own
    // Get, is read-only.
    if (!f->setter.empty() || (f->propertySetter && e->args.empty())) return t;
    if (isIndexedProperty(f) || (f->decl && f->decl->kind == FuncKind::PropertyGet)) {
      error(e->pos, "property '" + f->name + "' is read-only");
      return Type::of(TypeKind::Void);
    }
  }
  // An unresolved name is silent here, since it was reported where it failed.
  if (!t.is(TypeKind::Void) || e->sem != Sem::None) error(e->pos, "this cannot be assigned to");
  return Type::of(TypeKind::Void);
}

Type Checker::plainTarget(ExprP& e, Type t) {
  if (t.is(TypeKind::Array)) {
    error(e->pos, "arrays cannot be assigned; assign their elements");
    return Type::of(TypeKind::Void);
  }
  switch (e->sem) {
    case Sem::Var:
      // Records that a parameter is written.
      if (e->var->storage == Storage::Param) e->var->assigned = true;
      return t;
    case Sem::Field:
      return t;
    case Sem::PropGet:
      if (e->prop->setter.empty()) {
        error(e->pos, "property '" + e->prop->name + "' is read-only");
        return Type::of(TypeKind::Void);
      }
      return t;
    case Sem::None:
      return Type::of(TypeKind::Void);  // already reported
    default:
      error(e->pos, "'" + e->name + "' cannot be assigned to");
      return Type::of(TypeKind::Void);
  }
}

void Checker::condition(ExprP& e) {
  Type t = expr(e);
  if (t.is(TypeKind::Void)) return;  // reported already
  // A Variant is converted to Boolean; other types get no conversion, so an Integer condition is
  // an error.
  if (t.is(TypeKind::Variant)) {
    coerce(e, Type::of(TypeKind::Boolean), "the condition");
    return;
  }
  if (!t.is(TypeKind::Boolean)) error(e->pos, "a condition must be Boolean, not " + t.name());
}

void Checker::loop(ExitKind k, Block& body) {
  // loops_ is the stack that exitStmt searches to match an Exit.
  loops_.push_back(k);
  block(body);
  loops_.pop_back();
}

// An unnamed local in no scope, so no name can reach it.
Var* Checker::hiddenLocal(Type t, SourcePos pos) {
  Var* v = newVar("", t, Storage::Local, pos);
  fn_->locals.push_back(v);
  return v;
}

ExprP Checker::varNode(Var* v, SourcePos pos) {
  auto e = std::make_unique<Expr>();
  e->kind = ExprKind::Name;
  e->pos = pos;
  e->sem = Sem::Var;
  e->var = v;
  e->type = v->type;
  return e;
}

// Built unchecked; its type comes when expr checks it, as selectStmt does.
ExprP Checker::compareNode(const std::string& op, ExprP l, ExprP r, SourcePos pos) {
  auto e = std::make_unique<Expr>();
  e->kind = ExprKind::Binary;
  e->pos = pos;
  e->name = op;
  e->base = std::move(l);
  e->rhs = std::move(r);
  return e;
}

void Checker::selectStmt(Stmt& s) {
  Type t = expr(s.value);
  // A Void or Nil selector skips every Case and its body.
  if (t.is(TypeKind::Void) || t.is(TypeKind::Nil)) return;
  s.hidden = hiddenLocal(t, s.pos);
  for (auto& c : s.cases) {
    for (auto& it : c.items) {
      // The position is read before std::move empties it.a.
      SourcePos pos = it.a->pos;
      // Each item becomes a comparison with the hidden local that holds the selector: Case 1 To 5
      // becomes hidden >= 1 and hidden <= 5, Case Is < 3 becomes hidden < 3, and a plain item
      // becomes hidden = item. The item's own expressions move into cond.
      if (it.kind == CaseItem::Range) {
        auto lo = compareNode(">=", varNode(s.hidden, pos), std::move(it.a), pos);
        auto hi = compareNode("<=", varNode(s.hidden, pos), std::move(it.b), pos);
        it.cond = compareNode("and", std::move(lo), std::move(hi), pos);
      } else {
        it.cond = compareNode(it.kind == CaseItem::Is ? it.op : "=", varNode(s.hidden, pos), std::move(it.a), pos);
      }
      expr(it.cond);
    }
    block(c.body);
  }
}

void Checker::forStmt(Stmt& s) {
  // A typed counter goes into this scope, which is popped after the loop, so the counter is out of
  // sight after Next.
  scopes_.emplace_back();  // For i As Integer: a counter of the loop's own
  if (!s.type.name.empty()) declareLocal(s.target->name, typeOf(s.type), s.target->pos);
  Type t = expr(s.target, true);
  if (s.target->sem != Sem::Var || !(t.is(TypeKind::Integer) || t.is(TypeKind::Double)) || s.target->var->byRef) {
    bool reported = t.is(TypeKind::Void) && s.target->sem == Sem::None;  // an unknown name
    if (!reported) error(s.target->pos, "the loop variable must be an Integer or Double variable (not ByRef)");
    // Integer stands in after an error, so the start and end values are still checked.
    t = Type::of(TypeKind::Integer);
  } else if (s.target->var->storage == Storage::Param) {
    s.target->var->assigned = true;
  }
  expr(s.from);
  coerce(s.from, t, "the start value");
  expr(s.to);
  coerce(s.to, t, "the end value");
  if (s.step) {
    ConstValue cv;
    // Step must be a constant convertible to the counter's type; it is then replaced by a literal
    // of that kind, so Step -1 on a Double counter becomes a Float node holding -1. A zero Step is
    // reported and still replaced.
    if (!constant(s.step.get(), cv) || !cv.type.isNumeric() || !convertConst(cv, t)) {
      error(s.step->pos, "Step must be a numeric constant");
    } else {
      if ((t.is(TypeKind::Integer) && cv.ival == 0) || (t.is(TypeKind::Double) && cv.fval == 0))
        error(s.step->pos, "Step must not be 0");
      auto v = std::make_unique<Expr>();
      v->kind = t.is(TypeKind::Integer) ? ExprKind::Int : ExprKind::Float;
      v->pos = s.step->pos;
      constValue(*v, cv);
      s.step = std::move(v);
    }
  }
  // A second unnamed local of the counter's type.
  s.hidden = hiddenLocal(t, s.pos);
  loop(ExitKind::For, s.body);
  scopes_.pop_back();
}

void Checker::exitStmt(Stmt& s) {
  // Exit Sub and Exit Function must match whether the method returns a value.
  if (s.exitKind == ExitKind::Sub || s.exitKind == ExitKind::Function) {
    bool isFunc = !fn_->result.is(TypeKind::Void);
    if ((s.exitKind == ExitKind::Function) != isFunc) error(s.pos, isFunc ? "use 'Exit Function' in a Function" : "use 'Exit Sub' here");
    return;
  }
  // Searches outward through the enclosing loops, so Exit For inside a While inside a For is
  // accepted; Exit with no kind matches any loop.
  for (auto k = loops_.rbegin(); k != loops_.rend(); ++k)
    if (s.exitKind == ExitKind::Any || *k == s.exitKind) return;
  error(s.pos, "'Exit' outside a matching loop");
}

void Checker::returnStmt(Stmt& s) {
  if (fn_->result.is(TypeKind::Void)) {
    if (s.value) error(s.value->pos, "a Sub returns no value");
    return;
  }
  if (!s.value) {
    error(s.pos, "'Return' needs a value of type " + fn_->result.name());
    return;
  }
  expr(s.value);
  coerce(s.value, fn_->result, "the returned value");
}

void Checker::tryStmt(Stmt& s) {
  fn_->hasTry = true;
  runtimeException();
  // The depth counts only the Try body, not its Catch or Finally blocks.
  tryDepth_++;
  block(s.body);
  tryDepth_--;
  for (auto& c : s.catches) {
    ClassInfo* k = runtimeException();
    // With no type, or a type that is not an exception class, the Catch takes RuntimeException.
    if (!c.type.name.empty()) {
      Type t = typeOf(c.type);
      if (!t.is(TypeKind::Object) || !t.cls->isSubclassOf(runtimeException()))
        error(c.type.pos, "Catch needs RuntimeException or a subclass, not " + t.name());
      else
        k = t.cls;
    }
    c.cls = k;
    scopes_.emplace_back();
    // The exception variable is a local object of its own (also when unnamed).
    c.var = declareLocal(c.varName.empty() ? "" : c.varName, Type::object(k), c.varPos);
    // The unnamed variable keeps its local slot but loses its scope entry, so no name reaches it
    // and a second unnamed Catch does not clash with it.
    if (c.varName.empty()) scopes_.back().erase("");
    block(c.body);
    scopes_.pop_back();
  }
  if (s.hasFinally) {
    fn_->hasFinally = true;
    // Finally gets a hidden local of RuntimeException type.
    s.hidden = hiddenLocal(Type::object(runtimeException()), s.pos);
    block(s.finallyBody);
  }
}

}  // namespace qx::lang
