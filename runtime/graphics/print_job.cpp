// Print jobs. Each page is drawn into a white surface of the paper's size;
// a finished page is added to the job's PDF document and the surface made
// white again. The document is written straight into the target file, or
// into a spool file that lpr takes when the job ends.
#include "graphics/print_job.h"

#include <cstdio>

#include "graphics/drawing_port.h"
#include "graphics/graphics_object.h"

namespace qx::gfx {

PrintJob* PrintJob::start(const PageLayout& layout, const platform::PrintTarget& target, std::string& error) {
  platform::NativeSurface* page = platform::surfaceCreate(layout.width, layout.height);
  if (!page) {
    error = "the page is too large for memory";
    return nullptr;
  }
  auto* job = new PrintJob;
  job->layout_ = layout;
  job->page_ = page;
  job->target_ = target;
  job->path_ = target.file;
  if ((job->path_.empty() && !platform::spoolFile(job->path_, error)) || !job->pdf_.open(job->path_, error)) {
    platform::surfaceDestroy(page);
    job->page_ = nullptr;
    job->failed_ = true;
    delete job;
    return nullptr;
  }
  return job;
}

void PrintJob::fail(const std::string& why) {
  if (!failed_) std::fprintf(stderr, "The print job failed: %s.\n", why.c_str());
  failed_ = true;
}

void PrintJob::addCurrentPage() {
  std::string error;
  const uint32_t* bits = platform::surfaceBits(page_, false);
  if (!failed_ && !pdf_.addPage(bits, layout_.width, layout_.height, layout_.widthPt, layout_.heightPt, error))
    fail(error);
}

void PrintJob::nextPage() {
  addCurrentPage();
  uint32_t* bits = platform::surfaceBits(page_, true);
  std::fill(bits, bits + size_t(layout_.width) * size_t(layout_.height), 0xFFFFFFu);
}

PrintJob::~PrintJob() {
  if (page_) {
    addCurrentPage();
    platform::surfaceDestroy(page_);
    std::string error;
    if (!failed_ && !pdf_.finish(error)) fail(error);
    if (!failed_ && target_.file.empty() && !platform::spoolDocument(path_, copies, error)) fail(error);
  }
  if (failed_ && target_.file.empty() && !path_.empty()) std::remove(path_.c_str());
}

QxObject* makePrintingGraphics(PrintJob* job) {
  DrawingPort* port = DrawingPort::forSurface(job->page());
  port->printJob = job;
  port->originX = -job->layout().originX;
  port->originY = -job->layout().originY;
  return makeGraphics(port);
}

}  // namespace qx::gfx
