// The compiler's binding table and the runtime's property tables describe
// the same properties: every property the compiler binds for a class whose
// runtime part declares properties is found there by name through the
// class chain, with the same type, getter, setter and selector word.
#include <gtest/gtest.h>

#include <string>

#include "core/class_members.h"
#include "core/class_registry.h"
#include "core/runtime_classes.h"
#include "core/strings.h"
#include "loader/entry_point_lookup.h"

namespace {

struct BoundProperty {
  const char* cls;
  const char* name;
  const char* type;
  const char* getter;
  const char* setter;
  uint32_t selector;
};

#define QX_CLASS(...)
#define QX_METHOD(...)
#define QX_EVENT(...)
#define QX_PROPERTY(cls, name, type, getter, setter, sel) {cls, name, type, getter, setter, sel},
const BoundProperty kProperties[] = {
#include "toolchain/compiler/bindings/runtime_bindings.def"
};
#undef QX_CLASS
#undef QX_METHOD
#undef QX_EVENT
#undef QX_PROPERTY

// Colours are Integers to the language.
bool sameType(const QxString* runtime, const char* bound) {
  if (qx::strings::keywordEqualsC(runtime, "Color")) return std::string(bound) == "Integer";
  return qx::strings::keywordEqualsC(runtime, bound);
}

// An entry point, or a deferred member ("!G" class "!" property) that the
// runtime finds in its own tables when the image is linked.
void* entry(const char* name) {
  if (name[0] != '!') return *name ? qx::loader::findEntryPoint(name) : nullptr;
  std::string rest(name + 2);
  size_t bang = rest.find('!');
  return qx::members::find(name[1], rest.substr(0, bang).c_str(), rest.substr(bang + 1).c_str());
}

TEST(PropertyBindings, CompilerRowsMatchTheRuntimeTables) {
  qx::runtime_classes::buildAll();
  int compared = 0;
  for (const BoundProperty& b : kProperties) {
    QxClass* c = qx::registry::findC(b.cls);
    ASSERT_NE(c, nullptr) << b.cls;
    if (!c->properties) continue;  // its subsystem has no property table yet
    const QxPropertyNode* p = qx::classes::findPropertyC(c, b.name);
    ASSERT_NE(p, nullptr) << b.cls << "." << b.name << " is not in the runtime's table";
    EXPECT_TRUE(sameType(p->type, b.type)) << b.cls << "." << b.name;
    EXPECT_EQ(p->getter, entry(b.getter)) << b.cls << "." << b.name << " getter " << b.getter;
    if (*b.setter) EXPECT_EQ(p->setter, entry(b.setter)) << b.cls << "." << b.name << " setter " << b.setter;
    EXPECT_EQ(p->parameter, b.selector) << b.cls << "." << b.name;
    compared++;
  }
  EXPECT_GT(compared, 40);
}

}  // namespace
