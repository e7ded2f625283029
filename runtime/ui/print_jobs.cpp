// Starting print jobs, with the print dialog or without. The page is the
// paper of the PrinterSetup given (the default settings without one), its
// drawing origin at the corner of the printable area inside the margins.
// With the dialog, drawing is in points; without it, in dots at the
// setup's resolution, and the Graphics' Width and Height are then in dots
// too, so that they measure what is drawn.
#include <cstdio>

#include "core/strings.h"
#include "graphics/print_job.h"
#include "platform/print_dialog.h"
#include "platform/print_spooler.h"
#include "ui/message_box.h"
#include "ui/native_text.h"
#include "ui/printer_setup.h"

namespace qx::printing {
namespace {

PrinterSettings settingsOf(QxObject* setup) { return setup ? setupSettings(setup) : PrinterSettings(); }

gfx::PageLayout layoutOf(const PrinterSettings& s, bool inPoints) {
  PrinterSettings points = s;
  points.resolution = 72;
  PageGeometry pt = geometry(points), units = geometry(inPoints ? points : s);
  return {units.pageWidth, units.pageHeight, pt.pageWidth, pt.pageHeight, -units.pageLeft, -units.pageTop};
}

// Null, with the reason on the standard error, when the job cannot start.
gfx::PrintJob* startJob(const PrinterSettings& s, bool inPoints, const platform::PrintTarget& target) {
  std::string error;
  gfx::PrintJob* job = gfx::PrintJob::start(layoutOf(s, inPoints), target, error);
  if (!job) std::fprintf(stderr, "The print job could not start: %s.\n", error.c_str());
  return job;
}

void tellNoPrinter() {
  QxString* text = ui::fromNative("There is no printer to print to: install a print spooler that offers lpr.");
  RuntimeMsgBox(text);
  RuntimeUnlockString(text);
}

}  // namespace
}  // namespace qx::printing

using namespace qx;

extern "C" {

// Shows the print dialog; nil when the user cancels or there is no printer
// (which a message says). The Graphics tells the copies and, when the user
// chose a range, its first and last pages (else 0 and 0).
QxObject* RuntimeOpenPrinterDialog(QxObject* setup) {
  platform::PrintTarget target = platform::printTarget();
  if (!target.available) {
    printing::tellNoPrinter();
    return nullptr;
  }
  platform::PrintChoice choice;
  choice.printer = target.description;
  if (!platform::printDialog(&choice)) return nullptr;
  gfx::PrintJob* job = printing::startJob(printing::settingsOf(setup), true, target);
  if (!job) return nullptr;
  job->copies = choice.copies;
  job->firstPage = choice.pageRange ? choice.fromPage : 0;
  job->lastPage = choice.pageRange ? choice.toPage : 0;
  return gfx::makePrintingGraphics(job);
}

// Starts a job on the default printer without asking; nil when there is
// none.
QxObject* RuntimeOpenPrinter(QxObject* setup) {
  platform::PrintTarget target = platform::printTarget();
  if (!target.available) return nullptr;
  gfx::PrintJob* job = printing::startJob(printing::settingsOf(setup), false, target);
  return job ? gfx::makePrintingGraphics(job) : nullptr;
}

}  // extern "C"
