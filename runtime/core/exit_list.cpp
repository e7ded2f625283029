// The exit list of runtime objects torn down at the end of the process.
#include "core/exit_list.h"

#include "core/block_alloc.h"

namespace qx::exitlist {
namespace {

struct Node {
  Node* next;
  QxObject* object;
};
Node* gHead = nullptr;

}  // namespace

void add(QxObject* o) {
  Node* n = static_cast<Node*>(qx::blocks::alloc(sizeof(Node)));
  n->object = o;
  n->next = gHead;
  gHead = n;
}

void remove(QxObject* o) {
  for (Node** p = &gHead; *p; p = &(*p)->next) {
    if ((*p)->object != o) continue;
    Node* n = *p;
    *p = n->next;
    qx::blocks::release(n, sizeof(Node));
    return;
  }
}

bool contains(const QxObject* o) {
  for (Node* n = gHead; n; n = n->next)
    if (n->object == o) return true;
  return false;
}

void teardown() {
  while (gHead) {
    QxObject* o = gHead->object;
    remove(o);
    qx::objects::destroy(o);
  }
}

}  // namespace qx::exitlist
