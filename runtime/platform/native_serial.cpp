// Serial devices over POSIX terminals (termios).
#include "platform/native_serial.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace qx::platform {
namespace {

// Pairs a speed in bits per second with its termios constant; any speed missing here goes through
// serialSetOtherSpeed instead.
struct Speed {
  int32_t bitsPerSecond;
  speed_t code;
};
const Speed kSpeeds[] = {{300, B300},     {600, B600},     {1200, B1200},   {1800, B1800},
                         {2400, B2400},   {4800, B4800},   {9600, B9600},   {19200, B19200},
                         {38400, B38400}, {57600, B57600}, {115200, B115200}};

// Only an exact match counts: 14400 finds no entry, so this returns false and leaves *code
// untouched.
bool speedCode(int32_t bitsPerSecond, speed_t* code) {
  for (const Speed& s : kSpeeds)
    if (s.bitsPerSecond == bitsPerSecond) {
      *code = s.code;
      return true;
    }
  return false;
}

tcflag_t sizeFlag(int dataBits) {
  switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    // Any count but 5, 6 or 7 gives 8 data bits, including 0 or 9.
    default: return CS8;
  }
}

}  // namespace

int serialOpenDevice(const char* path) {
  // O_NOCTTY keeps the device from becoming the controlling terminal, and O_NONBLOCK keeps the
  // open from waiting on the modem lines.
  int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  // TIOCEXCL refuses any further open of the device while this descriptor holds it; a file that is
  // not a terminal is closed again and gives -1.
  if (ioctl(fd, TIOCEXCL) != 0 || !isatty(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

void serialCloseDevice(int fd) {
  if (fd >= 0) close(fd);
}

bool serialApply(int fd, int32_t bitsPerSecond, int dataBits, SerialParity parity, int stopBits) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  // cfmakeraw turns off echo, line editing and translation so that bytes pass unchanged; CLOCAL
  // ignores the modem lines and CREAD turns the receiver on.
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag = (t.c_cflag & ~CSIZE) | sizeFlag(dataBits);
  // The parity and stop flags are cleared first so that none of the device's earlier settings
  // survive; Even parity is PARENB without PARODD.
  t.c_cflag &= ~(PARENB | PARODD | CSTOPB);
  if (parity != SerialParity::None) t.c_cflag |= PARENB | (parity == SerialParity::Odd ? PARODD : 0);
  if (stopBits == 2) t.c_cflag |= CSTOPB;
  t.c_cc[VMIN] = 0;  // reads answer at once with what has arrived
  t.c_cc[VTIME] = 0;
  speed_t code;
  bool standard = speedCode(bitsPerSecond, &code);
  if (standard) cfsetspeed(&t, code);
  tcsetattr(fd, TCSANOW, &t);
  // The other speed is set after tcsetattr, which writes the speed fields of t and would otherwise
  // replace it.
  if (!standard) serialSetOtherSpeed(fd, bitsPerSecond);
  return true;
}

bool serialSettings(int fd, int32_t* bitsPerSecond, int* dataBits, SerialParity* parity, int* stopBits) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  *bitsPerSecond = serialOtherSpeed(fd);
  switch (t.c_cflag & CSIZE) {
    case CS5: *dataBits = 5; break;
    case CS6: *dataBits = 6; break;
    case CS7: *dataBits = 7; break;
    default: *dataBits = 8; break;
  }
  *parity = !(t.c_cflag & PARENB) ? SerialParity::None : (t.c_cflag & PARODD) ? SerialParity::Odd : SerialParity::Even;
  *stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
  return true;
}

int32_t serialReadSome(int fd, void* bytes, int32_t n) {
  ssize_t r = read(fd, bytes, static_cast<size_t>(n));
  // With VMIN and VTIME at 0 and O_NONBLOCK set, the read returns at once; an error and an empty
  // queue both give 0.
  return r > 0 ? static_cast<int32_t>(r) : 0;
}

int32_t serialWrite(int fd, const void* bytes, int32_t n) {
  // The system write's result is passed on unchanged: -1 on error, or possibly fewer than n bytes.
  return static_cast<int32_t>(write(fd, bytes, static_cast<size_t>(n)));
}

}  // namespace qx::platform
