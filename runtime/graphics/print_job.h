// Print jobs: the page being drawn (a surface), the pages done (a PDF
// document) and, when the job ends, the document's way to the printer.
#pragma once
#include <cstdint>
#include <string>

#include "core/objects.h"
#include "graphics/pdf_pages.h"
#include "platform/native_surface.h"
#include "platform/print_spooler.h"

namespace qx::gfx {

struct PageLayout {
  int32_t width, height;      // the paper in drawing units: the page's pixels
  int32_t widthPt, heightPt;  // the paper in points
  int32_t originX, originY;   // the drawing origin from the paper's corner, in drawing units
};

class PrintJob {
 public:
  // Starts a job for the target; null with the reason when the page cannot
  // be made or the document cannot be started.
  static PrintJob* start(const PageLayout& layout, const platform::PrintTarget& target, std::string& error);
  // Ends the job: the current page is the last, and the document goes to
  // its target. A failure is reported on the standard error.
  ~PrintJob();
  platform::NativeSurface* page() const { return page_; }
  // The current page is done; the next one starts blank.
  void nextPage();
  const PageLayout& layout() const { return layout_; }

  int32_t copies = 1, firstPage = 1, lastPage = 1;

 private:
  PrintJob() = default;
  void addCurrentPage();
  void fail(const std::string& why);
  PageLayout layout_{};
  platform::NativeSurface* page_ = nullptr;
  PdfPages pdf_;
  platform::PrintTarget target_;
  std::string path_;
  bool failed_ = false;
};

// A Graphics object that draws into the job's pages; releasing it ends the
// job. The Graphics owns the job.
QxObject* makePrintingGraphics(PrintJob* job);

}  // namespace qx::gfx
