// Object lifecycle, hooks, reference counts, the live-object list, the
// generic field accessors and the project object table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/block_alloc.h"
#include "core/class_descriptor.h"
#include "core/field_accessors.h"
#include "core/project_objects.h"
#include "image_builder.h"

namespace {

// The hooks append tags here, so a test can compare the order of constructor and destructor calls
// as one string. Clear it before each step you want to watch.
std::string gHookLog;

void ctorBase(QxObject*, QxClass*) { gHookLog += "c:base "; }
void ctorDerived(QxObject*, QxClass*) { gHookLog += "c:derived "; }
void dtorBase(QxObject*, QxClass*) { gHookLog += "d:base "; }
void dtorDerived(QxObject*, QxClass*) { gHookLog += "d:derived "; }

// Builds a class with no hooks through classes::create, then sets instanceSize and super directly.
// A null super makes it a root class.
QxClass* makeClass(const char* name, int32_t size, QxClass* super = nullptr) {
  QxClass* c = qx::classes::create(name, false);
  c->instanceSize = size;
  c->super = super;
  return c;
}

// An instance size of 26 rounds up to a 28-byte block, a multiple of 4. Bytes 16..27, past the
// header, must come back zeroed. create starts refs at 1.
TEST(Objects, BlockIsInstanceSizeRoundedUpAndZeroed) {
  QxClass* c = makeClass("Odd", 26);
  EXPECT_EQ(qx::objects::blockBytes(c), 28);
  QxObject* o = qx::objects::create(c);
  auto bytes = reinterpret_cast<uint8_t*>(o);
  for (int i = 16; i < 28; i++) EXPECT_EQ(bytes[i], 0) << "byte " << i;
  EXPECT_EQ(o->refs, 1u);
  EXPECT_EQ(o->cls, c);
  RuntimeUnlockObject(o);
}

// Mid has no hooks and is skipped. Constructors run from the root down (Base, then Derived) and
// destructors run in reverse. Lock followed by unlock leaves the count at 1, so nothing is
// destroyed until the second unlock brings it to zero.
TEST(Objects, ConstructorsRootFirstDestructorsMostDerivedFirst) {
  QxClass* base = makeClass("Base", 24);
  base->constructor = ctorBase;
  base->destructor = dtorBase;
  QxClass* mid = makeClass("Mid", 28, base);  // no hooks of its own
  QxClass* derived = makeClass("Derived", 32, mid);
  derived->constructor = ctorDerived;
  derived->destructor = dtorDerived;
  gHookLog.clear();
  QxObject* o = qx::objects::create(derived);
  EXPECT_EQ(gHookLog, "c:base c:derived ");
  gHookLog.clear();
  RuntimeLockObject(o);
  RuntimeUnlockObject(o);
  EXPECT_EQ(gHookLog, "");  // still one count
  RuntimeUnlockObject(o);
  EXPECT_EQ(gHookLog, "d:derived d:base ");
}

// New objects go in at the head, giving d → b → a. Removing the middle object links its neighbours
// to each other. Removing the head makes the next object the head and clears its prev. Counts are
// compared with the count before the test, because other objects may still be alive.
TEST(Objects, LiveListIsNewestFirstAndHealsOnDestroy) {
  QxClass* c = makeClass("Listed", 24);
  int32_t before = qx::objects::liveCount();
  QxObject* a = qx::objects::create(c);
  QxObject* b = qx::objects::create(c);
  QxObject* d = qx::objects::create(c);
  EXPECT_EQ(qx::objects::newest(), d);
  EXPECT_EQ(d->next, b);
  EXPECT_EQ(b->next, a);
  EXPECT_EQ(b->prev, d);
  EXPECT_EQ(qx::objects::liveCount(), before + 3);
  RuntimeUnlockObject(b);  // middle
  EXPECT_EQ(d->next, a);
  EXPECT_EQ(a->prev, d);
  RuntimeUnlockObject(d);  // head
  EXPECT_EQ(qx::objects::newest(), a);
  EXPECT_EQ(a->prev, nullptr);
  RuntimeUnlockObject(a);
  EXPECT_EQ(qx::objects::liveCount(), before);
}

// Locking and unlocking nil must leave the live count, the list head and the bystander's count
// exactly as they were.
TEST(Objects, NilIsIgnoredByLockAndUnlock) {
  QxObject* other = qx::objects::create(makeClass("Bystander", 24));
  int32_t live = qx::objects::liveCount();
  RuntimeLockObject(nullptr);
  RuntimeUnlockObject(nullptr);
  EXPECT_EQ(qx::objects::liveCount(), live);
  EXPECT_EQ(qx::objects::newest(), other);
  EXPECT_EQ(other->refs, 1u);
  RuntimeUnlockObject(other);
}

// A destructor that passes its own object around (lock, unlock) must not
// free it a second time.
int gSelfDestroyCount = 0;
// Runs after the count has reached zero. The lock raises it again and the unlock drops it back to
// zero. The test requires that this second zero does not start another destruction.
void dtorTouchingSelf(QxObject* o, QxClass*) {
  gSelfDestroyCount++;
  RuntimeLockObject(o);
  RuntimeUnlockObject(o);
}

// One destructor call, and the live count back where it began, show that the object was destroyed
// and unlinked only once.
TEST(Objects, DestructorTouchingItsOwnObjectDoesNotFreeTwice) {
  QxClass* c = makeClass("SelfToucher", 24);
  c->destructor = dtorTouchingSelf;
  int32_t before = qx::objects::liveCount();
  gSelfDestroyCount = 0;
  RuntimeUnlockObject(qx::objects::create(c));
  EXPECT_EQ(gSelfDestroyCount, 1);
  EXPECT_EQ(qx::objects::liveCount(), before);
}

// The 40-byte object holds a string field at 16, an object field at 20 and a number at 24.
// TearDown releases the references held by the fields at 16 and 20, then the object itself.
class FieldAccessors : public ::testing::Test {
 protected:
  void SetUp() override {
    qxtest::ensureRuntimeClasses();
    cls_ = makeClass("Fields", 40);
    o_ = qx::objects::create(cls_);
  }
  void TearDown() override {
    RuntimeUnlockString(qx::objects::field<QxString*>(o_, 16));
    RuntimeUnlockObject(qx::objects::field<QxObject*>(o_, 20));
    RuntimeUnlockObject(o_);
  }
  QxClass* cls_;
  QxObject* o_;
};

// The string a starts at 1 and the setter locks it (2). Storing b releases a (1). The getter
// returns a counted reference, so b reaches 3. Storing nil releases the field's count on b.
TEST_F(FieldAccessors, StringSetterKeepsOneReferenceAndReleasesTheOld) {
  QxString* a = qx::strings::fromCString("alpha");
  QxString* b = qx::strings::fromCString("beta");
  stringSetter(o_, 16, a);
  EXPECT_EQ(a->refs, 2u);
  stringSetter(o_, 16, b);
  EXPECT_EQ(a->refs, 1u);
  QxString* got = stringGetter(o_, 16);
  EXPECT_EQ(got, b);
  EXPECT_EQ(b->refs, 3u);  // ours, the field's, the getter's
  RuntimeUnlockString(got);
  stringSetter(o_, 16, nullptr);
  EXPECT_EQ(b->refs, 1u);
  EXPECT_EQ(stringGetter(o_, 16), nullptr);
  RuntimeUnlockString(a);
  RuntimeUnlockString(b);
}

// Storing the object the field already holds must neither lock it again nor release it. After the
// test drops its own references, the field's count is the one that remains, and TearDown releases
// it.
TEST_F(FieldAccessors, ObjSetterWithTheStoredObjectKeepsItsCount) {
  QxObject* v = qx::objects::create(cls_);
  objSetter(o_, 20, v);
  EXPECT_EQ(v->refs, 2u);
  objSetter(o_, 20, v);
  EXPECT_EQ(v->refs, 2u);
  QxObject* got = objGetter(o_, 20);
  EXPECT_EQ(got, v);
  EXPECT_EQ(v->refs, 3u);
  RuntimeUnlockObject(got);
  RuntimeUnlockObject(v);
  EXPECT_EQ(v->refs, 1u);  // the field's
}

// The word is filled with 0xAAAAAAAA before each case, so stray bits would show. Worked cases:
// 0xFFFF8001 keeps 0x8001, which sign-extends to -32767. 0x12345 keeps 0x2345. The byte 0xF0 reads
// back as -16, and 0x17F keeps 0x7F, which is 127.
TEST_F(FieldAccessors, NumericWidthsAndSignExtension) {
  struct Case {
    void (*set)(QxObject*, int32_t, int32_t);
    int32_t (*get)(QxObject*, int32_t);
    int32_t in, out;
  };
  const Case cases[] = {
      {qx::fields::intSetter, qx::fields::intGetter, -123456789, -123456789},
      {qx::fields::shortSetter, qx::fields::shortGetter, static_cast<int32_t>(0xFFFF8001), -32767},
      {qx::fields::shortSetter, qx::fields::shortGetter, 0x12345, 0x2345},
      {qx::fields::byteSetter, qx::fields::byteGetter, 0xF0, -16},
      {qx::fields::byteSetter, qx::fields::byteGetter, 0x17F, 127},
  };
  for (const Case& c : cases) {
    qx::objects::field<uint32_t>(o_, 24) = 0xAAAAAAAA;
    c.set(o_, 24, c.in);
    EXPECT_EQ(c.get(o_, 24), c.out) << c.in;
  }
  // After a byte write the top 24 bits of the word must still hold the fill pattern.
  qx::fields::byteSetter(o_, 24, 1);
  EXPECT_EQ(qx::objects::field<uint32_t>(o_, 24) & 0xFFFFFF00u, 0xAAAAAA00u) << "a byte write touches one byte";
}

// Only "True" in any ASCII case gives 1. A longer word, the empty string and "1" all give 0.
// booleanToText returns new strings that the caller must unlock.
TEST(FieldTexts, BooleanTextsUseKeywordEquality) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {{"True", 1}, {"TRUE", 1}, {"true", 1}, {"False", 0}, {"Truee", 0}, {"", 0}, {"1", 0}};
  for (const Case& c : cases) {
    QxString* s = qx::strings::fromCString(c.text);
    EXPECT_EQ(qx::fields::textToBoolean(s), c.value) << c.text;
    RuntimeUnlockString(s);
  }
  QxString* t = qx::fields::booleanToText(1);
  QxString* f = qx::fields::booleanToText(0);
  EXPECT_STREQ(qx::strings::text(t), "True");
  EXPECT_STREQ(qx::strings::text(f), "False");
  RuntimeUnlockString(t);
  RuntimeUnlockString(f);
}

// The table is created with 3 slots. An empty slot and index 0 give nil. A stored object comes
// back with one more count from either RuntimeProjectObject or RuntimePictureReference. Index 4
// raises an OutOfBoundsException that nothing handles, and the process exits with code 1.
TEST(ProjectObjects, SlotsGiveCountedReferencesAndNilForEmptyOrZero) {
  qxtest::ensureRuntimeClasses();
  QxClass* c = makeClass("Item", 24);
  qx::project::create(3);
  QxObject* item = qx::objects::create(c);
  // put adds no count: the single count from create now belongs to the table, which is why the
  // first lookup shows exactly 2.
  qx::project::put(2, item);  // the table takes the count
  EXPECT_EQ(RuntimeProjectObject(0), nullptr);
  EXPECT_EQ(RuntimeProjectObject(1), nullptr);  // e.g. the menu bar's slot
  QxObject* got = RuntimeProjectObject(2);
  EXPECT_EQ(got, item);
  EXPECT_EQ(item->refs, 2u);
  QxObject* pic = RuntimePictureReference(2);
  EXPECT_EQ(pic, item);
  EXPECT_EQ(item->refs, 3u);
  RuntimeUnlockObject(got);
  RuntimeUnlockObject(pic);
  EXPECT_EXIT(RuntimeProjectObject(4), ::testing::ExitedWithCode(1), "OutOfBoundsException was not handled");
}

}  // namespace

namespace {

// The dump goes to stderr. It starts with "QX live objects: ", lists each class with its live
// count right-aligned in six columns, and includes an allocator line. After both objects are
// released, Dumped no longer appears, so classes with no live objects are left out.
TEST(DebugDump, LiveObjectsByClassAndAllocatorBytesOnStderr) {
  qxtest::ensureRuntimeClasses();
  QxClass* c = qx::classes::create("Dumped", false);
  QxObject* a = qx::objects::create(c);
  QxObject* b = qx::objects::create(c);
  ::testing::internal::CaptureStderr();
  debugDumpObjects();
  std::string with = ::testing::internal::GetCapturedStderr();
  RuntimeUnlockObject(a);
  RuntimeUnlockObject(b);
  ::testing::internal::CaptureStderr();
  debugDumpObjects();
  std::string without = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(with.find("     2  Dumped\n"), std::string::npos) << with;
  EXPECT_EQ(without.find("Dumped"), std::string::npos) << without;
  // rfind from position 0 returning 0 checks that the output begins with the header.
  EXPECT_EQ(with.rfind("QX live objects: ", 0), 0u) << with;
  EXPECT_NE(without.find("QX block allocator: "), std::string::npos) << without;
}

}  // namespace
