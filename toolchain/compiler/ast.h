// The syntax tree of the application language. The parser builds it; the
// checker (sema.cpp) fills in the fields marked "resolved", which the code
// generator reads.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compiler/diagnostics.h"
#include "compiler/types.h"

namespace qx::lang {

struct Expr;
struct Stmt;
using ExprP = std::unique_ptr<Expr>;
using StmtP = std::unique_ptr<Stmt>;
using Block = std::vector<StmtP>;

struct TypeRef {
  std::string name;  // empty: not given
  SourcePos pos;
  int arrayDims = 0;  // parameters: "a() As Integer" is an array of one dimension
};

enum class ExprKind {
  Int, Float, Str, Bool, Nil, Self, Me,
  Name,     // name
  Member,   // base . name
  Call,     // callee ( args )   (also name/member used with arguments)
  Unary,    // op base
  Binary,   // lhs op rhs
  New,      // New typeName ( args )
  IsA,      // base IsA typeName
  RaiseEvent,  // RaiseEvent name ( args )
};

// What a name, member or call turned out to be (resolved).
enum class Sem {
  None,
  Value,       // literal or folded constant (type + ival/fval/sval)
  Var,         // var (local, parameter or global); base null
  Field,       // field var of base (base may be Self)
  Call,        // func with base (methods) and args
  Builtin,     // builtin with args
  PropGet,     // runtime property getter of base
  Cast,        // args[0] checked-cast to type
  Convert,     // base converted to type (Integer<->Double, Boolean/number->String for Trace)
  Class,       // a class name used as a value prefix (Module.X, Class.Method)
  Control,     // the control named name of the window base
  MenuItem,    // the menu item named name
  ArrayElem,   // element args of the array base
  ArrayOp,     // Append/Insert/Remove/Sort (name) of the array base, or UBound
  OwnerWindow, // Self in a control's handler: the window of the control (Me)
  ControlArray,      // a control array named name of the window base (needs an index)
  ControlArrayItem,  // member args[0] of the control array named name of the window base
  RaiseEvent,        // the event func raised on base (Self) with args
};

struct Expr {
  ExprKind kind;
  SourcePos pos;
  std::string name;  // Name/Member name, Unary/Binary operator, New/IsA type name
  std::string lower;
  int64_t ival = 0;
  double fval = 0;
  std::string sval;
  ExprP base;  // Member/Unary/IsA operand, Call callee, Binary lhs
  ExprP rhs;   // Binary rhs
  std::vector<ExprP> args;
  bool parenthesised = false;
  int height = 1;  // of the tree below (the parser bounds it)

  // resolved
  Type type;
  Sem sem = Sem::None;
  Var* var = nullptr;
  Func* func = nullptr;
  const struct BuiltinDef* builtin = nullptr;
  const struct PropertyDef* prop = nullptr;
  ClassInfo* cls = nullptr;  // New/IsA/Cast target
  bool virtualCall = false;
  bool interfaceCall = false;
  bool checked = false;  // typed by the checker (arguments are typed before the call they belong to)
};

enum class StmtKind { Dim, Const, Assign, Call, If, Select, For, While, Do, Exit, Return, Raise, Try, Trace, Quit, Redim };

struct DimName {
  std::string name;
  SourcePos pos;
  bool isArray = false;
  std::vector<std::unique_ptr<Expr>> bounds;  // upper bounds, one per dimension ("a()" has none)
  Var* var = nullptr;  // resolved
};

struct CaseItem {
  enum Kind { Value, Range, Is } kind = Value;
  std::string op;  // for Is
  ExprP a, b;
  ExprP cond;  // resolved: the Boolean test of the subject against a/b
};

struct CaseClause {
  std::vector<CaseItem> items;  // empty: Case Else
  Block body;
  SourcePos pos;
};

struct CatchClause {
  std::string varName;
  SourcePos varPos;
  TypeRef type;
  Block body;
  Var* var = nullptr;          // resolved
  ClassInfo* cls = nullptr;    // resolved
};

struct IfArm {
  ExprP cond;
  Block body;
};

enum class ExitKind { Any, For, While, Do, Sub, Function };

struct Stmt {
  StmtKind kind;
  SourcePos pos;
  // Dim / Const
  std::vector<DimName> names;
  TypeRef type;
  bool dimNew = false;
  bool isStatic = false;  // Static: one variable per method, kept between calls
  // values: Assign target/value, Call expr, Trace/Raise/Return value, loops' condition
  ExprP target, value;
  // If / While / Do / For
  std::vector<IfArm> arms;
  Block elseBody;
  bool hasElse = false;
  Block body;
  // For
  ExprP from, to, step;
  // Do
  bool condAtEnd = false, isUntil = false;
  // Select
  std::vector<CaseClause> cases;
  // Try
  std::vector<CatchClause> catches;
  bool hasFinally = false;
  Block finallyBody;
  // Exit
  ExitKind exitKind = ExitKind::Any;
  // resolved: Select's subject, For's limit and the exception that a
  // Finally holds while it runs are kept in hidden locals
  Var* hidden = nullptr;
};

struct Param {
  std::string name;
  SourcePos pos;
  TypeRef type;
  bool byRef = false;
};

// Event: a handler (with a body); EventDeclaration: an event that the class
// raises (no body); MenuHandler: a window's or the application's handler of
// a menu item.
enum class FuncKind { Sub, Function, Event, EventDeclaration, MenuHandler, PropertyGet, PropertySet };

struct FuncDecl {
  FuncKind kind = FuncKind::Sub;
  std::string name;
  SourcePos pos;
  std::vector<Param> params;
  TypeRef result;
  Block body;
  Func* func = nullptr;  // resolved
};

// "Key = value" of a window or control: a design-time property, stored as
// text in the window definition.
struct PropertySetting {
  std::string key;
  SourcePos pos;
  ExprP value;
  std::string text;  // resolved
};

struct ClassDecl;

// "Bind Source[.Part] To Target[.Part] Using Class" in a window: at the
// window's creation the runtime asks each control for its named part and
// hands both to a new object of the class (a bindingInterface).
struct BindingDecl {
  SourcePos pos;
  std::string source, sourcePart, target, targetPart;
  SourcePos sourcePos, targetPos;
  TypeRef binder;
  int32_t sourceOrdinal = -1, targetOrdinal = -1;  // resolved: the controls' places in the window
  ClassInfo* binderClass = nullptr;                // resolved
};

struct ControlDecl {
  std::string name;
  SourcePos pos;
  TypeRef type;
  int32_t index = INT32_MIN;  // member of a control array when not INT32_MIN
  std::vector<PropertySetting> settings;
  ClassDecl* handlerClass = nullptr;  // the anonymous subclass carrying its event handlers
  ClassInfo* cls = nullptr;           // resolved: the class the control is created from
};

struct ClassDecl {
  enum Kind { Class, Module, Interface, Window } kind = Class;
  std::string name;
  std::string labelName;  // names the assembler labels (anonymous classes have no name)
  bool anonymous = false;
  std::string role;  // of an anonymous class: "control 'Name'", "menu item 'Name'"
  std::vector<PropertySetting> settings;  // windows
  std::vector<ControlDecl> controls;      // windows
  std::vector<BindingDecl> bindings;      // windows
  SourcePos pos;
  TypeRef inherits;
  std::vector<TypeRef> implements;
  std::vector<StmtP> members;  // Dim (fields/globals) and Const
  std::vector<std::unique_ptr<FuncDecl>> methods;
  ClassInfo* cls = nullptr;  // resolved (classes and interfaces)
};

struct MenuItemDecl {
  std::string name, text, key;
  SourcePos pos;
  int32_t index = INT32_MIN;          // member of a menu array when not INT32_MIN
  TypeRef type;                       // default MenuItem
  ClassDecl* handlerClass = nullptr;  // anonymous subclass carrying its handlers
  ClassInfo* cls = nullptr;           // resolved
  bool hasSubmenu = false;            // a Submenu: its items follow
  std::vector<MenuItemDecl> items;
};

struct MenuDecl {
  std::string name, text;
  SourcePos pos;
  std::vector<MenuItemDecl> items;
};

// "Declare Plugin Class": a class that a plug-in of the project registers
// at start-up, with the members programs may use. Members are signatures
// only: properties (PropertyGet, with parameters when indexed), Sub,
// Function and EventDeclaration.
struct PluginClassDecl {
  std::string name;
  SourcePos pos;
  TypeRef inherits;  // empty: Object
  std::vector<TypeRef> implements;  // runtime interfaces
  std::vector<std::unique_ptr<FuncDecl>> members;
};

struct Program {
  std::vector<std::unique_ptr<ClassDecl>> decls;
  std::vector<std::unique_ptr<PluginClassDecl>> pluginClasses;
  // "Declare Plugin Sub|Function": global methods that a plug-in of the
  // project registers; no body.
  std::vector<std::unique_ptr<FuncDecl>> pluginGlobals;
  std::vector<MenuDecl> menus;  // the menu bar, when declared
  bool hasMenuBar = false;
  SourcePos menuBarPos;
};

}  // namespace qx::lang
