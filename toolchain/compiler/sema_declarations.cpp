// The checker's declarations: classes (own, runtime, windows, menus),
// their members (fields, methods, properties, event handlers) and modules.
#include "compiler/sema_checker.h"

namespace qx::lang {

// Every ClassInfo of the unit, own or runtime, is made here and kept in u_.classStore; the checker
// hands out pointers to its elements.
ClassInfo* Checker::newClass() {
  u_.classStore.emplace_back();
  return &u_.classStore.back();
}

// One ClassInfo per binding: the map entry is made before the superclass and interfaces are
// resolved, so repeated lookups return the same object. A class enters externalOrder_ only after
// its superclass and interfaces are resolved, so a superclass first made here precedes it there.
ClassInfo* Checker::external(const ClassBinding* b) {
  auto it = externals_.find(b);
  if (it != externals_.end()) return it->second;
  ClassInfo* c = newClass();
  externals_[b] = c;
  c->name = b->name;
  c->lower = lowerCase(b->name);
  c->external = true;
  c->binding = b;
  c->instanceSize = b->size;
  if (b->isInterface) externalInterface(c, *b);
  if (!b->super.empty()) {
    // The superclass may be a plug-in or a runtime class; interfaces below are looked up among
    // runtime classes only, and in both cases an unknown name is skipped without an error.
    const ClassBinding* sb = bindingNamed(b->super);
    if (sb) c->super = external(sb);
  }
  for (const std::string& name : b->implements)
    if (const ClassBinding* ib = findRuntimeClass(name)) c->interfaces.push_back(external(ib));
  externalOrder_.push_back(c);
  return c;
}

// A runtime interface: its methods, in row order, are what an implementing
// class must supply.
void Checker::externalInterface(ClassInfo* c, const ClassBinding& b) {
  c->isInterface = true;
  for (const MethodDef& m : b.methods) {
    Func* f = newFunc();
    f->name = m.name;
    f->owner = c;
    f->isMethod = true;
    f->result = bindingType(m.result);
    for (const std::string& p : m.params)
      f->params.push_back(newVar("p" + std::to_string(f->params.size()), bindingType(paramType(p)), Storage::Param, {}));
    // Slots count from 1 in row order: the first method is slot 1, the third slot 3.
    f->interfaceSlot = static_cast<int>(c->methods.size()) + 1;
    addMethod(c, f);
  }
}

// Own classes and interfaces come first, by lower-case name; a module is not a type, so its name
// falls through to the plug-in and runtime bindings. Null when nothing matches.
ClassInfo* Checker::findClass(const std::string& name) {
  auto it = named_.find(lowerCase(name));
  if (it != named_.end() && !it->second->isModule) return it->second;
  if (const ClassBinding* b = bindingNamed(name)) return external(b);
  return nullptr;
}

ClassInfo* Checker::runtimeException() {
  if (!u_.runtimeException) u_.runtimeException = external(findRuntimeClass("RuntimeException"));
  return u_.runtimeException;
}

std::string Checker::described(const ClassInfo* c) {
  // A named class prints as 'Name'; an anonymous handler class prints as its role, followed by the
  // class it derives from when it has one.
  if (!c->anonymous || c->role.empty()) return "'" + c->name + "'";
  return c->role + (c->super ? " of class '" + c->super->name + "'" : std::string());
}

Type Checker::typeOf(const TypeRef& t) {
  std::string n = lowerCase(t.name);
  if (n == "integer" || n == "color") return Type::of(TypeKind::Integer);
  if (n == "boolean") return Type::of(TypeKind::Boolean);
  if (n == "single") return Type::of(TypeKind::Single);
  if (n == "double") return Type::of(TypeKind::Double);
  if (n == "string") return Type::of(TypeKind::String);
  if (n == "variant") return Type::of(TypeKind::Variant);
  if (ClassInfo* c = findClass(t.name)) return Type::object(c);
  error(t.pos, "unknown type '" + t.name + "'");
  // An unknown type is reported and taken as Integer so that checking can go on.
  return Type::of(TypeKind::Integer);
}

// A type as the binding table writes it; "Integer()" is a one-dimensional
// array parameter.
Type Checker::bindingType(const std::string& name) {
  if (name.empty()) return Type::of(TypeKind::Void);
  TypeRef r;
  bool array = name.size() > 2 && name.compare(name.size() - 2, 2, "()") == 0;
  r.name = array ? name.substr(0, name.size() - 2) : name;
  return array ? Type::arrayOf(typeOf(r), 1) : typeOf(r);
}

// Makes one ClassInfo per declaration even when its name is rejected, so every d->cls is set; a
// rejected or unnamed declaration stays out of named_, so findClass cannot reach it. Each window
// also gets an accessor Func, labelled qx_acc_ plus its name, returning the window object.
void Checker::declareContainers() {
  for (auto& d : prog_.decls) {
    ClassInfo* c = newClass();
    d->cls = c;
    declOf_[c] = d.get();
    c->name = d->name;
    c->lower = lowerCase(d->name);
    c->pos = d->pos;
    c->isModule = d->kind == ClassDecl::Module;
    c->isInterface = d->kind == ClassDecl::Interface;
    c->isWindow = d->kind == ClassDecl::Window;
    c->anonymous = d->anonymous;
    c->role = d->role;
    c->labelName = d->labelName;
    c->decl = d.get();
    if (c->isModule) u_.modules.push_back(c);
    if (c->isWindow) {
      u_.windows.push_back(c);
      Func* a = newFunc();
      a->name = d->name;
      a->label = "qx_acc_" + labelPart(d->name);
      a->result = Type::object(c);
      a->owner = c;
      c->accessor = a;
    }
    if (d->name.empty()) continue;
    if (named_.count(c->lower)) {
      error(d->pos, "'" + d->name + "' is already declared");
      continue;
    }
    static const std::set<std::string> typeNames = {"integer", "color", "boolean", "single", "double", "string", "variant"};
    if (typeNames.count(c->lower)) {
      error(d->pos, "'" + d->name + "' is the name of a type");
      continue;
    }
    // Modules may reuse runtime and plug-in class names, since findClass never resolves a module.
    if (!c->isModule && findRuntimeClass(d->name)) {
      error(d->pos, "'" + d->name + "' is the name of a runtime class");
      continue;
    }
    if (!c->isModule && bindingNamed(d->name)) {
      error(d->pos, "'" + d->name + "' is the name of a plug-in class");
      continue;
    }
    named_[c->lower] = c;
  }
}

// Inherits and Implements are resolved first for every declaration, then windows, whose superclass
// is defaulted to Window or checked against it, then the menu bar; cycles are broken last, after
// every super link is set.
void Checker::resolveHeaders() {
  for (auto& d : prog_.decls) {
    ClassInfo* c = d->cls;
    if (!d->inherits.name.empty()) {
      if (c->isModule || c->isInterface) {
        error(d->inherits.pos, "only a class can inherit");
      } else if (ClassInfo* s = findClass(d->inherits.name)) {
        if (s->isInterface) error(d->inherits.pos, "'" + s->name + "' is an interface; use Implements");
        else c->super = s;
      } else {
        error(d->inherits.pos, "unknown class '" + d->inherits.name + "'");
      }
    }
    for (auto& t : d->implements) {
      ClassInfo* i = findClass(t.name);
      if (!i) error(t.pos, "unknown interface '" + t.name + "'");
      else if (!i->isInterface) error(t.pos, "'" + t.name + "' is not an interface");
      else if (c->isModule || c->isInterface) error(t.pos, "only a class can implement an interface");
      else c->interfaces.push_back(i);
    }
  }
  for (auto& d : prog_.decls)
    if (d->kind == ClassDecl::Window) resolveWindow(*d);
  resolveMenuBar();
  breakInheritanceCycles();
}

// Each chain is walked once: a walk stops at a class that an earlier walk
// has finished, and a cycle is met as a class on the walk's own path.
void Checker::breakInheritanceCycles() {
  // Example: A inherits B and B inherits A. The walk from A visits A, then B, then meets A again
  // on its path, reports at A's Inherits and clears A's super; the walk from B stops at once,
  // since B is finished.
  std::map<const ClassInfo*, const ClassDecl*> declOfClass;
  for (auto& d : prog_.decls) declOfClass[d->cls] = d.get();
  std::set<const ClassInfo*> finished;
  for (auto& d : prog_.decls) {
    std::set<const ClassInfo*> path;
    for (ClassInfo* c = d->cls; c && !finished.count(c); c = c->super) {
      if (!path.insert(c).second) {
        const ClassDecl* at = declOfClass.count(c) ? declOfClass[c] : d.get();
        error(at->inherits.pos, "class '" + at->name + "' inherits from itself");
        at->cls->super = nullptr;
        break;
      }
    }
    // The whole path is marked finished, also after a break, so no chain is walked twice.
    finished.insert(path.begin(), path.end());
  }
}

// A window without Inherits derives from Window. Each control must be a Control or Timer class;
// one with a handler class takes that anonymous class, whose ownerWindow points back here so its
// handlers reach the window's members. Single controls and control arrays share one name space,
// and a control that fails the class check is still registered.
void Checker::resolveWindow(ClassDecl& d) {
  ClassInfo* w = d.cls;
  ClassInfo* windowClass = external(findRuntimeClass("Window"));
  if (!w->super) w->super = windowClass;
  else if (!w->super->isSubclassOf(windowClass)) error(d.inherits.pos, "a window inherits Window or one of its subclasses");
  ClassInfo* controlClass = external(findRuntimeClass("Control"));
  // Timers have no pane but live in a window's list like its controls.
  ClassInfo* timerClass = external(findRuntimeClass("Timer"));
  std::set<std::string> names;
  for (ControlDecl& c : d.controls) {
    ClassInfo* k = findClass(c.type.name);
    if (!k) {
      error(c.type.pos, "unknown control class '" + c.type.name + "'");
      continue;
    }
    if (!k->isSubclassOf(controlClass) && !k->isSubclassOf(timerClass))
      error(c.type.pos, "'" + k->name + "' is not a control class");
    c.cls = c.handlerClass ? c.handlerClass->cls : k;
    if (c.handlerClass) c.handlerClass->cls->ownerWindow = w;
    std::string low = lowerCase(c.name);
    // INT32_MIN marks a control without Index; any other Index makes it a member of a control
    // array.
    if (c.index == INT32_MIN) {
      if (!names.insert(low).second) error(c.pos, "control '" + c.name + "' is already declared");
      else w->controls.push_back({low, c.cls});
    } else {
      bool known = false;
      for (auto& [name, cls] : w->controlArrays)
        if (name == low) {
          known = true;
          // Arrays record the control class k, not the handler class, so members of one control
          // class with different handler classes are accepted.
          if (cls != k) error(c.pos, "the members of control array '" + c.name + "' must have one class");
        }
      if (!known) {
        if (!names.insert(low).second) error(c.pos, "control '" + c.name + "' is already declared");
        else w->controlArrays.push_back({low, k});
      }
    }
  }
  for (BindingDecl& b : d.bindings) resolveBinding(d, b);
}

// The place of a control (not of a control array) in the window's list,
// which is its place in the window's dictionary at run time.
static int32_t controlOrdinal(const ClassDecl& d, const std::string& name) {
  // Returns the control's position among all control declarations, array members included; -2 for
  // a control-array name and -1 for an unknown name.
  std::string low = lowerCase(name);
  for (size_t i = 0; i < d.controls.size(); i++)
    if (lowerCase(d.controls[i].name) == low) return d.controls[i].index == INT32_MIN ? static_cast<int32_t>(i) : -2;
  return -1;
}

// Both ends must be single controls and the binder a class implementing the runtime
// bindingInterface; binderClass stays unset after an error, while an ordinal error leaves -1 or -2
// in place.
void Checker::resolveBinding(ClassDecl& d, BindingDecl& b) {
  auto ordinal = [&](const std::string& name, SourcePos pos) {
    int32_t n = controlOrdinal(d, name);
    if (n == -1) error(pos, "the window has no control '" + name + "'");
    if (n == -2) error(pos, "'" + name + "' is a control array; bind one control");
    return n;
  };
  b.sourceOrdinal = ordinal(b.source, b.sourcePos);
  b.targetOrdinal = ordinal(b.target, b.targetPos);
  ClassInfo* k = findClass(b.binder.name);
  ClassInfo* bindingIface = external(findRuntimeClass("bindingInterface"));
  if (!k) error(b.binder.pos, "unknown class '" + b.binder.name + "'");
  else if (k->isInterface || k->isModule || !k->implements(bindingIface))
    error(b.binder.pos, "'" + k->name + "' does not implement bindingInterface");
  else b.binderClass = k;
}

void Checker::resolveMenuBar() {
  ClassInfo* menuItem = external(findRuntimeClass("MenuItem"));
  // One set for the whole bar, so each pair of name and Index must be unique across all menus.
  std::set<std::pair<std::string, int32_t>> seen;
  for (MenuDecl& m : prog_.menus) resolveMenuItems(m.items, menuItem, seen);
}

// Items share a name only as members of one menu array, each with its own
// Index; code reaches the first item of a name.
void Checker::resolveMenuItems(std::vector<MenuItemDecl>& items, ClassInfo* menuItem,
                               std::set<std::pair<std::string, int32_t>>& seen) {
  for (MenuItemDecl& it : items) {
    // Sub-items are resolved before their item, so a nested item registers its name before its
    // parent does.
    resolveMenuItems(it.items, menuItem, seen);
    ClassInfo* k = findClass(it.type.name);
    if (!k || !k->isSubclassOf(menuItem)) {
      error(it.type.pos, "'" + it.type.name + "' is not a MenuItem class");
      continue;
    }
    it.cls = it.handlerClass ? it.handlerClass->cls : k;
    std::string low = lowerCase(it.name);
    auto known = menuItems_.find(low);
    bool array = it.index != INT32_MIN;
    if (globalVars_.count(low)) {
      error(it.pos, "'" + it.name + "' is already declared");
    } else if (known == menuItems_.end()) {
      menuItems_[low] = &it;
      // The first item's Index is recorded too, so a second Edit(0) is caught below.
      seen.insert({low, it.index});
    } else if (!array || known->second->index == INT32_MIN) {
      error(it.pos, "'" + it.name + "' is already declared (items of one name need an Index each)");
    } else if (!seen.insert({low, it.index}).second) {
      error(it.pos, "menu item '" + it.name + "' already has Index " + std::to_string(it.index));
    }
  }
}

// Each setting must fold to a constant. Strings are kept as they are, Booleans become True or
// False, Integers decimal text and any other kind %.15g text; a failing setting keeps its old
// text.
void Checker::checkSettings(std::vector<PropertySetting>& settings) {
  for (PropertySetting& p : settings) {
    ConstValue cv;
    if (!constant(p.value.get(), cv)) {
      error(p.value->pos, "the value of '" + p.key + "' must be a constant");
      continue;
    }
    switch (cv.type.kind) {
      case TypeKind::String: p.text = cv.sval; break;
      case TypeKind::Boolean: p.text = cv.ival ? "True" : "False"; break;
      case TypeKind::Integer: p.text = std::to_string(static_cast<int32_t>(cv.ival)); break;
      default: {
        char buf[64];
        // Fifteen significant digits, unlike formatNumber's seventeen, so 0.1 gives 0.1 rather
        // than 0.10000000000000001.
        std::snprintf(buf, sizeof buf, "%.15g", cv.fval);
        p.text = buf;
      }
    }
  }
}

Var* Checker::newVar(const std::string& name, Type t, Storage s, SourcePos pos) {
  u_.varStore.emplace_back();
  Var* v = &u_.varStore.back();
  v->name = name;
  v->type = t;
  v->storage = s;
  v->pos = pos;
  return v;
}

Func* Checker::newFunc() {
  u_.funcStore.emplace_back();
  return &u_.funcStore.back();
}

// After the events, each class declares its constants and fields in member order, then its
// methods; one name set per class or module makes these clash with each other.
void Checker::declareMembers() {
  for (auto& d : prog_.decls)  // every class's events, before the handlers that subclasses supply
    for (auto& f : d->methods)
      if (f->kind == FuncKind::EventDeclaration) declareEvent(*f, d->cls);
  for (auto& d : prog_.decls) {
    ClassInfo* c = d->cls;
    std::set<std::string> names;
    for (auto& m : d->members) {
      if (d->kind == ClassDecl::Interface) {
        error(m->pos, "an interface holds only method declarations");
        continue;
      }
      if (m->kind == StmtKind::Const) {
        // Module constants go into globalConsts_, visible program-wide; class constants also enter
        // classConstNames_, which lets classConst skip its search for any other name.
        declareConst(*m, c->isModule ? globalConsts_ : classConsts_[c], names);
        if (!c->isModule) classConstNames_.insert(lowerCase(m->names[0].name));
      } else {
        declareFields(*m, c, names);
      }
    }
    for (auto& f : d->methods)
      if (f->kind != FuncKind::EventDeclaration) declareMethod(*f, c, names);
  }
}

// The value must fold; with an As type it is converted, and a failed conversion is reported yet
// the value is still stored. The duplicate check covers the class's names and the target map,
// which for modules spans all modules.
void Checker::declareConst(Stmt& s, std::map<std::string, ConstValue>& into, std::set<std::string>& names) {
  ConstValue cv;
  if (!constant(s.value.get(), cv)) {
    error(s.value->pos, "a constant needs a value known when compiling");
    return;
  }
  if (!s.type.name.empty()) {
    Type t = typeOf(s.type);
    if (!convertConst(cv, t)) error(s.type.pos, "the value does not fit the type " + t.name());
  }
  std::string low = lowerCase(s.names[0].name);
  if (!names.insert(low).second || into.count(low)) {
    error(s.names[0].pos, "'" + s.names[0].name + "' is already declared");
    return;
  }
  into[low] = cv;
}

// The type is resolved once for the whole Dim. Only module variables take an initial value, which
// must fold and convert to the type. Each name gets its own Var: a module variable gets a label of
// qx_g_ plus module and name and an entry in globalVars_, a field a place in c->fields.
void Checker::declareFields(Stmt& s, ClassInfo* c, std::set<std::string>& names) {
  Type t = typeOf(s.type);
  if (s.dimNew) error(s.pos, "'As New' is not supported here; create the object in a method");
  ConstValue init;
  bool hasInit = false;
  if (s.value) {
    if (!c->isModule) {
      error(s.value->pos, "a field cannot have an initial value; set it in the Constructor");
    } else if (!constant(s.value.get(), init) || !convertConst(init, t)) {
      error(s.value->pos, "the initial value of a module variable must be a constant of its type");
    } else {
      hasInit = true;
    }
  }
  for (auto& n : s.names) {
    std::string low = lowerCase(n.name);
    if (!names.insert(low).second) {
      error(n.pos, "'" + n.name + "' is already declared");
      continue;
    }
    std::vector<int32_t> bounds;
    Type vt = n.isArray ? arrayType(t, n, &bounds) : t;
    if (n.isArray && s.value) error(s.value->pos, "an array has no initial value");
    Var* v = newVar(n.name, vt, c->isModule ? Storage::Global : Storage::Field, n.pos);
    v->bounds = bounds;
    v->owner = c;
    n.var = v;
    if (c->isModule) {
      v->label = "qx_g_" + labelPart(c->name) + "_" + labelPart(n.name);
      v->hasInit = hasInit;
      v->initInt = init.ival;
      v->initFloat = init.fval;
      v->initString = init.sval;
      // A clash with another module is reported, yet the later variable still replaces the entry.
      if (globalVars_.count(low) || moduleFuncs_.count(low)) error(n.pos, "'" + n.name + "' is already declared in another module");
      globalVars_[low] = v;
      u_.globals.push_back(v);
    } else {
      c->fields.push_back(v);
    }
  }
}

// An element that is already an array is returned unchanged. Dim a(3, 4) gives two dimensions and
// bounds {3, 4}; Dim a() gives one dimension and the bound -1. More than 20 dimensions is reported
// but the type is still built.
Type Checker::arrayType(Type elem, DimName& n, std::vector<int32_t>* constBounds) {
  if (elem.is(TypeKind::Array)) return elem;
  int dims = std::max<int>(1, static_cast<int>(n.bounds.size()));
  if (dims > 20) error(n.pos, "an array has at most 20 dimensions");
  if (constBounds) {
    if (n.bounds.empty()) constBounds->push_back(-1);
    for (auto& b : n.bounds) {
      ConstValue cv;
      if (!constant(b.get(), cv) || !cv.type.is(TypeKind::Integer)) error(b->pos, "the bound must be an Integer constant");
      constBounds->push_back(static_cast<int32_t>(cv.ival));
    }
  }
  return Type::arrayOf(elem, dims);
}

// Creates the Func and links it with its declaration both ways; only class members are methods,
// and no As means a Void result. A repeated parameter name is reported but the parameter is still
// added.
Func* Checker::signatureOf(FuncDecl& d, ClassInfo* c) {
  Func* f = newFunc();
  d.func = f;
  f->decl = &d;
  f->name = d.name;
  f->owner = c;
  f->isMethod = !c->isModule;
  f->result = d.result.name.empty() ? Type::of(TypeKind::Void) : typeOf(d.result);
  std::set<std::string> pnames;
  for (auto& p : d.params) {
    if (!pnames.insert(lowerCase(p.name)).second) error(p.pos, "parameter '" + p.name + "' is already declared");
    Type pt = typeOf(p.type);
    if (p.type.arrayDims) pt = Type::arrayOf(pt, p.type.arrayDims);
    f->params.push_back(newVar(p.name, pt, Storage::Param, p.pos));
    f->params.back()->byRef = p.byRef;
    // Array parameters cannot be ByRef, and ByRef is allowed only for the parameters of a Sub or a
    // Function.
    if (p.byRef && p.type.arrayDims) error(p.pos, "an array parameter already uses the caller's array; drop ByRef");
    else if (p.byRef && d.kind != FuncKind::Sub && d.kind != FuncKind::Function)
      error(p.pos, "only the parameters of a Sub or Function can be ByRef");
  }
  return f;
}

// Event Name(params) [As Type] in a class: an event that the class raises
// and its subclasses (and the controls made from it) handle.
void Checker::declareEvent(FuncDecl& d, ClassInfo* c) {
  Func* f = signatureOf(d, c);
  f->isEventDeclaration = true;
  if (c->isModule) {
    error(d.pos, "events are declared in classes and windows, not in modules");
    return;
  }
  std::string low = lowerCase(d.name);
  for (Func* e : c->events)
    if (lowerCase(e->name) == low) {
      error(d.pos, "event '" + d.name + "' is already declared in this class");
      return;
    }
  if (const EventDef* ev = inheritedEvent(c, d.name)) {
    error(d.pos, "'" + ev->name + "' is an event of a runtime class; declare the event under another name");
    return;
  }
  c->events.push_back(f);
}

// Labels are qx_e_ for handlers and qx_f_ for other methods, followed by the class's label name
// and the method's. Handlers are checked and recorded even after an error, and a second handler of
// one name is reported but kept; properties go to declareProperty; other methods must be new names
// or valid overloads.
void Checker::declareMethod(FuncDecl& d, ClassInfo* c, std::set<std::string>& names) {
  Func* f = signatureOf(d, c);
  f->isEventHandler = d.kind == FuncKind::Event || d.kind == FuncKind::MenuHandler;
  f->label = std::string(f->isEventHandler ? "qx_e_" : "qx_f_") + labelPart(c->labelName) + "_" + labelPart(d.name);
  std::string low = lowerCase(d.name);
  if (d.kind == FuncKind::PropertyGet || d.kind == FuncKind::PropertySet) {
    declareProperty(*f, d, c, names);
    return;
  }
  if (f->isEventHandler) {
    const char* what = d.kind == FuncKind::MenuHandler ? "menu item '" : "event '";
    if (c->isModule || c->isInterface) error(d.pos, "event handlers belong in classes");
    else if (d.kind == FuncKind::MenuHandler) checkMenuHandler(*f, d, c);
    else checkHandlerSignature(*f, d, c);
    for (Func* h : c->handlers)
      if (lowerCase(h->name) == low) error(d.pos, what + d.name + "' is already handled in this class");
    c->handlers.push_back(f);
    u_.functions.push_back(f);
    return;
  }
  // A name already taken by a constant, field or method passes only as an overload; interface
  // methods then get slots from 1 and stay out of u_.functions.
  if (!names.insert(low).second && !declareOverload(*f, d, c)) return;
  if (c->isInterface) {
    f->interfaceSlot = static_cast<int>(c->methods.size()) + 1;
    addMethod(c, f);
    return;
  }
  addMethod(c, f);
  u_.functions.push_back(f);
  if (c->isModule) {
    auto known = moduleFuncs_.find(low);
    // moduleFuncs_ keeps the first function of a name; overloads in the same module pass since
    // their owner is c.
    if ((known != moduleFuncs_.end() && known->second->owner != c) || globalVars_.count(low))
      error(d.pos, "'" + d.name + "' is already declared in another module");
    if (known == moduleFuncs_.end()) moduleFuncs_[low] = f;
    // Sub Main is a module Sub without parameters or result; a second one is reported and replaces
    // the first.
    if (low == "main" && d.params.empty() && f->result.is(TypeKind::Void)) {
      if (u_.mainSub) error(d.pos, "the program already has a Sub Main");
      u_.mainSub = f;
    }
  } else if (low == "constructor") {
    if (!f->result.is(TypeKind::Void)) error(d.pos, "a Constructor is a Sub");
    c->constructor = f;
  } else if (low == "destructor") {
    if (!f->result.is(TypeKind::Void) || !f->params.empty()) error(d.pos, "a Destructor is a Sub without parameters");
    c->destructor = f;
  }
}

// A second Sub or Function of a name in the same class or module is an
// overload when its parameter types differ from those of every other one;
// it gets a label of its own.
bool Checker::declareOverload(Func& f, FuncDecl& d, ClassInfo* c) {
  std::string low = lowerCase(d.name);
  int count = 0;
  for (Func* m : methodsNamed(c, low)) {
    count++;
    if (sameParameterTypes(m, &f)) {
      error(d.pos, "'" + d.name + "' is already declared with these parameter types");
      return false;
    }
  }
  if (count == 0) {
    error(d.pos, "'" + d.name + "' is already declared");
    return false;
  }
  f.label += "." + std::to_string(count + 1);
  return true;
}

// The Get registers the property; a Set must come after its Get in the class and take exactly one
// value of the Get's result type. A Get may not repeat a name of the class or a property of an own
// superclass; runtime ancestors are not searched.
void Checker::declareProperty(Func& f, FuncDecl& d, ClassInfo* c, std::set<std::string>& names) {
  std::string low = lowerCase(d.name);
  bool get = d.kind == FuncKind::PropertyGet;
  f.label = std::string(get ? "qx_get_" : "qx_set_") + labelPart(c->labelName) + "_" + labelPart(d.name);
  if (c->isModule || c->isInterface) {
    error(d.pos, "properties belong in classes");
    return;
  }
  u_.functions.push_back(&f);
  Func* getter = nullptr;
  for (Func* p : c->properties)
    if (lowerCase(p->name) == low) getter = p;
  if (get) {
    if (getter || !names.insert(low).second) {
      error(d.pos, "'" + d.name + "' is already declared");
      return;
    }
    c->properties.push_back(&f);
    for (ClassInfo* k = c->super; k && !k->external; k = k->super)
      for (Func* p : k->properties)
        if (lowerCase(p->name) == low) error(d.pos, "property '" + d.name + "' is already declared by '" + k->name + "'");
    return;
  }
  if (!getter) {
    error(d.pos, "the Set of '" + d.name + "' must follow its Get");
    return;
  }
  if (getter->propertySetter) error(d.pos, "property '" + d.name + "' already has a Set");
  if (f.params.size() != 1 || !sameType(f.params[0]->type, getter->result))
    error(d.pos, "the Set of '" + d.name + "' takes one value of type " + getter->result.name());
  getter->propertySetter = &f;
}

// Searches the bindings of every ancestor from the superclass up; classes without a binding are
// passed over.
const EventDef* Checker::inheritedEvent(ClassInfo* c, const std::string& name) {
  for (ClassInfo* k = c->super; k; k = k->super)
    if (k->binding)
      if (const EventDef* e = findEvent(*k->binding, name)) return e;
  return nullptr;
}

Func* Checker::inheritedOwnEvent(ClassInfo* c, const std::string& name) {
  std::string low = lowerCase(name);
  // Stops at the first runtime class, so events of own classes above a runtime class are not
  // found.
  for (ClassInfo* k = c->super; k && !k->external; k = k->super)
    for (Func* e : k->events)
      if (lowerCase(e->name) == low) return e;
  return nullptr;
}

// The handler takes the event's spelling of the name; a count mismatch stops the checks, otherwise
// each parameter type and the result must equal the event's.
void Checker::checkOwnHandlerSignature(Func& f, FuncDecl& d, const Func& ev) {
  f.name = ev.name;
  if (ev.params.size() != f.params.size()) {
    error(d.pos, "event '" + ev.name + "' of '" + ev.owner->name + "' has " + std::to_string(ev.params.size()) +
                     " parameter(s)");
    return;
  }
  for (size_t i = 0; i < f.params.size(); i++)
    if (!sameType(ev.params[i]->type, f.params[i]->type))
      error(f.params[i]->pos, "parameter " + std::to_string(i + 1) + " of event '" + ev.name + "' is " +
                                  ev.params[i]->type.name());
  if (!sameType(ev.result, f.result))
    error(d.pos, "event '" + ev.name + "' " +
                     (ev.result.is(TypeKind::Void) ? "has no result" : "has the result type " + ev.result.name()));
}

void Checker::checkHandlerSignature(Func& f, FuncDecl& d, ClassInfo* c) {
  if (const Func* own = inheritedOwnEvent(c, d.name)) {
    checkOwnHandlerSignature(f, d, *own);
    return;
  }
  const EventDef* ev = inheritedEvent(c, d.name);
  if (!ev) {
    bool declaresIt = false;
    for (Func* e : c->events) declaresIt = declaresIt || lowerCase(e->name) == lowerCase(d.name);
    // Three messages: the class declares the event itself, an anonymous control class names the
    // class it derives from, or a named class inherits no such event.
    if (declaresIt) error(d.pos, "a class does not handle the event '" + d.name + "' that it declares; its subclasses and controls do");
    else if (c->anonymous && c->super) error(d.pos, "'" + c->super->name + "' has no event named '" + d.name + "'");
    else error(d.pos, "'" + c->name + "' inherits no event named '" + d.name + "'");
    return;
  }
  f.name = ev->name;
  if (ev->params.size() != f.params.size()) {
    error(d.pos, "event '" + ev->name + "' has " + std::to_string(ev->params.size()) + " parameter(s)");
    return;
  }
  for (size_t i = 0; i < f.params.size(); i++) {
    Type want = bindingType(ev->params[i]);
    if (!sameType(want, f.params[i]->type))
      error(f.params[i]->pos, "parameter " + std::to_string(i + 1) + " of event '" + ev->name + "' is " + want.name());
  }
  Type res = bindingType(ev->result);
  if (!sameType(res, f.result)) error(d.pos, "event '" + ev->name + "' " + (res.is(TypeKind::Void) ? "has no result" : "has the result type " + res.name()));
}

// A menu handler of a window or of the application's class answers a menu
// item of the bar by its name; it returns True when it handled the item and
// takes the Index of items in a menu array.
void Checker::checkMenuHandler(Func& f, FuncDecl& d, ClassInfo* c) {
  ClassInfo* app = external(findRuntimeClass("Application"));
  if (!c->isWindow && !(app && c->isSubclassOf(app)))
    error(d.pos, "menu handlers belong in a Window or in a class derived from Application");
  auto item = menuItems_.find(lowerCase(d.name));
  if (item == menuItems_.end()) error(d.pos, "the MenuBar has no item named '" + d.name + "'");
  else f.name = item->second->name;
  if (f.result.is(TypeKind::Void)) f.result = Type::of(TypeKind::Boolean);
  else if (!f.result.is(TypeKind::Boolean)) error(d.pos, "a menu handler's result is Boolean");
  bool indexParam = f.params.size() == 1 && f.params[0]->type.is(TypeKind::Integer);
  if (!f.params.empty() && !indexParam) error(d.pos, "a menu handler takes no parameter or the item's Index As Integer");
}

}  // namespace qx::lang
