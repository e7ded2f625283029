// The PrinterSetup class: its settings, the page setup dialog, the setup
// string that restores them, and the page geometry they give.
#include <cstdio>
#include <string>

#include "core/class_descriptor.h"
#include "core/exceptions.h"
#include "core/objects.h"
#include "core/runtime_classes.h"
#include "platform/page_setup_dialog.h"
#include "ui/native_text.h"
#include "ui/printer_settings.h"
#include "ui/printer_setup.h"

using namespace qx;

namespace qx::printing {
namespace {

// The object's first field owns its settings.
constexpr int32_t kSettingsField = 16;

PrinterSettings& settings(QxObject* o) { return *objects::field<PrinterSettings*>(o, kSettingsField); }

void construct(QxObject* o, QxClass*) { objects::field<PrinterSettings*>(o, kSettingsField) = new PrinterSettings(); }

void destroy(QxObject* o, QxClass*) {
  delete objects::field<PrinterSettings*>(o, kSettingsField);
  objects::field<PrinterSettings*>(o, kSettingsField) = nullptr;
}

int32_t indexOf(const int32_t* values, int32_t n, int32_t v) {
  for (int32_t i = 0; i < n; i++)
    if (values[i] == v) return i;
  return 0;
}

platform::PageSetupChoice choiceOf(const PrinterSettings& s) {
  platform::PageSetupChoice c;
  int32_t n;
  const Paper* p = papers(&n);
  for (int32_t i = 0; i < n; i++) c.papers.push_back(p[i].name);
  for (int32_t r : kResolutions) c.resolutions.push_back(r);
  c.paper = s.paper;
  c.resolution = indexOf(kResolutions, int32_t(std::size(kResolutions)), s.resolution);
  c.landscape = s.landscape;
  for (int i = 0; i < 4; i++) c.margins[i] = s.margins[i];
  return c;
}

PrinterSettings settingsOf(const platform::PageSetupChoice& c) {
  PrinterSettings s;
  s.paper = c.paper;
  s.resolution = kResolutions[c.resolution];
  s.landscape = c.landscape;
  for (int i = 0; i < 4; i++) s.margins[i] = c.margins[i];
  return s;
}

std::string checkChoice(const platform::PageSetupChoice& c) { return problem(settingsOf(c)); }

}  // namespace

PrinterSettings& setupSettings(QxObject* o) { return settings(o); }

}  // namespace qx::printing

extern "C" {

// Shows the page setup dialog on the object's settings: True and the new
// settings on OK, False and the settings unchanged on Cancel.
int32_t printerSetupPageSetup(QxObject* o) {
  platform::PageSetupChoice c = printing::choiceOf(printing::settings(o));
  if (!platform::pageSetupDialog(&c, printing::checkChoice)) return 0;
  printing::settings(o) = printing::settingsOf(c);
  return 1;
}

QxString* printerSetupStringGetter(QxObject* o, int32_t) {
  return ui::fromNative(printing::format(printing::settings(o)));
}

// A string this object did not make raises RuntimeException saying why;
// the settings then stay as they were.
void printerSetupStringSetter(QxObject* o, int32_t, QxString* text) {
  char message[200] = "";
  {
    std::string why = printing::parse(std::string(strings::text(text), size_t(strings::length(text))), printing::settings(o));
    if (!why.empty()) std::snprintf(message, sizeof message, "The printer setup string cannot be used: %s.", why.c_str());
  }
  if (message[0]) exceptions::raiseNewWithMessage("RuntimeException", message);
}

// Selectors: 0 Width, 1 Height (the printable area), 2 PageLeft, 3 PageTop,
// 4 PageWidth, 5 PageHeight (the paper), all in dots; 6 and 7 the
// horizontal and vertical resolution; 8 Landscape.
int32_t printerSetupInfoGetter(QxObject* o, int32_t selector) {
  const printing::PrinterSettings& s = printing::settings(o);
  printing::PageGeometry g = printing::geometry(s);
  switch (selector) {
    case 0: return g.width;
    case 1: return g.height;
    case 2: return g.pageLeft;
    case 3: return g.pageTop;
    case 4: return g.pageWidth;
    case 5: return g.pageHeight;
    case 6:
    case 7: return s.resolution;
    case 8: return s.landscape ? 1 : 0;
    default: return 0;
  }
}

}  // extern "C"

namespace qx::printing {
namespace {

#define ACC(f) reinterpret_cast<void*>(f)
const QxPropertyRow kProperties[] = {
    {0, "SetupString", "String", ACC(printerSetupStringGetter), ACC(printerSetupStringSetter), 0},
    {0, "Width", "Integer", ACC(printerSetupInfoGetter), nullptr, 0},
    {0, "Height", "Integer", ACC(printerSetupInfoGetter), nullptr, 1},
    {0, "PageLeft", "Integer", ACC(printerSetupInfoGetter), nullptr, 2},
    {0, "PageTop", "Integer", ACC(printerSetupInfoGetter), nullptr, 3},
    {0, "PageWidth", "Integer", ACC(printerSetupInfoGetter), nullptr, 4},
    {0, "PageHeight", "Integer", ACC(printerSetupInfoGetter), nullptr, 5},
    {0, "HorizontalResolution", "Integer", ACC(printerSetupInfoGetter), nullptr, 6},
    {0, "VerticalResolution", "Integer", ACC(printerSetupInfoGetter), nullptr, 7},
    {0, "Landscape", "Boolean", ACC(printerSetupInfoGetter), nullptr, 8},
};
#undef ACC

const QxMethodRecord kMethods[] = {classes::methodRow("PageSetup", reinterpret_cast<void*>(printerSetupPageSetup))};

}  // namespace
}  // namespace qx::printing

extern const QxClassBehaviour qxClass_PrinterSetup = {
    qx::printing::construct, qx::printing::destroy, QX_ROWS(qx::printing::kProperties), QX_ROWS(qx::printing::kMethods),
    nullptr, 0, nullptr, 0,
};
