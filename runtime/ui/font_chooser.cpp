// SelectFont(face, size, bold, italic): the font chooser starting at the
// four variables; True with the choice in them on OK, False with them as
// they were on Cancel. A size outside 1 to 999 starts the chooser at the
// nearest of those.
#include <algorithm>
#include <cstdint>

#include "core/strings.h"
#include "platform/font_dialog.h"
#include "ui/native_text.h"

using namespace qx;

extern "C" int32_t selectFont(QxString** face, int32_t* size, uint8_t* bold, uint8_t* italic) {
  if (!face || !size || !bold || !italic) return 0;
  platform::FontPick pick;
  pick.face = ui::toNative(*face);
  pick.size = std::clamp(*size, int32_t(1), int32_t(999));
  pick.bold = *bold != 0;
  pick.italic = *italic != 0;
  if (!platform::fontDialog(&pick)) return 0;
  QxString* old = *face;
  *face = ui::fromNative(pick.face);
  RuntimeUnlockString(old);
  *size = pick.size;
  *bold = pick.bold ? 1 : 0;
  *italic = pick.italic ? 1 : 0;
  return 1;
}
