// Variants: each kind, kind tests, conversions and what they release.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/variants.h"
#include "runtime_fixture.h"

namespace {

using Variants = qxtest::RuntimeFixture;

// Copies exactly `length` bytes so embedded NULs survive, and consumes the caller's reference to
// the string.
std::string text(QxString* s) {
  std::string t(qx::strings::text(s), qx::strings::length(s));
  RuntimeUnlockString(s);
  return t;
}

// Kind codes checked: Integer 2, Double 5, String 8, Object 13, Boolean 11, nil 1; only the two
// number kinds are numeric and only the nil kind is null, while a nil pointer gives 0 for all
// three tests.
TEST_F(Variants, KindsAndTests) {
  QxObject* vs[] = {intToVariant(3), doubleToVariant(2.5), stringToVariant(nullptr),
                    objectToVariant(nullptr), booleanToVariant(1), getNilVariant()};
  const int32_t kinds[] = {2, 5, 8, 13, 11, 1};
  const int32_t numeric[] = {1, 1, 0, 0, 0, 0};
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(VarType(vs[i]), kinds[i]);
    EXPECT_EQ(IsNumeric(vs[i]), numeric[i]) << kinds[i];
    EXPECT_EQ(IsNull(vs[i]), kinds[i] == 1) << kinds[i];
    EXPECT_EQ(vs[i]->cls, qx::runtime_classes::get(qx::runtime_classes::Id::Variant));
    EXPECT_EQ(vs[i]->refs, 1u);
    RuntimeUnlockObject(vs[i]);
  }
  EXPECT_EQ(VarType(nullptr), 0);
  EXPECT_EQ(IsNumeric(nullptr), 0);
  EXPECT_EQ(IsNull(nullptr), 0);
}

TEST_F(Variants, NumericConversions) {
  struct {
    QxObject* v;
    int32_t asInt, asBool;
    double asDouble;
    const char* asText;
  } cases[] = {
      {intToVariant(-7), -7, 1, -7.0, "-7"},
      {doubleToVariant(2.9), 2, 1, 2.9, "2.9"},
      {doubleToVariant(-2.9), -2, 1, -2.9, "-2.9"},
      {doubleToVariant(3e10), INT32_MIN, 1, 3e10, "3e+10"},
      {doubleToVariant(0.0), 0, 0, 0.0, "0"},
      {booleanToVariant(5), 1, 1, 1.0, "True"},
      {booleanToVariant(0), 0, 0, 0.0, "False"},
      {intToVariant(0), 0, 0, 0.0, "0"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(variantToInt(c.v), c.asInt) << c.asText;
    EXPECT_EQ(variantToBoolean(c.v), c.asBool) << c.asText;
    EXPECT_EQ(variantToDouble(c.v), c.asDouble) << c.asText;
    EXPECT_EQ(text(variantToString(c.v)), c.asText);
    EXPECT_EQ(variantToObject(c.v), nullptr);
    RuntimeUnlockObject(c.v);
  }
  // variantToObject raises once for each of the eight non-object cases and returns nil.
  EXPECT_EQ(raised().size(), 8u) << "variantToObject of every non-object kind raises";
  QxObject* nan = doubleToVariant(NAN);
  EXPECT_EQ(variantToInt(nan), INT32_MIN);
  EXPECT_TRUE(std::isnan(variantToDouble(nan)));
  RuntimeUnlockObject(nan);
}

// A String variant holds its own reference (count 2); variantToString returns that same string
// with a further reference, and the three numeric conversions raise typeMismatchException and give
// 0.
TEST_F(Variants, StringAndObjectKindsHoldTheirReference) {
  QxString* s = qx::strings::fromCString("hi");
  QxObject* v = stringToVariant(s);
  EXPECT_EQ(s->refs, 2u);
  QxString* back = variantToString(v);
  EXPECT_EQ(back, s);
  RuntimeUnlockString(back);
  for (auto f : {+[](QxObject* x) { return (double)variantToInt(x); },
                 +[](QxObject* x) { return (double)variantToBoolean(x); }, +[](QxObject* x) { return variantToDouble(x); }})
    EXPECT_EQ(f(v), 0.0);
  EXPECT_EQ(raised(), (std::vector<std::string>(3, "typeMismatchException")));
  RuntimeUnlockObject(v);
  EXPECT_EQ(s->refs, 1u) << "the destructor releases the String";
  RuntimeUnlockString(s);

  // An Object variant also holds a reference to its object, and each variantToObject adds one more
  // (1, then 2, then 3).
  QxObject* inner = intToVariant(1);
  QxObject* outer = objectToVariant(inner);
  EXPECT_EQ(inner->refs, 2u);
  QxObject* got = variantToObject(outer);
  EXPECT_EQ(got, inner);
  EXPECT_EQ(inner->refs, 3u);
  RuntimeUnlockObject(got);
  RuntimeUnlockObject(outer);
  EXPECT_EQ(inner->refs, 1u);
  RuntimeUnlockObject(inner);
}

// All four conversions of the nil kind raise, and the String conversion returns nil instead of an
// empty string.
TEST_F(Variants, NullKindConvertsToNothing) {
  QxObject* v = getNilVariant();
  variantToInt(v);
  variantToBoolean(v);
  variantToDouble(v);
  EXPECT_EQ(variantToString(v), nullptr);
  EXPECT_EQ(raised().size(), 4u);
  RuntimeUnlockObject(v);
}

}  // namespace
