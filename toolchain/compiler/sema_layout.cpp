// The checker's layout pass: field offsets, virtual method tables, the
// interfaces a class implements and the class table's order.
#include "compiler/sema_checker.h"

namespace qx::lang {

// Visits each non-external class reached from the declarations once, after its superclasses. A
// walk upward stops at an external class or at one already done: with C extends B extends A, C's
// walk visits A, B, C, and B's walk then adds nothing.
void Checker::supersFirst(const std::function<void(ClassInfo*)>& visit) {
  std::set<const ClassInfo*> done;
  for (auto& d : prog_.decls) {
    std::vector<ClassInfo*> path;
    for (ClassInfo* c = d->cls; c && !c->external && done.insert(c).second; c = c->super) path.push_back(c);
    for (auto c = path.rbegin(); c != path.rend(); ++c) visit(*c);
  }
}

void Checker::layoutClasses() {
  supersFirst([&](ClassInfo* c) {
    if (c->isModule) return;
    // Fields start at 16, or after the superclass's instance size, and each is aligned to 4 bytes:
    // an offset of 17 becomes 20.
    int off = 16;
    if (c->super) off = c->super->instanceSize;
    for (Var* f : c->fields) {
      int sz = f->type.size();
      off = (off + 3) & ~3;
      f->offset = off;
      off += sz;
    }
    // Instances take at least 24 bytes, even with no fields.
    c->instanceSize = std::max(24, off);
    const ClassInfo* ext = firstRuntimeAncestor(c);
    if (ext && ext->binding && ext->binding->sizeAtStartup) {
      // The plug-in's data follows its superclass's fields and its size is
      // known only at start-up: the record asks for the superclass's size.
      c->sizeAtStartup = true;
      if (!c->fields.empty())
        error(c->fields[0]->pos, "a class that inherits the plug-in class '" + ext->name +
                                     "' cannot hold fields: the plug-in's data size is known only at start-up");
    }
  });
}

Func* Checker::ownMethod(ClassInfo* c, const std::string& low) {
  // Returns the first method of that name in c's own list; checkInterfaces relies on this order.
  const std::vector<Func*>& named = methodsNamed(c, low);
  return named.empty() ? nullptr : named[0];
}

bool Checker::sameParameterTypes(const Func* a, const Func* b) {
  if (a->params.size() != b->params.size()) return false;
  for (size_t i = 0; i < a->params.size(); i++)
    if (!sameType(a->params[i]->type, b->params[i]->type)) return false;
  return true;
}

// Matches on parameter types only; result and ByRef are compared by sameSignature.
Func* Checker::ownMethodLike(ClassInfo* c, const Func* f) {
  for (Func* m : methodsNamed(c, lowerCase(f->name)))
    if (sameParameterTypes(m, f)) return m;
  return nullptr;
}

std::vector<Func*> Checker::overloadSet(Func* f) {
  std::vector<Func*> set;
  std::string low = lowerCase(f->name);
  // A method with the same parameter types as one already collected from a nearer class is hidden.
  // For constructors, the walk stops at the first class declaring any.
  visitDeclaring(f->owner, low, [&](ClassInfo* k) {
    for (Func* m : methodsNamed(k, low)) {
      bool overridden = false;
      for (Func* s : set) overridden = overridden || sameParameterTypes(s, m);
      if (!overridden) set.push_back(m);
    }
    return low == "constructor" && !set.empty();  // the nearest class's constructors only
  });
  return set;
}

bool Checker::sameSignature(Func* a, Func* b) {
  if (a->params.size() != b->params.size() || !sameType(a->result, b->result)) return false;
  for (size_t i = 0; i < a->params.size(); i++)
    if (!sameType(a->params[i]->type, b->params[i]->type) || a->params[i]->byRef != b->params[i]->byRef) return false;
  return true;
}

void Checker::buildVTables() {
  supersFirst([&](ClassInfo* c) {
    if (c->isModule || c->isInterface) return;
    // Starts from a copy of the superclass's table. Under an external superclass the table starts
    // empty.
    if (c->super && !c->super->external) c->vtable = c->super->vtable;
    for (Func* f : c->methods) {
      std::string low = lowerCase(f->name);
      if (low == "constructor" || low == "destructor") continue;
      Func* base = nullptr;
      if (c->super && !c->super->external)
        visitDeclaring(c->super, low, [&](ClassInfo* k) { return (base = ownMethodLike(k, f)) != nullptr; });
      if (base) {
        if (!sameSignature(base, f)) {
          error(f->decl->pos, "'" + f->name + "' overrides a method of '" + base->owner->name + "' with another signature");
          continue;
        }
        f->vslot = base->vslot;
        f->overrides = base;
        c->vtable[f->vslot] = f;
        // Marking stops at the first method already marked, since everything beneath it was marked
        // then.
        for (Func* b = base; b && !b->overridden; b = b->overrides) b->overridden = true;  // the rest is marked
      } else {
        f->vslot = static_cast<int>(c->vtable.size());
        c->vtable.push_back(f);
      }
    }
    // Event slots follow the method slots and stay nullptr until resolveEventSlots fills them.
    for (Func* ev : c->events) {
      ev->vslot = static_cast<int>(c->vtable.size());
      c->vtable.push_back(nullptr);
    }
  });
  // Runs after every table exists, so each class's event slots can be filled.
  for (auto& d : prog_.decls) resolveEventSlots(d->cls);
  for (auto& d : prog_.decls) checkInterfaces(d->cls);
}

Func* Checker::eventHandler(ClassInfo* c, const Func* ev) {
  // Looks for a handler between c and the class declaring ev, excluding that class. Going up, a
  // higher handler replaces a lower one, and a same-named event declared on the way discards
  // handlers found below it. Returns nullptr when ev is not in c's chain.
  std::string low = lowerCase(ev->name);
  Func* candidate = nullptr;
  for (ClassInfo* k = c; k; k = k->super) {
    for (Func* e : k->events) {
      if (e == ev) return candidate;
      if (lowerCase(e->name) == low) candidate = nullptr;
    }
    for (Func* h : k->handlers)
      if (lowerCase(h->name) == low) candidate = h;
  }
  return nullptr;
}

void Checker::resolveEventSlots(ClassInfo* c) {
  // Only non-external classes that declare events have slots to fill.
  if (c->external || c->isModule || c->isInterface || !declaresEvents(c)) return;
  for (ClassInfo* k = c; k && !k->external; k = k->super)
    for (Func* ev : k->events)
      if (ev->vslot >= 0 && ev->vslot < static_cast<int>(c->vtable.size())) c->vtable[ev->vslot] = eventHandler(c, ev);
}

Func* Checker::findOwnMethodInChain(ClassInfo* c, const std::string& low) {
  Func* found = nullptr;
  visitDeclaring(c, low, [&](ClassInfo* k) { return (found = ownMethod(k, low)) != nullptr; });
  return found;
}

// The runtime links an interface method to the first method of its name in
// the class record, then in the superclasses' records: where an overload
// comes first, the implementation is put before it (moved, or listed once
// more when a superclass supplies it).
void Checker::checkInterfaces(ClassInfo* c) {
  if (c->external || c->isInterface || c->isModule || !implementsAny(c)) return;
  std::vector<ClassInfo*> all;
  // Gathers the interfaces of c and its non-external superclasses, each only once.
  for (ClassInfo* k = c; k && !k->external; k = k->super)
    for (ClassInfo* i : k->interfaces)
      if (std::find(all.begin(), all.end(), i) == all.end()) all.push_back(i);
  for (ClassInfo* i : all) {
    bool own = std::find(c->interfaces.begin(), c->interfaces.end(), i) != c->interfaces.end();
    for (Func* m : i->methods) {
      Func* impl = nullptr;
      for (ClassInfo* k = c; k && !k->external && !impl; k = k->super)
        if (Func* f = ownMethodLike(k, m); f && sameSignature(f, m)) impl = f;
      Func* named = findOwnMethodInChain(c, lowerCase(m->name));
      if (!impl) {
        // An inherited interface that is not implemented is skipped here.
        if (!own) continue;
        if (!named) error(c->pos, "class '" + c->name + "' does not implement '" + i->name + "." + m->name + "'");
        else error(named->decl->pos, "'" + m->name + "' does not match the signature in interface '" + i->name + "'");
        continue;
      }
      // Nothing is moved when the first method of that name in c's own list is already the
      // implementation, or when c declares none of that name.
      Func* first = ownMethod(c, lowerCase(m->name));
      if (!first || first == impl) continue;
      if (impl->owner == c) {
        // The implementation moves just before first, both in the method list and in the by-name
        // index. first is still present after the erase, because it differs from impl.
        for (auto* ms : {&c->methods, &methodsByName_[c][lowerCase(m->name)]}) {
          ms->erase(std::find(ms->begin(), ms->end(), impl));
          ms->insert(std::find(ms->begin(), ms->end(), first), impl);
        }
      } else if (std::find(c->recordFirst.begin(), c->recordFirst.end(), impl) == c->recordFirst.end()) {
        c->recordFirst.push_back(impl);
      }
    }
  }
}

void Checker::assignIndexes() {
  // Runtime classes first, then interfaces (an implemented interface must
  // have a lower index than its class), then classes, superclasses first.
  for (ClassInfo* c : externalOrder_) add(c);
  for (auto& d : prog_.decls)
    if (d->cls->isInterface) add(d->cls);
  for (auto& d : prog_.decls) {
    if (d->cls->isModule) continue;
    std::vector<ClassInfo*> path;  // the classes not yet added, from d's upwards
    // An index below zero marks a class not yet added. The walk stops at the first class already
    // added, such as a runtime class.
    for (ClassInfo* c = d->cls; c && c->index < 0; c = c->super) path.push_back(c);
    for (auto c = path.rbegin(); c != path.rend(); ++c) add(*c);
  }
}

void Checker::add(ClassInfo* c) {
  if (c->index >= 0) return;
  // The index is the position in u_.classes, and the label is built from it: index 3 gives
  // qx_class_3.
  c->index = static_cast<int>(u_.classes.size());
  c->label = "qx_class_" + std::to_string(c->index);
  u_.classes.push_back(c);
}

}  // namespace qx::lang
