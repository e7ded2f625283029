// Classes that the project's plug-ins register ("Declare Plugin Class"):
// each declaration becomes a binding row like the runtime's own classes,
// whose members are deferred imports ("!G", "!S", "!M", "!W" + class "!"
// member) that the runtime binds by name once the plug-ins are installed.
#include "compiler/sema_checker.h"

namespace qx::lang {

namespace {

const std::set<std::string> kTypeNames = {"integer", "color", "boolean", "single", "double", "string", "variant"};

const char* memberWord(FuncKind k) {
  switch (k) {
    case FuncKind::PropertyGet: return "property";
    case FuncKind::EventDeclaration: return "event";
    default: return "method";
  }
}

}  // namespace

const ClassBinding* Checker::bindingNamed(const std::string& name) {
  std::string low = lowerCase(name);
  for (const ClassBinding& b : u_.pluginClasses)
    if (lowerCase(b.name) == low) return &b;
  return findRuntimeClass(name);
}

void Checker::declarePluginClasses() {
  for (auto& d : prog_.pluginClasses) {
    std::string low = lowerCase(d->name);
    if (kTypeNames.count(low)) {
      error(d->pos, "'" + d->name + "' is the name of a type");
      continue;
    }
    if (findRuntimeClass(d->name)) {
      error(d->pos, "'" + d->name + "' is the name of a runtime class; a plug-in class needs a name of its own");
      continue;
    }
    if (bindingNamed(d->name)) {
      error(d->pos, "the plug-in class '" + d->name + "' is already declared");
      continue;
    }
    ClassBinding b{d->name, d->inherits.name.empty() ? "Object" : d->inherits.name, 0, {}, {}, {}, {}, false, {}, true};
    for (const TypeRef& t : d->implements) {
      const ClassBinding* i = findRuntimeClass(t.name);
      if (i && i->isInterface) b.implements.push_back(i->name);
      else error(t.pos, "a plug-in class implements interfaces of the runtime; '" + t.name + "' is not one");
    }
    std::set<std::string> members, events;
    for (auto& m : d->members) declarePluginMember(b, *m, members, events);
    u_.pluginClasses.push_back(std::move(b));
    pluginDeclOf_[&u_.pluginClasses.back()] = d.get();
  }
  resolvePluginSuperclasses();
}

// Properties, indexed properties and methods share one name space (a use
// names any of them the same way); events have their own.
void Checker::declarePluginMember(ClassBinding& b, const FuncDecl& m, std::set<std::string>& members,
                                  std::set<std::string>& events) {
  bool isEvent = m.kind == FuncKind::EventDeclaration;
  if (!(isEvent ? events : members).insert(lowerCase(m.name)).second) {
    error(m.pos, std::string("the ") + memberWord(m.kind) + " '" + m.name + "' is declared twice in plug-in class '" +
                     b.name + "'");
    return;
  }
  std::vector<std::string> params;
  if (!pluginParamRows(m.params, params)) return;
  if (isEvent) {
    b.events.push_back(EventDef{m.name, params, m.result.name});
  } else if (m.kind == FuncKind::PropertyGet && params.empty()) {
    b.properties.push_back(PropertyDef{m.name, m.result.name, deferredImport('G', b.name, m.name),
                                       deferredImport('S', b.name, m.name), 0});
  } else if (m.kind == FuncKind::PropertyGet) {
    for (const Param& p : m.params)
      if (p.byRef) error(p.pos, "the arguments of an indexed property are passed by value");
    b.indexed.push_back(IndexedDef{m.name, m.result.name, deferredImport('M', b.name, m.name),
                                   deferredImport('W', b.name, m.name), params});
  } else {
    b.methods.push_back(MethodDef{m.name, deferredImport('M', b.name, m.name), m.result.name, params});
  }
}

// A plug-in class inherits a runtime class or another declared plug-in
// class; it starts as large as its superclass (the plug-in's own data is
// added at start-up).
void Checker::resolvePluginSuperclasses() {
  for (ClassBinding& b : u_.pluginClasses) {
    const PluginClassDecl* d = pluginDeclOf_[&b];
    SourcePos at = d->inherits.name.empty() ? d->pos : d->inherits.pos;
    const ClassBinding* s = bindingNamed(b.super);
    bool cycle = false;
    size_t steps = 0;
    for (const ClassBinding* k = s; k && !cycle && steps <= u_.pluginClasses.size(); k = bindingNamed(k->super), steps++)
      cycle = k == &b;
    if (!s) error(at, "a plug-in class inherits a runtime class or another plug-in class; '" + b.super + "' is neither");
    else if (cycle) error(at, "the plug-in class '" + b.name + "' inherits itself");
    else if (s->isInterface) error(at, "'" + s->name + "' is an interface; a plug-in class inherits a class");
    if (!s || cycle || s->isInterface) b.super = "Object";
  }
  for (ClassBinding& b : u_.pluginClasses) b.size = pluginClassSize(b);
}

int Checker::pluginClassSize(const ClassBinding& b) {
  if (b.size) return b.size;
  const ClassBinding* s = bindingNamed(b.super);  // a declared one is never b: cycles were broken
  return std::max(24, s ? pluginClassSize(*s) : 24);
}

void Checker::checkPluginMemberTypes() {
  for (auto& d : prog_.pluginClasses)
    for (auto& m : d->members) checkPluginSignatureTypes(*m);
}

}  // namespace qx::lang
