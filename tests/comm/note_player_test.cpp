// Note players on a MIDI output that is a plain file (QX_MIDI_DEVICE): the
// bytes each call sends, the sixteen channels, and the output opened with
// the first player and closed with the last.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/objects.h"
#include "core/runtime_classes.h"

extern "C" {
// Entry points of the runtime's note player, declared here for calling directly.
void notePlayerInstrumentSetter(QxObject* o, int32_t selector, int32_t instrument);
void notePlayerPlayNote(QxObject* o, int32_t note, int32_t velocity);
}

namespace {

class NotePlayers : public ::testing::Test {
 protected:
  // The output device is an empty temporary file named in QX_MIDI_DEVICE, so every byte a player
  // sends can be read back from it.
  void SetUp() override {
    qx::runtime_classes::buildAll();
    char name[] = "/tmp/qx-midi-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    path_ = name;
    setenv("QX_MIDI_DEVICE", name, 1);
  }
  void TearDown() override {
    unsetenv("QX_MIDI_DEVICE");
    unlink(path_.c_str());
  }

  QxObject* newPlayer() { return qx::objects::create(qx::runtime_classes::get(qx::runtime_classes::Id::NotePlayer)); }

  // The bytes sent since the last call.
  std::vector<uint8_t> sent() {
    std::ifstream in(path_, std::ios::binary);
    std::vector<uint8_t> all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // seen_ holds how many bytes earlier calls returned, so each call yields only the new ones.
    std::vector<uint8_t> fresh(all.begin() + static_cast<long>(seen_), all.end());
    seen_ = all.size();
    return fresh;
  }

  std::string path_;
  size_t seen_ = 0;
};

using Bytes = std::vector<uint8_t>;

TEST_F(NotePlayers, NotesStartWithNoteOnAndEndWithNoteOff) {
  QxObject* p = newPlayer();
  // Note on is 0x90 plus the channel, followed by note and velocity. Velocity 0 is sent as note
  // off, 0x80, with release velocity 64.
  notePlayerPlayNote(p, 60, 100);
  EXPECT_EQ(sent(), (Bytes{0x90, 60, 100}));
  notePlayerPlayNote(p, 60, 0);
  EXPECT_EQ(sent(), (Bytes{0x80, 60, 64}));
  // A program change, 0xC0 plus the channel, is sent only when the instrument differs from the
  // current one.
  notePlayerInstrumentSetter(p, 0, 19);
  EXPECT_EQ(sent(), (Bytes{0xC0, 19}));
  notePlayerInstrumentSetter(p, 0, 19);  // the same instrument: nothing
  EXPECT_EQ(sent(), Bytes{});
  qx::objects::release(p);
}

TEST_F(NotePlayers, SixteenChannelsThenSilenceAndAFreedChannelIsTakenAgain) {
  std::vector<QxObject*> players;
  // Player i takes channel i, giving status 0x90 + i. The seventeenth player finds no channel and
  // sends nothing.
  for (int i = 0; i < 17; i++) players.push_back(newPlayer());
  for (int i = 0; i < 16; i++) {
    notePlayerPlayNote(players[i], 40, 1);
    EXPECT_EQ(sent(), (Bytes{static_cast<uint8_t>(0x90 + i), 40, 1})) << "player " << i;
  }
  notePlayerPlayNote(players[16], 40, 1);
  notePlayerInstrumentSetter(players[16], 0, 5);
  EXPECT_EQ(sent(), Bytes{});  // the seventeenth has no channel
  // Releasing player 5 frees channel 5, which the next new player takes, giving 0x95.
  qx::objects::release(players[5]);
  QxObject* again = newPlayer();
  notePlayerPlayNote(again, 41, 2);
  EXPECT_EQ(sent(), (Bytes{0x95, 41, 2}));
  qx::objects::release(again);
  for (int i = 0; i < 17; i++)
    if (i != 5) qx::objects::release(players[i]);
}

TEST_F(NotePlayers, WithoutAnOutputEveryPlayerIsSilent) {
  // The output cannot open here. The instrument is still stored in the object field at offset 92,
  // and the temporary file stays empty.
  setenv("QX_MIDI_DEVICE", "/nonexistent/midi", 1);
  QxObject* p = newPlayer();
  notePlayerPlayNote(p, 60, 100);
  notePlayerInstrumentSetter(p, 0, 3);
  EXPECT_EQ(qx::objects::field<int32_t>(p, 92), 3);  // kept all the same
  qx::objects::release(p);
  EXPECT_EQ(sent(), Bytes{});
}

}  // namespace
