// The checker's class, shared by the files of the checker (sema*.cpp):
// the declaration reads as the list of what the checker does, pass by pass.
// Private to the compiler; the interface is sema.h.
#pragma once
#include <cstdio>
#include <functional>
#include <set>
#include <unordered_map>

#include "compiler/lexer.h"
#include "compiler/sema.h"

namespace qx::lang {

inline bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

inline std::string labelPart(const std::string& s) {
  std::string r;
  for (char c : s) r += isIdentChar(c) ? c : '_';
  return r;
}

// True when the Double truncates to a value of the Integer range.
inline bool fitsInteger(double d) { return d > -2147483649.0 && d < 2147483648.0; }

inline std::string formatNumber(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", d);
  return buf;
}

class Checker {
 public:
  Checker(Program& p, Unit& u, Diagnostics& d) : prog_(p), u_(u), diag_(d) {}

  void addConstant(const std::string& name, int32_t value);
  void run();

 private:
  Program& prog_;
  Unit& u_;
  Diagnostics& diag_;
  std::map<std::string, ClassInfo*> named_;  // own classes, interfaces, modules (lower case)
  std::map<const ClassBinding*, ClassInfo*> externals_;
  std::vector<ClassInfo*> externalOrder_;
  std::map<std::string, ConstValue> globalConsts_;
  std::map<std::string, Var*> globalVars_;
  std::map<std::string, Func*> moduleFuncs_;
  std::map<std::string, MenuItemDecl*> menuItems_;
  std::map<const IndexedDef*, Func*> indexed_;
  std::map<ClassInfo*, std::map<std::string, ConstValue>> classConsts_;
  std::map<ClassInfo*, ClassDecl*> declOf_;
  std::map<const ClassBinding*, const PluginClassDecl*> pluginDeclOf_;
  std::deque<ConstValue> constStore_;

  // per-function state
  Func* fn_ = nullptr;
  ClassInfo* cls_ = nullptr;  // enclosing class (null in modules)
  struct Local {
    Var* var = nullptr;
    const ConstValue* cv = nullptr;
  };
  std::vector<std::map<std::string, Local>> scopes_;
  std::vector<ExitKind> loops_;
  int tryDepth_ = 0;
  const Expr* calleeOf_ = nullptr;  // the callee being resolved: its arguments come later
  std::set<std::string> unknownNames_;  // reported in this method: each is reported once

  void error(SourcePos at, const std::string& m) { diag_.error(at, m); }

  // ---------- classes ----------
  ClassInfo* newClass();
  ClassInfo* external(const ClassBinding* b);
  ClassInfo* findClass(const std::string& name);
  ClassInfo* runtimeException();
  // A class as messages name it: 'Name', or for the class carrying a
  // control's or menu item's handlers, that control or item and its class.
  std::string described(const ClassInfo* c);
  Type typeOf(const TypeRef& t);
  Type bindingType(const std::string& name);
  void declareContainers();
  void resolveHeaders();
  void breakInheritanceCycles();
  // Calls visit for every own class of the program, each after its own
  // superclasses, in the order of the declarations otherwise.
  void supersFirst(const std::function<void(ClassInfo*)>& visit);
  void resolveWindow(ClassDecl& d);
  void resolveMenuBar();
  void resolveMenuItems(std::vector<MenuItemDecl>& items, ClassInfo* menuItem, std::set<std::pair<std::string, int32_t>>& seen);

  // Window and control settings become the texts of the window definition.
  void checkSettings(std::vector<PropertySetting>& settings);

  // ---------- members ----------
  Var* newVar(const std::string& name, Type t, Storage s, SourcePos pos);
  Func* newFunc();
  void externalInterface(ClassInfo* c, const ClassBinding& b);
  void resolveBinding(ClassDecl& d, BindingDecl& b);
  void declareMembers();
  void declarePluginGlobals();
  // A plug-in signature's parameters as binding-row types; false (after
  // reporting why) when one cannot cross to a plug-in.
  bool pluginParamRows(const std::vector<Param>& params, std::vector<std::string>& rows);
  void checkPluginSignatureTypes(const FuncDecl& f);
  // "Declare Plugin Class": binding rows for each declared class (before
  // the program's own classes are declared, which may inherit them), then
  // their superclasses and sizes, then the types their members name.
  void declarePluginClasses();
  void declarePluginMember(ClassBinding& b, const FuncDecl& m, std::set<std::string>& members, std::set<std::string>& events);
  void resolvePluginSuperclasses();
  int pluginClassSize(const ClassBinding& b);
  void checkPluginMemberTypes();
  // The binding of a class name: a declared plug-in class, else a runtime class.
  const ClassBinding* bindingNamed(const std::string& name);
  // Built-in rows of a name: the program's plug-in methods, else the runtime's.
  std::vector<const BuiltinDef*> builtinsNamed(const std::string& low);
  void declareConst(Stmt& s, std::map<std::string, ConstValue>& into, std::set<std::string>& names);
  void declareFields(Stmt& s, ClassInfo* c, std::set<std::string>& names);

  // The type of an array declaration; for fields and globals (constBounds
  // given) the bounds must be constants.
  Type arrayType(Type elem, DimName& n, std::vector<int32_t>* constBounds);
  // A method's or event's Func with its parameters and result.
  Func* signatureOf(FuncDecl& d, ClassInfo* c);
  void declareEvent(FuncDecl& d, ClassInfo* c);
  void declareMethod(FuncDecl& d, ClassInfo* c, std::set<std::string>& names);
  bool declareOverload(Func& f, FuncDecl& d, ClassInfo* c);

  // Computed properties: the getter is the property; the Set is its partner.
  void declareProperty(Func& f, FuncDecl& d, ClassInfo* c, std::set<std::string>& names);
  const EventDef* inheritedEvent(ClassInfo* c, const std::string& name);
  // The event of that name that the nearest own superclass declares.
  Func* inheritedOwnEvent(ClassInfo* c, const std::string& name);
  void checkOwnHandlerSignature(Func& f, FuncDecl& d, const Func& ev);
  void checkHandlerSignature(Func& f, FuncDecl& d, ClassInfo* c);
  void checkMenuHandler(Func& f, FuncDecl& d, ClassInfo* c);

  // ---------- member index (sema_member_index.cpp) ----------
  struct ClassPlace {
    int first = 0, last = 0;  // depth-first numbers of the class and of its last descendant
    int depth = 0;            // below the first own class of its chain
  };
  std::unordered_map<const ClassInfo*, std::unordered_map<std::string, std::vector<Func*>>> methodsByName_;
  struct Owners {
    std::vector<ClassInfo*> list;  // in the order of the declarations
    std::set<const ClassInfo*> set;
  };
  std::unordered_map<std::string, Owners> declaring_;  // own classes declaring a member of a name
  std::unordered_map<const ClassInfo*, ClassPlace> order_;
  std::unordered_map<const ClassInfo*, ClassInfo*> firstRuntime_;
  std::unordered_map<const ClassInfo*, bool> implementsAny_, declaresEvents_;
  std::set<std::string> classConstNames_;  // constants declared in some class
  bool membersIndexed_ = false;  // declaring_ and order_ are complete (all members declared)

  // Adds a method to its class (and to the index of methods by name).
  void addMethod(ClassInfo* c, Func* f);
  // The own methods of c named low (lower case), in the order of c->methods.
  const std::vector<Func*>& methodsNamed(const ClassInfo* c, const std::string& low);
  void indexMembers();
  bool ownAncestorOrSelf(const ClassInfo* k, const ClassInfo* c);
  // Visits the own classes from c upwards that declare a member named low
  // (before the index is complete: all of them), nearest first, until
  // visit returns true.
  void visitDeclaring(ClassInfo* c, const std::string& low, const std::function<bool(ClassInfo*)>& visit);
  // The first runtime class above c (null for none).
  ClassInfo* firstRuntimeAncestor(ClassInfo* c);
  bool chainHas(ClassInfo* c, std::unordered_map<const ClassInfo*, bool>& memo, bool (*has)(const ClassInfo*));
  bool implementsAny(ClassInfo* c);
  bool declaresEvents(ClassInfo* c);

  // ---------- layout and virtual tables ----------
  void layoutClasses();
  Func* ownMethod(ClassInfo* c, const std::string& low);
  bool sameSignature(Func* a, Func* b);
  static bool sameParameterTypes(const Func* a, const Func* b);
  // The method of c with f's name and parameter types.
  Func* ownMethodLike(ClassInfo* c, const Func* f);
  // The program's own methods that a call of f's name may mean: those of
  // f's class and its superclasses (a subclass's overriding one replacing
  // the superclass's), or of f's module.
  std::vector<Func*> overloadSet(Func* f);
  void buildVTables();
  // The handler that runs when ev is raised on an object of class c: the
  // one supplied nearest the declaring class; a class that declares an
  // event of the same name anew hides the handlers of its subclasses.
  Func* eventHandler(ClassInfo* c, const Func* ev);
  void resolveEventSlots(ClassInfo* c);
  Func* findOwnMethodInChain(ClassInfo* c, const std::string& low);
  void checkInterfaces(ClassInfo* c);
  void assignIndexes();
  void add(ClassInfo* c);

  // ---------- constants ----------
  bool constant(Expr* e, ConstValue& out);
  // Chr(n) of a constant code from 0 to 255 is the constant one-byte String,
  // so constants and settings can hold tabs and line ends: Chr(9), Chr(13).
  bool constantChr(Expr* e, ConstValue& out);
  bool foldBinary(const std::string& op, ConstValue& a, ConstValue& b, ConstValue& out);
  bool convertConst(ConstValue& cv, Type t);
  // A constant of the current class and its superclasses (in a control's
  // handler, of its window first).
  const ConstValue* classConst(const std::string& low);
  const ConstValue* lookupConst(const std::string& low);

  // ---------- bodies ----------
  void checkBodies();
  void block(Block& b);
  Var* declareLocal(const std::string& name, Type t, SourcePos pos);
  void statement(Stmt& s);
  void dimStmt(Stmt& s);
  void staticStmt(Stmt& s);
  void assignStmt(Stmt& s);

  // Resolves an assignment target; Void when it cannot be assigned.
  Type target(ExprP& e);

  // obj.Cell(r, c) = v, a(i) = v, and computed properties (whose getter
  // call the name became).
  Type callTarget(ExprP& e, Type t);
  Type plainTarget(ExprP& e, Type t);
  void condition(ExprP& e);
  void loop(ExitKind k, Block& body);
  Var* hiddenLocal(Type t, SourcePos pos);
  ExprP varNode(Var* v, SourcePos pos);
  ExprP compareNode(const std::string& op, ExprP l, ExprP r, SourcePos pos);

  // Each Case item becomes a Boolean test of the subject, which is
  // evaluated once into a hidden local.
  void selectStmt(Stmt& s);
  void forStmt(Stmt& s);
  void exitStmt(Stmt& s);
  void returnStmt(Stmt& s);
  void tryStmt(Stmt& s);

  // ---------- expressions ----------
  ExprP wrap(ExprP e, Type to);
  bool assignable(Type from, Type to);
  void dropAnyObjectOverloads(std::vector<Func*>& candidates);

  // The types a Variant converts from and to: numbers, Strings, Booleans
  // and class objects (Nil only into a Variant).
  static bool variantConvertible(const Type& t);
  void coerce(ExprP& e, Type to, const char* what);

  // Any value as text (Trace): numbers through Str, Booleans as True/False.
  void toText(ExprP& e);
  Type setValue(Expr& e, Type t);
  // Types e where a value is needed: a Sub, an event without a result or
  // a class name there is an error at its place.
  Type expr(ExprP& e, bool asTarget = false);
  // Types e where no value is needed: a call statement, a callee.
  Type callOrValue(ExprP& e, bool asTarget = false);
  void requireValue(const Expr& e);
  void foldArithmetic(Expr& e);
  Type exprInner(ExprP& e, bool asTarget);

  // The object of an implicit member: the current object, or in a
  // control's handler (window true) the control's window.
  ExprP selfNode(SourcePos pos, bool window = false);
  Func* externalMethod(const ClassBinding* b, const MethodDef* m);
  bool isIndexedProperty(const Func* f) const;
  Func* indexedProperty(const IndexedDef* ix);

  // Member of an object of class c: field, method or runtime property.
  // Fills e (sem, var/func/prop); returns false when there is none.
  bool objectMember(Expr& e, ClassInfo* c, const std::string& low);
  Type nameExpr(ExprP& e, bool asTarget);
  Type constValue(Expr& e, const ConstValue& cv);

  // Turns a name or member that denotes a function into a call without arguments.
  void toCall(ExprP& e);

  // A field, property or method reached by name: methods used as a value
  // are called without arguments.
  Type memberResult(ExprP& e, bool asTarget);
  Type memberExpr(ExprP& e, bool asTarget);
  Type moduleMember(ExprP& e, ClassInfo* m, bool asTarget);

  // The row of an overloaded runtime method that the arguments select: the
  // first whose parameter types all equal the arguments' types, else the
  // first that takes them with implicit conversions.
  Func* chooseOverload(Expr& call, Func* f);
  void checkArgs(Expr& call, Func* f);
  static std::string signatureText(const Func* f);
  Func* chooseOwnOverload(Expr& call, const std::vector<Func*>& set);

  // A ByRef argument is a variable of exactly the parameter's type: a
  // local, a parameter or a module variable. A parameter passed on this
  // way gets a copy of its own that the call may replace.
  void byRefArg(Expr& a, const Type& t, size_t i);
  bool bareNameCall(ExprP& e, Type& result);
  Type callExpr(ExprP& e);
  Type arrayElement(Expr& e, const Type& at);

  // a.Append(v), a.Insert(i, v), a.Remove(i), a.Sort(): the node becomes the operation.
  Type arrayOp(ExprP& e);

  // The row of a built-in that the arguments select, by the rule of the
  // runtime's method rows: the first row whose parameter types equal the
  // arguments' types, else the first that takes them with implicit
  // conversions, else the first of the right arity (whose checks report).
  const BuiltinDef* chooseBuiltin(const Expr& e, const std::vector<const BuiltinDef*>& defs);
  Type builtinCall(Expr& e, const std::vector<const BuiltinDef*>& defs);
  Type castExpr(Expr& e, ClassInfo* c);
  Type newExpr(Expr& e);
  Type raiseEventExpr(ExprP& e);
  Type unaryExpr(Expr& e);
  Type binaryExpr(Expr& e);
  static bool isReference(const Type& t);

  // An operator with one Variant operand converts it to the type of the
  // other operand, except that against a number it becomes a Double (so
  // that 2.5 is not cut to 2) unless the operator works on Integers only;
  // a Variant compared with Nil stays a reference. Two Variants must be
  // converted by the program. False after an error.
  bool variantOperands(Expr& e, Type& a, Type& b);
  Type compareExpr(Expr& e, Type a, Type b);
};

}  // namespace qx::lang
