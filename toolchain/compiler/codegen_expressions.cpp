// Expressions: values, fields, calls, built-ins, properties, casts, New and
// IsA.
#include "compiler/codegen_generator.h"

namespace qx::lang {

// Leaves the value in EAX, or in ST0 for Single and Double. A node whose sem has no case here is
// dispatched on its kind, and an unknown kind yields 0.
void Gen::expr(Expr& e) {
  switch (e.sem) {
    case Sem::Value: return value(e);
    case Sem::Var:
      loadVar(*e.var);
      loadedVar(e);
      return;
    case Sem::Field: return fieldRead(e);
    case Sem::Call: return callExpr(e);
    case Sem::RaiseEvent: return raiseEvent(e);
    case Sem::Builtin: return builtinCall(e);
    case Sem::PropGet: return propGet(e);
    case Sem::Cast: return castExpr(e);
    case Sem::Convert: return convert(e);
    case Sem::Control: return controlRef(e);
    case Sem::ArrayElem: return arrayAccess(e, nullptr);
    case Sem::ArrayOp: return arrayOp(e);
    // Pushed last to first, the call gets (window, name, index); dropWords releases an owned
    // window or index and keeps the result.
    case Sem::ControlArrayItem: {  // RuntimeControlArrayItemReference(window, name, index)
      pushArg(e.args[0], Type::of(TypeKind::Integer));
      std::string name = o_.stringConst(e.name);
      pushWord(name.empty() ? "$0" : "$" + name);
      objectOperand(e.base);
      emitCall("RuntimeControlArrayItemReference", true);
      dropWords(3, e.type);
      return;
    }
    case Sem::OwnerWindow:  // the window of the control whose handler this is
      pushWord("$0");
      pushWord("8(%ebp)");
      emitCall("controlWindowGetter", true);
      popWords(2);
      return;
    case Sem::MenuItem: {
      std::string name = o_.stringConst(e.name);
      pushWord(name.empty() ? "$0" : "$" + name);
      emitCall("RuntimeMenuReference", true);
      dropWords(1, e.type);
      return;
    }
    default: break;
  }
  switch (e.kind) {
    case ExprKind::Self:
    case ExprKind::Me:
      o_.ins("movl 8(%ebp), %eax");
      return;
    case ExprKind::Unary: return unary(e);
    case ExprKind::Binary: return binary(e);
    case ExprKind::New: return newExpr(e);
    case ExprKind::IsA: return isA(e);
    default: o_.ins("xorl %eax, %eax"); return;
  }
}

// A read of a global String or object takes its own reference, so the value is owned like a field
// read, while locals and parameters stay borrowed.
void Gen::loadedVar(Expr& e) {
  if (e.var->storage == Storage::Global && e.type.isRef()) lock(e.type);
}

// fldz gives +0, so negative zero is loaded from a constant; Integer, Boolean and the other kinds
// go through loadInteger.
void Gen::value(Expr& e) {
  switch (e.type.kind) {
    case TypeKind::Double:
    case TypeKind::Single:
      if (e.fval == 0 && !std::signbit(e.fval)) o_.ins("fldz");
      else if (e.fval == 1) o_.ins("fld1");
      else o_.ins("fldl " + o_.doubleConst(e.fval));
      return;
    case TypeKind::String: {
      std::string l = o_.stringConst(e.sval);
      o_.ins(l.empty() ? "xorl %eax, %eax" : "movl $" + l + ", %eax");
      return;
    }
    case TypeKind::Nil:
    case TypeKind::Object:
    case TypeKind::Variant:
      o_.ins("xorl %eax, %eax");
      return;
    default:
      loadInteger(static_cast<int32_t>(e.ival));
      return;
  }
}

// Tests the 24-bit windows at bits 0 and 8 of v, that is its low and its high three bytes, against
// kTrailerWord.
bool Gen::holdsTrailer(uint32_t v) {
  for (int k = 0; k <= 8; k += 8)
    if (((v >> k) & 0xFFFFFF) == frame_records::kTrailerWord) return true;
  return false;
}

void Gen::loadInteger(int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  if (!holdsTrailer(u)) {
    o_.ins("movl $" + std::to_string(v) + ", %eax");
    return;
  }
  // The key steps by 0x01010101 until neither it nor u ^ key holds the pattern, so no immediate
  // carries it, and EAX ends as (u ^ key) ^ key = u.
  uint32_t key = 0x01010101u;
  while (holdsTrailer(u ^ key) || holdsTrailer(key)) key += 0x01010101u;
  o_.ins("movl $" + std::to_string(u ^ key) + ", %eax");
  o_.ins("xorl $" + std::to_string(key) + ", %eax");
}

// An owned base stays on the stack as OwnedObject so the nil check's call-site record lists it;
// the check is left out only when optimising proves the base non-nil. The field's reference is
// locked, and dropWords then releases the base and keeps the field in EAX.
void Gen::fieldRead(Expr& e) {
  expr(*e.base);
  bool baseOwned = ownsResult(*e.base);
  if (baseOwned) pushWord("%eax", OwnedObject);
  if (!u_.optimise || !neverNil(*e.base)) nilCheck();
  load(e.type, mem(e.var->offset, "%eax"));
  if (e.type.isRef()) lock(e.type);
  if (baseOwned) dropWords(1, e.type);
}

// Arguments are pushed, then the object. A runtime interface gets its code from
// RuntimeInterfaceMethod(object, owner index, name), a program interface from
// FindInterfaceVTableCode(object, interface slot, owner index), an overridden method from
// FindVTableCode(object, vslot); any other call goes by label.
void Gen::callExpr(Expr& e) {
  Func* f = e.func;
  int words = pushParams(e.args, f);
  if (f->isMethod) {
    objectOperand(e.base);
    words++;
    if (e.interfaceCall && f->owner->external) {
      // A runtime interface has no dispatch table of the program's: the
      // runtime finds the method by name on the object's class.
      pushWord("$" + o_.stringConst(f->name));
      pushWord("$" + std::to_string(f->owner->index));
      pushWord("8(%esp)");
      emitCall("RuntimeInterfaceMethod", true);
      popWords(3);
      emitCall("*%eax", true);
    } else if (e.interfaceCall) {
      pushWord("$" + std::to_string(f->owner->index));
      pushWord("$" + std::to_string(f->interfaceSlot));
      pushWord("8(%esp)");
      emitCall("FindInterfaceVTableCode", true);
      popWords(3);
      emitCall("*%eax", true);
    } else if (f->overridden) {
      pushWord("$" + std::to_string(f->vslot));
      pushWord("4(%esp)");
      emitCall("FindVTableCode", true);
      popWords(2);
      emitCall("*%eax", true);
    } else {
      emitCall(f->label, true);
    }
  } else {
    emitCall(f->label, true);
  }
  if (f->isExternal && f->result.is(TypeKind::Boolean)) booleanResult();
  dropWords(words, f->result);
}

// The handler is the word at the event's slot of the object's virtual
// method table (FindVTableCode); 0 there means that nobody handles the
// event, and the value is the result type's zero.
void Gen::raiseEvent(Expr& e) {
  Func* ev = e.func;
  int words = pushParams(e.args, ev);
  objectOperand(e.base);
  words++;
  pushWord("$" + std::to_string(ev->vslot));
  pushWord("4(%esp)");
  // Called as (object, vslot): the object pushed just before sits at 4(%esp).
  emitCall("FindVTableCode", true);
  popWords(2);
  std::string none = o_.newLabel(), done = o_.newLabel();
  o_.ins("testl %eax, %eax");
  o_.ins("jz " + none);
  emitCall("*%eax", true);
  o_.ins("jmp " + done);
  o_.label(none);
  // A float result gets 0 in ST0, so the x87 holds one value on both paths.
  if (ev->result.isFloat()) o_.ins("fldz");
  else if (!ev->result.is(TypeKind::Void)) o_.ins("xorl %eax, %eax");
  o_.label(done);
  dropWords(words, ev->result);
}

// One slot per parameter row, in row order: "#n" pushes the constant n and uses no argument,
// "ByRef T" pushes the variable's address, any other row the value. Rows {"String", "#2"} take
// e.args[0], then push $2. pushArguments chooses the order.
void Gen::builtinCall(Expr& e) {
  const BuiltinDef* b = e.builtin;
  std::vector<ArgSlot> args;
  size_t argIndex = 0;
  for (const std::string& p : b->params) {
    if (!p.empty() && p[0] == '#') {
      std::string word = "$" + p.substr(1);
      args.push_back({nullptr, 1, [this, word] {
                        pushWord(word);
                        return 1;
                      }});
    } else if (byRefParam(p)) {
      ExprP& a = e.args[argIndex++];
      args.push_back({a.get(), 1, [this, &a] {
                        pushAddress(*a->var);
                        return 1;
                      }});
    } else {
      ExprP& a = e.args[argIndex++];
      args.push_back({a.get(), a->type.size() / 4, [this, &a] { return pushArg(a, a->type); }});
    }
  }
  int words = pushArguments(args);
  emitCall(b->entry, true);
  if (e.type.is(TypeKind::Boolean)) booleanResult();
  dropWords(words, e.type);
}

// Called as (object, selector); dropping both words releases an owned object and keeps the value.
void Gen::propGet(Expr& e) {
  pushWord("$" + std::to_string(e.prop->selector));
  objectOperand(e.base);
  emitCall(e.prop->getter, true);
  if (e.type.is(TypeKind::Boolean)) booleanResult();
  dropWords(2, e.type);
}

void Gen::controlRef(Expr& e) {
  std::string name = o_.stringConst(e.name);
  pushWord(name.empty() ? "$0" : "$" + name);
  objectOperand(e.base);
  emitCall("RuntimeControlReference", true);
  dropWords(2, e.type);
}

void Gen::castExpr(Expr& e) {
  Expr& a = *e.args[0];
  expr(a);
  bool owned = ownsResult(a);
  pushWord("$" + std::to_string(e.cls->index));
  pushWord("%eax", owned ? OwnedObject : Plain);
  emitCall("RuntimeCheckCast", true);
  // The result is the operand still on the stack; popping it without dropWords hands an owned
  // reference on to the result.
  o_.ins("movl (%esp), %eax");
  popWords(2);  // the result keeps the operand's reference
}

// Constructor arguments go first, then RuntimeNewObject(class index); without a constructor the
// new object is the result in EAX. With one, the object is pushed as OwnedObject so the
// constructor call's record lists it, then marked Plain so dropWords keeps it, and reloaded as the
// result.
void Gen::newExpr(Expr& e) {
  ClassInfo* c = e.cls;
  Func* ctor = e.func;
  int words = ctor ? pushParams(e.args, ctor) : 0;
  pushWord("$" + std::to_string(c->index));
  emitCall("RuntimeNewObject", true);
  popWords(1);
  if (!ctor) return;
  pushWord("%eax", OwnedObject);
  emitCall(ctor->label, true);
  vs_.back() = Plain;  // the new object becomes the result
  o_.ins("movl (%esp), %eax");
  dropWords(words + 1, e.type);
}

void Gen::isA(Expr& e) {
  expr(*e.base);
  bool owned = ownsResult(*e.base);
  // Class index 0 when no class is resolved; the call is made as (object, index), and an interface
  // uses RuntimeObjectImplements.
  pushWord("$" + std::to_string(e.cls ? e.cls->index : 0));
  pushWord("%eax", owned ? OwnedObject : Plain);
  emitCall(e.cls && e.cls->isInterface ? "RuntimeObjectImplements" : "RuntimeObjectIsa", true);
  booleanResult();
  dropWords(2, e.type);
}

}  // namespace qx::lang
