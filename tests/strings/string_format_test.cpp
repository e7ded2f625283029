// Format masks: sections, placeholders, grouping, percent, exponent and
// literal characters.
#include "core/string_library.h"
#include "text_fixture.h"

using namespace qxtest;

namespace {

TEST(StringFormat, MasksLayOutTheDigits) {
  struct {
    double x;
    const char* mask;
    const char* want;
  } cases[] = {
      {1234567, "#,###.00", "1,234,567.00"},
      {12, "0,000", "0,012"},
      {12.5, "###.##", "12.5"},
      {12.5, "0.00", "12.50"},
      {0.256, "#%", "26%"},
      {-5, "#", "5"},
      {-5, "-#", "-5"},
      {-5, "#;(#)", "(5)"},
      {0, "#;#;\\z\\e\\r\\o", "zero"},
      {123456789, "Scientific", "1.234568E+08"},
      {123456789, "scientific", "1.234568E+08"},
      {-0.00125, "SCIENTIFIC", "-1.250000E-03"},
      {-0.0000125, "Scientific", "-1.250000E-05"},
      {5, "#.##", "5."},
      {5, "", ""},
      {7, "+#", "+7"},
      {-7, "+#", "-7"},
      {0, "+#", "0"},
      {1234, "#", "1234"},
      {1234567.891, "#,##0.0", "1,234,567.9"},
      {0.5, "0", "0"},     // printf rounds half to even
      {1.5, "0", "2"},
      {3, "$#\\.#", ".3"},  // "$" outputs nothing; the escaped point is literal
      {42, "#\\", "42"},    // a trailing backslash outputs nothing
      // Places after the exponent letter are the exponent's digits.
      {1200, "0.00e+00", "1.20e+03"},
      {12345, "0.0e+0", "1.2e+4"},
      {12345, "0.0E-000", "1.2E004"},
      {0.00012345, "0.00E+00", "1.23E-04"},
      {12, "0.00E+00", "1.20E+01"},
      {1.5, "Scientific", "1.500000E+00"},
      {0, "0.0E+0", "0.0E+0"},
      {-0.0, "0.0;(0.0);\\z", "z"},
      {0.004, "0.00", "0.00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(take(StringFormat(c.x, Str(c.mask))), c.want) << c.x << " with '" << c.mask << "'";
}

}  // namespace
