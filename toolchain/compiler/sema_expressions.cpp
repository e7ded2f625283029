// The checker's expressions: typing, implicit conversions and operators.
#include "compiler/sema_checker.h"

namespace qx::lang {

// Hangs e under a new Unary node marked Sem::Convert that carries the target type and e's
// position, so errors on the conversion point at the operand. e is moved into the node, so callers
// must store the returned pointer back where e was.
ExprP Checker::wrap(ExprP e, Type to) {
  auto c = std::make_unique<Expr>();
  c->kind = ExprKind::Unary;
  c->pos = e->pos;
  c->name = "convert";
  c->sem = Sem::Convert;
  c->type = to;
  c->base = std::move(e);
  return c;
}

// Decides whether a value of type from may be stored where to is needed. coerce asks this before
// choosing between folding, wrapping or retyping.
bool Checker::assignable(Type from, Type to) {
  if (sameType(from, to)) return true;
  // With a Variant on either side, the check is made on the other side's type. For example,
  // Integer to Variant tests Integer, and Variant to String tests String.
  if (to.is(TypeKind::Variant) || from.is(TypeKind::Variant)) return variantConvertible(to.is(TypeKind::Variant) ? from : to);
  // Any numeric kind is accepted for any other, narrowing included. coerce then checks the Integer
  // range, but only for literals.
  if (from.isNumeric() && to.isNumeric()) return true;
  if (to.is(TypeKind::Object) && from.is(TypeKind::Nil)) return true;
  if (to.is(TypeKind::String) && from.is(TypeKind::Nil)) return false;
  // Object to object is accepted for a subclass, for a class implementing an interface target, or
  // for any class when the target's class answers isAnyObject.
  if (to.is(TypeKind::Object) && from.is(TypeKind::Object))
    return from.cls->isSubclassOf(to.cls) || (to.cls->isInterface && from.cls->implements(to.cls)) ||
           to.cls->isAnyObject();
  return false;
}

bool Checker::variantConvertible(const Type& t) {
  // Objects typed by an interface cannot pass through a Variant; objects of any other class can.
  if (t.is(TypeKind::Object)) return !t.cls->isInterface;
  return t.isNumeric() || t.is(TypeKind::String) || t.is(TypeKind::Boolean) || t.is(TypeKind::Variant) ||
         t.is(TypeKind::Nil);
}

// Converts e in place to the type to, or reports an error built from what (such as "the left
// operand") and leaves e unchanged.
void Checker::coerce(ExprP& e, Type to, const char* what) {
  Type from = e->type;
  if (to.is(TypeKind::Void) || from.is(TypeKind::Void)) return;  // reported already (see requireValue)
  // A Variant is refused as a Nil target here, even though variantConvertible would accept Nil.
  if (!assignable(from, to) || (from.is(TypeKind::Variant) && to.is(TypeKind::Nil))) {
    error(e->pos, std::string(what) + " is " + from.name() + " where " + to.name() + " is needed");
    return;
  }
  // When exactly one side is a Variant, the conversion is deferred to run time. Nil into a Variant
  // is not wrapped; it falls through to the retyping at the end.
  if (from.is(TypeKind::Variant) != to.is(TypeKind::Variant) && !from.is(TypeKind::Nil)) {
    e = wrap(std::move(e), to);  // through the runtime's variant conversions
    return;
  }
  if (from.isNumeric() && to.isNumeric() && from.kind != to.kind) {
    // Literals are rewritten rather than wrapped. 2.7 to Integer passes fitsInteger and becomes 2,
    // because the cast truncates, and 5 to Double becomes 5.0. Between Single and Double only the
    // type changes.
    if (e->sem == Sem::Value) {  // fold literal conversions
      if (to.is(TypeKind::Integer) && !fitsInteger(e->fval)) {
        error(e->pos, std::string(what) + " is " + formatNumber(e->fval) + ", which does not fit in an Integer");
        return;
      }
      if (to.is(TypeKind::Integer)) e->ival = static_cast<int32_t>(e->fval);
      else if (from.is(TypeKind::Integer)) e->fval = static_cast<double>(e->ival);
      e->type = to;
      return;
    }
    e = wrap(std::move(e), to);
    return;
  }
  // Only a Nil value is retyped, taking the target type. An object keeps its own type, which may
  // be a subclass of the target.
  if (from.is(TypeKind::Object) || from.is(TypeKind::Nil)) e->type = from.is(TypeKind::Nil) ? to : e->type;
}

// Strings pass unchanged, and numbers, Booleans and Variants get a conversion to String. Objects
// and Nil are rejected.
void Checker::toText(ExprP& e) {
  Type t = e->type;
  if (t.is(TypeKind::String)) return;
  if (t.is(TypeKind::Void)) return;  // reported already
  if (t.isNumeric() || t.is(TypeKind::Boolean) || t.is(TypeKind::Variant)) {
    e = wrap(std::move(e), Type::of(TypeKind::String));
    return;
  }
  error(e->pos, "a value of type " + t.name() + " cannot be shown as text");
}

Type Checker::setValue(Expr& e, Type t) {
  // Sem::Value is how coerce and foldArithmetic recognise a compile-time value.
  e.sem = Sem::Value;
  e.type = t;
  return t;
}

Type Checker::expr(ExprP& e, bool asTarget) {
  Type t = callOrValue(e, asTarget);
  // Assignment targets skip requireValue, so a Void target is not reported here.
  if (!asTarget) requireValue(*e);
  return t;
}

Type Checker::callOrValue(ExprP& e, bool asTarget) {
  Type t = exprInner(e, asTarget);
  // The type is stored before folding, because foldArithmetic compares the folded result against
  // e->type.
  e->type = t;
  e->checked = true;
  if (e->kind == ExprKind::Binary && e->sem == Sem::None) foldArithmetic(*e);
  return t;
}

// Every other expression of type Void comes from an error already reported.
void Checker::requireValue(const Expr& e) {
  // Nodes that are not Void, and any sem not listed below, are left without a report.
  if (!e.type.is(TypeKind::Void)) return;
  switch (e.sem) {
    case Sem::Call:
      if (e.func->decl && e.func->decl->kind == FuncKind::Sub)
        error(e.pos, "'" + e.func->name + "' is a Sub and gives no value");
      else
        error(e.pos, "'" + e.func->name + "' gives no value");
      return;
    case Sem::Builtin: error(e.pos, "'" + e.builtin->name + "' gives no value"); return;
    case Sem::ArrayOp: error(e.pos, "'" + e.name + "' gives no value"); return;
    case Sem::RaiseEvent: error(e.pos, "the event '" + e.func->name + "' has no result, so RaiseEvent gives no value"); return;
    case Sem::Class:
      error(e.pos, "'" + e.name + "' is a " + (e.cls && e.cls->isModule ? "module" : "class") + ", not a value");
      return;
    default: return;
  }
}

// + - * / of two numeric values known when compiling become their value,
// computed as the generated code would (Integers wrap around).
void Checker::foldArithmetic(Expr& e) {
  // Both operands must already be values. In 1 + 2.5, coerce has already folded 1 into the Double
  // literal 1.0, so foldBinary receives 1.0 and 2.5.
  if (!e.type.isNumeric() || e.base->sem != Sem::Value || e.rhs->sem != Sem::Value) return;
  if (!e.base->type.isNumeric() || !e.rhs->type.isNumeric()) return;
  auto value = [](const Expr& x) {
    ConstValue cv;
    cv.type = x.type;
    cv.ival = x.ival;
    cv.fval = x.fval;
    return cv;
  };
  ConstValue a = value(*e.base), b = value(*e.rhs), out;
  // The node keeps its operator form when folding fails or would give a type other than the one
  // binaryExpr chose.
  if (!foldBinary(e.name, a, b, out) || !sameType(out.type, e.type)) return;
  e.sem = Sem::Value;
  e.ival = out.ival;
  e.fval = out.fval;
}

Type Checker::exprInner(ExprP& e, bool asTarget) {
  // A name the checker has already bound to a variable returns that variable's type without being
  // resolved again.
  if (e->kind == ExprKind::Name && e->sem == Sem::Var && e->var) return e->var->type;  // made by the checker
  switch (e->kind) {
    case ExprKind::Int:
      // Keeps the low 32 bits as a signed Integer, so a literal 4294967295 becomes -1.
      e->ival = static_cast<int32_t>(static_cast<uint32_t>(e->ival));
      return setValue(*e, Type::of(TypeKind::Integer));
    case ExprKind::Float: return setValue(*e, Type::of(TypeKind::Double));
    case ExprKind::Str: return setValue(*e, Type::of(TypeKind::String));
    case ExprKind::Bool: return setValue(*e, Type::of(TypeKind::Boolean));
    case ExprKind::Nil: return setValue(*e, Type::of(TypeKind::Nil));
    case ExprKind::Self:
    case ExprKind::Me:
      if (!cls_) {
        error(e->pos, std::string(e->kind == ExprKind::Me ? "'Me'" : "'Self'") + " is only known inside a class");
        return Type::of(TypeKind::Void);
      }
      // Self in a class with an owner window means that window, while Me always means the class
      // itself.
      if (e->kind == ExprKind::Self && cls_->ownerWindow) {  // in a control's handler: its window
        e->sem = Sem::OwnerWindow;
        return Type::object(cls_->ownerWindow);
      }
      return Type::object(cls_);
    case ExprKind::Name: return nameExpr(e, asTarget);
    case ExprKind::Member: return memberExpr(e, asTarget);
    case ExprKind::Call: return callExpr(e);
    case ExprKind::Unary: return unaryExpr(*e);
    case ExprKind::Binary: return binaryExpr(*e);
    case ExprKind::New: return newExpr(*e);
    case ExprKind::RaiseEvent: return raiseEventExpr(e);
    case ExprKind::IsA: {
      // Unknown classes and non-object operands are both reported, and the result is still Boolean
      // so checking of the surrounding expression goes on.
      Type t = expr(e->base);
      ClassInfo* c = findClass(e->name);
      if (!c) error(e->pos, "unknown class '" + e->name + "'");
      if (!t.is(TypeKind::Object)) error(e->base->pos, "IsA needs an object, not " + t.name());
      e->cls = c;
      return Type::of(TypeKind::Boolean);
    }
  }
  return Type::of(TypeKind::Void);
}

Type Checker::unaryExpr(Expr& e) {
  Type t = expr(e.base);
  // A Void operand passes Void up, so no further error is stacked on it.
  if (t.is(TypeKind::Void)) return t;  // reported already
  if (e.name == "not") {
    // Not keeps its operand's type, Boolean or Integer.
    if (t.is(TypeKind::Boolean) || t.is(TypeKind::Integer)) return t;
    error(e.pos, "'Not' needs a Boolean or Integer, not " + t.name());
    return Type::of(TypeKind::Boolean);
  }
  if (!t.isNumeric()) {
    error(e.pos, "'" + e.name + "' needs a number, not " + t.name());
    return Type::of(TypeKind::Integer);
  }
  // Unary numeric operators widen Single to Double; other numeric kinds keep their type.
  return t.is(TypeKind::Single) ? Type::of(TypeKind::Double) : t;
}

Type Checker::binaryExpr(Expr& e) {
  Type a = expr(e.base);
  Type b = expr(e.rhs);
  const std::string& op = e.name;
  if (a.is(TypeKind::Void) || b.is(TypeKind::Void)) return Type::of(TypeKind::Void);  // reported already
  // Is is exempt because it compares references, which may be Variants. After a rejected Variant
  // operand, a plausible type is returned so checking continues.
  if (op != "is" && !variantOperands(e, a, b)) return Type::of(op == "=" || op == "<>" ? TypeKind::Boolean : TypeKind::Integer);
  // + with any String side joins text. The operator is renamed to & so later stages see a single
  // joining operator, and "a" + 1 is reported but still typed String.
  if (op == "&" || (op == "+" && (a.is(TypeKind::String) || b.is(TypeKind::String)))) {
    if (!a.is(TypeKind::String) || !b.is(TypeKind::String)) {
      error(e.pos, "'" + op + "' joins two Strings; convert the " + (a.is(TypeKind::String) ? b.name() : a.name()) + " with Str()");
    }
    e.name = "&";
    return Type::of(TypeKind::String);
  }
  if (op == "and" || op == "or") {
    if (a.is(TypeKind::Boolean) && b.is(TypeKind::Boolean)) return a;
    if (a.is(TypeKind::Integer) && b.is(TypeKind::Integer)) return a;
    error(e.pos, "'" + op + "' needs two Booleans or two Integers");
    return Type::of(TypeKind::Boolean);
  }
  if (op == "is") {  // identity of two object references
    bool objects = isReference(a) && isReference(b);
    if (!objects) error(e.pos, "'Is' compares two objects, not " + a.name() + " and " + b.name());
    // Is becomes = on the two references.
    e.name = "=";
    return Type::of(TypeKind::Boolean);
  }
  if (op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=") return compareExpr(e, a, b);
  if (!a.isNumeric() || !b.isNumeric()) {
    error(e.pos, "'" + op + "' needs numbers, not " + a.name() + " and " + b.name());
    return Type::of(TypeKind::Integer);
  }
  if (op == "\\" || op == "mod") {
    coerce(e.base, Type::of(TypeKind::Integer), "the left operand");
    coerce(e.rhs, Type::of(TypeKind::Integer), "the right operand");
    return Type::of(TypeKind::Integer);
  }
  // / and ^ always give a Double, as does any pair that is not two Integers. In 7 / 2 both
  // literals are folded to 7.0 and 2.0.
  if (op == "/" || op == "^" || !a.is(TypeKind::Integer) || !b.is(TypeKind::Integer)) {
    coerce(e.base, Type::of(TypeKind::Double), "the left operand");
    coerce(e.rhs, Type::of(TypeKind::Double), "the right operand");
    return Type::of(TypeKind::Double);
  }
  // + - * on two Integers stays Integer.
  return Type::of(TypeKind::Integer);
}

bool Checker::isReference(const Type& t) {
  return t.is(TypeKind::Object) || t.is(TypeKind::Nil) || t.is(TypeKind::Variant);
}

bool Checker::variantOperands(Expr& e, Type& a, Type& b) {
  // Returns false only after reporting an error. On success, the Variant side's type in a or b is
  // replaced by the type it was converted to, so the caller continues with concrete types.
  if (!a.is(TypeKind::Variant) && !b.is(TypeKind::Variant)) return true;
  if (a.is(TypeKind::Variant) && b.is(TypeKind::Variant)) {
    error(e.pos, "'" + e.name + "' on two Variants: convert one of them to the type meant");
    return false;
  }
  bool left = a.is(TypeKind::Variant);
  Type other = left ? b : a;
  // A Variant against Nil is left unconverted, as a pair of references.
  if (other.is(TypeKind::Nil)) return true;
  if (!variantConvertible(other)) {
    error(e.pos, "'" + e.name + "' cannot take a Variant and " + other.name());
    return false;
  }
  const std::string& op = e.name;
  // For other operators a numeric partner widens the Variant's target to Double, so a Variant plus
  // an Integer is converted to Double. With \, Mod, And and Or the Variant takes the partner's own
  // type.
  if (other.isNumeric() && op != "\\" && op != "mod" && op != "and" && op != "or") other = Type::of(TypeKind::Double);
  coerce(left ? e.base : e.rhs, other, left ? "the left operand" : "the right operand");
  (left ? a : b) = other;
  return true;
}

Type Checker::compareExpr(Expr& e, Type a, Type b) {
  const std::string& op = e.name;
  bool eqOnly = op == "=" || op == "<>";
  // Two Integers are compared as they are; any other numeric pair is compared as Doubles.
  if (a.isNumeric() && b.isNumeric()) {
    if (!(a.is(TypeKind::Integer) && b.is(TypeKind::Integer))) {
      coerce(e.base, Type::of(TypeKind::Double), "the left operand");
      coerce(e.rhs, Type::of(TypeKind::Double), "the right operand");
    }
  } else if (a.is(TypeKind::String) && b.is(TypeKind::String)) {
  } else if (a.is(TypeKind::Boolean) && b.is(TypeKind::Boolean)) {
    // Booleans, like references below, allow only = and <>.
    if (!eqOnly) error(e.pos, "Booleans have no order");
  } else if (isReference(a) && isReference(b)) {
    if (!eqOnly) error(e.pos, "objects have no order");
  } else {
    error(e.pos, "cannot compare " + a.name() + " with " + b.name());
  }
  return Type::of(TypeKind::Boolean);
}

}  // namespace qx::lang
