// BitwiseAnd, BitwiseOr and BitwiseXor.
#include "core/bitwise.h"

extern "C" {
// These work on the two's-complement bits; for example, BitwiseAnd(6, 3) is 2.
int32_t BitwiseAnd(int32_t a, int32_t b) { return a & b; }
int32_t BitwiseOr(int32_t a, int32_t b) { return a | b; }
int32_t BitwiseXor(int32_t a, int32_t b) { return a ^ b; }
}
