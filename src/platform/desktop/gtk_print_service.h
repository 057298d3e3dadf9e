// The print service over GTK's print operation. Every GTK call runs on the GTK main thread
// (GtkMainThread::run) while the calling thread waits, so the pages are drawn on that thread.
//
// The printer is looked up by name first: GTK would print an unknown name on some other
// printer. Without a reachable CUPS server only GTK's file backend is loaded, since the
// CUPS backend would wait minutes for a server that is not there.
#pragma once

#include "platform/desktop/print_service.h"

namespace vexnor {

class GtkPrintService final : public PrintService {
 public:
  PrintOutcome print(const PrintRequest& request, PrintJob& job) override;
  std::vector<std::string> printerNames() override;
};

}  // namespace vexnor
