// Sound objects: a sound file (a FolderItem, or a sound linked into the
// image, which a project's sound item makes) that Play hands to the
// system's sound player, which plays it while the program goes on. Without a player (or a sound device) nothing is heard and nothing is
// reported; each Play starts a playing of its own.
#include <string>

#include "comm/sound_resources.h"
#include "core/class_descriptor.h"
#include "core/exceptions.h"
#include "core/objects.h"
#include "core/runtime_classes.h"
#include "files/folder_item.h"
#include "platform/process_spawn.h"

namespace qx::comm {
namespace {

constexpr int32_t kResourceField = 16;  // the resource number of a project's sound, or 0
constexpr int32_t kFileField = 20;      // FolderItem, one count held

QxObject*& fileOf(QxObject* sound) { return qx::objects::field<QxObject*>(sound, kFileField); }

void destroySound(QxObject* sound, QxClass*) {
  qx::objects::release(fileOf(sound));
  fileOf(sound) = nullptr;
}

}  // namespace
}  // namespace qx::comm

extern "C" {

void soundPlay(QxObject* sound) {
  if (!sound) qx::exceptions::raiseNew("NilObjectException");
  QxObject* file = qx::comm::fileOf(sound);
  std::string path = file ? qx::folder::fileSystemPath(file)
                          : qx::comm::soundResourceFile(qx::objects::field<uint32_t>(sound, qx::comm::kResourceField));
  if (path.empty()) return;
  if (path[0] == '-') path = "./" + path;
  const char* argv[] = {"aplay", "-q", path.c_str(), nullptr};
  qx::platform::spawnDetached("aplay", argv);
}

}  // extern "C"

namespace qx::comm {
namespace {

const QxMethodRecord kMethods[] = {qx::classes::methodRow("Play", reinterpret_cast<void*>(soundPlay))};

}  // namespace
}  // namespace qx::comm

extern const QxClassBehaviour qxClass_Sound = {
    nullptr, qx::comm::destroySound, nullptr, 0, QX_ROWS(qx::comm::kMethods), nullptr, 0, nullptr, 0,
};
