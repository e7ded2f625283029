// What the captioned controls (PushButton, CheckBox, RadioButton) share:
// making the pane with its caption and font, releasing both strings, and the
// TextFont, TextSize, Bold, Italic and Underline accessors, which store the
// value in the control's own font fields (described by a FontFields) and
// pass the font on to the pane.
#pragma once
#include "ui/control_class.h"
#include "ui/pane.h"

namespace qx::ui {

struct CaptionedFields {
  int32_t caption;  // position of the caption String
  FontFields font;
};

// Creates o's pane and passes it the font and the caption; null when no
// pane could be made.
Pane* createCaptionedPane(QxObject* o, const PaneClass* pc, const CaptionedFields& f);
// Releases the caption and the font face (the class's destructor step).
void releaseCaptioned(QxObject* o, const CaptionedFields& f);

QxString* fontFace(QxObject* o, const FontFields& f);
void setFontFace(QxObject* o, const FontFields& f, QxString* s);
int32_t fontSize(QxObject* o, const FontFields& f);
void setFontSize(QxObject* o, const FontFields& f, int32_t v);
int32_t fontFlag(QxObject* o, int32_t pos);
void setFontFlag(QxObject* o, const FontFields& f, int32_t pos, int32_t v);

}  // namespace qx::ui

// Defines the ten entry points PREFIX{TextFont,TextSize,Bold,Italic,
// Underline}{Getter,Setter} over the FontFields constant FONT.
#define QX_FONT_ACCESSORS(PREFIX, FONT)                                                                  \
  extern "C" QxString* PREFIX##TextFontGetter(QxObject* o, int32_t) { return qx::ui::fontFace(o, FONT); } \
  extern "C" void PREFIX##TextFontSetter(QxObject* o, int32_t, QxString* s) { qx::ui::setFontFace(o, FONT, s); } \
  extern "C" int32_t PREFIX##TextSizeGetter(QxObject* o, int32_t) { return qx::ui::fontSize(o, FONT); }   \
  extern "C" void PREFIX##TextSizeSetter(QxObject* o, int32_t, int32_t v) { qx::ui::setFontSize(o, FONT, v); } \
  extern "C" int32_t PREFIX##BoldGetter(QxObject* o, int32_t) { return qx::ui::fontFlag(o, FONT.bold); }  \
  extern "C" void PREFIX##BoldSetter(QxObject* o, int32_t, int32_t v) { qx::ui::setFontFlag(o, FONT, FONT.bold, v); } \
  extern "C" int32_t PREFIX##ItalicGetter(QxObject* o, int32_t) { return qx::ui::fontFlag(o, FONT.italic); } \
  extern "C" void PREFIX##ItalicSetter(QxObject* o, int32_t, int32_t v) {                               \
    qx::ui::setFontFlag(o, FONT, FONT.italic, v);                                                       \
  }                                                                                                     \
  extern "C" int32_t PREFIX##UnderlineGetter(QxObject* o, int32_t) { return qx::ui::fontFlag(o, FONT.underline); } \
  extern "C" void PREFIX##UnderlineSetter(QxObject* o, int32_t, int32_t v) {                            \
    qx::ui::setFontFlag(o, FONT, FONT.underline, v);                                                    \
  }

// The five property rows of those accessors, for a class's property table.
#define QX_FONT_PROPERTY_ROWS(PREFIX)                                                                   \
  {0, "TextFont", "String", ACC(PREFIX##TextFontGetter), ACC(PREFIX##TextFontSetter), 0},               \
      {0, "TextSize", "Integer", ACC(PREFIX##TextSizeGetter), ACC(PREFIX##TextSizeSetter), 0},          \
      {0, "Bold", "Boolean", ACC(PREFIX##BoldGetter), ACC(PREFIX##BoldSetter), 0},                      \
      {0, "Italic", "Boolean", ACC(PREFIX##ItalicGetter), ACC(PREFIX##ItalicSetter), 0},                \
      {0, "Underline", "Boolean", ACC(PREFIX##UnderlineGetter), ACC(PREFIX##UnderlineSetter), 0}
