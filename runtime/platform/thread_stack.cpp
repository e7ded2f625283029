// Thread stack extent through the POSIX thread attributes of the running
// thread (cached per thread: the lookup reads the process's memory map).
#include "platform/thread_stack.h"

#include <pthread.h>

namespace qx::platform {

bool currentStackBounds(uintptr_t* low, uintptr_t* high) {
  static thread_local uintptr_t tLow = 0, tHigh = 0;
  if (tHigh == 0) {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return false;
    void* base = nullptr;
    size_t size = 0;
    int rc = pthread_attr_getstack(&attr, &base, &size);
    pthread_attr_destroy(&attr);
    if (rc != 0 || size == 0) return false;
    tLow = reinterpret_cast<uintptr_t>(base);
    tHigh = tLow + size;
  }
  *low = tLow;
  *high = tHigh;
  return true;
}

}  // namespace qx::platform
