// Class records of the image becoming the class table: external and own
// records, list orders, superclasses, linking of interfaces, the
// application class, and malformed records.
#include <gtest/gtest.h>

#include "core/class_linking.h"
#include "core/class_table.h"
#include "core/runtime_classes.h"
#include "image_builder.h"

namespace {

using qxtest::OwnClass;

// Distinct functions whose addresses tell which method code a table entry holds.
extern "C" int32_t codeA(QxObject*) { return 1; }
extern "C" int32_t codeB(QxObject*) { return 2; }
extern "C" int32_t codeC(QxObject*) { return 3; }

// Each test builds from only the records it passes, with no project items. The count and
// out-of-range checks rely on the table holding just these records.
qx::class_table::BuildResult build(qxtest::ImageBuilder& img, const std::vector<const uint32_t*>& classes) {
  qxtest::ensureRuntimeClasses();
  return qx::class_table::build(img.projectTable(classes, {}), {});
}

// Collects the method names in list order by following next until null.
std::vector<std::string> names(const QxMethodNode* m) {
  std::vector<std::string> v;
  for (; m; m = m->next) v.push_back(qx::strings::text(m->name));
  return v;
}

// The external name "applet" resolves to the runtime class Applet. The own class keeps its methods
// in image order, and paramCount is 0 because the builder writes no parameter data.
TEST(ClassTable, ExternalAndOwnRecordsWithTheirListsInImageOrder) {
  qxtest::ImageBuilder img;
  OwnClass w;
  w.size = 124;
  w.name = "Window1";
  w.super = 0;
  w.methods = {{"PointSelected", (void*)codeA}, {"HexWord", (void*)codeB}};
  w.handlers = {{"Close", (void*)codeA}, {"Open", (void*)codeB}};
  w.namedValues = {{"first", 1}, {"second", 2}};
  w.vtable = {nullptr};
  auto r = build(img, {img.external("applet"), img.own(w)});
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(qx::class_table::count(), 2);
  EXPECT_EQ(qx::class_table::get(0), qxtest::runtimeClass("Applet"));  // found by keyword equality
  QxClass* c = qx::class_table::get(1);
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(qx::strings::text(c->name), "Window1");
  EXPECT_EQ(c->format, 3u);
  EXPECT_EQ(c->runtimeClass, 0);
  EXPECT_EQ(c->instanceSize, 124);
  EXPECT_EQ(c->super, qx::class_table::get(0));
  EXPECT_EQ(names(c->methods), (std::vector<std::string>{"PointSelected", "HexWord"}));
  EXPECT_EQ(c->methods->record.code, (void*)codeA);
  EXPECT_EQ(c->methods->record.paramCount, 0u);
  // Handlers and named values are pushed at the front: reverse image order.
  ASSERT_NE(c->handlers, nullptr);
  EXPECT_STREQ(qx::strings::text(c->handlers->name), "Open");
  EXPECT_STREQ(qx::strings::text(c->handlers->next->name), "Close");
  EXPECT_EQ(c->handlers->declaration, 0u);
  EXPECT_EQ(c->namedValues->value, 2u);
  // The single null vtable entry still counts, giving a length of 1.
  EXPECT_EQ(c->vtableLength, 1u);
  EXPECT_EQ(c->vtable[0], nullptr);
  // Both an index past the count and a negative index give null rather than failing.
  EXPECT_EQ(qx::class_table::get(2), nullptr);
  EXPECT_EQ(qx::class_table::get(-1), nullptr);
}

// With hooks, the builder inserts a flag of 1 and two hook words before the flags word; without
// them it writes a single 0. Reading isInterface correctly in both records shows that the flags
// word is found after either layout.
TEST(ClassTable, HooksFlagMovesTheInterfaceFlag) {
  qxtest::ImageBuilder img;
  OwnClass plain;
  plain.isInterface = true;
  OwnClass hooked;
  hooked.ctor = [](QxObject*, QxClass*) {};
  hooked.dtor = [](QxObject*, QxClass*) {};
  hooked.isInterface = true;
  auto r = build(img, {img.own(plain), img.own(hooked)});
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(qx::class_table::get(0)->isInterface, 1);
  EXPECT_EQ(qx::class_table::get(1)->isInterface, 1);
  EXPECT_EQ(qx::class_table::get(1)->constructor, hooked.ctor);
  EXPECT_EQ(qx::class_table::get(1)->destructor, hooked.dtor);
}

// An unknown external name does not fail the build: its slot is null and later records still
// resolve.
TEST(ClassTable, UnknownExternalClassLeavesItsSlotEmpty) {
  qxtest::ImageBuilder img;
  auto r = build(img, {img.external("NoSuchClassAnywhere"), img.external("PushButton")});
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(qx::class_table::get(0), nullptr);
  EXPECT_EQ(qx::class_table::get(1), qxtest::runtimeClass("PushButton"));
}

TEST(ClassTable, MalformedRecordsAreRejectedWithAMessage) {
  struct Case {
    const char* what;
    int32_t size, super;
    std::vector<int32_t> interfaces;
    const char* expect;
  };
  // Each case breaks one rule only: size 24 is under Window's size, 7 is past the two-entry table,
  // and interface 1 is Bad's own slot. Size 200 keeps the last two cases from also being too
  // small.
  const Case cases[] = {
      {"smaller than superclass", 24, 0, {}, "smaller than its superclass"},
      {"superclass outside table", 200, 7, {}, "outside the class table"},
      {"interface of a later index", 200, -1, {1}, "unknown interface"},
  };
  for (const Case& c : cases) {
    qxtest::ImageBuilder img;
    OwnClass bad;
    bad.name = "Bad";
    bad.size = c.size;
    bad.super = c.super;
    bad.interfaces = c.interfaces;
    auto r = build(img, {img.external("Window"), img.own(bad)});
    EXPECT_FALSE(r.ok) << c.what;
    // Only a substring of the message is checked, so its wording around the key phrase may change.
    EXPECT_NE(std::string(r.message).find(c.expect), std::string::npos) << c.what << ": " << r.message;
  }
}

// A extends B and B extends A, so the superclass chain never ends and the build is refused.
TEST(ClassTable, SuperclassCycleIsRejected) {
  qxtest::ImageBuilder img;
  OwnClass a, b;
  a.name = "A";
  a.super = 1;
  b.name = "B";
  b.super = 0;
  auto r = build(img, {img.own(a), img.own(b)});
  EXPECT_FALSE(r.ok);
}

// The result is the highest own index whose superclass chain reaches Application, or -1 when none
// does. For example, supers {0, 2} put classes at 2 (extends 0) and 3 (extends 2), so 3 is
// returned.
TEST(ClassTable, ApplicationClassIsTheLastOwnSubclass) {
  struct Case {
    std::vector<int32_t> supers;  // per own class after the externals
    int32_t expect;
  };
  // Index 0 is the external "Application", 1 the external "Window".
  const Case cases[] = {
      {{1, 1}, -1},      // no Application subclass
      {{0, 1, 0}, 4},    // two: the higher index wins
      {{0, 2}, 3},       // a subclass of a subclass counts
  };
  for (const Case& c : cases) {
    qxtest::ImageBuilder img;
    std::vector<const uint32_t*> recs{img.external("Application"), img.external("Window")};
    for (int32_t s : c.supers) {
      OwnClass k;
      k.size = 200;
      k.super = s;
      recs.push_back(img.own(k));
    }
    auto r = build(img, recs);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(qx::class_table::findApplicationClass(), c.expect);
  }
}

// Indices: 0 Shape, 1 BaseShape, 2 Square (extends 1), 3 Broken. Interface methods take slots from
// 1 (Area 1, Draw 2), so each implementing table is 3 long. Square's "AREA" and BaseShape's "draw"
// fill the slots by keyword match.
TEST(ClassLinking, DispatchTablesFindMethodsInSuperclassesByKeyword) {
  qxtest::ImageBuilder img;
  OwnClass iface;
  iface.name = "Shape";
  iface.isInterface = true;
  iface.methods = {{"Area", nullptr}, {"Draw", nullptr}};
  OwnClass base;
  base.name = "BaseShape";
  base.methods = {{"draw", (void*)codeB}};
  OwnClass square;
  square.name = "Square";
  square.super = 1;
  square.interfaces = {0};
  square.methods = {{"AREA", (void*)codeA}};
  OwnClass broken;
  broken.name = "Broken";
  broken.interfaces = {0};
  broken.methods = {{"Area", (void*)codeC}};  // no Draw anywhere
  auto r = build(img, {img.own(iface), img.own(base), img.own(square), img.own(broken)});
  ASSERT_TRUE(r.ok) << r.message;
  QxClass* shape = qx::class_table::get(0);
  EXPECT_EQ(shape->methods->slot, 1u);
  EXPECT_EQ(shape->methods->next->slot, 2u);
  EXPECT_TRUE(shape->methods->flags & kMethodInInterface);

  QxInterfaceNode* n = qx::class_table::get(2)->interfaces;
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->iface, shape);
  ASSERT_EQ(n->tableLength, 3u);
  EXPECT_EQ(n->table[1], (void*)codeA);
  EXPECT_EQ(n->table[2], (void*)codeB);  // found in the superclass

  QxInterfaceNode* b = qx::class_table::get(3)->interfaces;
  ASSERT_EQ(b->tableLength, 3u);
  EXPECT_EQ(b->table[1], (void*)codeC);
  // Broken has no Draw, yet the build still reports success.
  EXPECT_EQ(b->table[2], nullptr);  // unfilled, and linking went on

  // Linking again in the same generation leaves the tables alone.
  void** table = n->table;
  // A repeated link returns true and keeps the same table pointer, so no table is rebuilt.
  EXPECT_TRUE(qx::link::linkClass(qx::class_table::get(2)));
  EXPECT_EQ(n->table, table);
}

// The interface's Run takes one parameter while Runner's takes none, so linkAll fails and slot 1
// stays null.
TEST(ClassLinking, ParameterCountsMustMatch) {
  qxtest::ensureRuntimeClasses();
  static const QxParamRecord one[1] = {{0, 7, {}}};
  QxClass* iface = qx::classes::create("Counted", false);
  iface->isInterface = 1;
  QxMethodRecord im{};
  im.name = "Run";
  im.params = one;
  im.paramCount = 1;
  QxString* run = qx::strings::fromCString("Run");
  qx::classes::appendMethod(iface, run, im);
  QxClass* impl = qx::classes::create("Runner", false);
  QxMethodRecord m{};
  m.code = (void*)codeA;
  qx::classes::appendMethod(impl, run, m);  // no parameters
  qx::classes::pushInterface(impl, iface);
  // Drops only this test's reference, after both methods were given the name.
  RuntimeUnlockString(run);
  EXPECT_FALSE(qx::link::linkAll());
  EXPECT_EQ(impl->interfaces->table[1], nullptr);
}

}  // namespace
