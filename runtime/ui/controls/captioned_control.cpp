// Shared font accessors of the captioned controls (see font_accessors.h).
#include "ui/controls/captioned_control.h"

#include <cstring>

namespace qx::ui {
namespace {

// Fields are reached as byte offsets from the object's start, as the positions in FontFields and
// CaptionedFields give them.
uint8_t* at(QxObject* o, int32_t pos) { return reinterpret_cast<uint8_t*>(o) + pos; }

}  // namespace

Pane* createCaptionedPane(QxObject* o, const PaneClass* pc, const CaptionedFields& f) {
  Pane* p = Pane::create(o, pc);
  if (!p) return nullptr;
  passPaneFont(o, f.font);
  passPaneText(o, f.caption);
  return p;
}

void releaseCaptioned(QxObject* o, const CaptionedFields& f) {
  replaceString(o, f.caption, nullptr);
  replaceString(o, f.font.face, nullptr);
}

// memcpy reads the pointer even where the packed layout leaves it unaligned. The caller gets its
// own retained reference.
QxString* fontFace(QxObject* o, const FontFields& f) {
  QxString* s;
  std::memcpy(&s, at(o, f.face), sizeof s);
  return qx::strings::retain(s);
}

void setFontFace(QxObject* o, const FontFields& f, QxString* s) {
  replaceString(o, f.face, s);
  passPaneFont(o, f);
}

int32_t fontSize(QxObject* o, const FontFields& f) {
  int16_t v;
  std::memcpy(&v, at(o, f.size), sizeof v);
  return v;
}

// Only the low 16 bits are kept, so 70000 is stored as 4464.
void setFontSize(QxObject* o, const FontFields& f, int32_t v) {
  int16_t size = static_cast<int16_t>(v);
  std::memcpy(at(o, f.size), &size, sizeof size);
  passPaneFont(o, f);
}

int32_t fontFlag(QxObject* o, int32_t pos) { return *at(o, pos); }

// Only the low byte of v counts: 256 stores 0, while 1 or -1 store 1.
void setFontFlag(QxObject* o, const FontFields& f, int32_t pos, int32_t v) {
  *at(o, pos) = (v & 0xFF) != 0;
  passPaneFont(o, f);
}

}  // namespace qx::ui
