// Types and the symbols they attach to: variables, functions and classes,
// as the checker resolves them and the code generator lays them out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/diagnostics.h"

namespace qx::lang {

struct ClassInfo;
struct FuncDecl;
struct ClassBinding;
struct MethodDef;
struct EventDef;

// Variant values are runtime Variant objects (a kind code and a value);
// they are references like objects, converted implicitly to and from the
// other types through the runtime's variant entry points.
enum class TypeKind { Void, Integer, Boolean, Single, Double, String, Object, Nil, Array, Variant };

struct Type {
  TypeKind kind = TypeKind::Void;
  ClassInfo* cls = nullptr;  // Object, and Array of objects
  TypeKind elem = TypeKind::Void;  // Array: element type
  int dims = 0;                    // Array: number of dimensions

  static Type of(TypeKind k) { return Type{k, nullptr}; }
  static Type object(ClassInfo* c) { return Type{TypeKind::Object, c}; }
  static Type arrayOf(const Type& e, int dims) { return Type{TypeKind::Array, e.cls, e.kind, dims}; }
  Type element() const { return Type{elem, cls}; }
  bool is(TypeKind k) const { return kind == k; }
  bool isNumeric() const { return kind == TypeKind::Integer || kind == TypeKind::Single || kind == TypeKind::Double; }
  bool isFloat() const { return kind == TypeKind::Single || kind == TypeKind::Double; }
  bool isRef() const {
    return kind == TypeKind::String || kind == TypeKind::Object || kind == TypeKind::Nil || kind == TypeKind::Variant;
  }
  // Bytes the value takes as an argument or in memory.
  int size() const { return kind == TypeKind::Double ? 8 : kind == TypeKind::Void ? 0 : 4; }
  std::string name() const;
};
bool sameType(const Type& a, const Type& b);

enum class Storage { Local, Param, Global, Field };

struct Var {
  std::string name;
  Type type;
  Storage storage = Storage::Local;
  int offset = 0;          // Local/Param: from EBP; Field: from the object's start
  std::string label;       // Global: assembler label
  bool assigned = false;   // Param: assigned in the body (then kept in a local copy)
  bool byRef = false;      // Param: holds the address of the caller's variable
  int copyOffset = 0;      // Param copy slot when assigned
  std::vector<int32_t> bounds;  // Field/Global arrays: their constant upper bounds
  ClassInfo* owner = nullptr;  // Field/Global: declaring class or module
  SourcePos pos;
  // Global: constant initial value (hasInit), stored in the data block
  bool hasInit = false;
  int64_t initInt = 0;
  double initFloat = 0;
  std::string initString;
};

struct Func {
  std::string name;
  std::string label;          // assembler label of compiled code, or the runtime entry point
  std::vector<Var*> params;   // without Self
  Type result;
  ClassInfo* owner = nullptr;  // class or module
  bool isMethod = false;       // takes Self first
  bool isEventHandler = false;
  bool isEventDeclaration = false;  // an event the owner class raises: no code of its own
  bool isExternal = false;     // a runtime method (label is its entry point)
  std::string setter;          // a runtime property with arguments: its setter
  std::vector<Func*> overloads;  // a runtime method with several rows: all of them (itself first)
  Func* propertySetter = nullptr;  // a computed property's getter: its Set, if any
  FuncDecl* decl = nullptr;
  int vslot = -1;              // own virtual method table slot
  bool overridden = false;     // some subclass overrides it: call through the table
  Func* overrides = nullptr;
  int interfaceSlot = 0;       // interfaces: 1-based method number
  std::vector<Var*> locals;    // every local variable of the body (catch variables included)
  bool hasTry = false;
  bool hasFinally = false;
  bool isDestructorHook = false;
};

struct FieldLayout {
  Var* var;
};

struct ClassInfo {
  std::string name;
  std::string lower;
  bool external = false;   // provided by the runtime (binding table)
  bool isInterface = false;
  bool isModule = false;
  bool anonymous = false;
  std::string role;  // of an anonymous class: what carries its handlers, for messages
  const ClassBinding* binding = nullptr;
  ClassInfo* super = nullptr;
  std::vector<ClassInfo*> interfaces;
  int index = -1;          // class table index (modules: -1)
  int instanceSize = 0;
  bool sizeAtStartup = false;       // own class below a declared plug-in class: its superclass's size
  std::vector<Var*> fields;         // own fields, in layout order
  std::vector<Func*> methods;       // own methods (constructor/destructor included)
  std::vector<Func*> handlers;      // own event handlers
  std::vector<Func*> recordFirst;   // superclass methods its record lists first (interfaces among overloads)
  std::vector<Func*> events;        // events it declares (RaiseEvent), each with a vtable slot
  std::vector<Func*> properties;    // own computed properties (their getters)
  std::vector<Func*> vtable;        // own classes: slots (an event's slot: its handler, or null for none)
  Func* constructor = nullptr;
  Func* destructor = nullptr;
  std::string label;                // assembler label of the class record
  std::string labelName;            // names its functions' labels
  SourcePos pos;
  // windows
  bool isWindow = false;
  Func* accessor = nullptr;         // the implicit instance's accessor
  std::vector<std::pair<std::string, ClassInfo*>> controls;  // lower-case name, class
  std::vector<std::pair<std::string, ClassInfo*>> controlArrays;  // lower-case name, declared class
  const struct ClassDecl* decl = nullptr;
  ClassInfo* ownerWindow = nullptr;  // a control's handler class: the window it belongs to

  bool isSubclassOf(const ClassInfo* other) const;
  bool implements(const ClassInfo* iface) const;
  // The runtime's Object class, which stands for any object: every class,
  // the program's own and interfaces included, passes where it is asked.
  bool isAnyObject() const;
  bool hasRefFields() const;
};

}  // namespace qx::lang
