// Constants: folding constant expressions and looking constants up.
#include "compiler/sema_checker.h"

namespace qx::lang {

// Folds e when its value is known while compiling; returns false without reporting, so each caller
// words its own error.
bool Checker::constant(Expr* e, ConstValue& out) {
  switch (e->kind) {
    case ExprKind::Int:
      out.type = Type::of(TypeKind::Integer);
      // Wraps through uint32_t: the literal 2147483648 becomes -2147483648, which unary minus
      // below keeps, so the smallest Integer can be written.
      out.ival = static_cast<int32_t>(static_cast<uint32_t>(e->ival));
      return true;
    case ExprKind::Float:
      out.type = Type::of(TypeKind::Double);
      out.fval = e->fval;
      return true;
    case ExprKind::Str:
      out.type = Type::of(TypeKind::String);
      out.sval = e->sval;
      return true;
    case ExprKind::Bool:
      out.type = Type::of(TypeKind::Boolean);
      out.ival = e->ival;
      return true;
    case ExprKind::Name:
      if (const ConstValue* cv = lookupConst(e->lower)) {
        out = *cv;
        return true;
      }
      return false;
    case ExprKind::Unary: {
      if (!constant(e->base.get(), out)) return false;
      // Negating in unsigned arithmetic wraps instead of overflowing: -(-2147483648) folds to
      // -2147483648.
      if (e->name == "-" && out.type.is(TypeKind::Integer)) out.ival = static_cast<int32_t>(-static_cast<uint32_t>(out.ival));
      else if (e->name == "-" && out.type.is(TypeKind::Double)) out.fval = -out.fval;
      else if (e->name == "not" && out.type.is(TypeKind::Boolean)) out.ival = !out.ival;
      else if (e->name != "+" || !out.type.isNumeric()) return false;
      return true;
    }
    case ExprKind::Binary: {
      ConstValue a, b;
      if (!constant(e->base.get(), a) || !constant(e->rhs.get(), b)) return false;
      return foldBinary(e->name, a, b, out);
    }
    case ExprKind::Call:
      return constantChr(e, out);
    default:
      return false;
  }
}

bool Checker::constantChr(Expr* e, ConstValue& out) {
  // Only a call of the bare name Chr with exactly one argument qualifies; every other call is not
  // a constant.
  if (!e->base || e->base->kind != ExprKind::Name || e->base->lower != "chr" || e->args.size() != 1) return false;
  ConstValue code;
  // Chr(2.0) and Chr(300) are not folded: the code must be an Integer constant from 0 to 255.
  if (!constant(e->args[0].get(), code) || !code.type.is(TypeKind::Integer) || code.ival < 0 || code.ival > 255)
    return false;
  out.type = Type::of(TypeKind::String);
  out.sval = std::string(1, static_cast<char>(code.ival));
  return true;
}

bool Checker::foldBinary(const std::string& op, ConstValue& a, ConstValue& b, ConstValue& out) {
  if (a.type.is(TypeKind::String) && b.type.is(TypeKind::String) && (op == "+" || op == "&")) {
    out = a;
    out.sval += b.sval;
    // Joined Strings fold only up to 255 characters; a 200- and a 100-character constant together
    // are not a constant.
    return out.sval.size() <= 255;
  }
  if (a.type.is(TypeKind::Integer) && b.type.is(TypeKind::Integer)) {
    // Integer +, - and * wrap modulo 2^32: 2147483647 + 1 folds to -2147483648. Other operators on
    // two Integers, / included, are not folded and never reach the Double case below.
    uint32_t x = static_cast<uint32_t>(a.ival), y = static_cast<uint32_t>(b.ival);
    out.type = a.type;
    if (op == "+") out.ival = static_cast<int32_t>(x + y);
    else if (op == "-") out.ival = static_cast<int32_t>(x - y);
    else if (op == "*") out.ival = static_cast<int32_t>(x * y);
    else return false;
    return true;
  }
  if (a.type.isNumeric() && b.type.isNumeric()) {
    // A mixed pair is computed in double and gives a Double: 1 + 2.5 folds to 3.5; division by
    // zero is left unfolded.
    double x = a.type.is(TypeKind::Integer) ? static_cast<double>(a.ival) : a.fval;
    double y = b.type.is(TypeKind::Integer) ? static_cast<double>(b.ival) : b.fval;
    out.type = Type::of(TypeKind::Double);
    if (op == "+") out.fval = x + y;
    else if (op == "-") out.fval = x - y;
    else if (op == "*") out.fval = x * y;
    else if (op == "/" && y != 0) out.fval = x / y;
    else return false;
    return true;
  }
  return false;
}

// Converts cv to t in place: Integer to a float type copies the value, a float to Integer
// truncates when it fits (3.9 gives 3, 3e9 fails), float to float changes only the type; any other
// pair fails.
bool Checker::convertConst(ConstValue& cv, Type t) {
  if (sameType(cv.type, t)) return true;
  if (t.isFloat() && cv.type.is(TypeKind::Integer)) {
    cv.fval = static_cast<double>(cv.ival);
  } else if (t.is(TypeKind::Integer) && cv.type.isFloat()) {
    if (!fitsInteger(cv.fval)) return false;
    cv.ival = static_cast<int32_t>(cv.fval);
  } else if (!(t.isFloat() && cv.type.isFloat())) {
    return false;
  }
  cv.type = t;
  return true;
}

const ConstValue* Checker::classConst(const std::string& low) {
  if (!classConstNames_.count(low)) return nullptr;
  // in a control's handler the window's constants come first, as its other members do
  for (ClassInfo* start : {cls_ ? cls_->ownerWindow : nullptr, cls_})
    for (ClassInfo* k = start; k && !k->external; k = k->super) {
      auto& m = classConsts_[k];
      auto it = m.find(low);
      if (it != m.end()) return &it->second;
    }
  return nullptr;
}

const ConstValue* Checker::lookupConst(const std::string& low) {
  // Scopes are searched innermost first, and a local of the name ends the search with its cv,
  // which is null for a variable, so a local hides class and global constants.
  for (auto s = scopes_.rbegin(); s != scopes_.rend(); ++s) {
    auto it = s->find(low);
    if (it != s->end()) return it->second.cv;
  }
  if (const ConstValue* cv = classConst(low)) return cv;
  auto it = globalConsts_.find(low);
  return it == globalConsts_.end() ? nullptr : &it->second;
}

}  // namespace qx::lang
