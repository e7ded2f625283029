// Member lookup of deferred imports: methods and property accessors of
// registered classes, found through the class chain by keyword equality.
#include <gtest/gtest.h>

#include "core/application_class.h"
#include "core/class_members.h"
#include "core/field_accessors.h"
#include "image_builder.h"

namespace {

TEST(Members, MethodsAndAccessorsOfRegisteredClasses) {
  qxtest::ensureRuntimeClasses();
  struct Case {
    char kind;
    const char* cls;
    const char* member;
    void* expect;
  };
  const Case cases[] = {
      {'M', "Application", "NewDocument", (void*)ApplicationNewDocument},
      {'M', "application", "opendocument", (void*)ApplicationOpenDocument},
      {'G', "Application", "MouseCursor", (void*)objGetter},
      {'S', "Application", "MouseCursor", (void*)appMouseCursorSetter},
      {'S', "Application", "ResourceFork", nullptr},  // read-only
      {'M', "Application", "NoSuchMethod", nullptr},
      {'M', "NoSuchClass", "NewDocument", nullptr},
      {'X', "Application", "NewDocument", nullptr},
      {'M', "", "SomeGlobal", nullptr},  // no plug-in global routines
  };
  for (const Case& c : cases)
    EXPECT_EQ(qx::members::find(c.kind, c.cls, c.member), c.expect) << c.kind << c.cls << "!" << c.member;
}

}  // namespace
