// The compiler's rows for the appearance plug-in's classes agree with what
// the plug-in registers: sizes, property types and parameter words (the
// selector compiled code passes), methods, assignable methods and events.
#include <gtest/gtest.h>

#include <string>

#include "core/class_members.h"
#include "plugin_fixture.h"

namespace {

using namespace plugtest;

// One row of the compiler's bindings table, built by the QX_PLUGIN_* macros below; type carries
// the superclass name for a class, the property type for a property and the result for an event or
// method, while number is the instance size for a class, the selector for a property and zero
// otherwise.
struct Row {
  char kind;  // C class, P property, M method, I indexed, E event
  const char* cls;
  const char* name;
  const char* type;
  int32_t number;  // size or selector
};

// The runtime's own rows expand to nothing, so kRows keeps only the plug-in rows of the .def file;
// every macro is undefined after the include.
#define QX_CLASS(...)
#define QX_PROPERTY(...)
#define QX_METHOD(...)
#define QX_EVENT(...)
#define QX_INDEXED(...)
// A class row repeats the class name as its member name, so its trace reads like
// "BevelButton.BevelButton".
#define QX_PLUGIN_CLASS(name, super, size) {'C', name, name, super, size},
#define QX_PLUGIN_EVENT(cls, name, params, result) {'E', cls, name, result, 0},
#define QX_PLUGIN_PROPERTY(cls, name, type, sel) {'P', cls, name, type, sel},
#define QX_PLUGIN_METHOD(cls, name, result, params) {'M', cls, name, result, 0},
#define QX_PLUGIN_INDEXED(cls, name, type, params) {'I', cls, name, type, 0},
const Row kRows[] = {
#include "toolchain/compiler/bindings/runtime_bindings.def"
};
#undef QX_CLASS
#undef QX_PROPERTY
#undef QX_METHOD
#undef QX_EVENT
#undef QX_INDEXED
#undef QX_PLUGIN_CLASS
#undef QX_PLUGIN_EVENT
#undef QX_PLUGIN_PROPERTY
#undef QX_PLUGIN_METHOD
#undef QX_PLUGIN_INDEXED

// Each row's class is looked up through the installed plug-ins, and the row's kind picks what is
// checked; an ASSERT_NE that fails ends the whole test, not only that row.
TEST(PluginBindings, TheCompilersRowsMatchTheRegisteredClasses) {
  installAll();
  for (const Row& r : kRows) {
    SCOPED_TRACE(std::string(r.cls) + "." + r.name);
    QxClass* c = pluginClass(r.cls);
    ASSERT_NE(c, nullptr);
    switch (r.kind) {
      case 'C':
        EXPECT_EQ(c->instanceSize, r.number);
        EXPECT_STREQ(qx::strings::text(c->super->name), r.type);
        break;
      case 'P': {
        QxPropertyNode* p = property(c, r.name);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(qx::strings::keywordEqualsC(p->type, r.type)) << qx::strings::text(p->type);
        // The registered parameter word must equal the row's selector, because compiled code
        // passes that selector to the property's getter and setter.
        EXPECT_EQ(p->parameter, static_cast<uint32_t>(r.number));
        EXPECT_NE(p->getter, nullptr);
        EXPECT_NE(p->setter, nullptr);
        break;
      }
      case 'M':
        EXPECT_NE(qx::members::find('M', r.cls, r.name), nullptr);
        break;
      case 'I':
        // An indexed row needs both a readable method ('M') and an assignable one ('W') under the
        // same name.
        EXPECT_NE(qx::members::find('M', r.cls, r.name), nullptr);
        EXPECT_NE(qx::members::find('W', r.cls, r.name), nullptr);
        break;
      case 'E': {
        QxEventDecl* e = event(c, r.name);
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(qx::strings::text(e->result), r.type);
        break;
      }
    }
  }
}

TEST(PluginBindings, TheAppearancePluginRegistersItsEightControls) {
  installAll();
  for (const char* name : {"BevelButton", "ChasingArrows", "LittleArrows", "Placard", "Separator", "PopupArrow",
                           "DisclosureTriangle", "ImageWell"})
    EXPECT_NE(pluginClass(name), nullptr) << name;
  QxClass* bevel = pluginClass("BevelButton");
  int properties = 0;
  // The walk stops at the node where the superclass's list begins, so only BevelButton's own
  // properties are counted and inherited ones are not.
  for (QxPropertyNode* p = bevel->properties; p && p != bevel->super->properties; p = p->next) properties++;
  EXPECT_EQ(properties, 18);
}

}  // namespace
