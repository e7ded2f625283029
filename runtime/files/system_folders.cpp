// The special folders and volumes, mapped to their places on a Linux
// desktop (the freedesktop.org base-directory and user-directory rules):
//   PreferencesFolder          $XDG_CONFIG_HOME, else ~/.config
//   SystemFolder, Extensions   ~/.local/lib (shared libraries of the user)
//   TemporaryFolder            $TMPDIR, else /tmp, with a "/" at the end
//   AppleMenuFolder            ~/.local/share/applications (the menu's programs)
//   DesktopFolder              XDG_DESKTOP_DIR of ~/.config/user-dirs.dirs, else ~/Desktop
//   StartupItemsFolder         ~/.config/autostart
//   FontsFolder                ~/.local/share/fonts
//   TrashFolder                ~/.local/share/Trash
//   ControlPanels, ShutdownItems  nil (no such folders)
// The folders need not exist. Without a home folder the ones below it are
// nil. Volumes are the mount points of disk file systems, "/" first.
#include <cstdio>
#include <string>
#include <vector>

#include "files/folder_item.h"
#include "files/folder_paths.h"
#include "platform/file_system.h"

using namespace qx;

namespace {

QxObject* inHome(const char* relative) {
  std::string home = platform::homeFolder();
  return home.empty() ? nullptr : folder::makeFromFileSystem(paths::join(home, relative));
}

QxObject* fromVariable(const char* variable, const char* homeRelative) {
  std::string value = platform::environment(variable);
  return value.empty() ? inHome(homeRelative) : folder::makeFromFileSystem(value);
}

// The desktop line of user-dirs.dirs: XDG_DESKTOP_DIR="$HOME/Desktop".
std::string desktopFromUserDirs(const std::string& home) {
  std::string config = platform::environment("XDG_CONFIG_HOME");
  std::string file = paths::join(config.empty() ? paths::join(home, ".config") : config, "user-dirs.dirs");
  FILE* f = std::fopen(file.c_str(), "re");
  if (!f) return "";
  char line[4096];
  std::string found;
  while (found.empty() && std::fgets(line, sizeof line, f)) {
    std::string l(line);
    const std::string key = "XDG_DESKTOP_DIR=\"";
    size_t end = l.rfind('"');
    if (l.compare(0, key.size(), key) != 0 || end <= key.size()) continue;
    found = l.substr(key.size(), end - key.size());
    if (found.compare(0, 5, "$HOME") == 0) found = home + found.substr(5);
  }
  std::fclose(f);
  return found;
}

}  // namespace

extern "C" {

QxObject* getPreferencesFolder() { return fromVariable("XDG_CONFIG_HOME", ".config"); }
QxObject* getSystemFolder() { return inHome(".local/lib"); }
QxObject* getExtensionsFolder() { return getSystemFolder(); }

QxObject* getTemporaryItemsFolder() {
  std::string folder = platform::environment("TMPDIR");
  if (folder.empty()) folder = "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder::makeFromFileSystem(folder);
}

QxObject* getAppleMenuFolder() { return inHome(".local/share/applications"); }
QxObject* getControlPanelsFolder() { return nullptr; }

QxObject* getDesktopFolder() {
  std::string home = platform::homeFolder();
  if (home.empty()) return nullptr;
  std::string desktop = desktopFromUserDirs(home);
  return folder::makeFromFileSystem(desktop.empty() ? paths::join(home, "Desktop") : desktop);
}

QxObject* getStartupItemsFolder() { return inHome(".config/autostart"); }
QxObject* getFontsFolder() { return inHome(".local/share/fonts"); }
QxObject* getTrashFolder() { return inHome(".local/share/Trash"); }
QxObject* getShutdownItemsFolder() { return nullptr; }

int32_t getVolumeCount() { return int32_t(platform::mountPoints().size()); }

// The index-th volume, 0-based, in the order of getVolumeCount; else nil.
QxObject* getVolume(int32_t index) {
  std::vector<std::string> points = platform::mountPoints();
  if (index < 0 || size_t(index) >= points.size()) return nullptr;
  return folder::makeFromFileSystem(points[size_t(index)]);
}

}  // extern "C"
