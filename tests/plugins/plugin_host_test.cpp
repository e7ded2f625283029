// The plug-in host with the probe plug-ins: registration of control
// definitions (versions 4, 3, 1 and an ignored 2), property descriptors and
// host field access, declarations, events, interfaces, classes, extensions,
// global methods, class lookup order and the host functions.
#include <gtest/gtest.h>

#include "core/class_members.h"
#include "core/class_registry.h"
#include "core/events.h"
#include "core/objects.h"
#include "ui/control_class.h"
#include "plugin_fixture.h"
#include "plugins/plugin_abi.h"
#include "plugins/plugin_host.h"

extern "C" {
QxObject* PluginNewInstance(const char* className);
void* GetEventInstance(QxObject* control, uint32_t handle);
void* GetInterfaceRoutine(QxObject* o, const char* iface, const char* routine);
QxString* ZOLTBuildString(const char* bytes, int32_t length);
QxString* PluginDefaultControlFont();
QxString* PluginDefaultControlCaption();
int32_t PluginDefaultControlFontSize();
QxString* PluginInterpretConstantValue(QxString* s);
void ZOLTLockObject(QxObject* o);
void ZOLTUnlockObject(QxObject* o);
void ZOLTLockString(QxString* s);
void ZOLTUnlockString(QxString* s);
void GetControlBounds(QxObject* control, qx::plugin_abi::Bounds16* out);
int32_t GetControlVisible(QxObject* control);
void SetControlVisible(QxObject* control, int32_t visible);
}

namespace {

using namespace plugtest;

// The plug-ins are installed once for the whole suite, and every test shares the classes and
// globals they registered.
class PluginHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { installAll(); }
};

// Casts a raw entry point to a function with the given result and argument types and calls it;
// those types must match what the host or plug-in defined.
template <typename R, typename... A>
R call(void* f, A... args) {
  return reinterpret_cast<R (*)(A...)>(f)(args...);
}

QxString* text(const char* z) { return qx::strings::fromCString(z); }

TEST_F(PluginHost, ControlClassIsARectControlWithTheDataBehindOffset92) {
  // The lower-case name still finds ProbeControl.
  QxClass* c = pluginClass("probecontrol");
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(qx::strings::text(c->super->name), "RectControl");
  // The 92 bytes of the control part, followed by the definition's 24 data bytes.
  EXPECT_EQ(c->instanceSize, 92 + 24);
  EXPECT_EQ(qx::registry::findC("ProbeControl"), nullptr) << "plug-in classes stay out of the runtime's registry";
}

TEST_F(PluginHost, HostFieldPropertiesReadAndWriteBehindTheControlPart) {
  QxClass* c = pluginClass("ProbeControl");
  QxObject* o = PluginNewInstance("ProbeControl");
  ASSERT_NE(o, nullptr);
  QxPropertyNode* count = property(c, "Count");
  ASSERT_NE(count, nullptr);
  EXPECT_STREQ(qx::strings::text(count->type), "Integer") << "type names match in any case";
  // slot 0 stored 5 at data offset 20: the getter with parameter 20 reads offset 112
  EXPECT_EQ(qx::objects::field<int32_t>(o, 112), 5);
  EXPECT_EQ(call<int32_t>(count->getter, o, int32_t(count->parameter)), 5);
  // A setter takes the object, the parameter word and the new value.
  call<void>(count->setter, o, int32_t(count->parameter), int32_t(-9));
  EXPECT_EQ(qx::objects::field<int32_t>(o, 112), -9);

  QxPropertyNode* flag = property(c, "Flag");
  call<void>(flag->setter, o, int32_t(flag->parameter), int32_t(0x100));  // only the low byte counts
  // 0x100 has a zero low byte, so the flag reads back as 0.
  EXPECT_EQ(call<int32_t>(flag->getter, o, int32_t(flag->parameter)), 0);
  call<void>(flag->setter, o, int32_t(flag->parameter), int32_t(1));
  // Flag lives at data offset 0, so at byte 92 of the object.
  EXPECT_EQ(qx::objects::field<uint8_t>(o, 92), 1);

  QxPropertyNode* label = property(c, "Label");
  QxString* s = text("hello");
  call<void>(label->setter, o, int32_t(label->parameter), s);
  // Two references: the caller's and the field's.
  EXPECT_EQ(s->refs, 2u) << "the field keeps a reference";
  // The getter hands back the same string with a reference of its own, which the unlock at the
  // next step drops.
  QxString* got = call<QxString*>(label->getter, o, int32_t(label->parameter));
  EXPECT_EQ(got, s);
  RuntimeUnlockString(got);
  call<void>(label->setter, o, int32_t(label->parameter), static_cast<QxString*>(nullptr));
  EXPECT_EQ(s->refs, 1u) << "the old value is released";
  RuntimeUnlockString(s);

  QxPropertyNode* thing = property(c, "Thing");
  ASSERT_NE(thing, nullptr) << "a class name is a property type";
  QxObject* coll = PluginNewInstance("Collection");
  call<void>(thing->setter, o, int32_t(thing->parameter), coll);
  // The field holds a second reference to the Collection.
  EXPECT_EQ(coll->refs, 2u);
  call<void>(thing->setter, o, int32_t(thing->parameter), static_cast<QxObject*>(nullptr));
  EXPECT_EQ(coll->refs, 1u) << "the old object is released";
  qx::objects::release(o);
  qx::objects::release(coll);
}

// An unknown type, or a host field outside the instance (which the host's
// accessors would read and write past the object), skips that property only.
TEST_F(PluginHost, UnusablePropertiesSkipOnlyThemselves) {
  QxClass* c = pluginClass("ProbeControl");
  EXPECT_EQ(property(c, "Weird"), nullptr);
  // An unknown type and a field that reaches past the 24 data bytes are each dropped, while the
  // properties around them remain.
  EXPECT_EQ(property(c, "Beyond"), nullptr);
  EXPECT_NE(property(c, "Count"), nullptr) << "the last four data bytes are inside";
  EXPECT_EQ(property(pluginClass("ProbePlain"), "Outside"), nullptr);
  EXPECT_NE(property(c, "Computed"), nullptr);
  EXPECT_NE(property(c, "Visible"), nullptr) << "the RectControl properties are inherited";
}

TEST_F(PluginHost, PluginAccessorsGetTheRecordsParameter) {
  QxClass* c = pluginClass("ProbeControl");
  // Computed uses the plug-in's own accessors, and they receive the record's parameter 7.
  QxPropertyNode* p = property(c, "Computed");
  QxObject* o = PluginNewInstance("ProbeControl");
  EXPECT_EQ(p->parameter, 7u);
  call<void>(p->setter, o, int32_t(p->parameter), int32_t(10));  // stores 10 - 7
  // The setter stored 3, and the getter returns 2 × 7 + 3 = 17.
  EXPECT_EQ(call<int32_t>(p->getter, o, int32_t(p->parameter)), 7 * 2 + 3);
  qx::objects::release(o);
}

TEST_F(PluginHost, MethodsWithInvalidDeclarationsAreSkipped) {
  QxClass* c = pluginClass("ProbeControl");
  QxMethodNode* twice = method(c, "Twice");
  ASSERT_NE(twice, nullptr);
  // Twice ignores its receiver, so a null object is passed; 21 doubles to 42.
  EXPECT_EQ(call<int32_t>(twice->record.code, static_cast<QxObject*>(nullptr), int32_t(21)), 42);
  EXPECT_EQ(twice->record.paramCount, 1u);
  EXPECT_EQ(method(c, "Broken"), nullptr) << "unknown parameter type";
  EXPECT_EQ(method(c, "Unclosed"), nullptr) << "missing )";
  EXPECT_NE(method(c, "ByRefOk"), nullptr) << "ByRef, ByVal and a plug-in class as types";
}

TEST_F(PluginHost, AMethodWithASetterCanBeReadAndAssigned) {
  void* get = qx::members::find('M', "ProbeControl", "Item");
  // The assignable form is looked up with a lower-case name and is still found.
  void* set = qx::members::find('W', "ProbeControl", "item");
  ASSERT_NE(get, nullptr);
  ASSERT_NE(set, nullptr);
  QxString* s = call<QxString*>(get, static_cast<QxObject*>(nullptr), int32_t(1));
  EXPECT_EQ(std::string(qx::strings::text(s)), "item");
  RuntimeUnlockString(s);
  // The setter is called with index 6 and a null value; ProbeLastItemSet then reports the index it
  // received.
  call<void>(set, static_cast<QxObject*>(nullptr), int32_t(6), static_cast<QxString*>(nullptr));
  EXPECT_EQ(call<int32_t>(global("ProbeLastItemSet")), 6);
}

TEST_F(PluginHost, EventsGetHandlesAndFindTheApplicationsHandler) {
  QxClass* c = pluginClass("ProbeControl");
  QxEventDecl* ping = event(c, "Ping");
  ASSERT_NE(ping, nullptr);
  EXPECT_STREQ(qx::strings::text(ping->params), "n As Integer");
  EXPECT_STREQ(qx::strings::text(ping->result), "Boolean");
  EXPECT_EQ(event(c, "Bad"), nullptr);
  QxObject* o = PluginNewInstance("ProbeControl");
  // An event's handle is the address of its declaration, cut to 32 bits.
  uint32_t pingHandle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ping));
  EXPECT_EQ(GetEventInstance(o, pingHandle), nullptr) << "no handler";
  EXPECT_EQ(GetEventInstance(nullptr, pingHandle), nullptr);
  EXPECT_EQ(GetEventInstance(o, 0), nullptr);
  // The definition's event instance handles Control's Open with the
  // plug-in's export 0.
  void* open = qx::events::findHandler(o, qx::ui::controlEvent(qx::ui::ControlEvent::Open));
  ASSERT_NE(open, nullptr);
  // The handler found is the plug-in's export 0, which returns 42.
  EXPECT_EQ(call<int32_t>(open, o), 42);
  qx::objects::release(o);
}

TEST_F(PluginHost, KnownInterfacesAreAddedAndUnknownOnesSkipped) {
  QxClass* c = pluginClass("ProbeControl");
  EXPECT_TRUE(qx::classes::implements(c, qx::registry::findC("actionSource")));
  int n = 0;
  for (QxInterfaceNode* i = c->interfaces; i; i = i->next) n++;
  // Only the interface the runtime knows was added; the unknown one was skipped.
  EXPECT_EQ(n, 1);
}

TEST_F(PluginHost, ConstructAndDestroyCallBehaviourSlots) {
  // ProbeDestroyed counts the destructor calls, so a single create-and-release raises it by one.
  int32_t before = call<int32_t>(global("ProbeDestroyed"));
  QxObject* o = PluginNewInstance("ProbeControl");
  qx::objects::release(o);
  EXPECT_EQ(call<int32_t>(global("ProbeDestroyed")), before + 1);
}

TEST_F(PluginHost, VersionTwoRegistersNothingAndVersionThreeSkipsVersionFourFields) {
  EXPECT_EQ(pluginClass("ProbeVersionTwo"), nullptr);
  QxClass* three = pluginClass("ProbeThree");
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->interfaces, nullptr);
  QxObject* o = PluginNewInstance("ProbeThree");
  // A version 3 definition has no event instances, so even its own Click event gives null.
  EXPECT_EQ(GetEventInstance(o, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(event(three, "Click")))), nullptr);
  qx::objects::release(o);
  EXPECT_NE(pluginClass("ProbeThreeClass"), nullptr) << "version 3 may register classes";
}

TEST_F(PluginHost, VersionOneRecordsAreConverted) {
  QxClass* c = pluginClass("ProbeOne");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(call<int32_t>(global("ProbeOneOffset")), 92) << "the data offset is copied back";
  QxPropertyNode* level = property(c, "Level");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(property(c, "Odd"), nullptr);
  QxObject* o = PluginNewInstance("ProbeOne");
  call<void>(level->setter, o, int32_t(level->parameter), int32_t(77));
  // Level sits at data offset 4, behind the 92-byte control part.
  EXPECT_EQ(qx::objects::field<int32_t>(o, 92 + 4), 77);
  QxMethodNode* triple = method(c, "Triple");
  ASSERT_NE(triple, nullptr);
  // Triple multiplies by three: 5 gives 15.
  EXPECT_EQ(call<int32_t>(triple->record.code, o, int32_t(5)), 15) << "the export numbered in the record";
  EXPECT_NE(event(c, "Changed"), nullptr);
  qx::objects::release(o);
  EXPECT_EQ(call<int32_t>(global("ProbeNegate"), int32_t(4)), -4);
  EXPECT_EQ(pluginClass("ProbeOneClass"), nullptr) << "version 1 cannot register classes";
}

TEST_F(PluginHost, PlainClassesExtensionsAndDuplicates) {
  QxObject* before = PluginNewInstance("ProbePlain");
  int32_t constructed = call<int32_t>(global("ProbePlainConstructed"));
  ASSERT_NE(before, nullptr);
  // A plain class has no superclass.
  EXPECT_EQ(before->cls->super, nullptr);
  // Names ignore case here too, and each call constructs a new instance.
  QxObject* again = PluginNewInstance("probeplain");
  EXPECT_EQ(call<int32_t>(global("ProbePlainConstructed")), constructed + 1);
  QxMethodNode* describe = method(before->cls, "Describe");
  ASSERT_NE(describe, nullptr) << "the extension added its method";
  EXPECT_EQ(call<int32_t>(describe->record.code, before), 99);
  EXPECT_NE(property(before->cls, "Extra"), nullptr);
  EXPECT_NE(event(before->cls, "Poked"), nullptr);
  qx::objects::release(before);
  qx::objects::release(again);
  EXPECT_EQ(PluginNewInstance("NoSuchClass"), nullptr);
  EXPECT_EQ(PluginNewInstance(nullptr), nullptr);
}

TEST_F(PluginHost, ClassLookupTriesRuntimeClassesThenControlsThenPlainClasses) {
  // The probe registered a control named Collection and a plain class named
  // like its control ProbeNoPane: the runtime's class and the control win.
  EXPECT_EQ(pluginClass("Collection"), qx::registry::findC("Collection"));
  QxClass* noPane = pluginClass("ProbeNoPane");
  // ProbeNoPane resolves to the control, which inherits from RectControl, and not to the plain
  // class of the same name.
  ASSERT_NE(noPane, nullptr);
  EXPECT_STREQ(qx::strings::text(noPane->super->name), "RectControl");
  QxObject* c = PluginNewInstance("Collection");
  EXPECT_EQ(c->cls, qx::registry::findC("Collection"));
  qx::objects::release(c);
}

TEST_F(PluginHost, GlobalMethodsAndTheResolver) {
  // Global names ignore case; probeadd adds its two arguments.
  EXPECT_EQ(call<int32_t>(global("probeadd"), int32_t(2), int32_t(3)), 5);
  EXPECT_EQ(global("ProbeBad"), nullptr);
  EXPECT_EQ(global("NoSuchGlobal"), nullptr);
  // ProbeUnknownIsNull returns nonzero when the resolver gave null for a name it does not know.
  EXPECT_TRUE(call<int32_t>(global("ProbeUnknownIsNull"))) << "an unknown name resolves to null";
}

TEST_F(PluginHost, DefaultsStringsAndReferences) {
  EXPECT_EQ(PluginDefaultControlFontSize(), 12);
  QxString* caption = PluginDefaultControlCaption();
  QxString* font = PluginDefaultControlFont();
  EXPECT_STREQ(qx::strings::text(caption), "Untitled");
  EXPECT_STREQ(qx::strings::text(font), "System");
  QxString* same = PluginInterpretConstantValue(caption);
  // Interpreting the caption returns the same string with one more reference, so refs goes from 1
  // to 2.
  EXPECT_EQ(same, caption);
  EXPECT_EQ(caption->refs, 2u);
  ZOLTLockString(caption);
  EXPECT_EQ(caption->refs, 3u);
  ZOLTUnlockString(caption);
  ZOLTUnlockString(caption);
  // Three unlocks drop the references from 3 to 0, and the single unlock of the font drops its
  // only reference.
  ZOLTUnlockString(caption);
  ZOLTUnlockString(font);
  QxString* built = ZOLTBuildString("abc\0d", 5);
  // The embedded NUL is kept, so all 5 bytes count.
  EXPECT_EQ(qx::strings::length(built), 5);
  EXPECT_EQ(built->refs, 1u);
  ZOLTUnlockString(built);
  // A zero length builds no string.
  EXPECT_EQ(ZOLTBuildString("x", 0), nullptr);

  QxObject* o = PluginNewInstance("Collection");
  ZOLTLockObject(o);
  EXPECT_EQ(o->refs, 2u);
  ZOLTUnlockObject(o);
  // Two unlocks balance the lock and the reference from PluginNewInstance.
  ZOLTUnlockObject(o);
}

TEST_F(PluginHost, ControlQueries) {
  QxObject* o = PluginNewInstance("ProbeControl");
  // The control part keeps its bounds as four 16-bit values at byte 42 of the object, in the order
  // top, left, bottom, right, and GetControlBounds reads them from there.
  auto& f = *reinterpret_cast<qx::plugin_abi::Bounds16*>(reinterpret_cast<uint8_t*>(o) + 42);
  f = {10, 20, 30, 60};
  qx::plugin_abi::Bounds16 b{};
  GetControlBounds(o, &b);
  EXPECT_EQ(b.top, 10);
  EXPECT_EQ(b.left, 20);
  EXPECT_EQ(b.bottom, 30);
  EXPECT_EQ(b.right, 60);
  GetControlBounds(nullptr, &b);  // nothing happens
  // A null output pointer is ignored as well.
  GetControlBounds(o, nullptr);
  SetControlVisible(o, 0);
  EXPECT_EQ(GetControlVisible(o), 0);
  SetControlVisible(o, 1);
  EXPECT_EQ(GetControlVisible(o), 1);
  qx::objects::release(o);
}

}  // namespace

extern "C" {
QxObject* newPicture(int32_t w, int32_t h, int32_t depth);
void lockPictureDescription(QxObject* picture, uint32_t* description);
void unlockPictureDescription(QxObject* picture, uint32_t* description);
QxObject* ZOLTBuildPictureFromPictureDescription(const uint32_t* description);
QxObject* ZOLTGetControlGraphics(QxObject* control);
void* GetControlHWND(QxObject* control);
void ZOLTSetSpecialBackground(QxObject* control, uint32_t* colour);
}

namespace {

TEST_F(PluginHost, PictureDescriptionsGiveTheSizeAndBuildCopies) {
  QxObject* p = newPicture(7, 5, 32);
  ASSERT_NE(p, nullptr);
  // Preset to ones, so the test shows that locking overwrites the words.
  uint32_t d[4] = {1, 1, 1, 1};
  lockPictureDescription(p, d);
  // Word 2 is the width and word 3 the height, 7 by 5.
  EXPECT_EQ(d[2], 7u);
  EXPECT_EQ(d[3], 5u);
  QxObject* copy = ZOLTBuildPictureFromPictureDescription(d);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, p);
  uint32_t c[4] = {};
  lockPictureDescription(copy, c);
  EXPECT_EQ(c[2], 7u);
  EXPECT_EQ(c[3], 5u);
  unlockPictureDescription(p, d);
  // Unlocking clears word 0, so building from the description afterwards gives null.
  EXPECT_EQ(d[0], 0u);
  EXPECT_EQ(ZOLTBuildPictureFromPictureDescription(d), nullptr) << "an unlocked description holds no image";
  lockPictureDescription(nullptr, c);
  // A null picture gives a zero size.
  EXPECT_EQ(c[2], 0u);
  qx::objects::release(copy);
  qx::objects::release(p);
}

TEST_F(PluginHost, AControlOutsideAnyWindowHasNoPaneGraphicsOrHandle) {
  QxObject* o = PluginNewInstance("ProbeControl");
  EXPECT_EQ(ZOLTGetControlGraphics(o), nullptr);
  EXPECT_EQ(GetControlHWND(o), nullptr);
  EXPECT_EQ(GetControlHWND(nullptr), nullptr);
  uint32_t colour = 0;
  ZOLTSetSpecialBackground(o, &colour);
  EXPECT_EQ(colour, 0xFFFFFFu) << "white when nothing lies behind the control";
  // A null colour pointer is ignored.
  ZOLTSetSpecialBackground(o, nullptr);
  qx::objects::release(o);
}

}  // namespace
