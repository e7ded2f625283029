// Str, CStr, Val, CDbl, Hex and Oct.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/string_library.h"
#include "text_fixture.h"

using namespace qxtest;

extern "C" {
// Declared with C linkage so the test calls the runtime math entry points directly by these names.
double RuntimeRound(double);
double RuntimeACos(double);
double RuntimeAbs(double);
double RuntimeMax(double, double);
double RuntimeMin(double, double);
double RuntimeATan2(double, double);
}

namespace {

// Str and CStr must agree on every case: values from 1e-5 up to below 1e7 print in fixed form,
// others in exponent form such as 1.234568e+07, and negative zero prints as 0.
TEST(NumberText, StrUsesSevenDigitsAndTheExponentFormOutsideItsRange) {
  struct {
    double x;
    const char* want;
  } cases[] = {
      {-0.0, "0"},          {0, "0"},                 {1.5, "1.5"},
      {100, "100"},         {0.1, "0.1"},             {-2.25, "-2.25"},
      {1234567, "1234567"}, {1000000, "1000000"},     {999999.5, "999999.5"},
      {10000000, "1e+07"},  {12345678, "1.234568e+07"}, {1500000, "1500000"},
      {2500000.0, "2500000"}, {0.00001, "0.00001"},   {0.000001, "1e-06"},
      {1.0 / 3, "0.3333333"}, {-1e300, "-1e+300"},    {123456.78901, "123456.78901"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(take(StringStr(c.x)), c.want) << c.x;
    EXPECT_EQ(take(runCStr(c.x)), c.want) << c.x;
  }
}

// Leading spaces, tabs and newlines are skipped and the longest number prefix is read. &h, &o and
// &b in either case read hex, octal and binary up to the first invalid digit, so &b102 is 2;
// underscores are skipped and &hFFFFFFFF reads as signed -1. A dangling exponent is dropped, so
// 1e+ is 1; 0x1A, inf, nan and "- 5" stop early.
TEST(NumberText, ValReadsDecimalAndRadixPrefixes) {
  struct {
    const char* s;
    double want;
  } cases[] = {
      {"  12.5kg", 12.5}, {"&o17", 15},        {"&b102", 2},      {"&x1", 0},
      {"abc", 0},         {"", 0},             {"&hFF", 255},     {"&hFFFFFFFF", -1},
      {"&h1_0", 16},      {"&", 0},            {"-3e2", -300},    {"1e", 1},
      {"1e+", 1},         {".5", 0.5},         {"-.5x", -0.5},    {"+7", 7},
      {"0x1A", 0},        {"inf", 0},          {"nan", 0},        {"\t\n 42", 42},
      {"1.5.3", 1.5},     {"- 5", 0},          {"&HfF", 255},     {"&O777", 511},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StringVal(Str(c.s)), c.want) << c.s;
    EXPECT_EQ(runCDbl(Str(c.s)), c.want) << c.s;
  }
  // The text ends at its first zero byte for the decimal form.
  EXPECT_EQ(StringVal(Str(std::string("12\0" "34", 5))), 12);
}

// srand(7) fixes the sequence; values span about thirty decades, and the text must read back
// within a relative 5e-7 plus a small absolute slack near zero.
TEST(NumberText, StrAndValRoundTripToSevenDigits) {
  srand(7);
  for (int i = 0; i < 2000; i++) {
    double x = (rand() - RAND_MAX / 2) * pow(10.0, rand() % 30 - 15);
    double back = StringVal(Str(take(StringStr(x))));
    EXPECT_NEAR(back, x, fabs(x) * 5e-7 + 5e-8) << x;
  }
}

// The 32-bit pattern is printed unsigned, with no prefix and no leading zeros, so -1 gives
// FFFFFFFF and INT32_MIN gives 80000000.
TEST(NumberText, HexAndOctAreUnsignedWithoutPrefix) {
  struct {
    int32_t v;
    const char* hex;
    const char* oct;
  } cases[] = {
      {255, "FF", "377"}, {0, "0", "0"}, {-1, "FFFFFFFF", "37777777777"},
      {INT32_MIN, "80000000", "20000000000"}, {8, "8", "10"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(take(RuntimeHex(c.v)), c.hex) << c.v;
    EXPECT_EQ(take(RuntimeOct(c.v)), c.oct) << c.v;
  }
}

TEST(MathFunctions, LanguageRoundingArcCosineAndLimits) {
  EXPECT_EQ(RuntimeRound(-2.5), -2);
  EXPECT_EQ(RuntimeRound(2.5), 3);
  EXPECT_EQ(RuntimeRound(-2.6), -3);
  EXPECT_DOUBLE_EQ(RuntimeACos(-1), M_PI);
  EXPECT_DOUBLE_EQ(RuntimeACos(0.5), acos(0.5));
  EXPECT_TRUE(std::isnan(RuntimeACos(1.5)));
  EXPECT_EQ(RuntimeAbs(-0.5), 0.5);
  EXPECT_EQ(RuntimeMax(1, 2), 2);
  EXPECT_EQ(RuntimeMin(1, 2), 1);
  EXPECT_DOUBLE_EQ(RuntimeATan2(1, 1), M_PI / 4);
}

}  // namespace
