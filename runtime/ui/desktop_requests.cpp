// ShowURL and Beep. A URL goes as one argument to xdg-open, started
// without a shell; a refused URL, or one that nobody opens, has no visible
// effect and raises nothing.
#include "ui/desktop_requests.h"

#include <strings.h>

#include <cstdio>

#include "core/objects.h"
#include "core/strings.h"
#include "platform/native_ui.h"
#include "platform/process_spawn.h"
#include "ui/native_text.h"

namespace qx::ui {
namespace {

const char* const kOpenableSchemes[] = {"http:", "https:", "ftp:", "mailto:"};

bool hasOpenableScheme(const std::string& url) {
  for (const char* scheme : kOpenableSchemes) {
    size_t n = std::char_traits<char>::length(scheme);
    if (url.size() > n && strncasecmp(url.c_str(), scheme, n) == 0) return true;
  }
  return false;
}

void openUrl(const QxString* text) {
  std::string url = toNative(text);
  if (!urlMayOpen(url)) {
    std::fprintf(stderr, "QX App: ShowURL refused a text that is not a web or mail URL.\n");
    return;
  }
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  qx::platform::spawnDetached("xdg-open", argv);
}

}  // namespace

bool urlMayOpen(const std::string& url) {
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7F) return false;
  return hasOpenableScheme(url);
}

}  // namespace qx::ui

extern "C" void RuntimeShowURL(QxObject*, QxString* url) { qx::ui::openUrl(url); }
extern "C" void GlobalShowURL(QxString* url) { qx::ui::openUrl(url); }
extern "C" void RuntimeBeep() { qx::platform::beep(); }
