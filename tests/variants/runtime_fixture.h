// Fixture of the variant and collection tests: the runtime classes built,
// and raised exceptions recorded by class name instead of unwinding.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/library_raise.h"
#include "core/runtime_classes.h"

namespace qxtest {

class RuntimeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    qx::rtc::buildAll();
    raised().clear();
    previous_ = qx::lib::setRaiseInterceptor([](const char* c) { raised().push_back(c); });
  }
  void TearDown() override { qx::lib::setRaiseInterceptor(previous_); }
  static std::vector<std::string>& raised() {
    static std::vector<std::string> r;
    return r;
  }

 private:
  qx::lib::RaiseInterceptor previous_ = nullptr;
};

}  // namespace qxtest
