/*
 * Answers page requests by passing them to a borrowed exporter, which must outlive those calls.
 * The job in progress sits in one slot shared by all adapters and guarded by a mutex.
 */
#include "formats/export/print_page_adapter.h"

#include <mutex>
#include <utility>

#include "formats/export/export_texts.h"
#include "formats/export/print_exporter.h"
#include "platform/desktop/print_service.h"
#include "platform/graphics/draw_surface.h"

namespace vexnor {
namespace {

// The engine thread sets and clears the job while the timer thread may cancel it.
std::mutex jobMutex;
std::shared_ptr<PrintJob> runningJob;

}  // namespace

PrintPageAdapter::PrintPageAdapter(PrintExporter* exporter, PrintService& service)
    : exporter_(exporter), service_(service) {}

int PrintPageAdapter::printPage(std::unique_ptr<DrawSurface> graphics, int pageIndex) {
  if (exporter_ == nullptr) return 1;
  return exporter_->drawPrintedPage(std::move(graphics), pageIndex) ? 0 : 1;
}

void PrintPageAdapter::cancelJob() {
  // The local pointer keeps the job alive if the slot is cleared meanwhile, and the mutex is
  // already released when the request is made.
  if (const std::shared_ptr<PrintJob> job = currentJob()) job->requestCancel();
}

Text PrintPageAdapter::listNames() {
  Text names;
  for (const std::string& name : service_.printerNames()) {
    names += fromUtf8(name);
    names += texts::kPrinterListSeparator;
  }
  return names;
}

std::shared_ptr<PrintJob> PrintPageAdapter::currentJob() {
  std::lock_guard lock(jobMutex);
  return runningJob;
}

void PrintPageAdapter::setCurrentJob(std::shared_ptr<PrintJob> job) {
  std::lock_guard lock(jobMutex);
  // Dropping the last reference to the previous job destroys it under the lock, so its destructor
  // must not use this slot.
  runningJob = std::move(job);
}

}  // namespace vexnor
