// The open and save dialogs of folder items, with filters made from the
// application's file types. The dialog starts in the folder of the file
// last chosen in either dialog during this run; before that in the folder
// named by the environment variable QX_DIALOG_FOLDER, when it is set; else
// in the current folder.
#include <string>

#include "core/strings.h"
#include "core/utf8_text.h"
#include "files/file_types.h"
#include "files/folder_item.h"
#include "files/folder_paths.h"
#include "platform/file_chooser.h"
#include "platform/file_system.h"

using namespace qx;

namespace {

std::string gLastFolder;  // file system bytes

std::string utf8(const std::string& text) {
  QxString* s = text.empty() ? nullptr : strings::make(text.data(), int32_t(text.size()));
  std::string out = code_page::toUtf8(s);
  RuntimeUnlockString(s);
  return out;
}

std::string startFolder() {
  if (!gLastFolder.empty()) return gLastFolder;
  std::string named = platform::environment("QX_DIALOG_FOLDER");
  return named.empty() ? platform::currentFolder() : named;
}

QxObject* choose(bool save, QxString* typeNames) {
  files::DialogFilter filter = files::dialogFilter(std::string(strings::text(typeNames), size_t(strings::length(typeNames))));
  platform::ChooserRequest request{save, {}, utf8(filter.defaultExtension), startFolder()};
  for (const files::FilterEntry& e : filter.entries) {
    platform::ChooserFilter f{utf8(e.description), {}};
    for (const std::string& x : e.extensions) f.extensions.push_back(utf8(x));
    request.filters.push_back(f);
  }
  std::string chosen;
  if (!platform::chooseFile(request, &chosen)) return nullptr;
  gLastFolder = paths::containingFolder(chosen);
  return folder::makeFromFileSystem(chosen);
}

}  // namespace

extern "C" {

QxObject* RuntimeGetOpenFolderItem(QxString* typeNames) { return choose(false, typeNames); }
QxObject* RuntimeGetSaveFolderItem(QxString* typeNames) { return choose(true, typeNames); }

}  // extern "C"
