// Serial settings: speed index 0 to 12 (300 to 38400 bits per second, any
// other 57600); data bits 0 to 2 give 5 to 7, anything else 8; stop 1 (one
// and a half, which the system does not have: two are the nearest) and 2
// give two stop bits, anything else one; parity 1 odd, 2 even, else none.
#include "comm/serial_settings.h"

namespace qx::comm {

SerialSettings serialSettingsOf(int16_t baud, int16_t bits, int16_t stop, int16_t parity) {
  static const int32_t kSpeeds[] = {300, 600, 1200, 1800, 2400, 3600, 4800, 7200, 9600, 14400, 19200, 28800, 38400};
  using P = qx::platform::SerialParity;
  SerialSettings s{};
  s.bitsPerSecond = baud >= 0 && baud <= 12 ? kSpeeds[baud] : 57600;
  s.dataBits = bits >= 0 && bits <= 2 ? 5 + bits : 8;
  s.stopBits = stop == 1 || stop == 2 ? 2 : 1;
  s.parity = parity == 1 ? P::Odd : parity == 2 ? P::Even : P::None;
  return s;
}

}  // namespace qx::comm
