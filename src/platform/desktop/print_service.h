// Printing without a dialog, as the exporter needs it: a job of pages of one paper size sent
// to a printer chosen by name, a callback that draws each page, and a cancel request that
// another thread may make while the job runs. The GTK implementation is GtkPrintService;
// tests use a stand-in.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vexnor {

class DrawSurface;

// One print job while it runs. Another thread may ask it to stop; the service checks the
// request before each page.
class PrintJob {
 public:
  void requestCancel() { cancelRequested_.store(true); }
  bool cancelRequested() const { return cancelRequested_.load(); }

 private:
  std::atomic<bool> cancelRequested_{false};
};

struct PrintRequest {
  std::string printerName;  // UTF-8, as the service lists it
  std::string jobName;      // UTF-8
  double paperWidthPt = 0.0;
  double paperHeightPt = 0.0;
  int pageCount = 0;
  // Draws one page on a surface at 72 units per inch, origin at the paper's corner, no
  // margins; the surface is the callback's to keep until it returns.
  std::function<void(std::unique_ptr<DrawSurface> page, int pageIndex)> drawPage;
};

enum class PrintOutcome {
  kPrinted,
  kUnknownPrinter,  // no printer of that name: nothing was sent
  kCancelled,
  kFailed,  // the printing system refused or broke off the job
};

class PrintService {
 public:
  virtual ~PrintService() = default;
  // Runs the whole job and returns when it has been handed to the printer or has failed.
  // `job` receives the cancel requests of other threads while this runs.
  virtual PrintOutcome print(const PrintRequest& request, PrintJob& job) = 0;
  // The names of the real printers (no file or preview targets), in the system's order.
  virtual std::vector<std::string> printerNames() = 0;
};

}  // namespace vexnor
