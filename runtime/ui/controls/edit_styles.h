// The selection-style accessors of edit fields, for the field's property
// rows.
#pragma once
#include "core/objects.h"
#include "core/strings.h"

extern "C" {
// Getter and setter pairs for the field's property rows: each takes the object and an int32_t that
// the shown definitions ignore. A getter reads what the whole selection shares, and a setter
// applies its value to the selection.
int32_t editSelBoldGetter(QxObject*, int32_t);
void editSelBoldSetter(QxObject*, int32_t, int32_t);
int32_t editSelItalicGetter(QxObject*, int32_t);
void editSelItalicSetter(QxObject*, int32_t, int32_t);
int32_t editSelUnderlineGetter(QxObject*, int32_t);
void editSelUnderlineSetter(QxObject*, int32_t, int32_t);
int32_t editSelPlainGetter(QxObject*, int32_t);
void editSelPlainSetter(QxObject*, int32_t, int32_t);
// Outline, shadow, condense and extend getters read 0 in every case, and their setters do nothing.
int32_t editSelOutlineGetter(QxObject*, int32_t);
void editSelOutlineSetter(QxObject*, int32_t, int32_t);
int32_t editSelShadowGetter(QxObject*, int32_t);
void editSelShadowSetter(QxObject*, int32_t, int32_t);
int32_t editSelCondenseGetter(QxObject*, int32_t);
void editSelCondenseSetter(QxObject*, int32_t, int32_t);
int32_t editSelExtendGetter(QxObject*, int32_t);
void editSelExtendSetter(QxObject*, int32_t, int32_t);
// The getter returns null when the runs' faces differ or there is no styled pane. The setter maps
// the name and cuts it to 31 characters.
QxString* editSelTextFontGetter(QxObject*, int32_t);
void editSelTextFontSetter(QxObject*, int32_t, QxString*);
// Sizes below 1 are ignored and sizes above 1000 are stored as 1000; the colour setter keeps only
// the low 24 bits.
int32_t editSelTextSizeGetter(QxObject*, int32_t);
void editSelTextSizeSetter(QxObject*, int32_t, int32_t);
int32_t editSelTextColorGetter(QxObject*, int32_t);
void editSelTextColorSetter(QxObject*, int32_t, int32_t);
}
