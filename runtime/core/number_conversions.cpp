// Conversions between the language's Integer and Double.
#include <cmath>
#include <cstdint>

// Truncation toward zero; values outside the 32-bit range and NaN give the
// integer indefinite value -2147483648, as the x87 conversion does.
extern "C" int32_t FPToInt(double d) {
  if (!(d > -2147483649.0 && d < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(d);
}

extern "C" double IntToFP(int32_t i) { return static_cast<double>(i); }
