// The checker's indexes of the program's own members by name: the methods
// of each class by name, which classes declare a member of a name, and the
// places of the classes in the inheritance tree. With them a lookup costs
// the same in a class of 20,000 methods or at the end of a chain of 20,000
// classes as in a small one, so that compile time grows with the size of
// the program, not with its square.
#include <algorithm>

#include "compiler/sema_checker.h"

namespace qx::lang {

void Checker::addMethod(ClassInfo* c, Func* f) {
  c->methods.push_back(f);
  methodsByName_[c][lowerCase(f->name)].push_back(f);
}

const std::vector<Func*>& Checker::methodsNamed(const ClassInfo* c, const std::string& low) {
  static const std::vector<Func*> none;
  auto byClass = methodsByName_.find(c);
  if (byClass == methodsByName_.end()) return none;
  auto it = byClass->second.find(low);
  return it == byClass->second.end() ? none : it->second;
}

// The inheritance tree of the own classes, numbered in depth-first order:
// k is an ancestor of c (or c itself) when c's number lies in k's range.
void Checker::indexMembers() {
  std::unordered_map<const ClassInfo*, std::vector<ClassInfo*>> children;
  std::vector<ClassInfo*> roots;
  for (auto& d : prog_.decls) {
    ClassInfo* c = d->cls;
    if (c->super && !c->super->external) children[c->super].push_back(c);
    else roots.push_back(c);
    auto declares = [&](const std::string& low) {
      Owners& owners = declaring_[low];
      if (owners.set.insert(c).second) owners.list.push_back(c);
    };
    for (auto& [name, cls] : c->controls) declares(name);
    for (auto& [name, cls] : c->controlArrays) declares(name);
    for (Var* f : c->fields) declares(lowerCase(f->name));
    for (Func* m : c->methods) declares(lowerCase(m->name));
    for (Func* p : c->properties) declares(lowerCase(p->name));
  }
  int counter = 0;
  struct Visit {
    ClassInfo* c;
    size_t next;
  };
  for (ClassInfo* root : roots) {
    std::vector<Visit> stack{{root, 0}};
    order_[root] = {counter++, 0, 0};
    while (!stack.empty()) {
      Visit& v = stack.back();
      auto kids = children.find(v.c);
      if (kids != children.end() && v.next < kids->second.size()) {
        ClassInfo* k = kids->second[v.next++];
        order_[k] = {counter++, 0, static_cast<int>(stack.size())};
        stack.push_back({k, 0});
      } else {
        order_[v.c].last = counter - 1;
        stack.pop_back();
      }
    }
  }
  membersIndexed_ = true;
}

bool Checker::ownAncestorOrSelf(const ClassInfo* k, const ClassInfo* c) {
  auto ok = order_.find(k), oc = order_.find(c);
  if (ok == order_.end() || oc == order_.end()) return c->isSubclassOf(k);
  return ok->second.first <= oc->second.first && oc->second.first <= ok->second.last;
}

// Up the chain when it is shorter than the list of the name's declarers
// (or a visit may stop early there), else through that list: either way
// no longer than the shorter of the two.
void Checker::visitDeclaring(ClassInfo* c, const std::string& low, const std::function<bool(ClassInfo*)>& visit) {
  auto it = declaring_.find(low);
  auto place = order_.find(c);
  if (!membersIndexed_ || place == order_.end()) {  // every own class of the chain
    for (ClassInfo* k = c; k && !k->external; k = k->super)
      if (visit(k)) return;
    return;
  }
  if (it == declaring_.end()) return;
  const Owners& owners = it->second;
  if (static_cast<size_t>(place->second.depth) < owners.list.size()) {
    for (ClassInfo* k = c; k && !k->external; k = k->super)
      if (owners.set.count(k) && visit(k)) return;
    return;
  }
  std::vector<ClassInfo*> found;
  for (ClassInfo* k : owners.list)
    if (ownAncestorOrSelf(k, c)) found.push_back(k);
  std::sort(found.begin(), found.end(), [&](ClassInfo* a, ClassInfo* b) { return order_[a].depth > order_[b].depth; });
  for (ClassInfo* k : found)
    if (visit(k)) return;
}

ClassInfo* Checker::firstRuntimeAncestor(ClassInfo* c) {
  std::vector<ClassInfo*> path;
  ClassInfo* k = c;
  while (k && !k->external) {
    auto known = firstRuntime_.find(k);
    if (known != firstRuntime_.end()) {
      k = known->second;
      break;
    }
    path.push_back(k);
    k = k->super;
  }
  for (ClassInfo* p : path) firstRuntime_[p] = k;
  return k;
}

// Whether c or an own class above it has what `has` asks for, remembered
// for each class on the way, so that a chain is walked once in all.
bool Checker::chainHas(ClassInfo* c, std::unordered_map<const ClassInfo*, bool>& memo, bool (*has)(const ClassInfo*)) {
  std::vector<ClassInfo*> path;
  bool any = false;
  for (ClassInfo* k = c; k && !k->external; k = k->super) {
    auto known = memo.find(k);
    if (known != memo.end()) {
      any = known->second;
      break;
    }
    path.push_back(k);
    if (has(k)) {
      any = true;
      break;
    }
  }
  for (ClassInfo* p : path) memo[p] = any;
  return any;
}

bool Checker::implementsAny(ClassInfo* c) {
  return chainHas(c, implementsAny_, [](const ClassInfo* k) { return !k->interfaces.empty(); });
}

bool Checker::declaresEvents(ClassInfo* c) {
  return chainHas(c, declaresEvents_, [](const ClassInfo* k) { return !k->events.empty(); });
}

}  // namespace qx::lang
