// The Serial control's settings as the device takes them: the speed index,
// data-bit code, stop-bit code and parity code turned into bits per second,
// data bits, stop bits and parity.
#pragma once
#include <cstdint>

#include "platform/native_serial.h"

namespace qx::comm {

struct SerialSettings {
  int32_t bitsPerSecond;
  int dataBits;
  int stopBits;
  qx::platform::SerialParity parity;
};

SerialSettings serialSettingsOf(int16_t baud, int16_t bits, int16_t stop, int16_t parity);

}  // namespace qx::comm
