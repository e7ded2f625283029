// Conversions and operators: numbers, Variants, Strings, comparisons and
// integer division.
#include "compiler/codegen_generator.h"

namespace qx::lang {

// Sets the x87 rounding control to truncate toward zero for a single FISTP and then restores the
// saved control word, so 2.7 gives 2 and -2.7 gives -2. The 8 bytes hold the old control word at
// (%esp), the changed one at 2(%esp) and the integer at 4(%esp). AX is overwritten before EAX
// receives the result.
void Gen::truncateToInt() {
  o_.ins("subl $8, %esp");
  o_.ins("fnstcw (%esp)");
  o_.ins("movw (%esp), %ax");
  o_.ins("orw $0x0C00, %ax");
  o_.ins("movw %ax, 2(%esp)");
  o_.ins("fldcw 2(%esp)");
  o_.ins("fistpl 4(%esp)");
  o_.ins("fldcw (%esp)");
  o_.ins("movl 4(%esp), %eax");
  o_.ins("addl $8, %esp");
}

// FILD reads only from memory, so EAX passes through a stack word. The raw push and pop leave vs_
// untouched because no call happens in between.
void Gen::intToFloat() {
  o_.ins("pushl %eax");
  o_.ins("fildl (%esp)");
  o_.ins("addl $4, %esp");
}

// A float is widened and pushed as a two-word Double, which is never owned. Any other value is
// pushed as one word, owned when ownsResult says so, and dropWords releases that word while
// keeping the new Variant in EAX.
void Gen::toVariant(Expr& a) {
  const Type& from = a.type;
  if (from.isFloat()) {
    pushResult(Type::of(TypeKind::Double), false);
    emitCall("doubleToVariant", true);
    popWords(2);
    return;
  }
  const char* fn = from.is(TypeKind::Integer) ? "intToVariant"
                   : from.is(TypeKind::Boolean) ? "booleanToVariant"
                   : from.is(TypeKind::String)  ? "stringToVariant"
                                                : "objectToVariant";
  pushResult(from, ownsResult(a));
  emitCall(fn, true);
  dropWords(1, Type::of(TypeKind::Variant));
}

void Gen::fromVariant(Expr& a, const Type& to) {
  // The Variant itself is the argument word. It is owned when the expression gave a fresh
  // reference, so it is released after the conversion.
  pushWord("%eax", ownsResult(a) ? OwnedObject : Plain);
  if (to.is(TypeKind::Object)) {
    // A Nil Variant jumps straight to the label with EAX still 0, so an object target yields Nil
    // instead of raising.
    std::string nil = o_.newLabel();
    o_.ins("testl %eax, %eax");
    o_.ins("jz " + nil);
    emitCall("variantToObject", true);
    pushWord("$" + std::to_string(to.cls->index));
    // The object from variantToObject is marked owned while RuntimeCheckCast runs, so an exception
    // there still releases it. It is then reloaded, and popWords drops the word without a release,
    // handing that reference to EAX.
    pushWord("%eax", OwnedObject);
    emitCall("RuntimeCheckCast", true);
    o_.ins("movl (%esp), %eax");
    popWords(2);
    o_.label(nil);
    dropWords(1, to);
    return;
  }
  nilCheck();
  emitCall(to.isFloat() ? "variantToDouble" : to.is(TypeKind::String) ? "variantToString"
           : to.is(TypeKind::Boolean) ? "variantToBoolean" : "variantToInt", true);
  // The call's Boolean comes back in AL only.
  if (to.is(TypeKind::Boolean)) booleanResult();
  dropWords(1, to);
}

void Gen::convert(Expr& e) {
  Expr& a = *e.base;
  // The operand is computed first, and a conversion to or from Variant takes precedence over every
  // other case.
  expr(a);
  const Type& from = a.type;
  const Type& to = e.type;
  if (to.is(TypeKind::Variant)) return toVariant(a);
  if (from.is(TypeKind::Variant)) return fromVariant(a, to);
  if (to.is(TypeKind::String)) {
    if (from.is(TypeKind::Boolean)) {
      std::string yes = o_.newLabel();
      // The test comes first because MOV leaves the flags alone. The result is a constant string
      // that nobody owns, which matches the exception in ownsResult.
      o_.ins("testl %eax, %eax");
      o_.ins("movl $" + o_.stringConst("True") + ", %eax");
      o_.ins("jnz " + yes);
      o_.ins("movl $" + o_.stringConst("False") + ", %eax");
      o_.label(yes);
      return;
    }
    if (from.is(TypeKind::Integer)) {  // all its digits
      pushResult(from, false);
      emitCall("StringStrInteger", true);
      popWords(1);
      return;
    }
    // Every remaining source type reaches this point as a float and is passed as a Double.
    pushResult(Type::of(TypeKind::Double), false);
    emitCall("StringStr", true);
    popWords(2);
    return;
  }
  // Other pairs need no code because the value already has the target's form.
  if (to.is(TypeKind::Integer) && from.isFloat()) truncateToInt();
  else if (to.isFloat() && from.is(TypeKind::Integer)) intToFloat();
}

void Gen::unary(Expr& e) {
  expr(*e.base);
  if (e.name == "not") {
    // Booleans are 0 or 1, so only bit 0 is flipped. Integers get the full bitwise complement.
    o_.ins(e.type.is(TypeKind::Boolean) ? "xorl $1, %eax" : "notl %eax");
  } else if (e.name == "-") {
    o_.ins(e.type.isFloat() ? "fchs" : "negl %eax");
  }
}

// The order matters. "&" always concatenates, a String pair compares through the sign of
// RuntimeStringCompare, and only the left type selects float code. A reference on either side,
// including Nil, selects refCompare.
void Gen::binary(Expr& e) {
  const Type& lt = e.base->type;
  const std::string& op = e.name;
  if (op == "&") return stringCall(e, "RuntimeAddString", Type::of(TypeKind::String));
  if (lt.is(TypeKind::String) && e.rhs->type.is(TypeKind::String)) {
    stringCall(e, "RuntimeStringCompare", Type::of(TypeKind::Integer));
    o_.ins("cmpl $0, %eax");
    setFlag(op, true);
    return;
  }
  if (lt.isFloat()) return floatBinary(e);
  if (lt.isRef() || e.rhs->type.isRef()) return refCompare(e);
  intBinary(e);
}

void Gen::stringCall(Expr& e, const std::string& fn, const Type& result) {
  expr(*e.base);
  pushResult(e.base->type, ownsResult(*e.base));
  expr(*e.rhs);
  pushResult(e.rhs->type, ownsResult(*e.rhs));
  // The left operand was pushed first and so lies at 4(%esp). For a & b, the swap puts a at (%esp)
  // as the first argument, and swapping vs_ keeps each ownership mark with its value.
  o_.ins("movl (%esp), %eax");
  o_.ins("movl 4(%esp), %ecx");
  o_.ins("movl %ecx, (%esp)");
  o_.ins("movl %eax, 4(%esp)");
  std::swap(vs_[vs_.size() - 1], vs_[vs_.size() - 2]);
  emitCall(fn, true);
  dropWords(2, result);
}

void Gen::setFlag(const std::string& op, bool isSigned) {
  // "=" and "<>" use the same condition signed or unsigned. Any other operator not matched here
  // ends as ">=".
  std::string cc = op == "=" ? "e" : op == "<>" ? "ne" : "";
  if (cc.empty()) {
    if (isSigned) cc = op == "<" ? "l" : op == "<=" ? "le" : op == ">" ? "g" : "ge";
    else cc = op == "<" ? "b" : op == "<=" ? "be" : op == ">" ? "a" : "ae";
  }
  o_.ins("set" + cc + " %al");
  booleanResult();
}

void Gen::refCompare(Expr& e) {
  expr(*e.base);
  // A Nil operand is pushed with the other side's type, so both words are typed as the compared
  // reference type.
  pushResult(e.base->type.is(TypeKind::Nil) ? e.rhs->type : e.base->type, ownsResult(*e.base));
  expr(*e.rhs);
  pushResult(e.rhs->type.is(TypeKind::Nil) ? e.base->type : e.rhs->type, ownsResult(*e.rhs));
  o_.ins("movl 4(%esp), %eax");
  o_.ins("cmpl (%esp), %eax");
  setFlag(e.name, true);
  dropWords(2, e.type);
}

void Gen::floatBinary(Expr& e) {
  const std::string& op = e.name;
  expr(*e.base);
  // The left value waits on the stack as a Double while the right one is computed into ST0.
  pushResult(Type::of(TypeKind::Double), false);
  expr(*e.rhs);
  if (op == "^") {
    pushResult(Type::of(TypeKind::Double), false);
    // The two loads and stores exchange the Doubles, so the left one ends at (%esp) as
    // RuntimePow's first argument.
    o_.ins("fldl 8(%esp)");
    o_.ins("fldl (%esp)");
    o_.ins("fstpl 8(%esp)");
    o_.ins("fstpl (%esp)");
    emitCall("RuntimePow", true);
    popWords(4);
    return;
  }
  if (op == "+") o_.ins("faddl (%esp)");
  else if (op == "-") o_.ins("fsubrl (%esp)");
  else if (op == "*") o_.ins("fmull (%esp)");
  else if (op == "/") o_.ins("fdivrl (%esp)");
  else {  // comparison: left (memory) against right (ST0)
    o_.ins("fldl (%esp)");
    // FUCOMIP sets CF and ZF the way an unsigned compare does, hence "b" and "a". The final fstp
    // pops the right value and leaves the FPU stack empty.
    o_.ins("fucomip %st(1), %st");
    std::string cc = op == "=" ? "e" : op == "<>" ? "ne" : op == "<" ? "b" : op == "<=" ? "be" : op == ">" ? "a" : "ae";
    o_.ins("set" + cc + " %al");
    o_.ins("fstp %st(0)");
    popWords(2);
    booleanResult();
    return;
  }
  popWords(2);
}

std::string Gen::simpleOperand(const Expr& e) {
  if (e.type.isFloat() || e.type.isRef()) return "";
  // A constant whose bits contain the frame-record trailer is refused, so it goes through
  // loadInteger. ByRef variables are refused because reaching them needs an indirect load.
  if (e.sem == Sem::Value && !holdsTrailer(static_cast<uint32_t>(e.ival)))
    return "$" + std::to_string(static_cast<int32_t>(e.ival));
  if (e.sem == Sem::Var && !e.var->byRef) return varAddr(*e.var);
  return "";
}

std::string Gen::heldRegister(const Expr& e) {
  if (e.sem != Sem::Var || e.var->byRef) return "";
  auto r = registers_.find(e.var);
  return r == registers_.end() ? "" : r->second;
}

std::string Gen::intOperands(Expr& e) {
  // When the right operand is simple, the left one goes into EAX and the right one is used in
  // place, with no push.
  std::string simple = simpleOperand(*e.rhs);
  if (!simple.empty()) {
    expr(*e.base);
    return simple;
  }
  // a + (...) with a simple left operand and a right one that runs no code:
  // the right one first, the left one as the operand (the order cannot be seen)
  const std::string& op = e.name;
  // For example 3 + (x * y) computes x * y into EAX and then emits "addl $3". This is allowed only
  // for commutative operators and only when the right side makes no call.
  bool commutes = op == "+" || op == "*" || op == "and" || op == "or";
  std::string left = commutes && u_.optimise && callFreeExpr(*e.rhs) ? simpleOperand(*e.base) : "";
  if (!left.empty()) {
    expr(*e.rhs);
    return left;
  }
  expr(*e.base);
  // In the general case the left value waits on the stack while the right one is computed. The
  // hand-written popl is mirrored by vs_.pop_back.
  pushWord("%eax");
  expr(*e.rhs);
  o_.ins("movl %eax, %ecx");
  o_.ins("popl %eax");
  vs_.pop_back();
  return "%ecx";
}

bool Gen::isIntCompare(const Expr& e) {
  if (e.kind != ExprKind::Binary || e.sem != Sem::None) return false;
  const std::string& op = e.name;
  bool cmp = op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=";
  const Type& t = e.base->type;
  return cmp && (t.is(TypeKind::Integer) || t.is(TypeKind::Boolean)) && sameType(t, e.rhs->type);
}

void Gen::intBinary(Expr& e) {
  const std::string& op = e.name;
  std::string right = intOperands(e);
  if (op == "+") o_.ins("addl " + right + ", %eax");
  else if (op == "-") o_.ins("subl " + right + ", %eax");
  else if (op == "*") o_.ins("imull " + right + ", %eax");
  else if (op == "and") o_.ins("andl " + right + ", %eax");
  else if (op == "or") o_.ins("orl " + right + ", %eax");
  else if ((op == "\\" || op == "mod") && u_.optimise && e.rhs->sem == Sem::Value && e.rhs->ival >= 1)
    divide(op == "mod", *e.rhs);
  else if (op == "\\" || op == "mod") {
    // Every other divisor must sit in ECX for IDIV or for the runtime checks.
    if (right != "%ecx") o_.ins("movl " + right + ", %ecx");
    divide(op == "mod", *e.rhs);
  } else {
    o_.ins("cmpl " + right + ", %eax");
    setFlag(op, true);
  }
}

namespace {

// The multiplier and shift that divide a signed 32-bit number by d (2 to
// 2^31 - 1) through the high word of a product, rounding toward zero with
// the correction for negative numbers (the usual magic-number method).
struct DivisionMagic {
  int32_t multiplier;
  int shift;
};

// Unsigned arithmetic is used throughout. For d = 3 the result is multiplier 1431655766 with shift
// 0. The loop raises p until 2^p / d is close enough to the multiplier, and since p starts at 31
// and is increased at least once, the shift is never negative.
DivisionMagic divisionMagic(uint32_t d) {
  const uint32_t two31 = 0x80000000u;
  uint32_t anc = two31 - 1 - two31 % d;  // |nc|, the largest multiple of d below 2^31, less 1
  int p = 31;
  uint32_t q1 = two31 / anc, r1 = two31 - q1 * anc;
  uint32_t q2 = two31 / d, r2 = two31 - q2 * d;
  uint32_t delta;
  do {
    p++;
    q1 *= 2, r1 *= 2;
    if (r1 >= anc) q1++, r1 -= anc;
    q2 *= 2, r2 *= 2;
    if (r2 >= d) q2++, r2 -= d;
    delta = d - r2;
  } while (q1 < delta || (q1 == delta && r1 == 0));
  return {static_cast<int32_t>(q2 + 1), p - 32};
}

}  // namespace

// EAX \ d or EAX Mod d for a constant d of at least 2, without a division:
// the same results as IDIV.
void Gen::divideByConstant(bool remainder, int32_t d) {
  DivisionMagic m = divisionMagic(static_cast<uint32_t>(d));
  // ECX keeps the dividend. IMUL leaves the high word of n * multiplier in EDX.
  o_.ins("movl %eax, %ecx");
  o_.ins("movl $" + std::to_string(m.multiplier) + ", %edx");
  o_.ins("imull %edx");
  // A multiplier above INT32_MAX reads as negative, and adding n corrects the high word.
  if (m.multiplier < 0) o_.ins("addl %ecx, %edx");
  if (m.shift > 0) o_.ins("sarl $" + std::to_string(m.shift) + ", %edx");
  o_.ins("movl %ecx, %eax");
  // Adding the dividend's sign bit rounds toward zero. For n = -7, d = 3 the high word is -3, and
  // -3 + 1 gives -2.
  o_.ins("shrl $31, %eax");
  o_.ins("addl %edx, %eax");  // the quotient, rounded toward zero
  if (!remainder) return;
  // The remainder is n - q * d, which for the example is -7 - (-6) = -1, keeping the dividend's
  // sign as IDIV does.
  o_.ins("imull $" + std::to_string(d) + ", %eax, %edx");
  o_.ins("movl %ecx, %eax");
  o_.ins("subl %edx, %eax");
}

void Gen::divide(bool remainder, const Expr& divisor) {
  if (u_.optimise && divisor.sem == Sem::Value && divisor.ival == 1) {
    if (remainder) o_.ins("xorl %eax, %eax");
    return;
  }
  if (u_.optimise && divisor.sem == Sem::Value && divisor.ival >= 2 && divisor.ival <= INT32_MAX) {
    divideByConstant(remainder, static_cast<int32_t>(divisor.ival));
    return;
  }
  // A known divisor that is neither 0 nor -1 needs no runtime checks. CLTD sign-extends EAX into
  // EDX for IDIV.
  if (divisor.sem == Sem::Value && divisor.ival != 0 && divisor.ival != -1) {
    o_.ins("cltd");
    o_.ins("idivl %ecx");
    if (remainder) o_.ins("movl %edx, %eax");
    return;
  }
  std::string notMinus = o_.newLabel(), zero = o_.newLabel(), done = o_.newLabel();
  o_.ins("cmpl $-1, %ecx");
  o_.ins("jne " + notMinus);
  // Negating gives the quotient for -1, and the minimum value wraps to itself instead of faulting.
  // The remainder is 0.
  o_.ins(remainder ? "xorl %eax, %eax" : "negl %eax");
  o_.ins("jmp " + done);
  o_.label(notMinus);
  o_.ins("testl %ecx, %ecx");
  o_.ins("jz " + zero);
  o_.ins("cltd");
  o_.ins("idivl %ecx");
  if (remainder) o_.ins("movl %edx, %eax");
  o_.ins("jmp " + done);
  o_.label(zero);
  o_.ins("xorl %eax, %eax");
  o_.label(done);
}

}  // namespace qx::lang
