// The Graphics class: its object, which owns a drawing port, and the
// accessors of its properties, which read and write the port.
#include <cstddef>

#include "core/runtime_classes.h"
#include "core/strings.h"
#include "graphics/graphics_object.h"
#include "graphics/print_job.h"

namespace qx::gfx {
namespace {

// The object field that holds the port; makeGraphics writes it, portOf reads it and
// destroyGraphics clears it.
constexpr int32_t kPortField = 16;

// Deleting the port unlinks it from the port list and ends any print job. The field is then nulled
// so that no pointer to the deleted port is left in the object.
void destroyGraphics(QxObject* g, QxClass*) {
  delete portOf(g);
  qx::objects::field<DrawingPort*>(g, kPortField) = nullptr;
}

}  // namespace

// Creates an instance of the runtime Graphics class and stores the port in it; from then on the
// object owns the port.
QxObject* makeGraphics(DrawingPort* port) {
  QxObject* g = qx::objects::create(qx::runtime_classes::get(qx::runtime_classes::Id::Graphics));
  qx::objects::field<DrawingPort*>(g, kPortField) = port;
  return g;
}

// Reads the port back from the field that makeGraphics set.
DrawingPort* portOf(QxObject* g) { return qx::objects::field<DrawingPort*>(g, kPortField); }

}  // namespace qx::gfx

using qx::gfx::portOf;

namespace {

// Only the low byte of on decides: 1 sets the bit, while 0 and 0x100 both clear it.
void setStyle(QxObject* g, int32_t bit, int32_t on) {
  auto* p = portOf(g);
  if (on & 0xFF) p->style |= bit;
  else p->style &= ~bit;
}

}  // namespace

extern "C" {

// The stored colour is already masked to 24 bits by the setter.
int32_t graphicsForeColorGetter(QxObject* g, int32_t) { return portOf(g)->foreColor; }
// Any bits above 0x00RRGGBB are dropped before storing.
void graphicsForeColorSetter(QxObject* g, int32_t, int32_t c) { portOf(g)->foreColor = c & 0xFFFFFF; }
// Width and height are read-only and come live from the port's target, so they are 0 once that
// target is forgotten.
int32_t graphicsWidthGetter(QxObject* g, int32_t) { return portOf(g)->width(); }
int32_t graphicsHeightGetter(QxObject* g, int32_t) { return portOf(g)->height(); }

// Copies the port's UTF-8 bytes into a new runtime string.
QxString* graphicsTextFontGetter(QxObject* g, int32_t) {
  const std::string& f = portOf(g)->textFont;
  return qx::strings::make(reinterpret_cast<const uint8_t*>(f.data()), static_cast<int32_t>(f.size()));
}
// The new name takes effect the next time chooseFont runs (on text drawing, metrics or widths).
void graphicsTextFontSetter(QxObject* g, int32_t, QxString* s) { portOf(g)->textFont = qx::strings::text(s); }

int32_t graphicsTextSizeGetter(QxObject* g, int32_t) { return portOf(g)->textSize; }
// The size is stored as given, without any range check.
void graphicsTextSizeSetter(QxObject* g, int32_t, int32_t v) { portOf(g)->textSize = v; }

// Answers 1 or 0 from the style bit.
int32_t graphicsBoldGetter(QxObject* g, int32_t) { return (portOf(g)->style & qx::gfx::kBold) != 0; }
void graphicsBoldSetter(QxObject* g, int32_t, int32_t v) { setStyle(g, qx::gfx::kBold, v); }
int32_t graphicsItalicGetter(QxObject* g, int32_t) { return (portOf(g)->style & qx::gfx::kItalic) != 0; }
void graphicsItalicSetter(QxObject* g, int32_t, int32_t v) { setStyle(g, qx::gfx::kItalic, v); }
int32_t graphicsUnderlineGetter(QxObject* g, int32_t) { return (portOf(g)->style & qx::gfx::kUnderline) != 0; }
void graphicsUnderlineSetter(QxObject* g, int32_t, int32_t v) { setStyle(g, qx::gfx::kUnderline, v); }

// The pen width is passed to drawLine by lineTo. Like the pen height, it is stored unchecked.
int32_t graphicsPenWidthGetter(QxObject* g, int32_t) { return portOf(g)->penWidth; }
void graphicsPenWidthSetter(QxObject* g, int32_t, int32_t v) { portOf(g)->penWidth = v; }
int32_t graphicsPenHeightGetter(QxObject* g, int32_t) { return portOf(g)->penHeight; }
void graphicsPenHeightSetter(QxObject* g, int32_t, int32_t v) { portOf(g)->penHeight = v; }

// A printer port tells its job's copies and page range; a screen or picture
// port prints one copy of page 1.
int32_t graphicsCopiesGetter(QxObject* g, int32_t) {
  // Only a port with a print job has copies or a page range; any other port answers 1.
  const qx::gfx::PrintJob* job = portOf(g)->printJob;
  return job ? job->copies : 1;
}
int32_t graphicsFirstPageGetter(QxObject* g, int32_t) {
  const qx::gfx::PrintJob* job = portOf(g)->printJob;
  return job ? job->firstPage : 1;
}
int32_t graphicsLastPageGetter(QxObject* g, int32_t) {
  const qx::gfx::PrintJob* job = portOf(g)->printJob;
  return job ? job->lastPage : 1;
}

}  // extern "C"

namespace {
// Casts each accessor to the untyped pointer that the property rows hold.
#define ACC(f) reinterpret_cast<void*>(f)
// The property rows of Graphics, each with a name, a type name, a getter and an optional setter. A
// null setter makes a property read-only, as Width, Height, Copies, FirstPage and LastPage are.
const QxPropertyRow kProperties[] = {
    {0, "ForeColor", "Color", ACC(graphicsForeColorGetter), ACC(graphicsForeColorSetter), 0},
    {0, "Width", "Integer", ACC(graphicsWidthGetter), nullptr, 0},
    {0, "Height", "Integer", ACC(graphicsHeightGetter), nullptr, 0},
    {0, "TextFont", "String", ACC(graphicsTextFontGetter), ACC(graphicsTextFontSetter), 0},
    {0, "TextSize", "Integer", ACC(graphicsTextSizeGetter), ACC(graphicsTextSizeSetter), 0},
    {0, "Copies", "Integer", ACC(graphicsCopiesGetter), nullptr, 0},
    {0, "FirstPage", "Integer", ACC(graphicsFirstPageGetter), nullptr, 0},
    {0, "LastPage", "Integer", ACC(graphicsLastPageGetter), nullptr, 0},
    {0, "Bold", "Boolean", ACC(graphicsBoldGetter), ACC(graphicsBoldSetter), 0},
    {0, "Italic", "Boolean", ACC(graphicsItalicGetter), ACC(graphicsItalicSetter), 0},
    {0, "Underline", "Boolean", ACC(graphicsUnderlineGetter), ACC(graphicsUnderlineSetter), 0},
    {0, "PenWidth", "Integer", ACC(graphicsPenWidthGetter), ACC(graphicsPenWidthSetter), 0},
    {0, "PenHeight", "Integer", ACC(graphicsPenHeightGetter), ACC(graphicsPenHeightSetter), 0},
};
#undef ACC
}  // namespace

// The behaviour of the Graphics class links destroyGraphics and the property rows; its other slots
// are left null or zero.
extern const QxClassBehaviour qxClass_Graphics = {
    nullptr, qx::gfx::destroyGraphics, QX_ROWS(kProperties), nullptr, 0, nullptr, 0, nullptr, 0,
};
