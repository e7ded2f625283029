// The binding table: what the compiler knows of the runtime's classes
// (superclass, size, properties, methods, events) and of the built-in
// functions, read from the rows of bindings/*.def. A name missing here is
// unknown to the compiler.
#pragma once
#include <string>
#include <vector>

namespace qx::lang {

struct PropertyDef {
  std::string name;
  std::string type;
  std::string getter;  // empty: write-only
  std::string setter;  // empty: read-only
  unsigned selector;
};

struct MethodDef {
  std::string name;
  std::string entry;
  std::string result;
  std::vector<std::string> params;
};

// A property with arguments ("Cell(row, column)"): getter (object,
// arguments...) and setter (object, arguments..., value).
struct IndexedDef {
  std::string name;
  std::string type;
  std::string getter;
  std::string setter;  // empty: read-only
  std::vector<std::string> params;
};

struct EventDef {
  std::string name;
  std::vector<std::string> params;
  std::string result;
};

struct ClassBinding {
  std::string name;
  std::string super;
  int size;
  std::vector<PropertyDef> properties;
  std::vector<MethodDef> methods;
  std::vector<EventDef> events;
  std::vector<IndexedDef> indexed;
  bool isInterface = false;  // a runtime interface: its methods are what a class implements
  std::vector<std::string> implements;  // the runtime interfaces the class implements
  // A class the program declares for a plug-in ("Declare Plugin Class"):
  // its instance size is known only once the plug-in has registered it.
  bool sizeAtStartup = false;
};

struct BuiltinDef {
  std::string name;
  std::string entry;
  std::string result;
  std::vector<std::string> params;  // "#n": the constant n
  int arity() const;
};

// A parameter "ByRef T" of a built-in or method row takes a variable of
// type T, whose address the entry point gets (it may store into it).
bool byRefParam(const std::string& p);
std::string paramType(const std::string& p);  // T without "ByRef "

// The deferred import of a plug-in class's member: kind letter ('G' getter,
// 'S' setter, 'M' method, 'W' a method's setter), class, "!", member; the
// runtime resolves it once the plug-ins have registered.
std::string deferredImport(char kind, const std::string& cls, const std::string& member);

const std::vector<ClassBinding>& runtimeClasses();
const ClassBinding* findRuntimeClass(const std::string& name);  // case-insensitive
std::vector<const BuiltinDef*> findBuiltins(const std::string& name);  // case-insensitive

const PropertyDef* findProperty(const ClassBinding& c, const std::string& name);
const MethodDef* findMethod(const ClassBinding& c, const std::string& name);
// Every row of a method name: a method may have several rows that differ
// in their parameter types (Collection.Item by position or by key).
std::vector<const MethodDef*> findMethods(const ClassBinding& c, const std::string& name);
const EventDef* findEvent(const ClassBinding& c, const std::string& name);
const IndexedDef* findIndexed(const ClassBinding& c, const std::string& name);

}  // namespace qx::lang
