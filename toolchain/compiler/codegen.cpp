// Code generation for compiled functions.
//
// Values: Integer, Boolean, String and object results live in EAX, Single
// and Double results in ST0 (the x87 stack holds at most that one value
// between operations, and is empty at every call). Intermediate values are
// pushed on the machine stack; the generator mirrors that stack word by
// word, knowing which words hold a String or object reference that the
// frame owns, so that every call's record lists them for the unwinder.
//
// Ownership: results of calls, getters, New and concatenation are owned;
// reads of fields and globals take a reference (owned); locals,
// parameters, constants and Self are borrowed. An owned temporary is
// released right after the operation that consumed it.
#include "compiler/codegen_generator.h"
#include "compiler/line_marks.h"

namespace qx::lang {

void Gen::run() {
  layoutFrame();
  prologue();
  if (f_.decl) block(f_.decl->body);
  epilogue();
}

void Gen::beginRaw(const std::string& label) {
  o_.text += "\n\t.p2align 2\n";
  o_.label(label);
  frameSize_ = 28;
  emitPrologueCore();
}

void Gen::addEsp(int bytes) {
  if (bytes) o_.ins("addl $" + std::to_string(bytes) + ", %esp");
}

void Gen::pushWord(const std::string& operand, Word w) {
  o_.ins("pushl " + operand);
  vs_.push_back(w);
}

void Gen::popWords(int n) {
  addEsp(4 * n);
  vs_.resize(vs_.size() - n);
}

void generateFunction(Unit& unit, Func& f, AsmOut& out) {
  if (out.lines && f.decl) out.lines->begin(f, f.decl->pos.file);
  Gen g(unit, f, out);
  g.run();
  if (out.lines) out.lines->end(out);
}

bool needsHooks(const ClassInfo& c) { return c.destructor || c.hasRefFields(); }
std::string ctorHookLabel(const ClassInfo& c) { return "qx_ctor_" + std::to_string(c.index); }
std::string dtorHookLabel(const ClassInfo& c) { return "qx_dtor_" + std::to_string(c.index); }

void generateClassHooks(Unit& unit, ClassInfo& c, AsmOut& out) {
  Func none;
  Gen ctor(unit, none, out);
  ctor.beginRaw(ctorHookLabel(c));
  for (Var* f : c.fields) {
    if (!f->type.is(TypeKind::Array)) continue;
    ctor.createArray({}, f->bounds);
    out.ins("movl 8(%ebp), %ecx");
    out.ins("movl %eax, " + std::to_string(f->offset) + "(%ecx)");
  }
  ctor.endRaw();

  Gen dtor(unit, none, out);
  dtor.beginRaw(dtorHookLabel(c));
  if (c.destructor) {
    dtor.pushWord("8(%ebp)");
    dtor.call(c.destructor->label);
    dtor.popWords(1);
  }
  for (Var* f : c.fields) {
    if (f->type.is(TypeKind::Array)) {
      out.ins("movl 8(%ebp), %ecx");
      dtor.disposeArray(f->type, std::to_string(f->offset) + "(%ecx)");
      continue;
    }
    if (!f->type.isRef()) continue;
    out.ins("movl 8(%ebp), %eax");
    out.ins("pushl " + std::to_string(f->offset) + "(%eax)");
    out.ins("movl $0, " + std::to_string(f->offset) + "(%eax)");
    out.ins(std::string("call ") + (f->type.is(TypeKind::String) ? "RuntimeUnlockString" : "RuntimeUnlockObject"));
    out.ins("addl $4, %esp");
  }
  dtor.endRaw();
}

std::string windowGlobalLabel(const ClassInfo& w) { return "qx_win_" + w.labelName; }
std::string windowDefinitionLabel(const ClassInfo& w) { return "qx_windef_" + w.labelName; }

// The implicit instance: the window in its global variable, created from
// its definition on first use; the result carries a reference.
void generateWindowAccessor(Unit& unit, ClassInfo& w, AsmOut& out) {
  Func none;
  none.result = Type::object(&w);
  Gen g(unit, none, out);
  g.beginRaw(w.accessor->label);
  std::string have = out.newLabel(), done = out.newLabel();
  out.ins("movl " + windowGlobalLabel(w) + ", %eax");
  out.ins("testl %eax, %eax");
  out.ins("jnz " + have);
  g.pushWord("$" + windowGlobalLabel(w));
  g.pushWord("$" + windowDefinitionLabel(w));
  g.call("RuntimeCreateWindow");
  g.popWords(2);
  out.ins("jmp " + done);
  out.label(have);
  g.lockResult(Type::object(&w));
  out.label(done);
  out.ins("movl %eax, " + std::to_string(frame::kResult) + "(%ebp)");
  g.endRaw();
}

void generateEntry(Unit& unit, AsmOut& out, const std::string& startCall, bool hasPlugins) {
  Func none;
  none.result = Type::of(TypeKind::Object);
  Gen start(unit, none, out);
  start.beginRaw("qx_start");
  if (!startCall.empty()) {
    start.call(startCall);
    if (unit.mainSub && startCall == unit.mainSub->label) out.ins("xorl %eax, %eax");
    out.ins("movl %eax, " + std::to_string(frame::kResult) + "(%ebp)");
  }
  start.endRaw();

  Func entry;
  Gen g(unit, entry, out);
  out.text += "\n\t.globl qx_entry\n";
  g.beginRaw("qx_entry");
  g.pushWord("$qx_stack_guard");
  g.call("RuntimeThreadStackGuard");
  g.popWords(1);
  g.pushWord(hasPlugins ? "$qx_plugins" : "$0");
  g.call("Win32InstallPlugins");
  g.popWords(1);
  g.pushWord("$qx_project_table");
  g.call("RuntimeInit");
  g.popWords(1);
  for (Var* v : unit.globals)
    if (v->type.is(TypeKind::Array)) {
      g.createArray({}, v->bounds);
      out.ins("movl %eax, " + v->label);
    }
  g.call("qx_start");
  // keep the start routine's object in the object slot, releasing the slot's old value
  out.ins("movl %eax, %esi");
  out.ins("pushl " + std::to_string(frame::kExceptionSlot) + "(%ebp)");
  out.ins("call RuntimeUnlockObject");
  out.ins("addl $4, %esp");
  out.ins("movl %esi, " + std::to_string(frame::kExceptionSlot) + "(%ebp)");
  g.call("RuntimeRun", false);
  out.ins("pushl " + std::to_string(frame::kExceptionSlot) + "(%ebp)");
  out.ins("call RuntimeUnlockObject");
  out.ins("addl $4, %esp");
  out.ins("movl $0, " + std::to_string(frame::kExceptionSlot) + "(%ebp)");
  g.endRaw();
}

}  // namespace qx::lang
