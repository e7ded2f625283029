// Arbitrary serial speeds (3600, 7200, 14400, 28800 bits per second) through
// the kernel's second termios structure. Kept apart: its header cannot be
// included beside the C library's termios.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cstdint>

namespace qx::platform {

bool serialSetOtherSpeed(int fd, int32_t bitsPerSecond) {
  struct termios2 t {};
  if (ioctl(fd, TCGETS2, &t) != 0) return false;
  t.c_cflag &= ~CBAUD;
  t.c_cflag |= BOTHER;
  t.c_ispeed = t.c_ospeed = static_cast<speed_t>(bitsPerSecond);
  return ioctl(fd, TCSETS2, &t) == 0;
}

int32_t serialOtherSpeed(int fd) {
  struct termios2 t {};
  if (ioctl(fd, TCGETS2, &t) != 0) return 0;
  return static_cast<int32_t>(t.c_ospeed);
}

}  // namespace qx::platform
