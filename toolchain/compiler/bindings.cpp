// Builds the binding table from the rows of bindings/*.def.
#include "compiler/bindings.h"

#include "compiler/lexer.h"

namespace qx::lang {

namespace {

// The comma-separated types of a row, each without its surrounding spaces
// ("ByRef Integer" keeps the one inside).
std::vector<std::string> splitTypes(const std::string& list) {
  // A space is kept only once cur holds a character, so leading spaces never enter, and finish
  // trims the trailing ones. finish pushes even an empty cur, so "A,,B" gives "A", "", "B", and "
  // Integer, ByRef String " gives "Integer" and "ByRef String".
  std::vector<std::string> out;
  std::string cur;
  auto finish = [&] {
    while (!cur.empty() && cur.back() == ' ') cur.pop_back();
    out.push_back(cur);
    cur.clear();
  };
  for (char c : list) {
    if (c == ',') finish();
    else if (c != ' ' || !cur.empty()) cur += c;
  }
  // Only a non-empty last item is added, so "" yields no types and "A," yields just "A".
  if (!cur.empty()) finish();
  return out;
}

const char kByRef[] = "ByRef ";

// Exact, case-sensitive match on the first class of that name in `all`; nullptr when none matches.
ClassBinding* classNamed(std::vector<ClassBinding>& all, const std::string& name) {
  for (auto& c : all)
    if (c.name == name) return &c;
  return nullptr;
}

// The registered names of the runtime's classes by their ids, for the
// runtime's own table of the interfaces its classes implement.
namespace runtime_names {
// Each row of runtime_classes.def becomes a constant named by its id that holds its registered
// name; the other columns are dropped.
#define QX_CLASS(id, name, super, size, group, kind, hooks) [[maybe_unused]] constexpr const char* id = name;
#include "runtime/core/runtime_classes.def"
#undef QX_CLASS
}  // namespace runtime_names

// Appends each interface's registered name to its class's implements list and skips a row whose
// class is not in `all`, so it must run after every class row is in.
void addImplementedInterfaces(std::vector<ClassBinding>& all) {
#define QX_IMPLEMENTS(cls, iface) \
  if (ClassBinding* c = classNamed(all, runtime_names::cls)) c->implements.push_back(runtime_names::iface);
#include "runtime/core/runtime_interfaces.def"
#undef QX_IMPLEMENTS
}

// Expands runtime_bindings.def once with every row macro defined. Class and interface rows append
// a ClassBinding, and member rows find their class by exact name, so a class's row must come
// before its members. Interfaces get no superclass, size 24 and isInterface; sizeAtStartup stays
// false for every row, plug-in classes included.
std::vector<ClassBinding> buildClasses() {
  std::vector<ClassBinding> all;
#define QX_CLASS(name, super, size) all.push_back(ClassBinding{name, super, size, {}, {}, {}, {}, false, {}, false});
#define QX_INTERFACE(name) all.push_back(ClassBinding{name, "", 24, {}, {}, {}, {}, true, {}, false});
#define QX_INTERFACE_METHOD(cls, name, result, params) QX_METHOD(cls, name, "", result, params)
#define QX_PLUGIN_CLASS(name, super, size) QX_CLASS(name, super, size)
#define QX_PLUGIN_EVENT(cls, name, params, result) QX_EVENT(cls, name, params, result)
// Plug-in members get deferred import symbols as entries. Property Caption of class Foo gets
// getter "!GFoo!Caption" and setter "!SFoo!Caption"; an indexed property uses 'M' and 'W'.
#define QX_PLUGIN_PROPERTY(cls, name, type, sel) \
  QX_PROPERTY(cls, name, type, deferredImport('G', cls, name), deferredImport('S', cls, name), sel)
#define QX_PLUGIN_METHOD(cls, name, result, params) QX_METHOD(cls, name, deferredImport('M', cls, name), result, params)
#define QX_PLUGIN_INDEXED(cls, name, type, params) \
  QX_INDEXED(cls, name, type, deferredImport('M', cls, name), deferredImport('W', cls, name), params)
#define QX_INDEXED(cls, name, type, getter, setter, params) \
  classNamed(all, cls)->indexed.push_back(IndexedDef{name, type, getter, setter, splitTypes(params)});
#define QX_PROPERTY(cls, name, type, getter, setter, sel) \
  classNamed(all, cls)->properties.push_back(PropertyDef{name, type, getter, setter, sel});
#define QX_METHOD(cls, name, entry, result, params) \
  classNamed(all, cls)->methods.push_back(MethodDef{name, entry, result, splitTypes(params)});
#define QX_EVENT(cls, name, params, result) \
  classNamed(all, cls)->events.push_back(EventDef{name, splitTypes(params), result});
#include "compiler/bindings/runtime_bindings.def"
#undef QX_CLASS
#undef QX_INTERFACE
#undef QX_INTERFACE_METHOD
#undef QX_PROPERTY
#undef QX_METHOD
#undef QX_EVENT
#undef QX_INDEXED
#undef QX_PLUGIN_CLASS
#undef QX_PLUGIN_EVENT
#undef QX_PLUGIN_PROPERTY
#undef QX_PLUGIN_METHOD
#undef QX_PLUGIN_INDEXED
  addImplementedInterfaces(all);
  return all;
}

// One BuiltinDef per row, in row order; several rows may share a name, and findBuiltins returns
// them all.
std::vector<BuiltinDef> buildBuiltins() {
  std::vector<BuiltinDef> all;
#define QX_BUILTIN(name, entry, result, params) all.push_back(BuiltinDef{name, entry, result, splitTypes(params)});
#include "compiler/bindings/builtins.def"
#undef QX_BUILTIN
  return all;
}

// Case-insensitive through the lexer's lowerCase; every public lookup below uses it, unlike
// classNamed.
bool sameName(const std::string& a, const std::string& b) { return lowerCase(a) == lowerCase(b); }

}  // namespace

// deferredImport('M', "Foo", "Run") gives "!MFoo!Run"; emitCall quotes any target starting with
// '!'.
std::string deferredImport(char kind, const std::string& cls, const std::string& member) {
  return std::string("!") + kind + cls + "!" + member;
}

// Compares only the first 6 characters, case-sensitively: "ByRef Integer" counts, "byref Integer"
// does not.
bool byRefParam(const std::string& p) { return p.compare(0, sizeof kByRef - 1, kByRef) == 0; }

std::string paramType(const std::string& p) { return byRefParam(p) ? p.substr(sizeof kByRef - 1) : p; }

// Counts the arguments a call supplies, since "#n" rows are constants that builtinCall pushes
// itself. Params {"Integer", "#3", "String"} give 2.
int BuiltinDef::arity() const {
  int n = 0;
  for (const auto& p : params)
    if (p.empty() || p[0] != '#') n++;
  return n;
}

const std::vector<ClassBinding>& runtimeClasses() {
  static const std::vector<ClassBinding> all = buildClasses();
  return all;
}

const ClassBinding* findRuntimeClass(const std::string& name) {
  for (const auto& c : runtimeClasses())
    if (sameName(c.name, name)) return &c;
  return nullptr;
}

// The table is built once, on the first call; the result points into it and is empty when no row
// has the name.
std::vector<const BuiltinDef*> findBuiltins(const std::string& name) {
  static const std::vector<BuiltinDef> all = buildBuiltins();
  std::vector<const BuiltinDef*> out;
  for (const auto& b : all)
    if (sameName(b.name, name)) out.push_back(&b);
  return out;
}

// Gives the first property of that name in declaration order, or nullptr; findMethod, findIndexed
// and findEvent work the same way.
const PropertyDef* findProperty(const ClassBinding& c, const std::string& name) {
  for (const auto& p : c.properties)
    if (sameName(p.name, name)) return &p;
  return nullptr;
}

const MethodDef* findMethod(const ClassBinding& c, const std::string& name) {
  for (const auto& m : c.methods)
    if (sameName(m.name, name)) return &m;
  return nullptr;
}

std::vector<const MethodDef*> findMethods(const ClassBinding& c, const std::string& name) {
  std::vector<const MethodDef*> out;
  for (const auto& m : c.methods)
    if (sameName(m.name, name)) out.push_back(&m);
  return out;
}

const IndexedDef* findIndexed(const ClassBinding& c, const std::string& name) {
  for (const auto& i : c.indexed)
    if (sameName(i.name, name)) return &i;
  return nullptr;
}

const EventDef* findEvent(const ClassBinding& c, const std::string& name) {
  for (const auto& e : c.events)
    if (sameName(e.name, name)) return &e;
  return nullptr;
}

}  // namespace qx::lang
