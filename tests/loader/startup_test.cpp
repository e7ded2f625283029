// RuntimeInit on in-memory images: the application class and its "Open"
// handler, the project items, the application information, and RuntimeRun.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/application_state.h"
#include "core/class_descriptor.h"
#include "core/class_table.h"
#include "core/exit_list.h"
#include "core/project_objects.h"
#include "core/runtime_classes.h"
#include "image_builder.h"
#include "core/app_info.h"
#include "core/loaded_image.h"
#include "loader/startup.h"

namespace {

QxObject* gOpenedBy = nullptr;
int gOpenCalls = 0;
extern "C" int32_t openA(QxObject* app) {
  gOpenCalls++;
  gOpenedBy = app;
  return 0;
}
extern "C" int32_t openB(QxObject* app) { return openA(app) + 100; }

// Bytes of a stream held in 32-bit words (kind word, then fields).
struct ItemBytes {
  std::vector<uint8_t> bytes;
  void byte(uint8_t b) { bytes.push_back(b); }
  void be32(uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) byte(static_cast<uint8_t>(v >> s));
  }
  void counted(const char* s) {
    byte(static_cast<uint8_t>(std::strlen(s)));  // compact integer below 64
    for (const char* p = s; *p; p++) byte(static_cast<uint8_t>(*p));
  }
  // kind, then head words, then the bytes (padded to words).
  std::vector<uint32_t> item(std::vector<uint32_t> head) const {
    std::vector<uint32_t> w = std::move(head);
    size_t at = w.size();
    w.resize(at + (bytes.size() + 3) / 4);
    std::memcpy(w.data() + at, bytes.data(), bytes.size());
    return w;
  }
};

std::vector<uint32_t> appInfoItem(bool truncated) {
  ItemBytes s;
  s.byte(1);
  s.be32(0);
  s.be32(13);  // charset region: Shift-JIS
  s.byte(2);   // file types
  for (const char* f : {"text", "R*ch", "TEXT", "", "Vsk Savegame", "Vsk!", "INST", ".dat"}) s.counted(f);
  s.byte(2);  // messages
  s.counted("first");
  s.counted("second");
  s.byte(0);  // no MDI
  s.counted("Editor");
  if (truncated) s.bytes.resize(s.bytes.size() - 3);
  return s.item({4, 0, static_cast<uint32_t>(s.bytes.size())});
}

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    gOpenCalls = 0;
    gOpenedBy = nullptr;
    qx::appinfo::resetForTesting();
    // The tables here live outside any image: forget the image an earlier
    // test of this program loaded, whose data block would bound them (they
    // would be rejected, and the rejection's alert waits on a display).
    qx::image::setLoaded({});
  }
  const uint32_t* appClass(const char* name, void* open) {
    qxtest::OwnClass c;
    c.name = name;
    c.size = 32;
    c.super = 0;  // the external Application
    if (open) c.handlers = {{"Open", open}};
    return img_.own(c);
  }
  qxtest::ImageBuilder img_;
};

TEST_F(Startup, WithoutApplicationSubclassTheRuntimeApplicationIsCreated) {
  RuntimeInit(img_.projectTable({img_.external("Application"), img_.external("Window")}, {}));
  QxObject* app = getAppObject();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->cls, qx::runtime_classes::get(qx::runtime_classes::Id::Application));
  EXPECT_EQ(app->refs, 2u);
  EXPECT_EQ(gOpenCalls, 0);
  EXPECT_EQ(qx::application::applicationClassIndex(), -1);
  RuntimeUnlockObject(app);
}

TEST_F(Startup, TheLastApplicationSubclassWinsAndItsOpenRuns) {
  RuntimeInit(img_.projectTable(
      {img_.external("Application"), appClass("FirstApp", (void*)openA), appClass("SecondApp", (void*)openB)}, {}));
  EXPECT_EQ(qx::application::applicationClassIndex(), 2);
  QxObject* app = qx::application::appObject();
  EXPECT_STREQ(qx::strings::text(app->cls->name), "SecondApp");
  EXPECT_EQ(gOpenCalls, 1);
  EXPECT_EQ(gOpenedBy, app);
}

TEST_F(Startup, ProjectItemsBecomeObjectsAndSettings) {
  QxObject* global = nullptr;
  std::vector<uint32_t> picture{1, 0, 16, 2, 2, 8, 0, 0};
  std::vector<uint32_t> menuBar{2, 0};
  std::vector<uint32_t> sound{6, 4242};
  std::vector<uint32_t> autoCreated{5, 1, qxtest::word(&global)};
  std::vector<uint32_t> unknown{42, 7};
  std::vector<uint32_t> info = appInfoItem(false);
  const uint32_t* table = img_.projectTable(
      {img_.external("Application"), appClass("App", nullptr)},
      {img_.words(picture), img_.words(menuBar), img_.words(info), nullptr, img_.words(sound),
       img_.words(autoCreated), img_.words(unknown)});
  RuntimeInit(table);

  EXPECT_EQ(qx::project::itemCount(), 7);
  QxObject* pic = RuntimeProjectObject(1);
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->cls, qx::runtime_classes::get(qx::runtime_classes::Id::Picture));
  RuntimeUnlockObject(pic);
  for (int32_t slot : {2, 3, 4, 6, 7}) EXPECT_EQ(RuntimeProjectObject(slot), nullptr) << slot;
  QxObject* snd = RuntimeProjectObject(5);
  ASSERT_NE(snd, nullptr);
  EXPECT_EQ(qx::objects::field<uint32_t>(snd, 16), 4242u);
  RuntimeUnlockObject(snd);
  EXPECT_TRUE(qx::startup::menuBarPresent());
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(global->cls, qx::class_table::get(1));
  EXPECT_EQ(global->refs, 1u);
  RuntimeUnlockObject(global);

  const qx::appinfo::Info& ai = qx::appinfo::info();
  EXPECT_EQ(ai.flag, 1);
  EXPECT_EQ(ai.charsetRegion, 13u);
  EXPECT_EQ(qx::appinfo::charset(), 128);
  ASSERT_NE(ai.fileTypes, nullptr);
  EXPECT_STREQ(qx::strings::text(ai.fileTypes->name), "text");
  EXPECT_EQ(ai.fileTypes->extensions, nullptr);
  ASSERT_NE(ai.fileTypes->next, nullptr);
  EXPECT_STREQ(qx::strings::text(ai.fileTypes->next->extensions), ".dat");
  EXPECT_STREQ(qx::strings::text(ai.messages[1]), "second");
  EXPECT_FALSE(ai.mdi);
  EXPECT_STREQ(qx::strings::text(ai.mdiCaption), "Editor");
}

TEST_F(Startup, MalformedApplicationInformationRejectsTheImage) {
  std::vector<uint32_t> info = appInfoItem(true);
  const uint32_t* table = img_.projectTable({img_.external("Application")}, {img_.words(info)});
  auto init = [&] {
    unsetenv("DISPLAY");  // the message goes to stderr only
    RuntimeInit(table);
  };
  EXPECT_EXIT(init(), ::testing::ExitedWithCode(1), "QX App: The application information .* malformed");
}

int gTornDown = 0;
void countTeardown(QxObject* o, QxClass*) {
  gTornDown++;
  qx::exitlist::remove(o);
}

TEST_F(Startup, RunWithoutEventLoopTearsDownAndReturns) {
  RuntimeInit(img_.projectTable({img_.external("Application")}, {}));
  QxClass* portLike = qx::classes::create("PortLike", false);
  portLike->destructor = countTeardown;
  QxObject* port = qx::objects::create(portLike);
  RuntimeLockObject(port);  // torn down whatever its count
  qx::exitlist::add(port);
  int32_t live = qx::objects::liveCount();
  gTornDown = 0;
  RuntimeRun();
  EXPECT_EQ(gTornDown, 1);
  EXPECT_FALSE(qx::exitlist::contains(port));
  EXPECT_EQ(qx::objects::liveCount(), live - 1);
}

}  // namespace

// Project items read against the data block they must lie in: every item
// pointer, the words each kind reads and the bytes and chains they point to
// are checked, and one outside rejects the image instead of being read.
TEST_F(Startup, ProjectItemsOutsideTheDataBlockRejectTheImage) {
  qxtest::ensureRuntimeClasses();
  // One data block: [0] the item count, [1..2] two item pointers, items from
  // word 4 on; the block's last word is 31.
  struct Case {
    const char* what;
    std::vector<uint32_t> item;  // placed at word 4; the second pointer is null
    uint32_t count = 2;
    const char* message = "QX App: The project item 1 of the image lies outside its data block";
  };
  const uint32_t kFar = 0x100;  // words beyond the block
  std::vector<Case> cases = {
      {"more item pointers than the block holds", {3, 1}, 40, "QX App: The project items of the image lie outside"},
      {"a movie cut off by the block's end", {}, 2},
      {"a menu bar longer than the block", {2, 200}},
      {"an application information chain that leaves the block", {4, kFar, 0}},
      {"a global variable outside the block", {5, 0, kFar}},
      {"a database path running past the block", {10, 200, 0 /* in the block */, 0, 0}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> block(32, 0);
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(block.data());
    uint32_t base = qxtest::word(block.data());
    block[0] = c.count;
    block[1] = base + (c.item.empty() ? 31 * 4 + 2 : 4 * 4);  // an empty item: a pointer to the last half word
    for (size_t i = 0; i < c.item.size(); i++) block[4 + i] = c.item[i];
    if (c.item.size() > 2 && c.item[0] == 4) block[5] = base + kFar * 4;
    if (c.item.size() > 2 && c.item[0] == 5) block[6] = base + kFar * 4;
    if (c.item.size() > 2 && c.item[0] == 10) block[6] = base + 8 * 4;
    qx::class_table::DataRange range{begin, begin + block.size() * 4};
    EXPECT_EXIT(
        {
          unsetenv("DISPLAY");
          qx::startup::readProjectItems(block.data(), range);
          std::exit(0);
        },
        ::testing::ExitedWithCode(1), c.message);
  }

  // Items wholly inside are read as before.
  std::vector<uint32_t> block(32, 0);
  uint32_t base = qxtest::word(block.data());
  block[0] = 2;
  block[1] = base + 4 * 4;
  block[4] = 6;  // sound
  block[5] = 77;
  const uint8_t* begin = reinterpret_cast<const uint8_t*>(block.data());
  qx::startup::readProjectItems(block.data(), {begin, begin + block.size() * 4});
  QxObject* snd = RuntimeProjectObject(1);
  ASSERT_NE(snd, nullptr);
  EXPECT_EQ(qx::objects::field<uint32_t>(snd, 16), 77u);
  RuntimeUnlockObject(snd);
}
