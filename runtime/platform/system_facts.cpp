// Kernel release and physical memory from uname and sysconf.
#include "platform/system_facts.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>

namespace qx::platform {

void kernelVersion(int32_t* major, int32_t* minor, int32_t* patch) {
  *major = *minor = *patch = 0;
  struct utsname u;
  if (uname(&u) != 0) return;
  int a = 0, b = 0, c = 0;
  // sscanf stops at the first part that does not match: "5.15.0-91" gives 5, 15, 0 and "6.1" gives
  // 6, 1, 0.
  std::sscanf(u.release, "%d.%d.%d", &a, &b, &c);
  *major = a, *minor = b, *patch = c;
}

int64_t physicalMemory() {
  long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  // sysconf gives -1 when it cannot tell, which is reported as 0.
  if (pages <= 0 || size <= 0) return 0;
  return int64_t(pages) * size;
}

}  // namespace qx::platform
