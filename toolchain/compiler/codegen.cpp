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
#include "compiler/codegen.h"

#include <cmath>
#include <set>

namespace qx::lang {

namespace {

enum Word { Plain = 0, OwnedString = 1, OwnedObject = 2 };

const std::set<std::string> kNoRecordCalls = {
    "RuntimeLockString",  "RuntimeUnlockString",   "RuntimeLockObject", "RuntimeUnlockObject",
    "RuntimeStackCheck",  "RuntimeBackgroundTask", "RuntimeRun",        "ApplicationQuit"};

bool ownsResult(const Expr& e) {
  if (!e.type.isRef()) return false;
  switch (e.sem) {
    case Sem::Call:
    case Sem::Builtin:
    case Sem::PropGet:
    case Sem::Field:
    case Sem::Control:
    case Sem::MenuItem:
    case Sem::ArrayElem:
    case Sem::OwnerWindow:
    case Sem::ControlArrayItem:
      return true;
    case Sem::Var:
      return e.var->storage == Storage::Global;
    case Sem::Cast:
      return ownsResult(*e.args[0]);
    case Sem::Convert:  // only Boolean to String gives a constant
      return !(e.base->type.is(TypeKind::Boolean) && e.type.is(TypeKind::String));
    default:
      break;
  }
  if (e.kind == ExprKind::New) return true;
  if (e.kind == ExprKind::Binary && e.name == "&") return true;
  return false;
}

Word ownedWord(const Type& t) { return t.is(TypeKind::String) ? OwnedString : OwnedObject; }

std::string lockFn(const Type& t) { return t.is(TypeKind::String) ? "RuntimeLockString" : "RuntimeLockObject"; }
std::string unlockFn(const Type& t) { return t.is(TypeKind::String) ? "RuntimeUnlockString" : "RuntimeUnlockObject"; }

std::string mem(int off, const char* base = "%ebp") { return std::to_string(off) + "(" + base + ")"; }

class Gen {
 public:
  Gen(Unit& u, Func& f, AsmOut& o) : u_(u), f_(f), o_(o) {}

  void run() {
    layoutFrame();
    prologue();
    if (f_.decl) block(f_.decl->body);
    epilogue();
  }

  // Building blocks shared with the hook and entry generators.
  void beginRaw(const std::string& label) {
    o_.text += "\n\t.p2align 2\n";
    o_.label(label);
    frameSize_ = 28;
    emitPrologueCore();
  }
  void endRaw() { epilogue(); }
  AsmOut& out() { return o_; }
  void call(const std::string& target, bool record = true) { emitCall(target, record); }
  void addEsp(int bytes) {
    if (bytes) o_.ins("addl $" + std::to_string(bytes) + ", %esp");
  }
  void pushWord(const std::string& operand, Word w = Plain) {
    o_.ins("pushl " + operand);
    vs_.push_back(w);
  }
  void popWords(int n) {
    addEsp(4 * n);
    vs_.resize(vs_.size() - n);
  }
  void lockResult(const Type& t) { lock(t); }

 private:
  Unit& u_;
  Func& f_;
  AsmOut& o_;
  int frameSize_ = 0;
  std::vector<Word> vs_;
  std::string retLabel_ = "";
  std::vector<FrameEntry> refLocals_;
  struct LoopCtx {
    ExitKind kind;
    std::string exitLabel;
    int tryState;
    size_t finallyDepth;  // Finally blocks open when the loop began
  };
  std::vector<LoopCtx> loops_;
  struct TryCtx {
    int id;
    int parent;
    std::string dispatch;
  };
  std::vector<TryCtx> tries_;  // every Try of the function (index = id - 1)
  std::vector<std::string> dispatchCode_;
  int tryState_ = 0;
  std::string handlerLabel_;
  // The Finally blocks around the current statement, innermost last, with
  // the try state that holds while each runs.
  struct FinallyCtx {
    Block* body;
    int outerState;
  };
  std::vector<FinallyCtx> finallies_;

  // ---------- frame ----------
  void layoutFrame() {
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

  // An assigned String or object parameter (by value) is kept in a copy
  // that the frame owns.
  static bool ownCopy(const Var& p) { return p.assigned && p.type.isRef() && !p.byRef; }

  static FrameEntry refEntry(const Var& v, int offset) {
    FrameEntry e;
    e.kind = v.type.is(TypeKind::String) ? 5 : 6;
    e.offset = static_cast<int16_t>(offset);
    return e;
  }

  void emitPrologueCore() {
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

  void prologue() {
    o_.text += "\n\t.p2align 2\n";
    if (f_.decl) loc(f_.decl->pos);
    o_.label(f_.label);
    emitPrologueCore();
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

  // The handler code must lie before the function's leave/ret: the unwinder
  // finds a call's frame records by scanning forward from the call.
  void epilogue() {
    if (f_.hasTry) {
      o_.ins("jmp " + retLabel_);
      emitHandler();
    }
    o_.label(retLabel_);
    for (Var* v : f_.locals)
      if (v->type.is(TypeKind::Array)) disposeArray(v->type, mem(v->offset));
    for (const FrameEntry& r : refLocals_) {
      o_.ins("pushl " + mem(r.offset));
      o_.ins(std::string("call ") + (r.kind == 5 ? "RuntimeUnlockString" : "RuntimeUnlockObject"));
      o_.ins("addl $4, %esp");
    }
    o_.ins("pushl " + mem(frame::kExceptionSlot));
    o_.ins("call RuntimeUnlockObject");
    o_.ins("addl $4, %esp");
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
      h.kind = 4;
      h.classIndex = static_cast<uint16_t>(u_.runtimeException->index);
      h.handlerLabel = handlerLabel_;
      entries.push_back(h);
    }
    entries.insert(entries.end(), refLocals_.begin(), refLocals_.end());
    o_.text += frameRecordList(entries, retLabel_);
  }

  // The single handler of a function with Try blocks: the try-state slot
  // says which Try was running; its Catch clauses are tested in order, then
  // those of the enclosing Try; when none takes the exception it is raised
  // again past this function's handlers.
  void emitHandler() {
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
    o_.text += callSiteRecord({{0x07, 0}});
  }

  bool hasLocalArrays() const {
    for (const Var* v : f_.locals)
      if (v->type.is(TypeKind::Array)) return true;
    return false;
  }

  // ---------- calls ----------
  void emitCall(const std::string& target, bool record) {
    // Deferred imports ("!G" class "!" member) need quoting as symbols.
    if (target[0] == '!') o_.ins("call \"" + target + "\"");
    else o_.ins("call " + target);
    if (!record || kNoRecordCalls.count(target)) return;
    std::vector<SiteEntry> entries;
    for (size_t i = 0; i < vs_.size(); i++) {
      if (vs_[i] == Plain) continue;
      size_t off = (vs_.size() - 1 - i) * 4;
      if (off > 255) continue;  // deeper than a record can name: stays held
      entries.push_back({static_cast<uint8_t>(vs_[i]), static_cast<uint8_t>(off)});
    }
    if (f_.hasTry && tryState_ == 0 && !hasLocalArrays()) entries.push_back({0x07, 0});
    o_.text += callSiteRecord(entries);
  }

  // Releases the owned words among the top n and pops them, keeping the
  // current result (of type t) in EAX or ST0.
  void dropWords(int n, const Type& t) {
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

  // Pushes the current result as an argument of type t.
  void pushResult(const Type& t, bool owned) {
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

  int pushArg(ExprP& e, const Type& t) {
    expr(*e);
    pushResult(t, ownsResult(*e));
    return t.size() / 4;
  }

  void nilCheck() {
    std::string ok = o_.newLabel();
    o_.ins("testl %eax, %eax");
    o_.ins("jnz " + ok);
    emitCall("RuntimeNilObject", true);
    o_.label(ok);
  }

  void lock(const Type& t) {  // keeps EAX
    o_.ins("pushl %eax");
    o_.ins("pushl %eax");
    o_.ins("call " + lockFn(t));
    o_.ins("addl $4, %esp");
    o_.ins("popl %eax");
  }

  void booleanResult() { o_.ins("movzbl %al, %eax"); }

  // ---------- statements ----------
  void loc(SourcePos p) {
    o_.ins(".loc " + std::to_string(p.file + 1) + " " + std::to_string(p.line) + " " + std::to_string(p.column));
  }

  void block(Block& b) {
    for (auto& s : b) statement(*s);
  }

  void statement(Stmt& s) {
    loc(s.pos);
    switch (s.kind) {
      case StmtKind::Dim: return dimStmt(s);
      case StmtKind::Const: return;
      case StmtKind::Assign: return assign(*s.target, s.value);
      case StmtKind::Call:
        expr(*s.value);
        discard(*s.value);
        return;
      case StmtKind::If: return ifStmt(s);
      case StmtKind::Select: return selectStmt(s);
      case StmtKind::For: return forStmt(s);
      case StmtKind::While: return whileStmt(s);
      case StmtKind::Do: return doStmt(s);
      case StmtKind::Exit: return exitStmt(s);
      case StmtKind::Return: return returnStmt(s);
      case StmtKind::Raise:
        pushArg(s.value, s.value->type);
        emitCall("RuntimeRaiseException", true);
        popWords(1);
        return;
      case StmtKind::Try: return tryStmt(s);
      case StmtKind::Trace:
        pushArg(s.value, s.value->type);
        emitCall("lineTrace", true);
        dropWords(1, Type::of(TypeKind::Void));
        return;
      case StmtKind::Quit:
        emitCall("ApplicationQuit", false);
        return;
      case StmtKind::Redim:
        return redim(*s.target);
    }
  }

  // Drops an unused result (releasing it when owned).
  void discard(Expr& e) {
    if (e.type.isFloat()) {
      o_.ins("fstp %st(0)");
    } else if (e.type.isRef() && ownsResult(e)) {
      pushWord("%eax", ownedWord(e.type));
      dropWords(1, Type::of(TypeKind::Void));
    }
  }

  void dimStmt(Stmt& s) {
    for (auto& n : s.names) {
      if (!n.var) continue;
      if (n.var->type.is(TypeKind::Array)) {
        disposeArray(n.var->type, mem(n.var->offset));  // a Dim that runs again starts afresh
        std::vector<Expr*> bounds;
        for (auto& b : n.bounds) bounds.push_back(b.get());
        createArray(bounds, {});
        o_.ins("movl %eax, " + mem(n.var->offset));
        continue;
      }
      if (s.value) {
        expr(*s.value);
        storeVar(*n.var, ownsResult(*s.value));
      } else if (n.var->type.isFloat()) {
        o_.ins("fldz");
        storeVar(*n.var, false);
      } else {
        o_.ins("xorl %eax, %eax");
        storeVar(*n.var, true);
      }
    }
  }

  std::string varAddr(const Var& v) {
    switch (v.storage) {
      case Storage::Local: return mem(v.offset);
      case Storage::Param: return mem(ownCopy(v) ? v.copyOffset : v.offset);
      case Storage::Global: return v.label;
      case Storage::Field: break;
    }
    return "?";
  }

  void load(const Type& t, const std::string& addr) {
    if (t.is(TypeKind::Double)) o_.ins("fldl " + addr);
    else if (t.is(TypeKind::Single)) o_.ins("flds " + addr);
    else o_.ins("movl " + addr + ", %eax");
  }

  // Stores the current result into addr; Strings and objects take a
  // reference (unless the result is owned already) and release the old value.
  void store(const Type& t, const std::string& addr, bool owned) {
    if (t.is(TypeKind::Double)) {
      o_.ins("fstpl " + addr);
    } else if (t.is(TypeKind::Single)) {
      o_.ins("fstps " + addr);
    } else if (t.isRef()) {
      if (!owned) lock(t);
      o_.ins("movl " + addr + ", %ecx");
      o_.ins("movl %eax, " + addr);
      o_.ins("pushl %ecx");
      o_.ins("call " + unlockFn(t));
      o_.ins("addl $4, %esp");
    } else {
      o_.ins("movl %eax, " + addr);
    }
  }

  // A ByRef parameter's variable is reached through the address it holds
  // (in EDX, loaded after the reference is taken, since calls change EDX).
  void storeVar(const Var& v, bool owned) {
    if (!v.byRef) return store(v.type, varAddr(v), owned);
    if (v.type.isRef() && !owned) lock(v.type);
    o_.ins("movl " + mem(v.offset) + ", %edx");
    store(v.type, "(%edx)", true);
  }

  void loadVar(const Var& v) {
    if (!v.byRef) return load(v.type, varAddr(v));
    o_.ins("movl " + mem(v.offset) + ", %ecx");
    load(v.type, "(%ecx)");
  }

  // A ByRef argument: the address of the variable (a ByRef parameter
  // passes on the address it holds).
  void pushAddress(const Var& v) {
    if (v.byRef) pushWord(mem(v.offset));
    else if (v.storage == Storage::Global) pushWord("$" + v.label);
    else {
      o_.ins("leal " + varAddr(v) + ", %eax");
      pushWord("%eax");
    }
  }

  int pushParam(ExprP& e, const Var& p) {
    if (!p.byRef) return pushArg(e, p.type);
    pushAddress(*e->var);
    return 1;
  }

  void assign(Expr& target, ExprP& value) {
    if (target.sem == Sem::Var) {
      expr(*value);
      storeVar(*target.var, ownsResult(*value));
      return;
    }
    if (target.sem == Sem::Field) {
      int words = pushArg(value, target.type);
      objectOperand(target.base);
      const std::string addr = mem(target.var->offset, "%eax");
      int vOff = 4;  // the object is on top, the value below it
      const Type& t = target.type;
      if (t.is(TypeKind::Double)) {
        o_.ins("fldl " + mem(vOff, "%esp"));
        o_.ins("fstpl " + addr);
      } else if (t.is(TypeKind::Single)) {
        o_.ins("flds " + mem(vOff, "%esp"));
        o_.ins("fstps " + addr);
      } else if (t.isRef()) {
        size_t vIndex = vs_.size() - 2;
        if (vs_[vIndex] == Plain) {
          o_.ins("movl " + mem(vOff, "%esp") + ", %ecx");
          o_.ins("pushl %eax");
          o_.ins("pushl %ecx");
          o_.ins("call " + lockFn(t));
          o_.ins("addl $4, %esp");
          o_.ins("popl %eax");
        }
        vs_[vIndex] = Plain;  // the field takes over the reference
        o_.ins("movl " + mem(vOff, "%esp") + ", %ecx");
        o_.ins("movl " + addr + ", %edx");
        o_.ins("movl %ecx, " + addr);
        o_.ins("pushl %edx");
        o_.ins("call " + unlockFn(t));
        o_.ins("addl $4, %esp");
      } else {
        o_.ins("movl " + mem(vOff, "%esp") + ", %ecx");
        o_.ins("movl %ecx, " + addr);
      }
      dropWords(1 + words, Type::of(TypeKind::Void));
      return;
    }
    if (target.sem == Sem::ArrayElem) {
      arrayAccess(target, &value);
      return;
    }
    if (target.sem == Sem::Call && target.func->propertySetter) {  // a computed property
      Func* set = target.func->propertySetter;
      int words = pushArg(value, set->params[0]->type);
      objectOperand(target.base);
      emitCall(set->label, true);
      dropWords(words + 1, Type::of(TypeKind::Void));
      return;
    }
    if (target.sem == Sem::Call && !target.func->setter.empty()) {  // obj.Cell(r, c) = v
      Func* f = target.func;
      int words = pushArg(value, f->result);
      for (size_t i = target.args.size(); i-- > 0;) words += pushArg(target.args[i], f->params[i]->type);
      objectOperand(target.base);
      emitCall(f->setter, true);
      dropWords(words + 1, Type::of(TypeKind::Void));
      return;
    }
    if (target.sem == Sem::PropGet) {
      int words = pushArg(value, target.type);
      pushWord("$" + std::to_string(target.prop->selector));
      objectOperand(target.base);
      emitCall(target.prop->setter, true);
      dropWords(2 + words, Type::of(TypeKind::Void));
    }
  }

  // Evaluates an object expression, pushes it (owned or not) and checks
  // it against Nil; the object is on top of the stack and in EAX.
  void objectOperand(ExprP& e) {
    expr(*e);
    pushWord("%eax", ownsResult(*e) ? OwnedObject : Plain);
    nilCheck();
  }

  void condJumpFalse(Expr& c, const std::string& target) {
    if (isIntCompare(c)) {  // compare and branch without making a Boolean
      intOperands(c);
      o_.ins("cmpl %ecx, %eax");
      const std::string& op = c.name;
      std::string jump = op == "=" ? "jne" : op == "<>" ? "je" : op == "<" ? "jge" : op == "<=" ? "jg" : op == ">" ? "jle" : "jl";
      o_.ins(jump + " " + target);
      return;
    }
    expr(c);
    o_.ins("testl %eax, %eax");
    o_.ins("jz " + target);
  }

  void ifStmt(Stmt& s) {
    std::string end = o_.newLabel();
    for (auto& arm : s.arms) {
      std::string next = o_.newLabel();
      condJumpFalse(*arm.cond, next);
      block(arm.body);
      o_.ins("jmp " + end);
      o_.label(next);
    }
    block(s.elseBody);
    o_.label(end);
  }

  void selectStmt(Stmt& s) {
    if (!s.hidden) return;
    expr(*s.value);
    storeVar(*s.hidden, ownsResult(*s.value));
    std::string end = o_.newLabel();
    for (auto& c : s.cases) {
      std::string body = o_.newLabel(), next = o_.newLabel();
      for (auto& it : c.items) {
        expr(*it.cond);
        o_.ins("testl %eax, %eax");
        o_.ins("jnz " + body);
      }
      if (!c.items.empty()) o_.ins("jmp " + next);
      o_.label(body);
      block(c.body);
      o_.ins("jmp " + end);
      o_.label(next);
    }
    o_.label(end);
    if (s.hidden->type.isRef()) {  // the subject is not needed any more
      o_.ins("xorl %eax, %eax");
      storeVar(*s.hidden, true);
    }
  }

  void forStmt(Stmt& s) {
    Var& v = *s.target->var;
    const Type& t = v.type;
    bool down = false;
    if (s.step) down = t.is(TypeKind::Integer) ? s.step->ival < 0 : s.step->fval < 0;
    expr(*s.from);
    storeVar(v, false);
    expr(*s.to);
    storeVar(*s.hidden, false);
    std::string top = o_.newLabel(), end = o_.newLabel();
    o_.label(top);
    if (t.is(TypeKind::Integer)) {
      o_.ins("movl " + varAddr(v) + ", %eax");
      o_.ins("cmpl " + varAddr(*s.hidden) + ", %eax");
      o_.ins(std::string(down ? "jl " : "jg ") + end);
    } else {
      o_.ins("fldl " + varAddr(*s.hidden));
      o_.ins("fldl " + varAddr(v));
      o_.ins("fucomip %st(1), %st");
      o_.ins("fstp %st(0)");
      o_.ins(std::string(down ? "jb " : "ja ") + end);
    }
    loops_.push_back({ExitKind::For, end, tryState_, finallies_.size()});
    block(s.body);
    loops_.pop_back();
    if (t.is(TypeKind::Integer)) {
      int64_t step = s.step ? s.step->ival : 1;
      o_.ins("addl $" + std::to_string(step) + ", " + varAddr(v));
    } else {
      double step = s.step ? s.step->fval : 1.0;
      o_.ins("fldl " + varAddr(v));
      o_.ins("faddl " + o_.doubleConst(step));
      o_.ins("fstpl " + varAddr(v));
    }
    o_.ins("jmp " + top);
    o_.label(end);
  }

  void whileStmt(Stmt& s) {
    std::string top = o_.newLabel(), end = o_.newLabel();
    o_.label(top);
    condJumpFalse(*s.value, end);
    loops_.push_back({ExitKind::While, end, tryState_, finallies_.size()});
    block(s.body);
    loops_.pop_back();
    o_.ins("jmp " + top);
    o_.label(end);
  }

  void doStmt(Stmt& s) {
    std::string top = o_.newLabel(), end = o_.newLabel();
    o_.label(top);
    if (s.value && !s.condAtEnd) {
      expr(*s.value);
      o_.ins("testl %eax, %eax");
      o_.ins(std::string(s.isUntil ? "jnz " : "jz ") + end);
    }
    loops_.push_back({ExitKind::Do, end, tryState_, finallies_.size()});
    block(s.body);
    loops_.pop_back();
    if (s.value && s.condAtEnd) {
      expr(*s.value);
      o_.ins("testl %eax, %eax");
      o_.ins(std::string(s.isUntil ? "jz " : "jnz ") + top);
    } else {
      o_.ins("jmp " + top);
    }
    o_.label(end);
  }

  // Runs (a copy of) every open Finally block above depth, innermost
  // first, each in the try state of its Try's surroundings. A Finally's
  // own Exit or Return only runs the blocks outside it.
  bool emitFinallies(size_t depth) {
    if (finallies_.size() <= depth) return false;
    std::vector<FinallyCtx> saved = finallies_;
    for (size_t i = saved.size(); i-- > depth;) {
      finallies_.resize(i);
      o_.ins("movl $" + std::to_string(saved[i].outerState) + ", " + mem(frame::kTryState));
      int state = tryState_;
      tryState_ = saved[i].outerState;
      block(*saved[i].body);
      tryState_ = state;
    }
    finallies_ = saved;
    return true;
  }

  void exitStmt(Stmt& s) {
    if (s.exitKind == ExitKind::Sub || s.exitKind == ExitKind::Function) {
      emitFinallies(0);
      o_.ins("jmp " + retLabel_);
      return;
    }
    for (auto l = loops_.rbegin(); l != loops_.rend(); ++l) {
      if (s.exitKind != ExitKind::Any && l->kind != s.exitKind) continue;
      bool ran = emitFinallies(l->finallyDepth);
      if (ran || l->tryState != tryState_) o_.ins("movl $" + std::to_string(l->tryState) + ", " + mem(frame::kTryState));
      o_.ins("jmp " + l->exitLabel);
      return;
    }
  }

  void returnStmt(Stmt& s) {
    if (s.value) {
      expr(*s.value);
      const Type& t = f_.result;
      if (t.is(TypeKind::Double) || t.is(TypeKind::Single)) {
        o_.ins("fstpl " + mem(frame::kResult));
      } else if (t.isRef() && f_.hasFinally) {  // a Finally may return again: release the earlier result
        store(t, mem(frame::kResult), ownsResult(*s.value));
      } else {
        if (t.isRef() && !ownsResult(*s.value)) lock(t);
        o_.ins("movl %eax, " + mem(frame::kResult));
      }
    }
    emitFinallies(0);
    o_.ins("jmp " + retLabel_);
  }

  // A Try with Finally has a second try state for its Catch clauses, so
  // that an exception raised there also runs the Finally. The Finally is
  // placed twice: after normal completion (of the body or a clause), and
  // on the way of an exception that nothing here takes, which it keeps in
  // a hidden local while the block runs and raises again afterwards.
  void tryStmt(Stmt& s) {
    TryCtx t{static_cast<int>(tries_.size()) + 1, tryState_, o_.newLabel()};
    tries_.push_back(t);
    std::string end = o_.newLabel();
    int outer = tryState_;
    bool fin = s.hasFinally;
    std::string finNormal = o_.newLabel(), finRaised = o_.newLabel();
    int clauseState = outer;
    if (fin) {
      TryCtx c{static_cast<int>(tries_.size()) + 1, outer, o_.newLabel()};
      tries_.push_back(c);
      clauseState = c.id;
      dispatchCode_.push_back(c.dispatch + ":\n\tmovl $" + std::to_string(outer) + ", " + mem(frame::kTryState) +
                              "\n\tjmp " + finRaised + "\n");
      finallies_.push_back({&s.finallyBody, outer});
    }
    o_.ins("movl $" + std::to_string(t.id) + ", " + mem(frame::kTryState));
    tryState_ = t.id;
    block(s.body);
    tryState_ = outer;
    if (fin) {
      o_.ins("jmp " + finNormal);
    } else {
      o_.ins("movl $" + std::to_string(outer) + ", " + mem(frame::kTryState));
      o_.ins("jmp " + end);
    }
    // The dispatch code is placed after the function; it jumps back here.
    std::string d = t.dispatch + ":\n";
    std::vector<std::string> clauseLabels;
    for (auto& c : s.catches) {
      std::string l = o_.newLabel();
      clauseLabels.push_back(l);
      d += "\tpushl $" + std::to_string(c.cls->index) + "\n\tpushl " + mem(frame::kExceptionSlot) +
           "\n\tcall RuntimeObjectIsa\n" + callSiteRecord({{0x07, 0}}) +
           "\taddl $8, %esp\n\ttestb %al, %al\n\tjnz " + l + "\n";
    }
    // No clause took it: the Finally, or the enclosing Try of this function.
    d += "\tmovl $" + std::to_string(outer) + ", " + mem(frame::kTryState) + "\n";
    if (fin) {
      d += "\tjmp " + finRaised + "\n";
    } else {
      d += "\tmovl " + mem(frame::kTryState) + ", %eax\n";
      d += "\tjmp " + handlerLabel_ + "_again\n";
    }
    dispatchCode_.push_back(d);
    for (size_t i = 0; i < s.catches.size(); i++) {
      CatchClause& c = s.catches[i];
      o_.label(clauseLabels[i]);
      // The clause's variable takes the exception from the slot.
      o_.ins("movl " + mem(frame::kExceptionSlot) + ", %eax");
      o_.ins("movl $0, " + mem(frame::kExceptionSlot));
      storeVar(*c.var, true);
      o_.ins("movl $" + std::to_string(clauseState) + ", " + mem(frame::kTryState));
      tryState_ = clauseState;
      block(c.body);
      tryState_ = outer;
      o_.ins("jmp " + (fin ? finNormal : end));
    }
    if (fin) finallyParts(s, outer, finNormal, finRaised, end);
    o_.label(end);
  }

  void finallyParts(Stmt& s, int outer, const std::string& normal, const std::string& raised, const std::string& end) {
    finallies_.pop_back();
    o_.label(normal);
    o_.ins("movl $" + std::to_string(outer) + ", " + mem(frame::kTryState));
    block(s.finallyBody);
    o_.ins("jmp " + end);
    // reached from the handler with the try state at `outer`
    const std::string held = mem(s.hidden->offset);
    o_.label(raised);
    o_.ins("movl " + mem(frame::kExceptionSlot) + ", %eax");
    o_.ins("movl $0, " + mem(frame::kExceptionSlot));
    o_.ins("movl " + held + ", %ecx");  // left by an earlier run whose Finally raised
    o_.ins("movl %eax, " + held);
    o_.ins("pushl %ecx");
    o_.ins("call RuntimeUnlockObject");
    o_.ins("addl $4, %esp");
    block(s.finallyBody);
    o_.ins("movl " + held + ", %eax");
    o_.ins("movl $0, " + held);
    o_.ins("movl " + mem(frame::kExceptionSlot) + ", %ecx");
    o_.ins("movl %eax, " + mem(frame::kExceptionSlot));
    o_.ins("pushl %ecx");
    o_.ins("call RuntimeUnlockObject");
    o_.ins("addl $4, %esp");
    pushWord(mem(frame::kExceptionSlot));
    emitCall("RuntimeRaiseException", true);
    popWords(1);
  }

  // ---------- expressions ----------
  void expr(Expr& e) {
    switch (e.sem) {
      case Sem::Value: return value(e);
      case Sem::Var:
        loadVar(*e.var);
        loadedVar(e);
        return;
      case Sem::Field: return fieldRead(e);
      case Sem::Call: return callExpr(e);
      case Sem::Builtin: return builtinCall(e);
      case Sem::PropGet: return propGet(e);
      case Sem::Cast: return castExpr(e);
      case Sem::Convert: return convert(e);
      case Sem::Control: return controlRef(e);
      case Sem::ArrayElem: return arrayAccess(e, nullptr);
      case Sem::ArrayOp: return arrayOp(e);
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

  void loadedVar(Expr& e) {
    if (e.var->storage == Storage::Global && e.type.isRef()) lock(e.type);
  }

  void value(Expr& e) {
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

  // The unwinder finds a function's frame records by scanning for the bytes
  // C9 C3 2F (leave, ret, '/'); an immediate holding them would end that
  // scan early, so such a constant is built from two harmless halves.
  static bool holdsTrailer(uint32_t v) {
    for (int k = 0; k <= 8; k += 8)
      if (((v >> k) & 0xFFFFFF) == 0x2FC3C9) return true;
    return false;
  }
  void loadInteger(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    if (!holdsTrailer(u)) {
      o_.ins("movl $" + std::to_string(v) + ", %eax");
      return;
    }
    uint32_t key = 0x01010101u;
    while (holdsTrailer(u ^ key) || holdsTrailer(key)) key += 0x01010101u;
    o_.ins("movl $" + std::to_string(u ^ key) + ", %eax");
    o_.ins("xorl $" + std::to_string(key) + ", %eax");
  }

  void fieldRead(Expr& e) {
    expr(*e.base);
    bool baseOwned = ownsResult(*e.base);
    if (baseOwned) pushWord("%eax", OwnedObject);
    nilCheck();
    load(e.type, mem(e.var->offset, "%eax"));
    if (e.type.isRef()) lock(e.type);
    if (baseOwned) dropWords(1, e.type);
  }

  void callExpr(Expr& e) {
    Func* f = e.func;
    int words = 0;
    for (size_t i = e.args.size(); i-- > 0;) words += pushParam(e.args[i], *f->params[i]);
    if (f->isMethod) {
      objectOperand(e.base);
      words++;
      if (e.interfaceCall) {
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

  void builtinCall(Expr& e) {
    const BuiltinDef* b = e.builtin;
    int words = 0;
    size_t argIndex = e.args.size();
    for (size_t i = b->params.size(); i-- > 0;) {
      const std::string& p = b->params[i];
      if (!p.empty() && p[0] == '#') {
        pushWord("$" + p.substr(1));
        words++;
      } else {
        ExprP& a = e.args[--argIndex];
        words += pushArg(a, a->type);
      }
    }
    emitCall(b->entry, true);
    if (e.type.is(TypeKind::Boolean)) booleanResult();
    dropWords(words, e.type);
  }

  void propGet(Expr& e) {
    pushWord("$" + std::to_string(e.prop->selector));
    objectOperand(e.base);
    emitCall(e.prop->getter, true);
    if (e.type.is(TypeKind::Boolean)) booleanResult();
    dropWords(2, e.type);
  }

  // ---------- arrays ----------
 public:
  static std::string arrayKind(TypeKind k) {
    switch (k) {
      case TypeKind::Single: return "Single";
      case TypeKind::Double: return "Double";
      case TypeKind::String: return "String";
      case TypeKind::Object:
      case TypeKind::Variant: return "Object";
      default: return "Int";
    }
  }
  // Redim, Remove and Dispose have Int, String and Object variants only.
  static std::string storageKind(TypeKind k) {
    return k == TypeKind::String ? "String" : k == TypeKind::Object || k == TypeKind::Variant ? "Object" : "Int";
  }

  // Disposes the array held at addr (nothing when it holds none); no record:
  // it runs on the way out of the frame.
  void disposeArray(const Type& t, const std::string& addr) {
    std::string skip = o_.newLabel();
    o_.ins("movl " + addr + ", %eax");
    o_.ins("testl %eax, %eax");
    o_.ins("jz " + skip);
    o_.ins("movl $0, " + addr);
    o_.ins("pushl %eax");
    o_.ins("call RuntimeDispose" + storageKind(t.elem) + "Array");
    o_.ins("addl $4, %esp");
    o_.label(skip);
  }

  // A new array with the given upper bounds (expressions, or constants
  // when exprs is empty; no bound at all makes an empty array); in EAX.
  void createArray(const std::vector<Expr*>& exprs, const std::vector<int32_t>& consts) {
    emitCall("RuntimeCreateArray", true);
    pushWord("%eax");
    size_t n = exprs.empty() ? consts.size() : exprs.size();
    if (n == 0) n = 1;
    for (size_t i = 0; i < n; i++) {
      if (!exprs.empty()) expr(*exprs[i]);
      else o_.ins("movl $" + std::to_string(consts.empty() ? -1 : consts[i]) + ", %eax");
      pushWord("%eax");
      pushWord("$0");
      pushWord("8(%esp)");
      emitCall("RuntimeArrayCreateAddIndex", true);
      popWords(3);
    }
    o_.ins("movl (%esp), %eax");
    popWords(1);
  }

 private:
  // Reads an element (value null) or writes value into it. One dimension
  // uses the direct entry points; more go through the array's cursor. The
  // value, the indexes and the array are all evaluated first, because an
  // evaluation that uses the same array would move its cursor.
  void arrayAccess(Expr& e, ExprP* value) {
    Type elem = e.base->type.element();
    Type passed = elem.is(TypeKind::Single) ? Type::of(TypeKind::Double) : elem;
    std::string kind = arrayKind(elem.kind);
    int words = 0;
    if (value) {
      expr(**value);
      pushResult(passed, ownsResult(**value));
      words = passed.size() / 4;
    }
    int n = static_cast<int>(e.args.size());
    for (auto& a : e.args) {
      expr(*a);
      pushWord("%eax");
    }
    expr(*e.base);
    pushWord("%eax");
    // now: array at 0, index k at 4 * (n - k), the value above the indexes
    const char* mode = value ? "Write" : "Read";
    for (int k = 0; k + 1 < n; k++) {
      pushWord(mem(4 * (n - k), "%esp"));
      pushWord("4(%esp)");
      emitCall(std::string(k == 0 ? "RuntimeArrayStart" : "RuntimeArrayAdd") + mode + (k == 0 ? "Access" : "Index"), true);
      popWords(2);
    }
    for (int w = 0; w < words; w++) pushWord(mem(4 * (n + words), "%esp"));  // a copy of the value
    pushWord(mem(4 * (1 + words), "%esp"));                                   // the last index
    pushWord(mem(4 * (1 + words), "%esp"));                                   // the array
    std::string fn = std::string("Runtime") + (n == 1 ? "Direct" : "") + mode + kind + "Array";
    emitCall(fn, true);
    Type result = value ? Type::of(TypeKind::Void) : elem.is(TypeKind::Single) ? passed : elem;
    if (!value && elem.is(TypeKind::Boolean)) booleanResult();
    popWords(2 + words);
    dropWords(n + 1 + words, result);
  }

  void arrayOp(Expr& e) {
    const Type& at = e.base->type;
    Type elem = at.element();
    Type passed = elem.is(TypeKind::Single) ? Type::of(TypeKind::Double) : elem;
    const std::string& op = e.name;
    int words = 0;
    if (op == "append" || op == "insert") words += pushArg(e.args.back(), passed);
    if (op == "insert" || op == "remove") words += pushArg(e.args[0], Type::of(TypeKind::Integer));
    expr(*e.base);
    pushWord("%eax");
    words++;
    std::string fn;
    if (op == "ubound") fn = "RuntimeUBound";
    else if (op == "append") fn = "Runtime" + arrayKind(elem.kind) + "ArrayAppend";
    else if (op == "insert") fn = "Runtime" + arrayKind(elem.kind) + "ArrayInsert";
    else if (op == "remove") fn = "Runtime" + storageKind(elem.kind) + "ArrayRemove";
    else fn = "Runtime" + arrayKind(elem.kind) + "ArraySort";
    emitCall(fn, true);
    dropWords(words, op == "ubound" ? Type::of(TypeKind::Integer) : Type::of(TypeKind::Void));
  }

  void redim(Expr& target) {
    const Type& at = target.base->type;
    for (size_t level = 0; level < target.args.size(); level++) {
      expr(*target.args[level]);
      pushWord("%eax");
      pushWord("$" + std::to_string(level));
      expr(*target.base);
      pushWord("%eax");
      emitCall("RuntimeRedim" + storageKind(at.elem) + "ArrayLevel", true);
      popWords(3);
    }
  }

  // A control of a window, by name (RuntimeControlReference gives it with
  // one reference).
  void controlRef(Expr& e) {
    std::string name = o_.stringConst(e.name);
    pushWord(name.empty() ? "$0" : "$" + name);
    objectOperand(e.base);
    emitCall("RuntimeControlReference", true);
    dropWords(2, e.type);
  }

  void castExpr(Expr& e) {
    Expr& a = *e.args[0];
    expr(a);
    bool owned = ownsResult(a);
    pushWord("$" + std::to_string(e.cls->index));
    pushWord("%eax", owned ? OwnedObject : Plain);
    emitCall("RuntimeCheckCast", true);
    o_.ins("movl (%esp), %eax");
    popWords(2);  // the result keeps the operand's reference
  }

  void newExpr(Expr& e) {
    ClassInfo* c = e.cls;
    int words = 0;
    Func* ctor = e.func;
    if (ctor)
      for (size_t i = e.args.size(); i-- > 0;) words += pushParam(e.args[i], *ctor->params[i]);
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

  void isA(Expr& e) {
    expr(*e.base);
    bool owned = ownsResult(*e.base);
    pushWord("$" + std::to_string(e.cls ? e.cls->index : 0));
    pushWord("%eax", owned ? OwnedObject : Plain);
    emitCall("RuntimeObjectIsa", true);
    booleanResult();
    dropWords(2, e.type);
  }

  void truncateToInt() {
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

  void intToFloat() {
    o_.ins("pushl %eax");
    o_.ins("fildl (%esp)");
    o_.ins("addl $4, %esp");
  }

  // A value into a new Variant (owned).
  void toVariant(Expr& a) {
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

  // The value of a Variant as type `to`: a Nil Variant raises
  // NilObjectException, except that it gives Nil for an object type; the
  // value of an object Variant is checked against the class.
  void fromVariant(Expr& a, const Type& to) {
    pushWord("%eax", ownsResult(a) ? OwnedObject : Plain);
    if (to.is(TypeKind::Object)) {
      std::string nil = o_.newLabel();
      o_.ins("testl %eax, %eax");
      o_.ins("jz " + nil);
      emitCall("variantToObject", true);
      pushWord("$" + std::to_string(to.cls->index));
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
    if (to.is(TypeKind::Boolean)) booleanResult();
    dropWords(1, to);
  }

  void convert(Expr& e) {
    Expr& a = *e.base;
    expr(a);
    const Type& from = a.type;
    const Type& to = e.type;
    if (to.is(TypeKind::Variant)) return toVariant(a);
    if (from.is(TypeKind::Variant)) return fromVariant(a, to);
    if (to.is(TypeKind::String)) {
      if (from.is(TypeKind::Boolean)) {
        std::string yes = o_.newLabel();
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
      pushResult(Type::of(TypeKind::Double), false);
      emitCall("StringStr", true);
      popWords(2);
      return;
    }
    if (to.is(TypeKind::Integer) && from.isFloat()) truncateToInt();
    else if (to.isFloat() && from.is(TypeKind::Integer)) intToFloat();
  }

  void unary(Expr& e) {
    expr(*e.base);
    if (e.name == "not") {
      o_.ins(e.type.is(TypeKind::Boolean) ? "xorl $1, %eax" : "notl %eax");
    } else if (e.name == "-") {
      o_.ins(e.type.isFloat() ? "fchs" : "negl %eax");
    }
  }

  void binary(Expr& e) {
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

  // Left to right: the left operand is pushed first; the two words are
  // then swapped so that it becomes the first argument.
  void stringCall(Expr& e, const std::string& fn, const Type& result) {
    expr(*e.base);
    pushResult(e.base->type, ownsResult(*e.base));
    expr(*e.rhs);
    pushResult(e.rhs->type, ownsResult(*e.rhs));
    o_.ins("movl (%esp), %eax");
    o_.ins("movl 4(%esp), %ecx");
    o_.ins("movl %ecx, (%esp)");
    o_.ins("movl %eax, 4(%esp)");
    std::swap(vs_[vs_.size() - 1], vs_[vs_.size() - 2]);
    emitCall(fn, true);
    dropWords(2, result);
  }

  void setFlag(const std::string& op, bool isSigned) {
    std::string cc = op == "=" ? "e" : op == "<>" ? "ne" : "";
    if (cc.empty()) {
      if (isSigned) cc = op == "<" ? "l" : op == "<=" ? "le" : op == ">" ? "g" : "ge";
      else cc = op == "<" ? "b" : op == "<=" ? "be" : op == ">" ? "a" : "ae";
    }
    o_.ins("set" + cc + " %al");
    booleanResult();
  }

  void refCompare(Expr& e) {
    expr(*e.base);
    pushResult(e.base->type.is(TypeKind::Nil) ? e.rhs->type : e.base->type, ownsResult(*e.base));
    expr(*e.rhs);
    pushResult(e.rhs->type.is(TypeKind::Nil) ? e.base->type : e.rhs->type, ownsResult(*e.rhs));
    o_.ins("movl 4(%esp), %eax");
    o_.ins("cmpl (%esp), %eax");
    setFlag(e.name, true);
    dropWords(2, e.type);
  }

  void floatBinary(Expr& e) {
    const std::string& op = e.name;
    expr(*e.base);
    pushResult(Type::of(TypeKind::Double), false);
    expr(*e.rhs);
    if (op == "^") {
      pushResult(Type::of(TypeKind::Double), false);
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

  // An Integer or Boolean operand that can be read without evaluation:
  // a constant or a local, parameter or global variable.
  std::string simpleOperand(const Expr& e) {
    if (e.type.isFloat() || e.type.isRef()) return "";
    if (e.sem == Sem::Value && !holdsTrailer(static_cast<uint32_t>(e.ival)))
      return "$" + std::to_string(static_cast<int32_t>(e.ival));
    if (e.sem == Sem::Var && !e.var->byRef) return varAddr(*e.var);
    return "";
  }

  // Left operand in EAX, right operand in ECX.
  void intOperands(Expr& e) {
    std::string simple = simpleOperand(*e.rhs);
    if (!simple.empty()) {
      expr(*e.base);
      o_.ins("movl " + simple + ", %ecx");
      return;
    }
    expr(*e.base);
    pushWord("%eax");
    expr(*e.rhs);
    o_.ins("movl %eax, %ecx");
    o_.ins("popl %eax");
    vs_.pop_back();
  }

  static bool isIntCompare(const Expr& e) {
    if (e.kind != ExprKind::Binary || e.sem != Sem::None) return false;
    const std::string& op = e.name;
    bool cmp = op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=";
    const Type& t = e.base->type;
    return cmp && (t.is(TypeKind::Integer) || t.is(TypeKind::Boolean)) && sameType(t, e.rhs->type);
  }

  void intBinary(Expr& e) {
    const std::string& op = e.name;
    intOperands(e);
    if (op == "+") o_.ins("addl %ecx, %eax");
    else if (op == "-") o_.ins("subl %ecx, %eax");
    else if (op == "*") o_.ins("imull %ecx, %eax");
    else if (op == "and") o_.ins("andl %ecx, %eax");
    else if (op == "or") o_.ins("orl %ecx, %eax");
    else if (op == "\\" || op == "mod") divide(op == "mod", *e.rhs);
    else {
      o_.ins("cmpl %ecx, %eax");
      setFlag(op, true);
    }
  }

  // Integer division and remainder; a divisor of 0 gives 0, and -1 is
  // handled apart because the processor faults on the minimum / -1.
  void divide(bool remainder, const Expr& divisor) {
    if (divisor.sem == Sem::Value && divisor.ival != 0 && divisor.ival != -1) {
      o_.ins("cltd");
      o_.ins("idivl %ecx");
      if (remainder) o_.ins("movl %edx, %eax");
      return;
    }
    std::string notMinus = o_.newLabel(), zero = o_.newLabel(), done = o_.newLabel();
    o_.ins("cmpl $-1, %ecx");
    o_.ins("jne " + notMinus);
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
};

}  // namespace

void generateFunction(Unit& unit, Func& f, AsmOut& out) {
  Gen g(unit, f, out);
  g.run();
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
