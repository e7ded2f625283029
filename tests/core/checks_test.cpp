// Type tests, casts, the nil check, and how an exception that no handler
// takes ends the process.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/class_table.h"
#include "core/exceptions.h"
#include "core/exit_list.h"
#include "core/runtime_checks.h"
#include "image_builder.h"
#include "loader/entry_points.h"
#include "loader/startup.h"

namespace {

using ::testing::ExitedWithCode;

// Class table: 0 Window (external), 1 Shape (interface), 2 MyWindow
// (Window, Shape), 3 Other, 4 MyEnd (EndException).
class Checks : public ::testing::Test {
 protected:
  // Builds six records: MyWindow (size 120) extends Window and implements Shape, and Other has no
  // superclass. MyEnd names index 5, the external EndException that comes after it in the list, as
  // its superclass. ensureRuntimeClasses runs before build so the runtime classes exist when the
  // external records are looked up.
  void SetUp() override {
    qxtest::OwnClass shape;
    shape.isInterface = true;
    qxtest::OwnClass myWindow;
    myWindow.name = "MyWindow";
    myWindow.size = 120;
    myWindow.super = 0;
    myWindow.interfaces = {1};
    qxtest::OwnClass other;
    other.name = "Other";
    qxtest::OwnClass myEnd;
    myEnd.name = "MyEnd";
    myEnd.super = 5;
    qxtest::ensureRuntimeClasses();
    auto r = qx::class_table::build(img_.projectTable({img_.external("Window"), img_.own(shape), img_.own(myWindow),
                                                img_.own(other), img_.own(myEnd), img_.external("EndException")},
                                               {}),
                             {});
    ASSERT_TRUE(r.ok) << r.message;
  }
  // Each object starts with one count, which each test drops with RuntimeUnlockObject.
  QxObject* make(int32_t index) { return qx::objects::create(qx::class_table::get(index)); }
  qxtest::ImageBuilder img_;
};

// MyWindow is a Window (0) and itself (2) but not Other (3) or the interface Shape (1). Indices
// outside the table (99, -1) answer 0 rather than raising.
TEST_F(Checks, IsaFollowsTheSuperclassChainOnly) {
  QxObject* w = make(2);
  struct Case {
    int32_t index;
    int32_t expect;
  };
  const Case cases[] = {{0, 1}, {2, 1}, {3, 0}, {1, 0} /* interfaces are not superclasses */, {99, 0}, {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(RuntimeObjectIsa(w, c.index), c.expect) << c.index;
  // A nil object answers 0 for every index and raises nothing.
  for (int32_t i = 0; i < 6; i++) EXPECT_EQ(RuntimeObjectIsa(nullptr, i), 0) << i;
  RuntimeUnlockObject(w);
}

TEST_F(Checks, CastsOfNilAndOfMatchingClassesPass) {
  QxObject* w = make(2);
  // A nil object passes a cast to any class, so a cast never raises NilObjectException.
  for (int32_t i = 0; i < 6; i++) RuntimeCheckCast(nullptr, i);
  RuntimeCheckCast(w, 0);
  RuntimeCheckCast(w, 1);  // an interface the class implements
  RuntimeCheckCast(w, 2);
  EXPECT_EQ(w->refs, 1u);  // returned, and took no count
  RuntimeUnlockObject(w);
}

// Other is neither a Window nor an implementer of Shape, so both casts fail. The anchored pattern
// pins stderr to exactly the two message lines.
TEST_F(Checks, FailedCastRaisesIllegalCastException) {
  EXPECT_EXIT(RuntimeCheckCast(make(3), 0), ExitedWithCode(1),
              "^An exception of class IllegalCastException was not handled.\nThe application must shut down.\n$");
  EXPECT_EXIT(RuntimeCheckCast(make(3), 1), ExitedWithCode(1), "IllegalCastException");
}

// The expected message uses each name as passed, lower-case first letters included.
TEST_F(Checks, UnhandledExceptionsNameTheirClassAndExitNonZero) {
  const char* classes[] = {"NilObjectException", "OutOfBoundsException", "typeMismatchException",
                           "stackOverflowException", "RuntimeException"};
  for (const char* c : classes)
    EXPECT_EXIT(qx::exceptions::raiseNew(c), ExitedWithCode(qx::exceptions::kUnhandledExitStatus),
                std::string("An exception of class ") + c + " was not handled") << c;
  EXPECT_EXIT(RuntimeNilObject(), ExitedWithCode(1), "NilObjectException");
  // Any object can be raised and the message names its class, while raising nil is reported as
  // NilObjectException.
  EXPECT_EXIT(RuntimeRaiseException(make(2)), ExitedWithCode(1), "class MyWindow was not handled");
  EXPECT_EXIT(RuntimeRaiseException(nullptr), ExitedWithCode(1), "NilObjectException");
}

TEST_F(Checks, EndExceptionEndsSilentlyButItsSubclassesDoNot) {
  // Only EndException itself ends with status 0 and no output. MyEnd, a subclass, is reported like
  // any other exception, and ApplicationQuit also ends silently.
  EXPECT_EXIT(qx::exceptions::raiseNew("EndException"), ExitedWithCode(0), "^$");
  EXPECT_EXIT(RuntimeRaiseException(make(4)), ExitedWithCode(1), "class MyEnd was not handled");
  EXPECT_EXIT(ApplicationQuit(), ExitedWithCode(0), "^$");
}

// Destructor used as a marker: it takes the object off the exit list and writes a line that the
// death tests match on stderr.
void announceDestroyed(QxObject* o, QxClass*) {
  qx::exitlist::remove(o);
  std::fprintf(stderr, "torn down\n");
}

TEST_F(Checks, UnhandledExceptionTearsDownTheExitList) {
  QxClass* c = qx::classes::create("PortLike", false);
  c->destructor = announceDestroyed;
  auto body = [&] {
    QxObject* port = qx::objects::create(c);
    qx::exitlist::add(port);
    RuntimeNilObject();
  };
  // The marker must come after the unhandled message, so teardown runs once the message has been
  // printed.
  EXPECT_EXIT(body(), ExitedWithCode(1), "not handled.*\n.*torn down");
  auto quiet = [&] {
    qx::exitlist::add(qx::objects::create(c));
    qx::exceptions::raiseNew("EndException");
  };
  // Even a silent EndException runs the teardown, and the marker is the only output.
  EXPECT_EXIT(quiet(), ExitedWithCode(0), "^torn down\n$");
}

TEST_F(Checks, UnboundEntryPointRaisesRuntimeExceptionNamingIt) {
  EXPECT_EXIT(qx_unbound_entry("RuntimeShowURL"), ExitedWithCode(1),
              "RuntimeShowURL is not implemented.*\n.*class RuntimeException was not handled");
}

// Teardown destroys every listed object whatever its count. b holds two counts here, and the live
// count returning to its old value shows that both objects were freed.
TEST(ExitList, TeardownDestroysWhateverTheCountsAndEmptiesTheList) {
  qxtest::ensureRuntimeClasses();
  QxClass* c = qx::classes::create("Teardown", false);
  int32_t before = qx::objects::liveCount();
  QxObject* a = qx::objects::create(c);
  QxObject* b = qx::objects::create(c);
  RuntimeLockObject(b);  // two counts: destroyed anyway
  qx::exitlist::add(a);
  qx::exitlist::add(b);
  EXPECT_TRUE(qx::exitlist::contains(a));
  qx::exitlist::teardown();
  EXPECT_FALSE(qx::exitlist::contains(a));
  EXPECT_FALSE(qx::exitlist::contains(b));
  EXPECT_EQ(qx::objects::liveCount(), before);
}

}  // namespace
