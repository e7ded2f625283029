// The checker of the application language: declarations, class layout,
// virtual method tables, and the typing of every statement and expression.
#include "compiler/sema.h"

#include "compiler/lexer.h"

#include <cstdio>
#include <functional>
#include <set>

namespace qx::lang {

namespace {

bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string labelPart(const std::string& s) {
  std::string r;
  for (char c : s) r += isIdentChar(c) ? c : '_';
  return r;
}

class Checker {
 public:
  Checker(Program& p, Unit& u, Diagnostics& d) : prog_(p), u_(u), diag_(d) {}

  void addConstant(const std::string& name, int32_t value) {
    ConstValue cv;
    cv.type = Type::of(TypeKind::Integer);
    cv.ival = value;
    globalConsts_[lowerCase(name)] = cv;
  }

  void run() {
    declareContainers();
    resolveHeaders();
    declareMembers();
    layoutClasses();
    buildVTables();
    checkBodies();
    assignIndexes();
  }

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

  void error(SourcePos at, const std::string& m) { diag_.error(at, m); }

  // ---------- classes ----------
  ClassInfo* newClass() {
    u_.classStore.emplace_back();
    return &u_.classStore.back();
  }

  ClassInfo* external(const ClassBinding* b) {
    auto it = externals_.find(b);
    if (it != externals_.end()) return it->second;
    ClassInfo* c = newClass();
    externals_[b] = c;
    c->name = b->name;
    c->lower = lowerCase(b->name);
    c->external = true;
    c->binding = b;
    c->instanceSize = b->size;
    if (!b->super.empty()) {
      const ClassBinding* sb = findRuntimeClass(b->super);
      if (sb) c->super = external(sb);
    }
    externalOrder_.push_back(c);
    return c;
  }

  ClassInfo* findClass(const std::string& name) {
    auto it = named_.find(lowerCase(name));
    if (it != named_.end() && !it->second->isModule) return it->second;
    if (const ClassBinding* b = findRuntimeClass(name)) return external(b);
    return nullptr;
  }

  ClassInfo* runtimeException() {
    if (!u_.runtimeException) u_.runtimeException = external(findRuntimeClass("RuntimeException"));
    return u_.runtimeException;
  }

  Type typeOf(const TypeRef& t) {
    std::string n = lowerCase(t.name);
    if (n == "integer" || n == "color") return Type::of(TypeKind::Integer);
    if (n == "boolean") return Type::of(TypeKind::Boolean);
    if (n == "single") return Type::of(TypeKind::Single);
    if (n == "double") return Type::of(TypeKind::Double);
    if (n == "string") return Type::of(TypeKind::String);
    if (n == "variant") return Type::of(TypeKind::Variant);
    if (ClassInfo* c = findClass(t.name)) return Type::object(c);
    error(t.pos, "unknown type '" + t.name + "'");
    return Type::of(TypeKind::Integer);
  }

  Type bindingType(const std::string& name) {
    if (name.empty()) return Type::of(TypeKind::Void);
    TypeRef r;
    r.name = name;
    return typeOf(r);
  }

  void declareContainers() {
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
      if (!c->isModule && findRuntimeClass(d->name)) {
        error(d->pos, "'" + d->name + "' is the name of a runtime class");
        continue;
      }
      named_[c->lower] = c;
    }
  }

  void resolveHeaders() {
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
    // Break inheritance cycles so that later walks end.
    for (auto& d : prog_.decls) {
      std::set<ClassInfo*> seen;
      for (ClassInfo* c = d->cls; c; c = c->super) {
        if (seen.count(c)) {
          error(d->inherits.pos, "class '" + d->name + "' inherits from itself");
          d->cls->super = nullptr;
          break;
        }
        seen.insert(c);
      }
    }
  }

  void resolveWindow(ClassDecl& d) {
    ClassInfo* w = d.cls;
    ClassInfo* windowClass = external(findRuntimeClass("Window"));
    if (!w->super) w->super = windowClass;
    else if (!w->super->isSubclassOf(windowClass)) error(d.inherits.pos, "a window inherits Window or one of its subclasses");
    ClassInfo* controlClass = external(findRuntimeClass("Control"));
    std::set<std::string> names;
    for (ControlDecl& c : d.controls) {
      ClassInfo* k = findClass(c.type.name);
      if (!k) {
        error(c.type.pos, "unknown control class '" + c.type.name + "'");
        continue;
      }
      if (!k->isSubclassOf(controlClass)) error(c.type.pos, "'" + k->name + "' is not a control class");
      c.cls = c.handlerClass ? c.handlerClass->cls : k;
      if (c.handlerClass) c.handlerClass->cls->ownerWindow = w;
      std::string low = lowerCase(c.name);
      if (c.index == INT32_MIN) {
        if (!names.insert(low).second) error(c.pos, "control '" + c.name + "' is already declared");
        else w->controls.push_back({low, c.cls});
      } else {
        bool known = false;
        for (auto& [name, cls] : w->controlArrays)
          if (name == low) {
            known = true;
            if (cls != k) error(c.pos, "the members of control array '" + c.name + "' must have one class");
          }
        if (!known) {
          if (!names.insert(low).second) error(c.pos, "control '" + c.name + "' is already declared");
          else w->controlArrays.push_back({low, k});
        }
      }
    }
  }

  void resolveMenuBar() {
    ClassInfo* menuItem = external(findRuntimeClass("MenuItem"));
    for (MenuDecl& m : prog_.menus)
      for (MenuItemDecl& it : m.items) {
        ClassInfo* k = findClass(it.type.name);
        if (!k || !k->isSubclassOf(menuItem)) {
          error(it.type.pos, "'" + it.type.name + "' is not a MenuItem class");
          continue;
        }
        it.cls = it.handlerClass ? it.handlerClass->cls : k;
        std::string low = lowerCase(it.name);
        if (menuItems_.count(low) || globalVars_.count(low)) error(it.pos, "'" + it.name + "' is already declared");
        else menuItems_[low] = &it;
      }
  }

  // Window and control settings become the texts of the window definition.
  void checkSettings(std::vector<PropertySetting>& settings) {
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
          std::snprintf(buf, sizeof buf, "%.15g", cv.fval);
          p.text = buf;
        }
      }
    }
  }

  // ---------- members ----------
  Var* newVar(const std::string& name, Type t, Storage s, SourcePos pos) {
    u_.varStore.emplace_back();
    Var* v = &u_.varStore.back();
    v->name = name;
    v->type = t;
    v->storage = s;
    v->pos = pos;
    return v;
  }

  Func* newFunc() {
    u_.funcStore.emplace_back();
    return &u_.funcStore.back();
  }

  void declareMembers() {
    for (auto& d : prog_.decls) {
      ClassInfo* c = d->cls;
      std::set<std::string> names;
      for (auto& m : d->members) {
        if (d->kind == ClassDecl::Interface) {
          error(m->pos, "an interface holds only method declarations");
          continue;
        }
        if (m->kind == StmtKind::Const) {
          declareConst(*m, c->isModule ? globalConsts_ : classConsts_[c], names);
        } else {
          declareFields(*m, c, names);
        }
      }
      for (auto& f : d->methods) declareMethod(*f, c, names);
    }
  }

  void declareConst(Stmt& s, std::map<std::string, ConstValue>& into, std::set<std::string>& names) {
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

  void declareFields(Stmt& s, ClassInfo* c, std::set<std::string>& names) {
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
        if (globalVars_.count(low) || moduleFuncs_.count(low)) error(n.pos, "'" + n.name + "' is already declared in another module");
        globalVars_[low] = v;
        u_.globals.push_back(v);
      } else {
        c->fields.push_back(v);
      }
    }
  }

  // The type of an array declaration; for fields and globals (constBounds
  // given) the bounds must be constants.
  Type arrayType(Type elem, DimName& n, std::vector<int32_t>* constBounds) {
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

  void declareMethod(FuncDecl& d, ClassInfo* c, std::set<std::string>& names) {
    Func* f = newFunc();
    d.func = f;
    f->decl = &d;
    f->name = d.name;
    f->owner = c;
    f->isMethod = !c->isModule;
    f->isEventHandler = d.kind == FuncKind::Event;
    f->label = std::string(f->isEventHandler ? "qx_e_" : "qx_f_") + labelPart(c->labelName) + "_" + labelPart(d.name);
    f->result = d.result.name.empty() ? Type::of(TypeKind::Void) : typeOf(d.result);
    std::set<std::string> pnames;
    for (auto& p : d.params) {
      if (!pnames.insert(lowerCase(p.name)).second) error(p.pos, "parameter '" + p.name + "' is already declared");
      Type pt = typeOf(p.type);
      if (p.type.arrayDims) pt = Type::arrayOf(pt, p.type.arrayDims);
      f->params.push_back(newVar(p.name, pt, Storage::Param, p.pos));
      f->params.back()->byRef = p.byRef;
      if (p.byRef && p.type.arrayDims) error(p.pos, "an array parameter already uses the caller's array; drop ByRef");
      else if (p.byRef && d.kind != FuncKind::Sub && d.kind != FuncKind::Function)
        error(p.pos, "only the parameters of a Sub or Function can be ByRef");
    }
    std::string low = lowerCase(d.name);
    if (d.kind == FuncKind::PropertyGet || d.kind == FuncKind::PropertySet) {
      declareProperty(*f, d, c, names);
      return;
    }
    if (f->isEventHandler) {
      if (c->isModule || c->isInterface) error(d.pos, "event handlers belong in classes");
      else checkHandlerSignature(*f, d, c);
      for (Func* h : c->handlers)
        if (lowerCase(h->name) == low) error(d.pos, "event '" + d.name + "' is already handled in this class");
      c->handlers.push_back(f);
      u_.functions.push_back(f);
      return;
    }
    if (!names.insert(low).second) {
      error(d.pos, "'" + d.name + "' is already declared");
      return;
    }
    if (c->isInterface) {
      f->interfaceSlot = static_cast<int>(c->methods.size()) + 1;
      c->methods.push_back(f);
      return;
    }
    c->methods.push_back(f);
    u_.functions.push_back(f);
    if (c->isModule) {
      if (moduleFuncs_.count(low) || globalVars_.count(low)) error(d.pos, "'" + d.name + "' is already declared in another module");
      moduleFuncs_[low] = f;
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

  // Computed properties: the getter is the property; the Set is its partner.
  void declareProperty(Func& f, FuncDecl& d, ClassInfo* c, std::set<std::string>& names) {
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

  const EventDef* inheritedEvent(ClassInfo* c, const std::string& name) {
    for (ClassInfo* k = c->super; k; k = k->super)
      if (k->binding)
        if (const EventDef* e = findEvent(*k->binding, name)) return e;
    return nullptr;
  }

  void checkHandlerSignature(Func& f, FuncDecl& d, ClassInfo* c) {
    const EventDef* ev = inheritedEvent(c, d.name);
    if (!ev) {
      if (c->anonymous && c->super) error(d.pos, "'" + c->super->name + "' has no event named '" + d.name + "'");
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

  // ---------- layout and virtual tables ----------
  void layoutClasses() {
    std::set<ClassInfo*> done;
    std::function<void(ClassInfo*)> lay = [&](ClassInfo* c) {
      if (c->external || c->isModule || done.count(c)) return;
      done.insert(c);
      int off = 16;
      if (c->super) {
        lay(c->super);
        off = c->super->instanceSize;
      }
      for (Var* f : c->fields) {
        int sz = f->type.size();
        off = (off + 3) & ~3;
        f->offset = off;
        off += sz;
      }
      c->instanceSize = std::max(24, off);
    };
    for (auto& d : prog_.decls) lay(d->cls);
  }

  Func* ownMethod(ClassInfo* c, const std::string& low) {
    for (Func* f : c->methods)
      if (lowerCase(f->name) == low) return f;
    return nullptr;
  }

  bool sameSignature(Func* a, Func* b) {
    if (a->params.size() != b->params.size() || !sameType(a->result, b->result)) return false;
    for (size_t i = 0; i < a->params.size(); i++)
      if (!sameType(a->params[i]->type, b->params[i]->type) || a->params[i]->byRef != b->params[i]->byRef) return false;
    return true;
  }

  void buildVTables() {
    std::set<ClassInfo*> done;
    std::function<void(ClassInfo*)> build = [&](ClassInfo* c) {
      if (c->external || c->isModule || c->isInterface || done.count(c)) return;
      done.insert(c);
      if (c->super && !c->super->external) {
        build(c->super);
        c->vtable = c->super->vtable;
      }
      for (Func* f : c->methods) {
        std::string low = lowerCase(f->name);
        if (low == "constructor" || low == "destructor") continue;
        Func* base = nullptr;
        for (ClassInfo* k = c->super; k && !k->external && !base; k = k->super) base = ownMethod(k, low);
        if (base) {
          if (!sameSignature(base, f)) {
            error(f->decl->pos, "'" + f->name + "' overrides a method of '" + base->owner->name + "' with another signature");
            continue;
          }
          f->vslot = base->vslot;
          f->overrides = base;
          c->vtable[f->vslot] = f;
          for (Func* b = base; b; b = b->overrides) b->overridden = true;
        } else {
          f->vslot = static_cast<int>(c->vtable.size());
          c->vtable.push_back(f);
        }
      }
    };
    for (auto& d : prog_.decls) build(d->cls);
    for (auto& d : prog_.decls) checkInterfaces(d->cls);
  }

  Func* findOwnMethodInChain(ClassInfo* c, const std::string& low) {
    for (ClassInfo* k = c; k && !k->external; k = k->super)
      if (Func* f = ownMethod(k, low)) return f;
    return nullptr;
  }

  void checkInterfaces(ClassInfo* c) {
    for (ClassInfo* i : c->interfaces)
      for (Func* m : i->methods) {
        Func* impl = findOwnMethodInChain(c, lowerCase(m->name));
        if (!impl) error(c->pos, "class '" + c->name + "' does not implement '" + i->name + "." + m->name + "'");
        else if (!sameSignature(impl, m)) error(impl->decl->pos, "'" + m->name + "' does not match the signature in interface '" + i->name + "'");
      }
  }

  void assignIndexes() {
    // Runtime classes first, then interfaces (an implemented interface must
    // have a lower index than its class), then classes, superclasses first.
    for (ClassInfo* c : externalOrder_) add(c);
    for (auto& d : prog_.decls)
      if (d->cls->isInterface) add(d->cls);
    std::function<void(ClassInfo*)> addTree = [&](ClassInfo* c) {
      if (c->index >= 0) return;
      if (c->super) addTree(c->super);
      add(c);
    };
    for (auto& d : prog_.decls)
      if (!d->cls->isModule) addTree(d->cls);
  }
  void add(ClassInfo* c) {
    if (c->index >= 0) return;
    c->index = static_cast<int>(u_.classes.size());
    c->label = "qx_class_" + std::to_string(c->index);
    u_.classes.push_back(c);
  }

  // ---------- constants ----------
  bool constant(Expr* e, ConstValue& out) {
    switch (e->kind) {
      case ExprKind::Int:
        out.type = Type::of(TypeKind::Integer);
        out.ival = static_cast<int32_t>(static_cast<uint32_t>(e->ival));
        return true;
      case ExprKind::Float:
        out.type = Type::of(TypeKind::Double);
        out.fval = e->fval;
        return true;
      case ExprKind::Str:
        out.type = Type::of(TypeKind::String);
        out.sval = e->sval;
        return true;
      case ExprKind::Bool:
        out.type = Type::of(TypeKind::Boolean);
        out.ival = e->ival;
        return true;
      case ExprKind::Name:
        if (const ConstValue* cv = lookupConst(e->lower)) {
          out = *cv;
          return true;
        }
        return false;
      case ExprKind::Unary: {
        if (!constant(e->base.get(), out)) return false;
        if (e->name == "-" && out.type.is(TypeKind::Integer)) out.ival = static_cast<int32_t>(-static_cast<uint32_t>(out.ival));
        else if (e->name == "-" && out.type.is(TypeKind::Double)) out.fval = -out.fval;
        else if (e->name == "not" && out.type.is(TypeKind::Boolean)) out.ival = !out.ival;
        else if (e->name != "+" || !out.type.isNumeric()) return false;
        return true;
      }
      case ExprKind::Binary: {
        ConstValue a, b;
        if (!constant(e->base.get(), a) || !constant(e->rhs.get(), b)) return false;
        return foldBinary(e->name, a, b, out);
      }
      case ExprKind::Call:
        return constantChr(e, out);
      default:
        return false;
    }
  }

  // Chr(n) of a constant code from 0 to 255 is the constant one-byte String,
  // so constants and settings can hold tabs and line ends: Chr(9), Chr(13).
  bool constantChr(Expr* e, ConstValue& out) {
    if (!e->base || e->base->kind != ExprKind::Name || e->base->lower != "chr" || e->args.size() != 1) return false;
    ConstValue code;
    if (!constant(e->args[0].get(), code) || !code.type.is(TypeKind::Integer) || code.ival < 0 || code.ival > 255)
      return false;
    out.type = Type::of(TypeKind::String);
    out.sval = std::string(1, static_cast<char>(code.ival));
    return true;
  }

  bool foldBinary(const std::string& op, ConstValue& a, ConstValue& b, ConstValue& out) {
    if (a.type.is(TypeKind::String) && b.type.is(TypeKind::String) && (op == "+" || op == "&")) {
      out = a;
      out.sval += b.sval;
      return out.sval.size() <= 255;
    }
    if (a.type.is(TypeKind::Integer) && b.type.is(TypeKind::Integer)) {
      uint32_t x = static_cast<uint32_t>(a.ival), y = static_cast<uint32_t>(b.ival);
      out.type = a.type;
      if (op == "+") out.ival = static_cast<int32_t>(x + y);
      else if (op == "-") out.ival = static_cast<int32_t>(x - y);
      else if (op == "*") out.ival = static_cast<int32_t>(x * y);
      else return false;
      return true;
    }
    if (a.type.isNumeric() && b.type.isNumeric()) {
      double x = a.type.is(TypeKind::Integer) ? static_cast<double>(a.ival) : a.fval;
      double y = b.type.is(TypeKind::Integer) ? static_cast<double>(b.ival) : b.fval;
      out.type = Type::of(TypeKind::Double);
      if (op == "+") out.fval = x + y;
      else if (op == "-") out.fval = x - y;
      else if (op == "*") out.fval = x * y;
      else if (op == "/" && y != 0) out.fval = x / y;
      else return false;
      return true;
    }
    return false;
  }

  bool convertConst(ConstValue& cv, Type t) {
    if (sameType(cv.type, t)) return true;
    if (t.isFloat() && cv.type.is(TypeKind::Integer)) {
      cv.fval = static_cast<double>(cv.ival);
    } else if (t.is(TypeKind::Integer) && cv.type.isFloat()) {
      cv.ival = static_cast<int32_t>(cv.fval);
    } else if (!(t.isFloat() && cv.type.isFloat())) {
      return false;
    }
    cv.type = t;
    return true;
  }

  const ConstValue* lookupConst(const std::string& low) {
    for (auto s = scopes_.rbegin(); s != scopes_.rend(); ++s) {
      auto it = s->find(low);
      if (it != s->end()) return it->second.cv;
    }
    for (ClassInfo* k = cls_; k && !k->external; k = k->super) {
      auto& m = classConsts_[k];
      auto it = m.find(low);
      if (it != m.end()) return &it->second;
    }
    auto it = globalConsts_.find(low);
    return it == globalConsts_.end() ? nullptr : &it->second;
  }

  // ---------- bodies ----------
  void checkBodies() {
    for (auto& d : prog_.decls) {
      cls_ = nullptr;
      scopes_.clear();
      checkSettings(d->settings);
      for (ControlDecl& c : d->controls) checkSettings(c.settings);
    }
    for (auto& d : prog_.decls) {
      if (d->kind == ClassDecl::Interface) continue;
      for (auto& m : d->methods) {
        if (!m->func) continue;
        fn_ = m->func;
        cls_ = d->cls->isModule ? nullptr : d->cls;
        scopes_.assign(1, {});
        loops_.clear();
        tryDepth_ = 0;
        for (Var* p : fn_->params) scopes_[0][lowerCase(p->name)] = Local{p, nullptr};
        block(m->body);  // a Function that falls off its end returns zero, "" or Nil
      }
    }
  }

  void block(Block& b) {
    scopes_.emplace_back();
    for (auto& s : b) statement(*s);
    scopes_.pop_back();
  }

  Var* declareLocal(const std::string& name, Type t, SourcePos pos) {
    std::string low = lowerCase(name);
    for (auto& s : scopes_)
      if (s.count(low)) {
        error(pos, "'" + name + "' is already declared in this method");
        break;
      }
    Var* v = newVar(name, t, Storage::Local, pos);
    scopes_.back()[low] = Local{v, nullptr};
    fn_->locals.push_back(v);
    return v;
  }

  void statement(Stmt& s) {
    switch (s.kind) {
      case StmtKind::Dim: return dimStmt(s);
      case StmtKind::Const: {
        ConstValue cv;
        if (!constant(s.value.get(), cv)) {
          error(s.value->pos, "a constant needs a value known when compiling");
          return;
        }
        if (!s.type.name.empty() && !convertConst(cv, typeOf(s.type))) error(s.type.pos, "the value does not fit the type");
        constStore_.push_back(cv);
        scopes_.back()[lowerCase(s.names[0].name)] = Local{nullptr, &constStore_.back()};
        return;
      }
      case StmtKind::Assign: return assignStmt(s);
      case StmtKind::Call: {
        Type t = expr(s.value);
        (void)t;
        if (s.value->sem != Sem::Call && s.value->sem != Sem::Builtin && s.value->sem != Sem::ArrayOp)
          error(s.pos, "this expression is not a statement");
        return;
      }
      case StmtKind::If:
        for (auto& a : s.arms) {
          condition(a.cond);
          block(a.body);
        }
        block(s.elseBody);
        return;
      case StmtKind::Select: return selectStmt(s);
      case StmtKind::For: return forStmt(s);
      case StmtKind::While:
        condition(s.value);
        loop(ExitKind::While, s.body);
        return;
      case StmtKind::Do:
        if (s.value) condition(s.value);
        loop(ExitKind::Do, s.body);
        return;
      case StmtKind::Exit: return exitStmt(s);
      case StmtKind::Return: return returnStmt(s);
      case StmtKind::Raise: {
        Type t = expr(s.value);
        if (!t.is(TypeKind::Object) || !t.cls->isSubclassOf(runtimeException()))
          error(s.value->pos, "Raise needs an object of RuntimeException or a subclass, not " + t.name());
        return;
      }
      case StmtKind::Try: return tryStmt(s);
      case StmtKind::Trace:
        expr(s.value);
        toText(s.value);
        return;
      case StmtKind::Quit:
        return;
      case StmtKind::Redim: {
        Type t = expr(s.target);
        if (s.target->sem != Sem::ArrayElem) {
          if (!t.is(TypeKind::Void)) error(s.target->pos, "Redim needs an array");
          return;
        }
        if (s.target->base->sem == Sem::Var && s.target->base->var->storage == Storage::Param)
          error(s.target->pos, "an array parameter cannot be resized");
        return;
      }
    }
  }

  void dimStmt(Stmt& s) {
    Type t = typeOf(s.type);
    if (s.dimNew) {
      if (!t.is(TypeKind::Object)) {
        error(s.type.pos, "'As New' needs a class type");
      } else if (!s.value) {
        auto n = std::make_unique<Expr>();
        n->kind = ExprKind::New;
        n->pos = s.type.pos;
        n->name = s.type.name;
        s.value = std::move(n);
      }
    }
    if (s.value) {
      expr(s.value);
      coerce(s.value, t, "the initial value");
    }
    for (auto& n : s.names) {
      Type vt = t;
      if (n.isArray) {
        vt = arrayType(t, n, nullptr);
        // the function's handler disposes of its arrays when an exception passes
        fn_->hasTry = true;
        runtimeException();
        if (s.value) error(s.value->pos, "an array has no initial value");
        for (auto& b : n.bounds) {
          expr(b);
          coerce(b, Type::of(TypeKind::Integer), "the bound");
        }
      }
      n.var = declareLocal(n.name, vt, n.pos);
    }
  }

  void assignStmt(Stmt& s) {
    Type vt = expr(s.value);
    (void)vt;
    Type tt = target(s.target);
    if (tt.is(TypeKind::Void)) return;
    coerce(s.value, tt, "the assigned value");
  }

  // Resolves an assignment target; Void when it cannot be assigned.
  Type target(ExprP& e) {
    if (e->kind == ExprKind::Name || e->kind == ExprKind::Member) {
      Type t = expr(e, true);
      if (e->kind == ExprKind::Call) return callTarget(e, t);  // a computed property
      return plainTarget(e, t);
    }
    if (e->kind == ExprKind::Call) return callTarget(e, expr(e));
    error(e->pos, "this cannot be assigned to");
    return Type::of(TypeKind::Void);
  }

  // obj.Cell(r, c) = v, a(i) = v, and computed properties (whose getter
  // call the name became).
  Type callTarget(ExprP& e, Type t) {
    if (e->sem == Sem::ArrayElem) return t;
    if (e->sem == Sem::Call && e->func) {
      Func* f = e->func;
      if (!f->setter.empty() || (f->propertySetter && e->args.empty())) return t;
      if (isIndexedProperty(f) || (f->decl && f->decl->kind == FuncKind::PropertyGet)) {
        error(e->pos, "property '" + f->name + "' is read-only");
        return Type::of(TypeKind::Void);
      }
    }
    if (!t.is(TypeKind::Void) || e->sem != Sem::None) error(e->pos, "this cannot be assigned to");
    return Type::of(TypeKind::Void);
  }

  Type plainTarget(ExprP& e, Type t) {
    if (t.is(TypeKind::Array)) {
      error(e->pos, "arrays cannot be assigned; assign their elements");
      return Type::of(TypeKind::Void);
    }
    switch (e->sem) {
      case Sem::Var:
        if (e->var->storage == Storage::Param) e->var->assigned = true;
        return t;
      case Sem::Field:
        return t;
      case Sem::PropGet:
        if (e->prop->setter.empty()) {
          error(e->pos, "property '" + e->prop->name + "' is read-only");
          return Type::of(TypeKind::Void);
        }
        return t;
      case Sem::None:
        return Type::of(TypeKind::Void);  // already reported
      default:
        error(e->pos, "'" + e->name + "' cannot be assigned to");
        return Type::of(TypeKind::Void);
    }
  }

  void condition(ExprP& e) {
    Type t = expr(e);
    if (t.is(TypeKind::Variant)) {
      coerce(e, Type::of(TypeKind::Boolean), "the condition");
      return;
    }
    if (!t.is(TypeKind::Boolean)) error(e->pos, "a condition must be Boolean, not " + t.name());
  }

  void loop(ExitKind k, Block& body) {
    loops_.push_back(k);
    block(body);
    loops_.pop_back();
  }

  Var* hiddenLocal(Type t, SourcePos pos) {
    Var* v = newVar("", t, Storage::Local, pos);
    fn_->locals.push_back(v);
    return v;
  }

  ExprP varNode(Var* v, SourcePos pos) {
    auto e = std::make_unique<Expr>();
    e->kind = ExprKind::Name;
    e->pos = pos;
    e->sem = Sem::Var;
    e->var = v;
    e->type = v->type;
    return e;
  }

  ExprP compareNode(const std::string& op, ExprP l, ExprP r, SourcePos pos) {
    auto e = std::make_unique<Expr>();
    e->kind = ExprKind::Binary;
    e->pos = pos;
    e->name = op;
    e->base = std::move(l);
    e->rhs = std::move(r);
    return e;
  }

  // Each Case item becomes a Boolean test of the subject, which is
  // evaluated once into a hidden local.
  void selectStmt(Stmt& s) {
    Type t = expr(s.value);
    if (t.is(TypeKind::Void) || t.is(TypeKind::Nil)) return;
    s.hidden = hiddenLocal(t, s.pos);
    for (auto& c : s.cases) {
      for (auto& it : c.items) {
        SourcePos pos = it.a->pos;
        if (it.kind == CaseItem::Range) {
          auto lo = compareNode(">=", varNode(s.hidden, pos), std::move(it.a), pos);
          auto hi = compareNode("<=", varNode(s.hidden, pos), std::move(it.b), pos);
          it.cond = compareNode("and", std::move(lo), std::move(hi), pos);
        } else {
          it.cond = compareNode(it.kind == CaseItem::Is ? it.op : "=", varNode(s.hidden, pos), std::move(it.a), pos);
        }
        expr(it.cond);
      }
      block(c.body);
    }
  }

  void forStmt(Stmt& s) {
    Type t = expr(s.target, true);
    if (s.target->sem != Sem::Var || !(t.is(TypeKind::Integer) || t.is(TypeKind::Double)) || s.target->var->byRef) {
      error(s.target->pos, "the loop variable must be an Integer or Double variable (not ByRef)");
      t = Type::of(TypeKind::Integer);
    } else if (s.target->var->storage == Storage::Param) {
      s.target->var->assigned = true;
    }
    expr(s.from);
    coerce(s.from, t, "the start value");
    expr(s.to);
    coerce(s.to, t, "the end value");
    if (s.step) {
      ConstValue cv;
      if (!constant(s.step.get(), cv) || !cv.type.isNumeric() || !convertConst(cv, t)) {
        error(s.step->pos, "Step must be a numeric constant");
      } else {
        if ((t.is(TypeKind::Integer) && cv.ival == 0) || (t.is(TypeKind::Double) && cv.fval == 0))
          error(s.step->pos, "Step must not be 0");
        auto v = std::make_unique<Expr>();
        v->kind = t.is(TypeKind::Integer) ? ExprKind::Int : ExprKind::Float;
        v->pos = s.step->pos;
        constValue(*v, cv);
        s.step = std::move(v);
      }
    }
    s.hidden = hiddenLocal(t, s.pos);
    loop(ExitKind::For, s.body);
  }

  void exitStmt(Stmt& s) {
    if (s.exitKind == ExitKind::Sub || s.exitKind == ExitKind::Function) {
      bool isFunc = !fn_->result.is(TypeKind::Void);
      if ((s.exitKind == ExitKind::Function) != isFunc) error(s.pos, isFunc ? "use 'Exit Function' in a Function" : "use 'Exit Sub' here");
      return;
    }
    for (auto k = loops_.rbegin(); k != loops_.rend(); ++k)
      if (s.exitKind == ExitKind::Any || *k == s.exitKind) return;
    error(s.pos, "'Exit' outside a matching loop");
  }

  void returnStmt(Stmt& s) {
    if (fn_->result.is(TypeKind::Void)) {
      if (s.value) error(s.value->pos, "a Sub returns no value");
      return;
    }
    if (!s.value) {
      error(s.pos, "'Return' needs a value of type " + fn_->result.name());
      return;
    }
    expr(s.value);
    coerce(s.value, fn_->result, "the returned value");
  }

  void tryStmt(Stmt& s) {
    fn_->hasTry = true;
    runtimeException();
    tryDepth_++;
    block(s.body);
    tryDepth_--;
    for (auto& c : s.catches) {
      ClassInfo* k = runtimeException();
      if (!c.type.name.empty()) {
        Type t = typeOf(c.type);
        if (!t.is(TypeKind::Object) || !t.cls->isSubclassOf(runtimeException()))
          error(c.type.pos, "Catch needs RuntimeException or a subclass, not " + t.name());
        else
          k = t.cls;
      }
      c.cls = k;
      scopes_.emplace_back();
      // The exception variable is a local object of its own (also when unnamed).
      c.var = declareLocal(c.varName.empty() ? "" : c.varName, Type::object(k), c.varPos);
      if (c.varName.empty()) scopes_.back().erase("");
      block(c.body);
      scopes_.pop_back();
    }
    if (s.hasFinally) {
      fn_->hasFinally = true;
      s.hidden = hiddenLocal(Type::object(runtimeException()), s.pos);
      block(s.finallyBody);
    }
  }

  // ---------- expressions ----------
  ExprP wrap(ExprP e, Type to) {
    auto c = std::make_unique<Expr>();
    c->kind = ExprKind::Unary;
    c->pos = e->pos;
    c->name = "convert";
    c->sem = Sem::Convert;
    c->type = to;
    c->base = std::move(e);
    return c;
  }

  bool assignable(Type from, Type to) {
    if (sameType(from, to)) return true;
    if (to.is(TypeKind::Variant) || from.is(TypeKind::Variant)) return variantConvertible(to.is(TypeKind::Variant) ? from : to);
    if (from.isNumeric() && to.isNumeric()) return true;
    if (to.is(TypeKind::Object) && from.is(TypeKind::Nil)) return true;
    if (to.is(TypeKind::String) && from.is(TypeKind::Nil)) return false;
    if (to.is(TypeKind::Object) && from.is(TypeKind::Object))
      return from.cls->isSubclassOf(to.cls) || (to.cls->isInterface && from.cls->implements(to.cls));
    return false;
  }

  // The types a Variant converts from and to: numbers, Strings, Booleans
  // and class objects (Nil only into a Variant).
  static bool variantConvertible(const Type& t) {
    if (t.is(TypeKind::Object)) return !t.cls->isInterface;
    return t.isNumeric() || t.is(TypeKind::String) || t.is(TypeKind::Boolean) || t.is(TypeKind::Variant) ||
           t.is(TypeKind::Nil);
  }

  void coerce(ExprP& e, Type to, const char* what) {
    Type from = e->type;
    if (to.is(TypeKind::Void) || from.is(TypeKind::Void)) {
      // a Sub used as a value; other Void values come from errors already reported
      bool subCall = e->sem == Sem::Call || e->sem == Sem::Builtin;
      if (from.is(TypeKind::Void) && !to.is(TypeKind::Void) && subCall) error(e->pos, std::string(what) + " has no value");
      return;
    }
    if (!assignable(from, to) || (from.is(TypeKind::Variant) && to.is(TypeKind::Nil))) {
      error(e->pos, std::string(what) + " is " + from.name() + " where " + to.name() + " is needed");
      return;
    }
    if (from.is(TypeKind::Variant) != to.is(TypeKind::Variant) && !from.is(TypeKind::Nil)) {
      e = wrap(std::move(e), to);  // through the runtime's variant conversions
      return;
    }
    if (from.isNumeric() && to.isNumeric() && from.kind != to.kind) {
      if (e->sem == Sem::Value) {  // fold literal conversions
        if (to.is(TypeKind::Integer)) e->ival = static_cast<int32_t>(e->fval);
        else if (from.is(TypeKind::Integer)) e->fval = static_cast<double>(e->ival);
        e->type = to;
        return;
      }
      e = wrap(std::move(e), to);
      return;
    }
    if (from.is(TypeKind::Object) || from.is(TypeKind::Nil)) e->type = from.is(TypeKind::Nil) ? to : e->type;
  }

  // Any value as text (Trace): numbers through Str, Booleans as True/False.
  void toText(ExprP& e) {
    Type t = e->type;
    if (t.is(TypeKind::String)) return;
    if (t.is(TypeKind::Void) && e->sem != Sem::Call && e->sem != Sem::Builtin) return;  // already reported
    if (t.isNumeric() || t.is(TypeKind::Boolean) || t.is(TypeKind::Variant)) {
      e = wrap(std::move(e), Type::of(TypeKind::String));
      return;
    }
    error(e->pos, "a value of type " + t.name() + " cannot be shown as text");
  }

  Type setValue(Expr& e, Type t) {
    e.sem = Sem::Value;
    e.type = t;
    return t;
  }

  Type expr(ExprP& e, bool asTarget = false) {
    Type t = exprInner(e, asTarget);
    e->type = t;
    return t;
  }

  Type exprInner(ExprP& e, bool asTarget) {
    if (e->kind == ExprKind::Name && e->sem == Sem::Var && e->var) return e->var->type;  // made by the checker
    switch (e->kind) {
      case ExprKind::Int:
        e->ival = static_cast<int32_t>(static_cast<uint32_t>(e->ival));
        return setValue(*e, Type::of(TypeKind::Integer));
      case ExprKind::Float: return setValue(*e, Type::of(TypeKind::Double));
      case ExprKind::Str: return setValue(*e, Type::of(TypeKind::String));
      case ExprKind::Bool: return setValue(*e, Type::of(TypeKind::Boolean));
      case ExprKind::Nil: return setValue(*e, Type::of(TypeKind::Nil));
      case ExprKind::Self:
      case ExprKind::Me:
        if (!cls_) {
          error(e->pos, std::string(e->kind == ExprKind::Me ? "'Me'" : "'Self'") + " is only known inside a class");
          return Type::of(TypeKind::Void);
        }
        if (e->kind == ExprKind::Self && cls_->ownerWindow) {  // in a control's handler: its window
          e->sem = Sem::OwnerWindow;
          return Type::object(cls_->ownerWindow);
        }
        return Type::object(cls_);
      case ExprKind::Name: return nameExpr(e, asTarget);
      case ExprKind::Member: return memberExpr(e, asTarget);
      case ExprKind::Call: return callExpr(e);
      case ExprKind::Unary: return unaryExpr(*e);
      case ExprKind::Binary: return binaryExpr(*e);
      case ExprKind::New: return newExpr(*e);
      case ExprKind::IsA: {
        Type t = expr(e->base);
        ClassInfo* c = findClass(e->name);
        if (!c) error(e->pos, "unknown class '" + e->name + "'");
        if (!t.is(TypeKind::Object)) error(e->base->pos, "IsA needs an object, not " + t.name());
        e->cls = c;
        if (c && c->isInterface) error(e->pos, "IsA takes a class, not an interface");
        return Type::of(TypeKind::Boolean);
      }
    }
    return Type::of(TypeKind::Void);
  }

  // The object of an implicit member: the current object, or in a
  // control's handler (window true) the control's window.
  ExprP selfNode(SourcePos pos, bool window = false) {
    auto s = std::make_unique<Expr>();
    s->kind = ExprKind::Self;
    s->pos = pos;
    s->type = Type::object(cls_);
    if (window) {
      s->sem = Sem::OwnerWindow;
      s->type = Type::object(cls_->ownerWindow);
    }
    return s;
  }

  Func* externalMethod(const ClassBinding* b, const MethodDef* m) {
    auto key = std::make_pair(b, m);
    auto it = u_.externalMethods.find(key);
    if (it != u_.externalMethods.end()) return it->second;
    Func* f = newFunc();
    f->name = m->name;
    f->label = m->entry;
    f->isExternal = true;
    f->isMethod = true;
    f->result = bindingType(m->result);
    for (const auto& p : m->params) f->params.push_back(newVar("", bindingType(p), Storage::Param, {}));
    u_.externalMethods[key] = f;
    return f;
  }

  bool isIndexedProperty(const Func* f) const {
    for (auto& [ix, g] : indexed_)
      if (g == f) return true;
    return false;
  }

  Func* indexedProperty(const IndexedDef* ix) {
    auto it = indexed_.find(ix);
    if (it != indexed_.end()) return it->second;
    Func* f = newFunc();
    f->name = ix->name;
    f->label = ix->getter;
    f->setter = ix->setter;
    f->isExternal = true;
    f->isMethod = true;
    f->result = bindingType(ix->type);
    for (const auto& p : ix->params) f->params.push_back(newVar("", bindingType(p), Storage::Param, {}));
    indexed_[ix] = f;
    return f;
  }

  // Member of an object of class c: field, method or runtime property.
  // Fills e (sem, var/func/prop); returns false when there is none.
  bool objectMember(Expr& e, ClassInfo* c, const std::string& low) {
    for (ClassInfo* k = c; k; k = k->super) {
      if (!k->external) {
        for (auto& [name, ctl] : k->controls)
          if (name == low) {
            e.sem = Sem::Control;
            e.cls = ctl;
            return true;
          }
        for (auto& [name, ctl] : k->controlArrays)
          if (name == low) {
            e.sem = Sem::ControlArray;
            e.cls = ctl;
            return true;
          }
        for (Var* f : k->fields)
          if (lowerCase(f->name) == low) {
            e.sem = Sem::Field;
            e.var = f;
            return true;
          }
        if (Func* f = ownMethod(k, low)) {
          e.sem = Sem::Call;
          e.func = f;
          return true;
        }
        for (Func* p : k->properties)
          if (lowerCase(p->name) == low) {
            e.sem = Sem::Call;
            e.func = p;
            return true;
          }
      } else if (k->binding) {
        if (const PropertyDef* p = findProperty(*k->binding, low)) {
          e.sem = Sem::PropGet;
          e.prop = p;
          return true;
        }
        if (auto rows = findMethods(*k->binding, low); !rows.empty()) {
          e.sem = Sem::Call;
          e.func = externalMethod(k->binding, rows[0]);
          if (rows.size() > 1 && e.func->overloads.empty())
            for (const MethodDef* m : rows) e.func->overloads.push_back(externalMethod(k->binding, m));
          return true;
        }
        if (const IndexedDef* ix = findIndexed(*k->binding, low)) {
          e.sem = Sem::Call;
          e.func = indexedProperty(ix);
          return true;
        }
      }
    }
    return false;
  }

  Type nameExpr(ExprP& e, bool asTarget) {
    const std::string& low = e->lower;
    for (auto s = scopes_.rbegin(); s != scopes_.rend(); ++s) {
      auto it = s->find(low);
      if (it == s->end()) continue;
      if (it->second.cv) return constValue(*e, *it->second.cv);
      e->sem = Sem::Var;
      e->var = it->second.var;
      return e->var->type;
    }
    if (cls_) {
      for (ClassInfo* k = cls_; k && !k->external; k = k->super) {
        auto& m = classConsts_[k];
        auto it = m.find(low);
        if (it != m.end()) return constValue(*e, it->second);
      }
      if (cls_->ownerWindow && objectMember(*e, cls_->ownerWindow, low)) {  // the window's members first
        e->base = selfNode(e->pos, true);
        return memberResult(e, asTarget);
      }
      if (objectMember(*e, cls_, low)) {
        e->base = selfNode(e->pos);
        return memberResult(e, asTarget);
      }
    }
    if (auto it = globalConsts_.find(low); it != globalConsts_.end()) return constValue(*e, it->second);
    if (auto it = globalVars_.find(low); it != globalVars_.end()) {
      e->sem = Sem::Var;
      e->var = it->second;
      return e->var->type;
    }
    if (auto it = moduleFuncs_.find(low); it != moduleFuncs_.end()) {
      e->sem = Sem::Call;
      e->func = it->second;
      return memberResult(e, asTarget);
    }
    if (auto it = menuItems_.find(low); it != menuItems_.end() && it->second->cls) {
      e->sem = Sem::MenuItem;
      e->name = it->second->name;
      return Type::object(it->second->cls);
    }
    auto builtins = findBuiltins(low);
    for (const BuiltinDef* b : builtins)
      if (b->arity() == 0) {
        toCall(e);
        e->sem = Sem::Builtin;
        e->builtin = b;
        return bindingType(b->result);
      }
    if (auto w = named_.find(low); w != named_.end() && w->second->isWindow) {
      e->sem = Sem::Call;
      e->func = w->second->accessor;
      e->base.reset();
      toCall(e);
      return e->func->result;
    }
    if (named_.count(low) || findRuntimeClass(low)) {
      e->sem = Sem::Class;
      e->cls = named_.count(low) ? named_[low] : findClass(low);
      return Type::of(TypeKind::Void);
    }
    error(e->pos, builtins.empty() ? "unknown name '" + e->name + "'" : "'" + e->name + "' needs arguments");
    return Type::of(TypeKind::Void);
  }

  Type constValue(Expr& e, const ConstValue& cv) {
    e.ival = cv.ival;
    e.fval = cv.fval;
    e.sval = cv.sval;
    return setValue(e, cv.type);
  }

  // Turns a name or member that denotes a function into a call without arguments.
  void toCall(ExprP& e) {
    if (e->kind == ExprKind::Call) return;
    auto c = std::make_unique<Expr>();
    c->kind = ExprKind::Call;
    c->pos = e->pos;
    c->name = e->name;
    c->sem = e->sem;
    c->func = e->func;
    c->base = std::move(e->base);
    e = std::move(c);
  }

  // A field, property or method reached by name: methods used as a value
  // are called without arguments.
  Type memberResult(ExprP& e, bool asTarget) {
    bool isCallee = e.get() == calleeOf_;
    if (e->sem == Sem::Field) return e->var->type;
    if (e->sem == Sem::Control) return Type::object(e->cls);
    if (e->sem == Sem::ControlArray) {
      if (!isCallee) error(e->pos, "control array '" + e->name + "' needs an index");
      return Type::of(TypeKind::Void);
    }
    if (e->sem == Sem::PropGet) {
      if (!asTarget && e->prop->getter.empty()) error(e->pos, "property '" + e->prop->name + "' is write-only");
      return bindingType(e->prop->type);
    }
    Func* f = e->func;
    bool viaInterface = e->interfaceCall;
    toCall(e);
    e->interfaceCall = viaInterface;
    if (!isCallee) checkArgs(*e, f);
    return e->func->result;
  }

  Type memberExpr(ExprP& e, bool asTarget) {
    Expr* b = e->base.get();
    if (b->kind == ExprKind::Name) {
      auto it = named_.find(b->lower);
      bool local = false;
      for (auto& s : scopes_) local = local || s.count(b->lower);
      if (it != named_.end() && it->second->isModule && !local) return moduleMember(e, it->second, asTarget);
    }
    Type bt = expr(e->base);
    if (bt.is(TypeKind::Array)) {
      static const std::set<std::string> ops = {"append", "insert", "remove", "sort"};
      if (ops.count(e->lower)) {
        e->sem = Sem::ArrayOp;
        e->name = e->lower;
        if (e->lower == "sort" && (bt.elem == TypeKind::Object || bt.elem == TypeKind::Variant))
          error(e->pos, "arrays of " + std::string(bt.elem == TypeKind::Object ? "objects" : "Variants") + " cannot be sorted");
        if (e->lower != "sort" && bt.dims != 1) error(e->pos, "'" + e->lower + "' works on arrays of one dimension");
        return Type::of(TypeKind::Void);
      }
      error(e->pos, "an array has no member '" + e->name + "'");
      return Type::of(TypeKind::Void);
    }
    if (!bt.is(TypeKind::Object)) {
      if (!bt.is(TypeKind::Void)) error(e->pos, "a value of type " + bt.name() + " has no member '" + e->name + "'");
      return Type::of(TypeKind::Void);
    }
    if (bt.cls->isInterface) {
      for (Func* m : bt.cls->methods)
        if (lowerCase(m->name) == e->lower) {
          e->sem = Sem::Call;
          e->func = m;
          e->interfaceCall = true;
          return memberResult(e, asTarget);
        }
    } else if (objectMember(*e, bt.cls, e->lower)) {
      return memberResult(e, asTarget);
    }
    error(e->pos, "'" + bt.cls->name + "' has no member '" + e->name + "'");
    return Type::of(TypeKind::Void);
  }

  Type moduleMember(ExprP& e, ClassInfo* m, bool asTarget) {
    std::string low = e->lower;
    ClassDecl* d = declOf_[m];
    for (auto& mem : d->members)
      for (auto& n : mem->names)
        if (lowerCase(n.name) == low) {
          if (mem->kind == StmtKind::Const) return constValue(*e, globalConsts_[low]);
          if (!n.var) break;
          e->sem = Sem::Var;
          e->var = n.var;
          e->base.reset();
          return n.var->type;
        }
    if (Func* f = ownMethod(m, low)) {
      e->sem = Sem::Call;
      e->func = f;
      e->base.reset();
      return memberResult(e, asTarget);
    }
    error(e->pos, "module '" + m->name + "' has no member '" + e->name + "'");
    return Type::of(TypeKind::Void);
  }

  // The row of an overloaded runtime method that the arguments select: the
  // first whose parameter types all equal the arguments' types, else the
  // first that takes them with implicit conversions.
  Func* chooseOverload(Expr& call, Func* f) {
    for (int exact = 1; exact >= 0; exact--)
      for (Func* o : f->overloads) {
        if (o->params.size() != call.args.size()) continue;
        bool fits = true;
        for (size_t i = 0; i < call.args.size() && fits; i++) {
          const Type& a = call.args[i]->type;
          fits = exact ? sameType(a, o->params[i]->type) : assignable(a, o->params[i]->type);
        }
        if (fits) return o;
      }
    return f;
  }

  void checkArgs(Expr& call, Func* f) {
    if (!f->overloads.empty()) {
      for (auto& a : call.args)
        if (a->type.is(TypeKind::Void) && a->sem == Sem::None) expr(a);
      f = chooseOverload(call, f);
      call.func = f;
    }
    if (call.args.size() != f->params.size()) {
      error(call.pos, "'" + f->name + "' takes " + std::to_string(f->params.size()) + " argument(s), not " +
                          std::to_string(call.args.size()));
      return;
    }
    for (size_t i = 0; i < call.args.size(); i++) {
      if (call.args[i]->type.is(TypeKind::Void) && call.args[i]->sem == Sem::None) expr(call.args[i]);
      if (f->params[i]->byRef) byRefArg(*call.args[i], *f->params[i], i);
      else coerce(call.args[i], f->params[i]->type, ("argument " + std::to_string(i + 1)).c_str());
    }
  }

  // A ByRef argument is a variable of exactly the parameter's type: a
  // local, a parameter or a module variable. A parameter passed on this
  // way gets a copy of its own that the call may replace.
  void byRefArg(Expr& a, const Var& p, size_t i) {
    std::string what = "argument " + std::to_string(i + 1);
    if (a.sem != Sem::Var || a.parenthesised) {
      if (!a.type.is(TypeKind::Void)) error(a.pos, what + " is passed ByRef and must be a local, parameter or module variable");
      return;
    }
    if (!sameType(a.type, p.type)) {
      error(a.pos, what + " is passed ByRef and must be " + p.type.name() + ", not " + a.type.name());
      return;
    }
    if (a.var->storage == Storage::Param) a.var->assigned = true;
  }

  Type callExpr(ExprP& e) {
    for (auto& a : e->args) expr(a);
    Expr* callee = e->base.get();
    if (callee->kind == ExprKind::Name) {
      std::string low = callee->lower;
      bool isLocal = false;
      for (auto& s : scopes_) isLocal = isLocal || s.count(low);
      if (!isLocal) {
        if (cls_) {
          for (int pass = 0; pass < 2; pass++) {  // in a control's handler: the window's methods first
            ClassInfo* k = pass == 0 ? cls_->ownerWindow : cls_;
            Expr probe;
            if (k && objectMember(probe, k, low) && probe.sem == Sem::Call) {
              e->sem = Sem::Call;
              e->func = probe.func;
              e->base = selfNode(e->pos, pass == 0);
              checkArgs(*e, e->func);
              return e->func->result;
            }
          }
        }
        if (auto it = moduleFuncs_.find(low); it != moduleFuncs_.end()) {
          e->sem = Sem::Call;
          e->func = it->second;
          e->base.reset();
          checkArgs(*e, e->func);
          return e->func->result;
        }
        if (low == "ubound" && e->args.size() == 1 && e->args[0]->type.is(TypeKind::Array)) {
          e->sem = Sem::ArrayOp;
          e->name = "ubound";
          e->base = std::move(e->args[0]);
          e->args.clear();
          if (e->base->type.dims != 1) error(e->pos, "UBound works on arrays of one dimension");
          return Type::of(TypeKind::Integer);
        }
        auto builtins = findBuiltins(low);
        if (!builtins.empty()) return builtinCall(*e, builtins);
        if (ClassInfo* c = findClass(low)) return castExpr(*e, c);
      }
    }
    calleeOf_ = e->base.get();
    Type ct = expr(e->base);
    calleeOf_ = nullptr;
    if (ct.is(TypeKind::Array)) return arrayElement(*e, ct);
    if (e->base->sem == Sem::ControlArray) {  // Row(2): a member of a control array
      Expr* m = e->base.get();
      if (e->args.size() != 1) {
        error(e->pos, "a control array takes one index");
        return Type::of(TypeKind::Void);
      }
      coerce(e->args[0], Type::of(TypeKind::Integer), "the index");
      e->sem = Sem::ControlArrayItem;
      e->cls = m->cls;
      e->name = m->name;
      e->base = std::move(m->base);
      return Type::object(e->cls);
    }
    if (e->base->sem == Sem::ArrayOp) return arrayOp(e);
    if (e->base->kind == ExprKind::Call) {
      // the callee was already a call without parentheses (a method
      // reached by name): the arguments belong to it
      Expr* inner = e->base.get();
      if (inner->sem == Sem::Call && inner->args.empty() && !e->args.empty()) {
        inner->args = std::move(e->args);
        checkArgs(*inner, inner->func);
        ExprP keep = std::move(e->base);
        e = std::move(keep);
        return e->func->result;
      }
      if (e->args.empty()) {
        ExprP keep = std::move(e->base);
        e = std::move(keep);
        return ct;
      }
    }
    if (e->base->sem == Sem::Builtin && e->args.empty()) {
      ExprP keep = std::move(e->base);
      e = std::move(keep);
      return ct;
    }
    if (!ct.is(TypeKind::Void) || e->base->sem != Sem::None) error(e->pos, "this is not something that can be called");
    return Type::of(TypeKind::Void);
  }

  Type arrayElement(Expr& e, const Type& at) {
    if (static_cast<int>(e.args.size()) != at.dims) {
      error(e.pos, "the array has " + std::to_string(at.dims) + " dimension(s)");
      return Type::of(TypeKind::Void);
    }
    for (auto& a : e.args) coerce(a, Type::of(TypeKind::Integer), "the index");
    e.sem = Sem::ArrayElem;
    return at.element();
  }

  // a.Append(v), a.Insert(i, v), a.Remove(i), a.Sort(): the node becomes the operation.
  Type arrayOp(ExprP& e) {
    Expr* m = e->base.get();
    Type at = m->base->type;
    const std::string& op = m->name;
    size_t want = op == "append" ? 1 : op == "insert" ? 2 : op == "remove" ? 1 : 0;
    if (e->args.size() != want) {
      error(e->pos, "'" + op + "' takes " + std::to_string(want) + " argument(s)");
      return Type::of(TypeKind::Void);
    }
    if (op == "insert" || op == "remove") coerce(e->args[0], Type::of(TypeKind::Integer), "the index");
    if (op == "append" || op == "insert") coerce(e->args.back(), at.element(), "the value");
    e->sem = Sem::ArrayOp;
    e->name = op;
    e->base = std::move(m->base);
    return Type::of(TypeKind::Void);
  }

  // The row of a built-in that the arguments select, by the rule of the
  // runtime's method rows: the first row whose parameter types equal the
  // arguments' types, else the first that takes them with implicit
  // conversions, else the first of the right arity (whose checks report).
  const BuiltinDef* chooseBuiltin(const Expr& e, const std::vector<const BuiltinDef*>& defs) {
    const BuiltinDef* byArity = nullptr;
    for (int exact = 1; exact >= 0; exact--)
      for (const BuiltinDef* b : defs) {
        if (b->arity() != static_cast<int>(e.args.size())) continue;
        if (!byArity) byArity = b;
        bool fits = true;
        size_t k = 0;
        for (const auto& p : b->params) {
          if (!fits) break;
          if (!p.empty() && p[0] == '#') continue;
          const Type& a = e.args[k++]->type;
          fits = exact ? sameType(a, bindingType(p)) : assignable(a, bindingType(p));
        }
        if (fits) return b;
      }
    return byArity;
  }

  Type builtinCall(Expr& e, const std::vector<const BuiltinDef*>& defs) {
    if (const BuiltinDef* b = chooseBuiltin(e, defs)) {
      e.sem = Sem::Builtin;
      e.builtin = b;
      size_t k = 0;
      for (const auto& p : b->params) {
        if (!p.empty() && p[0] == '#') continue;
        coerce(e.args[k], bindingType(p), ("argument " + std::to_string(k + 1)).c_str());
        k++;
      }
      return bindingType(b->result);
    }
    error(e.pos, "'" + defs[0]->name + "' does not take " + std::to_string(e.args.size()) + " argument(s)");
    return Type::of(TypeKind::Void);
  }

  Type castExpr(Expr& e, ClassInfo* c) {
    if (e.args.size() != 1) {
      error(e.pos, "a conversion to '" + c->name + "' takes one object");
      return Type::of(TypeKind::Void);
    }
    if (!e.args[0]->type.is(TypeKind::Object) && !e.args[0]->type.is(TypeKind::Nil)) {
      error(e.args[0]->pos, "only objects can be converted to '" + c->name + "'");
      return Type::of(TypeKind::Void);
    }
    e.sem = Sem::Cast;
    e.cls = c;
    return Type::object(c);
  }

  Type newExpr(Expr& e) {
    ClassInfo* c = findClass(e.name);
    for (auto& a : e.args) expr(a);
    if (!c) {
      error(e.pos, "unknown class '" + e.name + "'");
      return Type::of(TypeKind::Void);
    }
    if (c->isInterface) error(e.pos, "an interface cannot be created with New");
    e.cls = c;
    Func* ctor = nullptr;
    for (ClassInfo* k = c; k && !k->external && !ctor; k = k->super) ctor = k->constructor;
    if (ctor) {
      checkArgs(e, ctor);
      e.func = ctor;
    } else if (!e.args.empty()) {
      error(e.pos, "'" + c->name + "' has no Constructor that takes arguments");
    }
    return Type::object(c);
  }

  Type unaryExpr(Expr& e) {
    Type t = expr(e.base);
    if (e.name == "not") {
      if (t.is(TypeKind::Boolean) || t.is(TypeKind::Integer)) return t;
      error(e.pos, "'Not' needs a Boolean or Integer, not " + t.name());
      return Type::of(TypeKind::Boolean);
    }
    if (!t.isNumeric()) {
      error(e.pos, "'" + e.name + "' needs a number, not " + t.name());
      return Type::of(TypeKind::Integer);
    }
    return t.is(TypeKind::Single) ? Type::of(TypeKind::Double) : t;
  }

  Type binaryExpr(Expr& e) {
    Type a = expr(e.base);
    Type b = expr(e.rhs);
    const std::string& op = e.name;
    if (a.is(TypeKind::Void) || b.is(TypeKind::Void)) return Type::of(TypeKind::Integer);
    if (op != "is" && !variantOperands(e, a, b)) return Type::of(op == "=" || op == "<>" ? TypeKind::Boolean : TypeKind::Integer);
    if (op == "&" || (op == "+" && (a.is(TypeKind::String) || b.is(TypeKind::String)))) {
      if (!a.is(TypeKind::String) || !b.is(TypeKind::String)) {
        error(e.pos, "'" + op + "' joins two Strings; convert the " + (a.is(TypeKind::String) ? b.name() : a.name()) + " with Str()");
      }
      e.name = "&";
      return Type::of(TypeKind::String);
    }
    if (op == "and" || op == "or") {
      if (a.is(TypeKind::Boolean) && b.is(TypeKind::Boolean)) return a;
      if (a.is(TypeKind::Integer) && b.is(TypeKind::Integer)) return a;
      error(e.pos, "'" + op + "' needs two Booleans or two Integers");
      return Type::of(TypeKind::Boolean);
    }
    if (op == "is") {  // identity of two object references
      bool objects = isReference(a) && isReference(b);
      if (!objects) error(e.pos, "'Is' compares two objects, not " + a.name() + " and " + b.name());
      e.name = "=";
      return Type::of(TypeKind::Boolean);
    }
    if (op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=") return compareExpr(e, a, b);
    if (!a.isNumeric() || !b.isNumeric()) {
      error(e.pos, "'" + op + "' needs numbers, not " + a.name() + " and " + b.name());
      return Type::of(TypeKind::Integer);
    }
    if (op == "\\" || op == "mod") {
      coerce(e.base, Type::of(TypeKind::Integer), "the left operand");
      coerce(e.rhs, Type::of(TypeKind::Integer), "the right operand");
      return Type::of(TypeKind::Integer);
    }
    if (op == "/" || op == "^" || !a.is(TypeKind::Integer) || !b.is(TypeKind::Integer)) {
      coerce(e.base, Type::of(TypeKind::Double), "the left operand");
      coerce(e.rhs, Type::of(TypeKind::Double), "the right operand");
      return Type::of(TypeKind::Double);
    }
    return Type::of(TypeKind::Integer);
  }

  static bool isReference(const Type& t) {
    return t.is(TypeKind::Object) || t.is(TypeKind::Nil) || t.is(TypeKind::Variant);
  }

  // An operator with one Variant operand converts it to the type of the
  // other operand, except that against a number it becomes a Double (so
  // that 2.5 is not cut to 2) unless the operator works on Integers only;
  // a Variant compared with Nil stays a reference. Two Variants must be
  // converted by the program. False after an error.
  bool variantOperands(Expr& e, Type& a, Type& b) {
    if (!a.is(TypeKind::Variant) && !b.is(TypeKind::Variant)) return true;
    if (a.is(TypeKind::Variant) && b.is(TypeKind::Variant)) {
      error(e.pos, "'" + e.name + "' on two Variants: convert one of them to the type meant");
      return false;
    }
    bool left = a.is(TypeKind::Variant);
    Type other = left ? b : a;
    if (other.is(TypeKind::Nil)) return true;
    if (!variantConvertible(other)) {
      error(e.pos, "'" + e.name + "' cannot take a Variant and " + other.name());
      return false;
    }
    const std::string& op = e.name;
    if (other.isNumeric() && op != "\\" && op != "mod" && op != "and" && op != "or") other = Type::of(TypeKind::Double);
    coerce(left ? e.base : e.rhs, other, left ? "the left operand" : "the right operand");
    (left ? a : b) = other;
    return true;
  }

  Type compareExpr(Expr& e, Type a, Type b) {
    const std::string& op = e.name;
    bool eqOnly = op == "=" || op == "<>";
    if (a.isNumeric() && b.isNumeric()) {
      if (!(a.is(TypeKind::Integer) && b.is(TypeKind::Integer))) {
        coerce(e.base, Type::of(TypeKind::Double), "the left operand");
        coerce(e.rhs, Type::of(TypeKind::Double), "the right operand");
      }
    } else if (a.is(TypeKind::String) && b.is(TypeKind::String)) {
    } else if (a.is(TypeKind::Boolean) && b.is(TypeKind::Boolean)) {
      if (!eqOnly) error(e.pos, "Booleans have no order");
    } else if (isReference(a) && isReference(b)) {
      if (!eqOnly) error(e.pos, "objects have no order");
    } else {
      error(e.pos, "cannot compare " + a.name() + " with " + b.name());
    }
    return Type::of(TypeKind::Boolean);
  }
};

}  // namespace

void check(Program& prog, Unit& unit, Diagnostics& diag, const std::vector<std::pair<std::string, int32_t>>& constants) {
  Checker c(prog, unit, diag);
  for (const auto& [name, value] : constants) c.addConstant(name, value);
  c.run();
}

}  // namespace qx::lang
