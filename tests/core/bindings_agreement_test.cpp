// The compiler's binding table and the runtime's class table describe the
// same runtime classes: superclass and instance size (compiled subclasses
// lay out their fields behind them), and the events the runtime declares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/class_registry.h"
#include "image_builder.h"

namespace {

struct BoundClass {
  const char* name;
  const char* super;
  int32_t size;
};
struct BoundEvent {
  const char* cls;
  const char* name;
  const char* result;
};

#define QX_CLASS(name, super, size) {name, super, size},
#define QX_PROPERTY(...)
#define QX_METHOD(...)
#define QX_EVENT(...)
const BoundClass kClasses[] = {
#include "toolchain/compiler/bindings/runtime_bindings.def"
};
#undef QX_CLASS
#undef QX_EVENT
#define QX_CLASS(...)
#define QX_EVENT(cls, name, params, result) {cls, name, result},
const BoundEvent kEvents[] = {
#include "toolchain/compiler/bindings/runtime_bindings.def"
};
#undef QX_CLASS
#undef QX_PROPERTY
#undef QX_METHOD
#undef QX_EVENT

TEST(BindingsAgreement, ClassesHaveTheSameSuperclassAndSize) {
  qxtest::ensureRuntimeClasses();
  for (const BoundClass& b : kClasses) {
    QxClass* c = qx::registry::findC(b.name);
    ASSERT_NE(c, nullptr) << b.name;
    EXPECT_EQ(c->instanceSize, b.size) << b.name;
    EXPECT_STREQ(c->super ? qx::strings::text(c->super->name) : "", b.super) << b.name;
  }
}

// Only classes whose subsystem already declares events are compared.
TEST(BindingsAgreement, DeclaredEventsOfTheRuntimeAreKnownToTheCompiler) {
  qxtest::ensureRuntimeClasses();
  for (const BoundEvent& b : kEvents) {
    QxClass* c = qx::registry::findC(b.cls);
    ASSERT_NE(c, nullptr) << b.cls;
    if (!c->events) continue;
    const QxEventDecl* d = c->events;
    while (d && !qx::strings::keywordEqualsC(d->name, b.name)) d = d->next;
    ASSERT_NE(d, nullptr) << b.cls << "." << b.name << " is not declared by the runtime";
    EXPECT_TRUE(qx::strings::keywordEqualsC(d->result, b.result)) << b.cls << "." << b.name;
  }
}

}  // namespace
