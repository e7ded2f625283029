// Fixture of the variant and collection tests: the runtime classes built,
// and raised exceptions recorded by class name instead of unwinding (the
// array suite's raise log).
#pragma once
#include "../arrays/array_fixture.h"
#include "core/runtime_classes.h"

namespace qxtest {

class RuntimeFixture : public RaiseLog {
 protected:
  void SetUp() override {
    qx::runtime_classes::buildAll();
    RaiseLog::SetUp();
  }
};

}  // namespace qxtest
