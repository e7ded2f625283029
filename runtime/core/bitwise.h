// The Bitwise built-ins on 32-bit Integers.
#pragma once
#include <cstdint>

extern "C" {
int32_t BitwiseAnd(int32_t a, int32_t b);
int32_t BitwiseOr(int32_t a, int32_t b);
int32_t BitwiseXor(int32_t a, int32_t b);
}
