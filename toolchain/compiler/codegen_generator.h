// The code generator's class, shared by the files of the generator
// (codegen*.cpp): where values live and who owns them is told in codegen.cpp.
// Private to the compiler; the interface is codegen.h.
#pragma once
#include <cmath>
#include <functional>
#include <set>

#include "compiler/codegen.h"
#include "runtime/core/frame_records.h"

namespace qx::lang {

// What an argument word holds; owned words are named by the call-site
// record, so their values are its entry kinds.
enum Word { Plain = 0, OwnedString = frame_records::kArgumentString, OwnedObject = frame_records::kArgumentObject };

inline const std::set<std::string> kNoRecordCalls = {
    "RuntimeLockString",  "RuntimeUnlockString",   "RuntimeLockObject", "RuntimeUnlockObject",
    "RuntimeThreadStackGuard",  "RuntimeBackgroundTask", "RuntimeRun",        "ApplicationQuit"};

inline bool ownsResult(const Expr& e) {
  if (!e.type.isRef()) return false;
  switch (e.sem) {
    case Sem::Call:
    case Sem::RaiseEvent:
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

// Code for e makes no call: numbers and Booleans from literals, variables
// and the operators computed inline.
bool callFreeExpr(const Expr& e);

inline Word ownedWord(const Type& t) { return t.is(TypeKind::String) ? OwnedString : OwnedObject; }

inline std::string lockFn(const Type& t) { return t.is(TypeKind::String) ? "RuntimeLockString" : "RuntimeLockObject"; }
inline std::string unlockFn(const Type& t) { return t.is(TypeKind::String) ? "RuntimeUnlockString" : "RuntimeUnlockObject"; }

inline std::string mem(int off, const char* base = "%ebp") { return std::to_string(off) + "(" + base + ")"; }

// One argument of a call: its expression (null for a constant word), its
// size in words and the code that computes and pushes it.
struct ArgSlot {
  Expr* value;
  int words;
  std::function<int()> push;
};

class Gen {
 public:
  Gen(Unit& u, Func& f, AsmOut& o) : u_(u), f_(f), o_(o) {}

  void run();

  // Building blocks shared with the hook and entry generators.
  void beginRaw(const std::string& label);
  void endRaw() { epilogue(); }
  AsmOut& out() { return o_; }
  void call(const std::string& target, bool record = true) { emitCall(target, record); }
  void addEsp(int bytes);
  void pushWord(const std::string& operand, Word w = Plain);
  void popWords(int n);
  void lockResult(const Type& t) { lock(t); }

 private:
  Unit& u_;
  Func& f_;
  AsmOut& o_;
  int frameSize_ = 0;
  std::vector<Word> vs_;
  std::string retLabel_ = "";
  std::vector<FrameEntry> refLocals_;
  std::map<const Var*, std::string> registers_;  // loop counters kept in registers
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
  void layoutFrame();

  static bool ownCopy(const Var& p) { return paramHasOwnCopy(p); }

  static FrameEntry refEntry(const Var& v, int offset);
  void emitPrologueCore();
  void prologue();
  void emitStackCheck();

  // The handler code must lie before the function's leave/ret: the unwinder
  // finds a call's frame records by scanning forward from the call.
  void epilogue();

  // The single handler of a function with Try blocks: the try-state slot
  // says which Try was running; its Catch clauses are tested in order, then
  // those of the enclosing Try; when none takes the exception it is raised
  // again past this function's handlers.
  void emitHandler();
  bool hasLocalArrays() const;

  // ---------- calls ----------
  void emitCall(const std::string& target, bool record);
  void emitCallSiteRecord();
  void releaseDropped(const Type& t, const std::string& reg);

  // Releases the owned words among the top n and pops them, keeping the
  // current result (of type t) in EAX or ST0.
  void dropWords(int n, const Type& t);

  // Pushes the current result as an argument of type t.
  void pushResult(const Type& t, bool owned);
  int pushArg(ExprP& e, const Type& t);
  // Computes the arguments left to right and leaves them in the cdecl order
  // (the first at the lowest address); returns the words pushed.
  int pushArguments(std::vector<ArgSlot>& args);
  void moveIntoSlot(int words, int slotOffset);
  void nilCheck();

  // keeps EAX
  void lock(const Type& t);
  void booleanResult() { o_.ins("movzbl %al, %eax"); }

  // ---------- statements ----------
  void loc(SourcePos p);
  void block(Block& b);
  void statement(Stmt& s);

  // Drops an unused result (releasing it when owned).
  void discard(Expr& e);
  void dimStmt(Stmt& s);
  std::string varAddr(const Var& v);
  std::vector<const Var*> takeLoopRegisters(const Stmt& forLoop);
  void giveBackRegisters(const std::vector<const Var*>& taken);
  void load(const Type& t, const std::string& addr);

  // Stores the current result into addr; Strings and objects take a
  // reference (unless the result is owned already) and release the old value.
  void store(const Type& t, const std::string& addr, bool owned);

  // A ByRef parameter's variable is reached through the address it holds
  // (in EDX, loaded after the reference is taken, since calls change EDX).
  void storeVar(const Var& v, bool owned);
  void loadVar(const Var& v);

  // A ByRef argument: the address of the variable (a ByRef parameter
  // passes on the address it holds).
  void pushAddress(const Var& v);
  int pushParam(ExprP& e, const Var& p);
  int pushParams(std::vector<ExprP>& values, Func* f);  // left to right, see pushArguments
  void assign(Expr& target, ExprP& value);
  // v = v + a + b ... on a String variable or field: appends in place
  // (codegen_string_append.cpp); false when the assignment is not one.
  bool appendChain(Expr& target, ExprP& value);
  void pushAppendTarget(const Expr& target);

  // Evaluates an object expression, pushes it (owned or not) and checks
  // it against Nil; the object is on top of the stack and in EAX.
  void objectOperand(ExprP& e);
  void condJumpFalse(Expr& c, const std::string& target);
  void ifStmt(Stmt& s);
  void selectStmt(Stmt& s);
  void forStmt(Stmt& s);
  bool endLeavesRoomForStep(const Stmt& forLoop) const;
  void registerLoop(Stmt& forLoop, bool down);
  void whileStmt(Stmt& s);
  void doStmt(Stmt& s);

  // Runs (a copy of) every open Finally block above depth, innermost
  // first, each in the try state of its Try's surroundings. A Finally's
  // own Exit or Return only runs the blocks outside it.
  bool emitFinallies(size_t depth);
  void exitStmt(Stmt& s);
  void returnStmt(Stmt& s);

  // A Try with Finally has a second try state for its Catch clauses, so
  // that an exception raised there also runs the Finally. The Finally is
  // placed twice: after normal completion (of the body or a clause), and
  // on the way of an exception that nothing here takes, which it keeps in
  // a hidden local while the block runs and raises again afterwards.
  void tryStmt(Stmt& s);
  void finallyParts(Stmt& s, int outer, const std::string& normal, const std::string& raised, const std::string& end);

  // ---------- expressions ----------
  void expr(Expr& e);
  void loadedVar(Expr& e);
  void value(Expr& e);

  // The unwinder finds a function's frame records by scanning for the bytes
  // C9 C3 2F (leave, ret, '/'); an immediate holding them would end that
  // scan early, so such a constant is built from two harmless halves.
  static bool holdsTrailer(uint32_t v);
  void loadInteger(int32_t v);
  void fieldRead(Expr& e);
  void callExpr(Expr& e);
  void builtinCall(Expr& e);
  static bool neverNil(const Expr& e);
  void raiseEvent(Expr& e);
  void propGet(Expr& e);

  // ---------- arrays ----------
 public:
  static std::string arrayKind(TypeKind k);
  // Redim, Remove and Dispose have Int, String and Object variants only.
  static std::string storageKind(TypeKind k);

  // Disposes the array held at addr (nothing when it holds none); no record:
  // it runs on the way out of the frame.
  void disposeArray(const Type& t, const std::string& addr);

  // A new array with the given upper bounds (expressions, or constants
  // when exprs is empty; no bound at all makes an empty array); in EAX.
  void createArray(const std::vector<Expr*>& exprs, const std::vector<int32_t>& consts);

 private:
  // Reads an element (value null) or writes value into it. One dimension
  // uses the direct entry points; more go through the array's cursor. The
  // value, the indexes and the array are all evaluated first, because an
  // evaluation that uses the same array would move its cursor.
  void arrayAccess(Expr& e, ExprP* value);
  void arrayOp(Expr& e);
  void redim(Expr& target);

  // A control of a window, by name (RuntimeControlReference gives it with
  // one reference).
  void controlRef(Expr& e);
  void castExpr(Expr& e);
  void newExpr(Expr& e);
  void isA(Expr& e);
  void truncateToInt();
  void intToFloat();

  // A value into a new Variant (owned).
  void toVariant(Expr& a);

  // The value of a Variant as type `to`: a Nil Variant raises
  // NilObjectException, except that it gives Nil for an object type; the
  // value of an object Variant is checked against the class.
  void fromVariant(Expr& a, const Type& to);
  void convert(Expr& e);
  void unary(Expr& e);
  void binary(Expr& e);

  // Left to right: the left operand is pushed first; the two words are
  // then swapped so that it becomes the first argument.
  void stringCall(Expr& e, const std::string& fn, const Type& result);
  void setFlag(const std::string& op, bool isSigned);
  void refCompare(Expr& e);
  void floatBinary(Expr& e);

  // An Integer or Boolean operand that can be read without evaluation:
  // a constant or a local, parameter or global variable.
  std::string simpleOperand(const Expr& e);
  // The register that holds e, a variable kept in one while a loop runs; "" otherwise.
  std::string heldRegister(const Expr& e);
  bool updateHeldRegister(const Expr& target, Expr& value);

  // Left operand in EAX, right operand in ECX.
  // Computes the left operand into EAX and gives the right one as an
  // instruction operand: a constant, a variable or ECX.
  void divideByConstant(bool remainder, int32_t d);
  std::string intOperands(Expr& e);
  static bool isIntCompare(const Expr& e);
  void intBinary(Expr& e);

  // Integer division and remainder; a divisor of 0 gives 0, and -1 is
  // handled apart because the processor faults on the minimum / -1.
  void divide(bool remainder, const Expr& divisor);
};

}  // namespace qx::lang
