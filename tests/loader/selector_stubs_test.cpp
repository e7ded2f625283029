// Selector stubs: a property accessor called through its stub sees the
// registered parameter as its selector, whatever the caller pushed, and
// the rest of its arguments and its result unchanged.
#include "loader/selector_stubs.h"

#include <gtest/gtest.h>

namespace {

extern "C" int32_t echoGetter(void* object, int32_t selector) {
  return selector * 1000 + (object ? 1 : 0);
}
extern "C" int32_t echoSetter(void*, int32_t selector, int32_t value) { return selector + value; }
extern "C" double doubleGetter(void*, int32_t selector) { return selector / 4.0; }

TEST(SelectorStubs, PassTheRegisteredParameterAndKeepTheRest) {
  qx::loader::SelectorStubs stubs;
  ASSERT_TRUE(stubs.reserve(3));
  auto at = [](auto f) { return uint32_t(reinterpret_cast<uintptr_t>(f)); };
  auto get = reinterpret_cast<int32_t (*)(void*, int32_t)>(uintptr_t(stubs.add(at(echoGetter), 12)));
  auto set = reinterpret_cast<int32_t (*)(void*, int32_t, int32_t)>(uintptr_t(stubs.add(at(echoSetter), 7)));
  auto real = reinterpret_cast<double (*)(void*, int32_t)>(uintptr_t(stubs.add(at(doubleGetter), 10)));
  // No room left: the accessor itself.
  EXPECT_EQ(stubs.add(at(echoGetter), 5), at(echoGetter));
  stubs.seal();
  int object = 0;
  EXPECT_EQ(get(&object, 0), 12001);
  EXPECT_EQ(get(nullptr, 99), 12000);
  EXPECT_EQ(set(&object, 0, 30), 37);
  EXPECT_EQ(real(&object, 0), 2.5);
}

}  // namespace
