// MIDI output through the raw MIDI device files of the sound system.
#include "platform/native_midi.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>

namespace qx::platform {

int midiOpen() {
  if (const char* named = std::getenv("QX_MIDI_DEVICE")) return open(named, O_WRONLY | O_APPEND | O_CLOEXEC);
  for (const char* path : {"/dev/snd/midiC0D0", "/dev/midi", "/dev/midi00", "/dev/midi1"}) {
    int fd = open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) return fd;
  }
  return -1;
}

void midiClose(int fd) {
  if (fd >= 0) close(fd);
}

void midiSend(int fd, const uint8_t* bytes, int32_t n) {
  if (fd >= 0) (void)!write(fd, bytes, static_cast<size_t>(n));
}

}  // namespace qx::platform
