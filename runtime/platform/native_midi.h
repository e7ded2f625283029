// The system's MIDI output as a device file that takes MIDI bytes: the one
// QX_MIDI_DEVICE names, else the first sound card's raw MIDI port.
#pragma once
#include <cstdint>

namespace qx::platform {

// The open output, or -1 when there is none.
int midiOpen();
void midiClose(int fd);
// Sends one message of n bytes (nothing on failure).
void midiSend(int fd, const uint8_t* bytes, int32_t n);

}  // namespace qx::platform
