// The frame of a compiled function: layout, prologue, epilogue and the
// exception handler that disposes of local arrays.
#include "compiler/codegen_generator.h"

namespace qx::lang {

void Gen::layoutFrame() {
  int off = frame::kFirstLocal;
  for (Var* v : f_.locals) {
    off -= v->type.size() == 8 ? 8 : 4;
    v->offset = off;
  }
  int argOff = f_.isMethod ? 12 : 8;
  for (Var* p : f_.params) {
    p->offset = argOff;
    argOff += p->byRef ? 4 : p->type.size();
    if (ownCopy(*p)) {
      off -= 4;
      p->copyOffset = off;
    }
  }
  frameSize_ = -off;
  for (Var* v : f_.locals)
    if (v->type.isRef()) refLocals_.push_back(refEntry(*v, v->offset));
  for (Var* p : f_.params)
    if (ownCopy(*p)) refLocals_.push_back(refEntry(*p, p->copyOffset));
}

FrameEntry Gen::refEntry(const Var& v, int offset) {
  FrameEntry e;
  e.kind = v.type.is(TypeKind::String) ? frame_records::kLocalString : frame_records::kLocalObject;
  e.offset = static_cast<int16_t>(offset);
  return e;
}

void Gen::emitPrologueCore() {
  retLabel_ = o_.newLabel();
  o_.ins("pushl %ebp");
  o_.ins("movl %esp, %ebp");
  o_.ins("subl $" + std::to_string(frameSize_) + ", %esp");
  o_.ins("movl $0, " + mem(frame::kExceptionSlot));
  o_.ins("movl %ebx, " + mem(frame::kSavedEbx));
  o_.ins("movl %esi, " + mem(frame::kSavedEsi));
  o_.ins("movl %edi, " + mem(frame::kSavedEdi));
  o_.ins("movl $0, " + mem(frame::kTryState));
  o_.ins("movl $0, " + mem(frame::kResult));
  o_.ins("movl $0, " + mem(frame::kResult + 4));
  for (int off = frame::kFirstLocal - 4; off >= -frameSize_; off -= 4) o_.ins("movl $0, " + mem(off));
}

void Gen::prologue() {
  o_.text += "\n\t.p2align 2\n";
  if (f_.decl) loc(f_.decl->pos);
  o_.label(f_.label);
  emitPrologueCore();
  emitStackCheck();
  for (Var* p : f_.params)
    if (ownCopy(*p)) {
      o_.ins("movl " + mem(p->offset) + ", %eax");
      o_.ins("movl %eax, " + mem(p->copyOffset));
      pushWord("%eax");
      emitCall(lockFn(p->type), false);
      popWords(1);
    }
  if (f_.hasTry) handlerLabel_ = o_.newLabel();
}

// Near the end of the running thread's stack RuntimeStackCheck raises
// stackOverflowException. The thread's guard (the lowest address of its
// stack and the room to keep) lies at the offset qx_stack_guard from the
// thread pointer, which the entry code filled. The frame is complete and
// holds nothing yet, and no handler of this function applies.
void Gen::emitStackCheck() {
  if (!u_.stackCheck) return;
  std::string ok = o_.newLabel();
  o_.ins("movl qx_stack_guard, %edx");
  o_.ins("movl %esp, %eax");
  o_.ins("subl %gs:(%edx), %eax");
  o_.ins("cmpl %gs:4(%edx), %eax");
  o_.ins("jae " + ok);
  o_.ins("call RuntimeStackCheck");
  o_.text += callSiteRecord({{frame_records::kNoHandler, 0}});
  o_.label(ok);
}

void Gen::epilogue() {
  if (f_.hasTry) {
    o_.ins("jmp " + retLabel_);
    emitHandler();
  }
  o_.label(retLabel_);
  for (Var* v : f_.locals)
    if (v->type.is(TypeKind::Array)) disposeArray(v->type, mem(v->offset));
  for (const FrameEntry& r : refLocals_) {  // a local still Nil or "" needs no call
    std::string skip = o_.newLabel();
    o_.ins("movl " + mem(r.offset) + ", %eax");
    o_.ins("testl %eax, %eax");
    o_.ins("jz " + skip);
    o_.ins("pushl %eax");
    o_.ins(std::string("call ") + (r.kind == frame_records::kLocalString ? "RuntimeUnlockString" : "RuntimeUnlockObject"));
    o_.ins("addl $4, %esp");
    o_.label(skip);
  }
  if (f_.hasTry) {  // only a handler of this function stores an exception in the slot
    o_.ins("pushl " + mem(frame::kExceptionSlot));
    o_.ins("call RuntimeUnlockObject");
    o_.ins("addl $4, %esp");
  }
  if (f_.result.isFloat()) o_.ins("fldl " + mem(frame::kResult));
  else if (!f_.result.is(TypeKind::Void)) o_.ins("movl " + mem(frame::kResult) + ", %eax");
  o_.ins("movl " + mem(frame::kSavedEbx) + ", %ebx");
  o_.ins("movl " + mem(frame::kSavedEsi) + ", %esi");
  o_.ins("movl " + mem(frame::kSavedEdi) + ", %edi");
  o_.ins("leave");
  o_.ins("ret");
  std::vector<FrameEntry> entries;
  if (f_.hasTry) {
    FrameEntry h;
    h.kind = frame_records::kHandler;
    h.classIndex = static_cast<uint16_t>(u_.runtimeException->index);
    h.handlerLabel = handlerLabel_;
    entries.push_back(h);
  }
  entries.insert(entries.end(), refLocals_.begin(), refLocals_.end());
  o_.text += frameRecordList(entries, retLabel_);
}

void Gen::emitHandler() {
  std::string rethrow = o_.newLabel();
  o_.label(handlerLabel_);
  o_.ins("leal " + mem(-frameSize_) + ", %esp");
  o_.ins("movl " + mem(frame::kTryState) + ", %eax");
  o_.label(handlerLabel_ + "_again");
  for (const TryCtx& t : tries_) {
    o_.ins("cmpl $" + std::to_string(t.id) + ", %eax");
    o_.ins("je " + t.dispatch);
  }
  o_.ins("jmp " + rethrow);
  for (const std::string& code : dispatchCode_) o_.text += code;
  o_.label(rethrow);
  if (f_.hasFinally && f_.result.isRef()) {  // a result set by Return before a Finally raised
    o_.ins("pushl " + mem(frame::kResult));
    o_.ins("movl $0, " + mem(frame::kResult));
    o_.ins("call " + unlockFn(f_.result));
    o_.ins("addl $4, %esp");
  }
  for (Var* v : f_.locals)  // arrays are not released by the unwinder
    if (v->type.is(TypeKind::Array)) disposeArray(v->type, mem(v->offset));
  o_.ins("pushl " + mem(frame::kExceptionSlot));
  o_.ins("call RuntimeRaiseException");
  o_.text += callSiteRecord({{frame_records::kNoHandler, 0}});
}

bool Gen::hasLocalArrays() const {
  for (const Var* v : f_.locals)
    if (v->type.is(TypeKind::Array)) return true;
  return false;
}

}  // namespace qx::lang
