// The printable side of a print job: draws the pages the printing service asks for, lists
// the printers, and keeps the job in progress where another thread (the timer) can cancel it.
#pragma once

#include <memory>

#include "foundation/text.h"

namespace vexnor {

class DrawSurface;
class PrintExporter;
class PrintJob;
class PrintService;

class PrintPageAdapter {
 public:
  // exporter may be none: such an adapter lists printers and cancels jobs only.
  PrintPageAdapter(PrintExporter* exporter, PrintService& service);

  // 0 when the page was drawn, 1 for no such page or no exporter.
  int printPage(std::unique_ptr<DrawSurface> graphics, int pageIndex);
  // Asks the job in progress, if any, to stop; safe from any thread.
  static void cancelJob();
  // Each printer's name followed by the list separator; empty when there is none.
  Text listNames();

  // The job in progress, or none; any thread may read it.
  static std::shared_ptr<PrintJob> currentJob();
  // Set by the exporter while a print runs.
  static void setCurrentJob(std::shared_ptr<PrintJob> job);

 private:
  PrintExporter* exporter_;
  PrintService& service_;
};

}  // namespace vexnor
