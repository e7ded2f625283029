// Calls and the value stack: call-site records, pushing and dropping
// words, nil checks and locks.
#include "compiler/codegen_generator.h"

namespace qx::lang {

void Gen::emitCall(const std::string& target, bool record) {
  // Deferred imports ("!G" class "!" member) need quoting as symbols.
  if (target[0] == '!') o_.ins("call \"" + target + "\"");
  else o_.ins("call " + target);
  if (record && !kNoRecordCalls.count(target)) emitCallSiteRecord();
}

// Releases the reference in `reg`, which its variable or field no longer
// holds. An object's Destructor may raise: that call gets its record, so
// that the exception reaches this function's handler and the value stack.
void Gen::releaseDropped(const Type& t, const std::string& reg) {
  pushWord(reg);
  o_.ins("call " + unlockFn(t));
  if (!t.is(TypeKind::String)) emitCallSiteRecord();
  popWords(1);
}

void Gen::emitCallSiteRecord() {
  std::vector<SiteEntry> entries;
  for (size_t i = 0; i < vs_.size(); i++) {
    if (vs_[i] == Plain) continue;
    size_t off = (vs_.size() - 1 - i) * 4;
    if (off > 255) continue;  // deeper than a record can name: stays held
    entries.push_back({static_cast<uint8_t>(vs_[i]), static_cast<uint8_t>(off)});
  }
  if (f_.hasTry && tryState_ == 0 && !hasLocalArrays()) entries.push_back({frame_records::kNoHandler, 0});
  o_.text += callSiteRecord(entries);
}

void Gen::dropWords(int n, const Type& t) {
  bool any = false;
  for (int i = 0; i < n; i++) any = any || vs_[vs_.size() - 1 - i] != Plain;
  if (any) {
    int extra = 0;
    if (t.isFloat()) {
      o_.ins("subl $8, %esp");
      o_.ins("fstpl (%esp)");
      extra = 8;
    } else if (!t.is(TypeKind::Void)) {
      o_.ins("movl %eax, %esi");
    }
    for (int i = 0; i < n; i++) {
      Word w = vs_[vs_.size() - 1 - i];
      if (w == Plain) continue;
      o_.ins("pushl " + mem(extra + 4 * i, "%esp"));
      o_.ins(std::string("call ") + (w == OwnedString ? "RuntimeUnlockString" : "RuntimeUnlockObject"));
      o_.ins("addl $4, %esp");
    }
    if (t.isFloat()) {
      o_.ins("fldl (%esp)");
      o_.ins("addl $8, %esp");
    } else if (!t.is(TypeKind::Void)) {
      o_.ins("movl %esi, %eax");
    }
  }
  popWords(n);
}

void Gen::pushResult(const Type& t, bool owned) {
  if (t.is(TypeKind::Double)) {
    o_.ins("subl $8, %esp");
    o_.ins("fstpl (%esp)");
    vs_.push_back(Plain);
    vs_.push_back(Plain);
  } else if (t.is(TypeKind::Single)) {
    o_.ins("subl $4, %esp");
    o_.ins("fstps (%esp)");
    vs_.push_back(Plain);
  } else {
    pushWord("%eax", owned && t.isRef() ? ownedWord(t) : Plain);
  }
}

namespace {

// Reading the value runs no code of the program and changes nothing.
bool callFree(const Expr& e) {
  if (e.sem == Sem::Value || e.sem == Sem::Var) return true;
  if (e.kind == ExprKind::Self || e.kind == ExprKind::Me || e.kind == ExprKind::Nil) return true;
  if (e.sem == Sem::Convert && e.type.isNumeric() && e.base->type.isNumeric()) return callFree(*e.base);
  return false;
}

// The value is the same whenever it is computed.
bool fixedValue(const Expr& e) {
  return e.sem == Sem::Value || e.kind == ExprKind::Self || e.kind == ExprKind::Me || e.kind == ExprKind::Nil;
}

}  // namespace

// When the order cannot be seen (no argument runs code, or all but one are
// constants) the arguments are simply pushed last to first. Otherwise room
// is made for all of them, and each is moved into its place as soon as it
// is computed; a word that is moved keeps its ownership, so the call-site
// records of later arguments still release it.
int Gen::pushArguments(std::vector<ArgSlot>& args) {
  size_t free = 0, fixed = 0;
  int total = 0;
  for (const ArgSlot& a : args) {
    free += !a.value || callFree(*a.value);
    fixed += !a.value || fixedValue(*a.value);
    total += a.words;
  }
  if (free == args.size() || fixed + 1 >= args.size()) {
    int pushed = 0;
    for (size_t i = args.size(); i-- > 0;) pushed += args[i].push();
    return pushed;
  }
  addEsp(-4 * total);
  vs_.resize(vs_.size() + total, Plain);
  int offset = 0;
  for (ArgSlot& a : args) {
    moveIntoSlot(a.push(), offset);
    offset += a.words;
  }
  return total;
}

// Moves the `words` words on top of the stack into the argument slot that
// begins `slotOffset` words above the reserved area's bottom, then drops them.
void Gen::moveIntoSlot(int words, int slotOffset) {
  size_t top = vs_.size() - 1;
  for (int k = 0; k < words; k++) {
    int to = words + slotOffset + k;
    o_.ins("movl " + std::to_string(4 * k) + "(%esp), %ecx");
    o_.ins("movl %ecx, " + std::to_string(4 * to) + "(%esp)");
    vs_[top - to] = vs_[top - k];
  }
  addEsp(4 * words);
  vs_.resize(vs_.size() - words);
}

int Gen::pushArg(ExprP& e, const Type& t) {
  expr(*e);
  pushResult(t, ownsResult(*e));
  return t.size() / 4;
}

void Gen::nilCheck() {
  std::string ok = o_.newLabel();
  o_.ins("testl %eax, %eax");
  o_.ins("jnz " + ok);
  emitCall("RuntimeNilObject", true);
  o_.label(ok);
}

void Gen::lock(const Type& t) {
  o_.ins("pushl %eax");
  o_.ins("pushl %eax");
  o_.ins("call " + lockFn(t));
  o_.ins("addl $4, %esp");
  o_.ins("popl %eax");
}

}  // namespace qx::lang
