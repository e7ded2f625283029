// Sound objects: a sound file (a FolderItem, or a sound linked into the
// image, which a project's sound item makes) played by the media library in
// the process while the program goes on. Each Play starts a playing of its
// own, so a sound may sound several times at once; Stop ends all of them.
// Volume (0 to 100) applies to the playings started afterwards and to those
// under way. Without a sound device nothing is heard and nothing is
// reported: the playings keep their time. A file that cannot be played
// plays nothing.
#include <map>
#include <string>
#include <vector>

#include "comm/sound_resources.h"
#include "core/class_descriptor.h"
#include "core/exceptions.h"
#include "core/objects.h"
#include "core/runtime_classes.h"
#include "files/folder_item.h"
#include "platform/media_stream.h"
#include "ui/idle_work.h"

namespace qx::comm {
namespace {

constexpr int32_t kResourceField = 16;  // the resource number of a project's sound, or 0
constexpr int32_t kFileField = 20;      // FolderItem, one count held
constexpr int32_t kReadyMs = 20000;     // longest wait for a sound file to be readied

QxObject*& fileOf(QxObject* sound) { return qx::objects::field<QxObject*>(sound, kFileField); }

// One playing of a sound, from Play to its end (or Stop).
class Playing final : public qx::platform::MediaEvents {
 public:
  Playing(QxObject* sound, qx::platform::MediaStream* stream) : sound_(sound), stream_(stream) {
    qx::platform::mediaListen(stream, this);
    qx::ui::watchDescriptor(qx::platform::mediaDescriptor(stream), serviceStream, this);
  }
  ~Playing() {
    qx::ui::unwatchDescriptor(qx::platform::mediaDescriptor(stream_));
    qx::platform::mediaClose(stream_);
  }
  QxObject* sound() const { return sound_; }
  qx::platform::MediaStream* stream() const { return stream_; }
  void ended() override { finish(this); }
  void failed(const std::string&) override { finish(this); }
  // Takes the stream's news; the playing may be gone afterwards.
  void service() { qx::platform::mediaService(stream_); }

 private:
  static void serviceStream(void* p) { static_cast<Playing*>(p)->service(); }
  static void finish(Playing* p);
  QxObject* sound_;
  qx::platform::MediaStream* stream_;
};

std::multimap<QxObject*, Playing*> gPlayings;  // by sound; a playing holds no count of it
std::map<QxObject*, int32_t> gVolumes;         // sounds whose volume was set

void Playing::finish(Playing* p) {
  for (auto it = gPlayings.begin(); it != gPlayings.end(); ++it)
    if (it->second == p) {
      gPlayings.erase(it);
      break;
    }
  delete p;
}

int32_t volumeOf(QxObject* sound) {
  auto it = gVolumes.find(sound);
  return it == gVolumes.end() ? 100 : it->second;
}

std::string pathOf(QxObject* sound) {
  QxObject* file = fileOf(sound);
  return file ? qx::folder::fileSystemPath(file)
              : soundResourceFile(qx::objects::field<uint32_t>(sound, kResourceField));
}

void stopAll(QxObject* sound) {
  auto range = gPlayings.equal_range(sound);
  for (auto it = range.first; it != range.second; ++it) delete it->second;
  gPlayings.erase(range.first, range.second);
}

void destroySound(QxObject* sound, QxClass*) {
  stopAll(sound);
  gVolumes.erase(sound);
  qx::objects::release(fileOf(sound));
  fileOf(sound) = nullptr;
}

}  // namespace
}  // namespace qx::comm

extern "C" {

void soundPlay(QxObject* sound) {
  using namespace qx::comm;
  if (!sound) qx::exceptions::raiseNew("NilObjectException");
  std::string path = pathOf(sound);
  if (path.empty()) return;
  std::string reason;
  auto* stream = qx::platform::mediaOpen(path, qx::platform::MediaUse::Sound, kReadyMs, &reason);
  if (!stream) return;
  qx::platform::mediaSetVolume(stream, volumeOf(sound));
  gPlayings.emplace(sound, new Playing(sound, stream));
  qx::platform::mediaPlay(stream);
}

// A Sound of the file when the media library can play it, else nil (the
// file is missing, is a folder, or holds no sound).
QxObject* FolderItemOpenSound(QxObject* item) {
  std::string path = item ? qx::folder::fileSystemPath(item) : "";
  if (path.empty()) return nullptr;
  std::string reason;
  auto* stream = qx::platform::mediaOpen(path, qx::platform::MediaUse::Sound, qx::comm::kReadyMs, &reason);
  if (!stream) return nullptr;
  qx::platform::mediaClose(stream);
  QxObject* sound = qx::objects::create(qx::runtime_classes::get(qx::runtime_classes::Id::Sound));
  qx::objects::retain(item);
  qx::comm::fileOf(sound) = item;
  return sound;
}

void soundStop(QxObject* sound) {
  if (!sound) qx::exceptions::raiseNew("NilObjectException");
  qx::comm::stopAll(sound);
}

// Asking takes the playings' news first, so that a loop asking until the
// end sees it, also without an event loop running.
int32_t soundIsPlayingGetter(QxObject* sound, int32_t) {
  using namespace qx::comm;
  std::vector<Playing*> mine;
  auto range = gPlayings.equal_range(sound);
  for (auto it = range.first; it != range.second; ++it) mine.push_back(it->second);
  for (Playing* p : mine) p->service();
  return gPlayings.count(sound) ? 1 : 0;
}

int32_t soundVolumeGetter(QxObject* sound, int32_t) { return qx::comm::volumeOf(sound); }

void soundVolumeSetter(QxObject* sound, int32_t, int32_t volume) {
  using namespace qx::comm;
  volume = volume < 0 ? 0 : volume > 100 ? 100 : volume;
  gVolumes[sound] = volume;
  auto range = gPlayings.equal_range(sound);
  for (auto it = range.first; it != range.second; ++it) qx::platform::mediaSetVolume(it->second->stream(), volume);
}

}  // extern "C"

namespace qx::comm {
namespace {

#define ACC(f) reinterpret_cast<void*>(f)
const QxMethodRecord kMethods[] = {
    qx::classes::methodRow("Play", ACC(soundPlay)),
    qx::classes::methodRow("Stop", ACC(soundStop)),
};
const QxPropertyRow kProperties[] = {
    {0, "IsPlaying", "Boolean", ACC(soundIsPlayingGetter), nullptr, 0},
    {0, "Volume", "Integer", ACC(soundVolumeGetter), ACC(soundVolumeSetter), 0},
};
#undef ACC

}  // namespace
}  // namespace qx::comm

extern const QxClassBehaviour qxClass_Sound = {
    nullptr, qx::comm::destroySound, QX_ROWS(qx::comm::kProperties), QX_ROWS(qx::comm::kMethods), nullptr, 0,
    nullptr, 0,
};
