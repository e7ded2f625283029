// Event handler lookup and its precedence rules, the hook, virtual table
// and interface table lookups, and the menu item events.
#include <gtest/gtest.h>

#include "core/application_class.h"
#include "core/application_state.h"
#include "core/class_table.h"
#include "core/events.h"
#include "core/field_accessors.h"
#include "core/menu_item_class.h"
#include "image_builder.h"

namespace {

// Distinct return values let a raise result show which handler ran. handlerWithArg doubles its
// argument.
extern "C" int32_t handlerA(QxObject*) { return 11; }
extern "C" int32_t handlerB(QxObject*) { return 22; }
extern "C" int32_t handlerC(QxObject*) { return 33; }
extern "C" int32_t handlerWithArg(QxObject*, int32_t x) { return x * 2; }

// A root class gets size 24, and a subclass copies its superclass's size so it is never smaller.
QxClass* sub(const char* name, QxClass* super) {
  QxClass* c = qx::classes::create(name, false);
  c->super = super;
  c->instanceSize = super ? super->instanceSize : 24;
  return c;
}

// Appends a handler under the given name, then releases the string made here.
void handle(QxClass* c, const char* name, void* code) {
  QxString* s = qx::strings::fromCString(name);
  qx::classes::appendHandler(c, s, code);
  RuntimeUnlockString(s);
}

// Base declares "Open"; the classes below it supply handlers.
class HandlerLookup : public ::testing::Test {
 protected:
  // Base declares Open and also handles it, and the tests expect lookups never to return that
  // handler.
  void SetUp() override {
    qxtest::ensureRuntimeClasses();
    base_ = sub("Base", nullptr);
    open_ = qx::classes::appendEvent(base_, "Open", "", "");
    handle(base_, "Open", (void*)handlerC);  // a class never handles its own event
  }
  // Makes a temporary instance, finds the handler for Base's Open and releases the instance. The
  // result may be null.
  void* lookup(QxClass* c) {
    QxObject* o = qx::objects::create(c);
    void* code = qx::events::findHandler(o, open_);
    RuntimeUnlockObject(o);
    return code;
  }
  QxClass* base_;
  QxEventDecl* open_;
};

// The class nearest below the declaring class wins: Mid's handler beats Leaf's, and Base's own is
// ignored, so Base finds nothing.
TEST_F(HandlerLookup, HandlerNearestTheDeclaringClassWins) {
  QxClass* mid = sub("Mid", base_);
  QxClass* leaf = sub("Leaf", mid);
  handle(mid, "Open", (void*)handlerA);
  handle(leaf, "Open", (void*)handlerB);
  EXPECT_EQ(lookup(leaf), (void*)handlerA);
  EXPECT_EQ(lookup(mid), (void*)handlerA);
  EXPECT_EQ(lookup(base_), nullptr);
}

// With no handler in Mid, Leaf's runs, so raise returns 22 instead of the default of -1.
TEST_F(HandlerLookup, SubclassHandlerRunsWhenNoOneNearerHandlesIt) {
  QxClass* leaf = sub("Leaf", sub("Mid", base_));
  handle(leaf, "Open", (void*)handlerB);
  QxObject* o = qx::objects::create(leaf);
  EXPECT_EQ(qx::events::raise(o, open_, -1), 22);
  RuntimeUnlockObject(o);
}

TEST_F(HandlerLookup, NamesMatchByKeywordEquality) {
  QxClass* leaf = sub("Leaf", base_);
  // "oPEN" answers the declared "Open".
  handle(leaf, "oPEN", (void*)handlerA);
  EXPECT_EQ(lookup(leaf), (void*)handlerA);
}

// Within one class's list, the later "OPEN" beats the earlier "Open", and the Close between them
// is not considered.
TEST_F(HandlerLookup, LaterHandlerOfTheSameNameInOneListWins) {
  QxClass* leaf = sub("Leaf", base_);
  handle(leaf, "Open", (void*)handlerA);
  handle(leaf, "Close", (void*)handlerC);
  handle(leaf, "OPEN", (void*)handlerB);
  EXPECT_EQ(lookup(leaf), (void*)handlerB);
}

// Mid redeclares OPEN, so Leaf's handler answers Mid's declaration rather than Base's open_, and
// the lookup finds nothing.
TEST_F(HandlerLookup, RedeclarationHidesHandlersBelowIt) {
  QxClass* mid = sub("Mid", base_);
  qx::classes::appendEvent(mid, "OPEN", "", "Boolean");  // declared anew
  QxClass* leaf = sub("Leaf", mid);
  handle(leaf, "Open", (void*)handlerB);
  EXPECT_EQ(lookup(leaf), nullptr);
  // The redeclaring class's own handlers answer the old declaration.
  handle(mid, "Open", (void*)handlerA);
  EXPECT_EQ(lookup(leaf), (void*)handlerA);
}

// Stranger does not descend from Base, so its handler named Open never answers Base's event.
TEST_F(HandlerLookup, ChainWithoutTheDeclaringClassFindsNothing) {
  QxClass* stranger = sub("Stranger", nullptr);
  handle(stranger, "Open", (void*)handlerA);
  EXPECT_EQ(lookup(stranger), nullptr);
}

// A Base instance has no usable handler, so raise returns the default 77. A Leaf instance passes 5
// to handlerWithArg and gets 10.
TEST_F(HandlerLookup, RaiseUsesTheDefaultWithoutHandlerAndPassesArguments) {
  QxEventDecl* ev = qx::classes::appendEvent(base_, "Twice", "x As Integer", "Integer");
  QxClass* leaf = sub("Leaf", base_);
  QxObject* o = qx::objects::create(base_);
  EXPECT_EQ(qx::events::raise(o, ev, 77, 5), 77);
  RuntimeUnlockObject(o);
  handle(leaf, "Twice", (void*)handlerWithArg);
  o = qx::objects::create(leaf);
  EXPECT_EQ(qx::events::raise(o, ev, 77, 5), 10);
  RuntimeUnlockObject(o);
}

TEST(RuntimeClassEvents, ControlSubclassActionAndApplicationOpenInAnyCase) {
  QxClass* app = qxtest::runtimeClass("Application");
  QxClass* myApp = sub("MyApp", app);
  handle(myApp, "open", (void*)handlerA);
  QxObject* o = qx::objects::create(myApp);
  // The handler named in lower case still answers Open, and the unhandled Close gives null.
  EXPECT_EQ(qx::events::findHandler(o, qx::application::event(qx::application::Event::Open)), (void*)handlerA);
  EXPECT_EQ(qx::events::findHandler(o, qx::application::event(qx::application::Event::Close)), nullptr);
  RuntimeUnlockObject(o);
}

// Handlers appended with handle carry declaration 0; Base's is then set to 0x1234. Key 0 finds
// Leaf's handler, and 0x1234 is found by going up to Base. An unknown key or a nil object gives
// null without raising.
TEST(HookCode, KeyComparesDeclarationWordsMostDerivedFirst) {
  qxtest::ensureRuntimeClasses();
  QxClass* base = sub("HookBase", nullptr);
  QxClass* leaf = sub("HookLeaf", base);
  handle(base, "X", (void*)handlerA);
  handle(leaf, "Y", (void*)handlerB);
  base->handlers->declaration = 0x1234;
  QxObject* o = qx::objects::create(leaf);
  EXPECT_EQ(RuntimeFindHookCode(o, 0), (void*)handlerB);
  EXPECT_EQ(RuntimeFindHookCode(o, 0x1234), (void*)handlerA);
  EXPECT_EQ(RuntimeFindHookCode(o, 0x9999), nullptr);
  EXPECT_EQ(RuntimeFindHookCode(nullptr, 0), nullptr);
  RuntimeUnlockObject(o);
}

// Indices: 0 and 1 are interfaces, 2 is the base class and 3 its subclass. The calls pass the
// object, a slot, and for interfaces the interface's index. Slot 1 of the vtable holds handlerC,
// and Run sits in slot 1 of interface 0.
TEST(VTables, VirtualAndInterfaceTables) {
  qxtest::ImageBuilder img;
  qxtest::OwnClass iface;
  iface.isInterface = true;
  iface.methods = {{"Run", nullptr}};
  qxtest::OwnClass other;
  other.isInterface = true;
  other.methods = {{"Stop", nullptr}};
  qxtest::OwnClass base;
  base.interfaces = {0};
  base.methods = {{"Run", (void*)handlerA}};
  base.vtable = {(void*)handlerB, (void*)handlerC};
  qxtest::OwnClass leaf;
  leaf.super = 2;
  qxtest::ensureRuntimeClasses();
  auto r = qx::class_table::build(img.projectTable({img.own(iface), img.own(other), img.own(base), img.own(leaf)}, {}), {});
  ASSERT_TRUE(r.ok) << r.message;
  QxObject* b = qx::objects::create(qx::class_table::get(2));
  QxObject* l = qx::objects::create(qx::class_table::get(3));
  EXPECT_EQ(FindVTableCode(b, 1), (void*)handlerC);
  EXPECT_EQ(FindInterfaceVTableCode(b, 1, 0), (void*)handlerA);
  // Leaf has no methods of its own, yet it answers through the interface table of its superclass.
  EXPECT_EQ(FindInterfaceVTableCode(l, 1, 0), (void*)handlerA);  // implemented by the superclass only
  EXPECT_EQ(FindInterfaceVTableCode(l, 1, 1), nullptr);          // not implemented
  RuntimeUnlockObject(b);
  RuntimeUnlockObject(l);
  // A nil object raises NilObjectException for both kinds of lookup instead of returning null.
  EXPECT_EXIT(FindVTableCode(nullptr, 0), ::testing::ExitedWithCode(1), "NilObjectException was not handled");
  EXPECT_EXIT(FindInterfaceVTableCode(nullptr, 1, 0), ::testing::ExitedWithCode(1),
              "NilObjectException was not handled");
}

// Action handlers that report the event as handled (1) or not (0).
extern "C" int32_t quitHandledByApp(QxObject*) { return 1; }
extern "C" int32_t quitNotHandledByApp(QxObject*) { return 0; }

// The handled item must be checked first: the quit flag is never cleared here, and the plain item
// sets it. Raising the enable event returns false but still sets the item's enabled field to 1.
TEST(MenuItems, QuitMenuItemEnablesItselfAndQuitsUnlessItsActionIsHandled) {
  QxClass* quit = qxtest::runtimeClass("QuitMenuItem");
  QxClass* keeps = sub("KeepRunningQuit", quit);
  handle(keeps, "Action", (void*)quitHandledByApp);
  QxClass* plain = sub("PlainQuit", quit);

  QxObject* item = qx::objects::create(keeps);
  EXPECT_TRUE(qx::events::raiseBoolean(item, qx::menuitem::enableMenuEvent()) == false);
  EXPECT_EQ(qx::objects::field<uint8_t>(item, qx::menuitem::kEnabled), 1);
  EXPECT_TRUE(qx::events::raiseBoolean(item, qx::menuitem::actionEvent()));
  EXPECT_FALSE(qx::application::quitFlag());
  RuntimeUnlockObject(item);

  item = qx::objects::create(plain);
  EXPECT_TRUE(qx::events::raiseBoolean(item, qx::menuitem::actionEvent()));
  EXPECT_TRUE(qx::application::quitFlag());
  RuntimeUnlockObject(item);
}

// The setter adds a count (1 to 2) and the MenuItem destructor drops it (back to 1). The test then
// releases its own reference.
TEST(MenuItems, MenuItemDestructorReleasesItsStrings) {
  QxClass* menuItem = qxtest::runtimeClass("MenuItem");
  QxObject* item = qx::objects::create(menuItem);
  QxString* text = qx::strings::fromCString("Quit");
  stringSetter(item, qx::menuitem::kText, text);
  EXPECT_EQ(text->refs, 2u);
  RuntimeUnlockObject(item);
  EXPECT_EQ(text->refs, 1u);
  RuntimeUnlockString(text);
}

}  // namespace
