// The exception unwinder against hand-written functions that imitate
// compiled code (compiled_frames.S): handlers, releases of locals and
// temporaries, the 0x07 entry, callee-saved registers, runtime frames in
// between, and what happens when no handler matches.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/class_table.h"
#include "core/exceptions.h"
#include "core/runtime_classes.h"
#include "core/unwinder.h"
#include "image_builder.h"

extern "C" {
extern char cf_code_begin[], cf_code_end[];
int32_t cf_outer(void* fn);
int32_t cf_outer_oob(void* fn);
int32_t cf_middle();
int32_t cf_middle_handles();
int32_t cf_middle_skips();
void cf_inner();
void cf_raise_argument();
void cf_string_argument();
int32_t cf_call_checked(int32_t (*fn)(void*), void* arg, int32_t* registersKept);

// Shared with the assembly functions.
QxObject* g_caught;
QxObject* g_middleObject;
QxString* g_middleString;
uint32_t g_middleEbp;
uint32_t g_seenObject;
uint32_t g_seenString;
void* g_innerFunction;
QxObject* g_raiseArgument;
QxString* g_raiseString;

// A runtime function between compiled frames: it raises, so the String
// argument that its caller's call-site record names must be released.
void test_raise_with_string(int32_t, QxString*) { qx::exceptions::raiseNew("OutOfBoundsException"); }

// A runtime frame larger than a page between two compiled frames.
int32_t test_big_runtime_frame() {
  volatile char buffer[6000];
  buffer[0] = 1;
  buffer[5999] = buffer[0];
  return cf_middle();
}
}

namespace {

int gDestroyed = 0;
void countDestroyed(QxObject*, QxClass*) { gDestroyed++; }
void announceDestroyed(QxObject*, QxClass*) { std::fprintf(stderr, "local released\n"); }

class Unwinder : public ::testing::Test {
 protected:
  void SetUp() override {
    qxtest::ensureRuntimeClasses();
    table_[0] = qx::runtime_classes::get(qx::runtime_classes::Id::RuntimeException);
    table_[1] = qx::runtime_classes::get(qx::runtime_classes::Id::NilObjectException);
    table_[2] = qx::runtime_classes::get(qx::runtime_classes::Id::OutOfBoundsException);
    qx::class_table::setForTesting(table_, 3);
    qx::unwind::clearCodeRanges();
    qx::unwind::addCodeRange(cf_code_begin, cf_code_end - cf_code_begin);
    local_ = qx::classes::create("Local", false);
    local_->destructor = countDestroyed;
    g_caught = nullptr;
    g_middleEbp = 0;
    g_seenObject = g_seenString = 0xFFFFFFFF;
    g_innerFunction = reinterpret_cast<void*>(cf_inner);
    gDestroyed = 0;
  }
  // Gives cf_middle an object local and a String local; the test keeps a
  // second reference to the string to watch its count.
  void giveMiddleLocals() {
    g_middleObject = qx::objects::create(local_);
    g_middleString = qx::strings::fromCString("held by a frame");
    RuntimeLockString(g_middleString);
  }
  // Takes the caught exception: its class name, and one count released.
  std::string takeCaught() {
    if (!g_caught) return "(none)";
    std::string name = qx::strings::text(g_caught->cls->name);
    EXPECT_EQ(g_caught->refs, 1u) << "the handler's slot holds the only count";
    RuntimeUnlockObject(g_caught);
    g_caught = nullptr;
    return name;
  }
  QxClass* table_[3];
  QxClass* local_;
};

TEST_F(Unwinder, HandlerCatchesTwoCallsDeeperAfterTheCalleesLocalsWentAway) {
  giveMiddleLocals();
  int32_t before = qx::objects::liveCount();
  EXPECT_EQ(cf_outer(reinterpret_cast<void*>(cf_middle)), 1);
  EXPECT_EQ(takeCaught(), "NilObjectException");
  EXPECT_EQ(gDestroyed, 1);
  EXPECT_EQ(g_middleString->refs, 1u) << "the frame's reference was released";
  EXPECT_EQ(g_seenObject, 0u) << "the object local was cleared";
  EXPECT_EQ(g_seenString, 0u) << "the String local was cleared";
  EXPECT_EQ(qx::objects::liveCount(), before - 1);
  RuntimeUnlockString(g_middleString);
}

TEST_F(Unwinder, HandlerReturnsIntoRuntimeCodeWithCalleeSavedRegistersIntact) {
  giveMiddleLocals();
  int32_t kept = 0;
  int32_t result = cf_call_checked(reinterpret_cast<int32_t (*)(void*)>(cf_outer),
                                   reinterpret_cast<void*>(cf_middle), &kept);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(kept, 1) << "EBX, ESI and EDI must be those of the caller";
  EXPECT_EQ(takeCaught(), "NilObjectException");
  RuntimeUnlockString(g_middleString);
}

TEST_F(Unwinder, EntryZeroSevenSkipsOnlyTheHandlersOfItsOwnFunction) {
  EXPECT_EQ(cf_outer(reinterpret_cast<void*>(cf_middle_handles)), 2);
  EXPECT_EQ(takeCaught(), "NilObjectException");
  EXPECT_EQ(cf_outer(reinterpret_cast<void*>(cf_middle_skips)), 1);
  EXPECT_EQ(takeCaught(), "NilObjectException");
}

TEST_F(Unwinder, CallArgumentsNamedByTheCallSiteRecordAreReleased) {
  QxObject* x = qx::objects::create(table_[2]);  // the argument's count
  g_raiseArgument = x;
  g_innerFunction = reinterpret_cast<void*>(cf_raise_argument);
  EXPECT_EQ(cf_outer(reinterpret_cast<void*>(cf_middle_handles)), 2);
  EXPECT_EQ(g_caught, x);
  EXPECT_EQ(takeCaught(), "OutOfBoundsException");  // one count: the temporary was released

  QxString* s = qx::strings::fromCString("temporary");
  RuntimeLockString(s);
  g_raiseString = s;
  g_innerFunction = reinterpret_cast<void*>(cf_string_argument);
  EXPECT_EQ(cf_outer(reinterpret_cast<void*>(cf_middle_handles)), 2);
  EXPECT_EQ(takeCaught(), "OutOfBoundsException");
  EXPECT_EQ(s->refs, 1u);
  RuntimeUnlockString(s);
}

TEST_F(Unwinder, WalksThroughALargeRuntimeFrame) {
  giveMiddleLocals();
  EXPECT_EQ(cf_outer(reinterpret_cast<void*>(test_big_runtime_frame)), 1);
  EXPECT_EQ(takeCaught(), "NilObjectException");
  EXPECT_EQ(gDestroyed, 1);
  RuntimeUnlockString(g_middleString);
}

TEST_F(Unwinder, HandlerOfAnotherClassDoesNotCatchButLocalsAreReleased) {
  local_->destructor = announceDestroyed;
  giveMiddleLocals();
  EXPECT_EXIT(cf_outer_oob(reinterpret_cast<void*>(cf_middle)), ::testing::ExitedWithCode(1),
              "^local released\nAn exception of class NilObjectException was not handled");
}

TEST_F(Unwinder, CodeOutsideTheRegisteredRangesIsNeverRead) {
  qx::unwind::clearCodeRanges();  // the frames now look like runtime frames
  giveMiddleLocals();
  EXPECT_EXIT(cf_outer(reinterpret_cast<void*>(cf_middle)), ::testing::ExitedWithCode(1),
              "NilObjectException was not handled");
  qx::objects::release(g_middleObject);
  RuntimeUnlockString(g_middleString);
  RuntimeUnlockString(g_middleString);
}

}  // namespace
