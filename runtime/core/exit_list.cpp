// The exit list of runtime objects torn down at the end of the process.
#include "core/exit_list.h"

#include <mutex>

#include "core/block_alloc.h"

namespace qx::exitlist {
namespace {

struct Node {
  Node* next;
  QxObject* object;
};
Node* gHead = nullptr;
std::mutex gLock;  // streams and sockets come and go on any thread

}  // namespace

void add(QxObject* o) {
  std::lock_guard<std::mutex> hold(gLock);
  Node* n = static_cast<Node*>(qx::blocks::alloc(sizeof(Node)));
  n->object = o;
  n->next = gHead;
  gHead = n;
}

void remove(QxObject* o) {
  std::lock_guard<std::mutex> hold(gLock);
  for (Node** p = &gHead; *p; p = &(*p)->next) {
    if ((*p)->object != o) continue;
    Node* n = *p;
    *p = n->next;
    qx::blocks::release(n, sizeof(Node));
    return;
  }
}

bool contains(const QxObject* o) {
  std::lock_guard<std::mutex> hold(gLock);
  for (Node* n = gHead; n; n = n->next)
    if (n->object == o) return true;
  return false;
}

// The lock is not held while an object is destroyed: its destructor
// removes it again, which finds it gone.
void teardown() {
  for (;;) {
    QxObject* o;
    {
      std::lock_guard<std::mutex> hold(gLock);
      if (!gHead) return;
      o = gHead->object;
    }
    remove(o);
    qx::objects::destroy(o);
  }
}

}  // namespace qx::exitlist
