// FontCount and Font(i): the font families the system offers, in byte
// order of their names; each one is a TextFont the controls draw with.
#include "core/exceptions.h"
#include "core/strings.h"
#include "platform/desktop.h"
#include "ui/native_text.h"

using namespace qx;

extern "C" {

int32_t getFontCount() { return int32_t(platform::fontFamilies().size()); }

// An index outside 0 to FontCount - 1 raises OutOfBoundsException.
QxString* getFontName(int32_t index) {
  const auto& families = platform::fontFamilies();
  if (index < 0 || size_t(index) >= families.size())
    exceptions::raiseNewWithMessage("OutOfBoundsException", "There is no font with this index.");
  return ui::fromNative(families[size_t(index)]);
}

}  // extern "C"
