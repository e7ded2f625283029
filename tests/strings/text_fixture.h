// Helpers of the string library tests: Strings from literals, texts of
// results (released after reading), and a fixture that switches the system
// code page for one test.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/code_page.h"
#include "core/strings.h"

namespace qxtest {

// A String made from a literal, released at the end of the scope.
class Str {
 public:
  Str(const std::string& s) : s_(qx::strings::make(s.data(), (int32_t)s.size())) {}
  ~Str() { RuntimeUnlockString(s_); }
  Str(const Str&) = delete;
  operator QxString*() const { return s_; }
  QxString* get() const { return s_; }

 private:
  QxString* s_;
};

// The text of a result String, which is released.
inline std::string take(QxString* r) {
  std::string t(qx::strings::text(r), qx::strings::length(r));
  if (r) EXPECT_GE(r->length, 1) << "a result record of length 0";
  RuntimeUnlockString(r);
  return t;
}

// Runs each test with the given system code page, then restores 1252.
template <int CodePage>
class CodePageTest : public ::testing::Test {
 protected:
  void SetUp() override { qx::code_page::setSystemCodePage(CodePage); }
  void TearDown() override { qx::code_page::setSystemCodePage(qx::code_page::kDefaultCodePage); }
};

using Latin1Test = CodePageTest<1252>;
using ShiftJisTest = CodePageTest<932>;

}  // namespace qxtest
