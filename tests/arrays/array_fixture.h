// Helpers of the array tests: arrays built with given bounds, a record of
// the exceptions raised, and Strings from literals.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/arrays.h"
#include "core/library_raise.h"

namespace qxtest {

// Collects the class names of raised exceptions instead of unwinding.
class RaiseLog : public ::testing::Test {
 protected:
  void SetUp() override {
    raised().clear();
    previous_ = qx::library::setRaiseInterceptor([](const char* c) { raised().push_back(c); });
  }
  void TearDown() override { qx::library::setRaiseInterceptor(previous_); }
  static std::vector<std::string>& raised() {
    static std::vector<std::string> r;
    return r;
  }
  // The raises since the last call, then forgets them.
  static std::vector<std::string> takeRaised() {
    std::vector<std::string> r = raised();
    raised().clear();
    return r;
  }

 private:
  qx::library::RaiseInterceptor previous_ = nullptr;
};

inline QxArray* makeArray(std::initializer_list<int32_t> bounds) {
  QxArray* a = RuntimeCreateArray();
  for (int32_t b : bounds) RuntimeArrayCreateAddIndex(a, 0, b);
  return a;
}

inline std::string text(QxString* s) {
  std::string t(qx::strings::text(s), qx::strings::length(s));
  RuntimeUnlockString(s);
  return t;
}

}  // namespace qxtest
