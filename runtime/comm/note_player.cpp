// The NotePlayer control: notes on the system's MIDI output, which all
// players share (opened with the first, closed with the last), each player
// on a MIDI channel of its own; a player that finds no output or no free
// channel of the sixteen stays silent.
#include <cstddef>
#include <cstdint>

#include "core/class_descriptor.h"
#include "core/exceptions.h"
#include "core/field_accessors.h"
#include "core/runtime_classes.h"
#include "platform/native_midi.h"
#include "ui/control_object.h"

namespace qx::media {
namespace {

#pragma pack(push, 1)
struct Fields {
  qx::ui::ControlFields common;
  int32_t channel;
  int32_t instrument;
  uint8_t active;
  uint8_t unused97[3];
};
#pragma pack(pop)
static_assert(offsetof(Fields, channel) == 88);
static_assert(sizeof(Fields) == 100, "the NotePlayer class's instance size");

constexpr int kChannels = 16;

// The shared output: used from the main thread only.
int gOutput = -1;
int gPlayers = 0;
bool gChannelTaken[kChannels] = {};

Fields* F(QxObject* o) { return reinterpret_cast<Fields*>(o); }

void send(uint8_t status, uint8_t first, uint8_t second, int length) {
  const uint8_t message[3] = {status, first, second};
  qx::platform::midiSend(gOutput, message, length);
}

void createPlayer(QxObject* o, QxClass*) {
  if (gPlayers == 0) gOutput = qx::platform::midiOpen();
  if (gOutput >= 0)
    for (int c = 0; c < kChannels; c++)
      if (!gChannelTaken[c]) {
        gChannelTaken[c] = true;
        F(o)->channel = c;
        F(o)->active = 1;
        break;
      }
  gPlayers++;
}

void destroyPlayer(QxObject* o, QxClass*) {
  if (F(o)->active) {
    F(o)->active = 0;
    gChannelTaken[F(o)->channel] = false;
  }
  if (--gPlayers == 0 && gOutput >= 0) {
    qx::platform::midiClose(gOutput);
    gOutput = -1;
  }
}

}  // namespace
}  // namespace qx::media

using qx::media::F;

extern "C" {

// A program change only when the instrument differs from the current one.
void notePlayerInstrumentSetter(QxObject* o, int32_t, int32_t instrument) {
  if (!o) qx::exceptions::raiseNew("NilObjectException");
  if (F(o)->instrument == instrument) return;
  F(o)->instrument = instrument;
  if (F(o)->active) qx::media::send(static_cast<uint8_t>(0xC0 + F(o)->channel), static_cast<uint8_t>(instrument), 0, 2);
}

// A velocity above 0 starts the note (note-on with that velocity); 0 ends
// it (note-off, release velocity 64).
void notePlayerPlayNote(QxObject* o, int32_t note, int32_t velocity) {
  if (!o) qx::exceptions::raiseNew("NilObjectException");
  if (!F(o)->active) return;
  auto channel = static_cast<uint8_t>(F(o)->channel);
  if (velocity != 0) qx::media::send(0x90 + channel, static_cast<uint8_t>(note & 0x7F), static_cast<uint8_t>(velocity & 0x7F), 3);
  else qx::media::send(0x80 + channel, static_cast<uint8_t>(note & 0x7F), 64, 3);
}

}  // extern "C"

namespace qx::media {
namespace {

#define ACC(f) reinterpret_cast<void*>(f)
const QxPropertyRow kProperties[] = {
    {0, "Instrument", "Integer", ACC(intFieldGetter), ACC(notePlayerInstrumentSetter), offsetof(Fields, instrument)},
};

const QxParamRecord kTwoParams[] = {{0, 0, {}}, {0, 0, {}}};
const QxMethodRecord kMethods[] = {qx::classes::methodRow("PlayNote", ACC(notePlayerPlayNote), kTwoParams, 2)};
#undef ACC

}  // namespace
}  // namespace qx::media

extern const QxClassBehaviour qxClass_NotePlayer = {
    qx::media::createPlayer, qx::media::destroyPlayer, QX_ROWS(qx::media::kProperties), QX_ROWS(qx::media::kMethods),
    nullptr, 0, nullptr, 0,
};
