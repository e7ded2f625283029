// Serial devices for the runtime's Serial class: opened for exclusive use,
// without blocking, in raw mode.
#pragma once
#include <cstdint>

namespace qx::platform {

// The device file, or -1 when it cannot be opened (or is in use).
int serialOpenDevice(const char* path);
void serialCloseDevice(int fd);

enum class SerialParity { None, Odd, Even };
// Speed in bits per second, 5 to 8 data bits, parity, 1 or 2 stop bits.
// False when the device's settings cannot be read (nothing changes then);
// settings the device rejects are not reported.
bool serialApply(int fd, int32_t bitsPerSecond, int dataBits, SerialParity parity, int stopBits);
// The settings in force, for tests: false when they cannot be read.
bool serialSettings(int fd, int32_t* bitsPerSecond, int* dataBits, SerialParity* parity, int* stopBits);

// Bytes read without waiting (0: none now or an error), and the result of
// one system write.
int32_t serialReadSome(int fd, void* bytes, int32_t n);
int32_t serialWrite(int fd, const void* bytes, int32_t n);

// Speeds that have no constant of their own, set through the kernel's
// arbitrary-speed call (native_serial_speed.cpp).
bool serialSetOtherSpeed(int fd, int32_t bitsPerSecond);
int32_t serialOtherSpeed(int fd);

}  // namespace qx::platform
