#include "platform/desktop/gtk_print_service.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "foundation/diagnostics.h"
#include "platform/desktop/gtk_main_thread.h"
#include "platform/graphics/cairo_draw_surface.h"

namespace vexnor {
namespace {

// Where a local CUPS server listens unless CUPS_SERVER names another place.
constexpr const char* kCupsSockets[] = {"/run/cups/cups.sock", "/var/run/cups/cups.sock"};
constexpr const char* kFileBackendOnly = "file";
constexpr const char* kCustomPaperName = "vexnor-paper";
constexpr const char* kCupsPort = "631";
constexpr int kConnectWaitMillis = 1000;

bool socketAnswers(const char* path) {
  sockaddr_un address{};
  if (std::strlen(path) >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answered = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return answered;
}

// Whether a TCP connection to host:port opens within a second.
bool tcpAnswers(const std::string& host, const std::string& port) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return false;
  bool answered = false;
  for (const addrinfo* at = found; at != nullptr && !answered; at = at->ai_next) {
    const int fd = socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, at->ai_protocol);
    if (fd < 0) continue;
    if (connect(fd, at->ai_addr, at->ai_addrlen) == 0) {
      answered = true;
    } else if (errno == EINPROGRESS) {
      pollfd waiting{fd, POLLOUT, 0};
      int error = 0;
      socklen_t length = sizeof error;
      answered = poll(&waiting, 1, kConnectWaitMillis) == 1 &&
                 getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    close(fd);
  }
  freeaddrinfo(found);
  return answered;
}

// A server named in CUPS_SERVER must answer, by its socket or by host and port (631 unless
// named): GTK's printer listing waits long for one that does not.
bool cupsServerReachable() {
  if (const char* server = std::getenv("CUPS_SERVER"); server != nullptr && server[0] != '\0') {
    if (server[0] == '/') return socketAnswers(server);
    const std::string named(server);
    const std::size_t colon = named.rfind(':');
    const bool withPort = colon != std::string::npos && colon + 1 < named.size() &&
                          named.find_first_not_of("0123456789", colon + 1) == std::string::npos;
    return withPort ? tcpAnswers(named.substr(0, colon), named.substr(colon + 1))
                    : tcpAnswers(named, kCupsPort);
  }
  for (const char* path : kCupsSockets) {
    if (socketAnswers(path)) return true;
  }
  return false;
}

// GTK thread only; before the first printer lookup loads the backends.
void chooseBackendsOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (cupsServerReachable()) return;
    if (GtkSettings* settings = gtk_settings_get_default()) {
      g_object_set(settings, "gtk-print-backends", kFileBackendOnly, nullptr);
    }
  });
}

gboolean collectPrinter(GtkPrinter* printer, gpointer data) {
  // File and preview targets cannot be printed to without a dialog.
  if (!gtk_printer_is_virtual(printer)) {
    static_cast<std::vector<std::string>*>(data)->emplace_back(gtk_printer_get_name(printer));
  }
  return FALSE;
}

// GTK thread only. The CUPS backend's first listing in a process can end before the server
// has answered, with no printers at all (seen for over a second on a busy machine); more
// listings catch the late answer, so a named printer is not refused as unknown. A machine
// without printers pays for them, up to three seconds, once a call.
std::vector<std::string> enumeratePrinters() {
  chooseBackendsOnce();
  constexpr int kListings = 12;
  constexpr gulong kPauseMicroseconds = 250'000;
  std::vector<std::string> names;
  for (int listing = 0; listing < kListings && names.empty(); ++listing) {
    if (listing > 0) g_usleep(kPauseMicroseconds);
    gtk_enumerate_printers(collectPrinter, &names, nullptr, TRUE);
  }
  return names;
}

struct RunningJob {
  const PrintRequest& request;
  PrintJob& job;
};

void drawPage(GtkPrintOperation* operation, GtkPrintContext* context, gint pageNumber, gpointer data) {
  auto* running = static_cast<RunningJob*>(data);
  if (running->job.cancelRequested()) {
    gtk_print_operation_cancel(operation);
    return;
  }
  // Printed text stays text: glyphs of the embedded fonts, not outlines.
  auto surface = std::make_unique<CairoDrawSurface>(gtk_print_context_get_cairo_context(context),
                                                    CairoDrawSurface::GlyphDrawing::FontGlyphs);
  running->request.drawPage(std::move(surface), pageNumber);
}

GtkPageSetup* pageSetupOf(const PrintRequest& request) {
  GtkPaperSize* paper = gtk_paper_size_new_custom(kCustomPaperName, kCustomPaperName, request.paperWidthPt,
                                                  request.paperHeightPt, GTK_UNIT_POINTS);
  GtkPageSetup* setup = gtk_page_setup_new();
  gtk_page_setup_set_orientation(setup, GTK_PAGE_ORIENTATION_PORTRAIT);
  gtk_page_setup_set_paper_size(setup, paper);
  gtk_page_setup_set_top_margin(setup, 0.0, GTK_UNIT_POINTS);
  gtk_page_setup_set_bottom_margin(setup, 0.0, GTK_UNIT_POINTS);
  gtk_page_setup_set_left_margin(setup, 0.0, GTK_UNIT_POINTS);
  gtk_page_setup_set_right_margin(setup, 0.0, GTK_UNIT_POINTS);
  gtk_paper_size_free(paper);
  return setup;
}

// GTK thread only; the printer is known to exist.
PrintOutcome runOperation(const PrintRequest& request, PrintJob& job) {
  GtkPrintOperation* operation = gtk_print_operation_new();
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_printer(settings, request.printerName.c_str());
  gtk_print_operation_set_print_settings(operation, settings);
  GtkPageSetup* setup = pageSetupOf(request);
  gtk_print_operation_set_default_page_setup(operation, setup);
  gtk_print_operation_set_job_name(operation, request.jobName.c_str());
  gtk_print_operation_set_n_pages(operation, request.pageCount);
  gtk_print_operation_set_use_full_page(operation, TRUE);
  gtk_print_operation_set_unit(operation, GTK_UNIT_POINTS);
  gtk_print_operation_set_show_progress(operation, FALSE);
  RunningJob running{request, job};
  g_signal_connect(operation, "draw-page", G_CALLBACK(drawPage), &running);

  GError* error = nullptr;
  const GtkPrintOperationResult result =
      gtk_print_operation_run(operation, GTK_PRINT_OPERATION_ACTION_PRINT, nullptr, &error);
  PrintOutcome outcome = PrintOutcome::kPrinted;
  if (result == GTK_PRINT_OPERATION_RESULT_ERROR) {
    diagnostics::report(std::string("printing failed: ") +
                        (error != nullptr ? error->message : "unknown error"));
    outcome = PrintOutcome::kFailed;
  } else if (result == GTK_PRINT_OPERATION_RESULT_CANCEL || job.cancelRequested() ||
             gtk_print_operation_get_status(operation) == GTK_PRINT_STATUS_FINISHED_ABORTED) {
    outcome = PrintOutcome::kCancelled;
  }
  if (error != nullptr) g_error_free(error);
  g_object_unref(setup);
  g_object_unref(settings);
  g_object_unref(operation);
  return outcome;
}

}  // namespace

PrintOutcome GtkPrintService::print(const PrintRequest& request, PrintJob& job) {
  PrintOutcome outcome = PrintOutcome::kFailed;
  const bool ran = GtkMainThread::run([&] {
    const std::vector<std::string> printers = enumeratePrinters();
    if (std::find(printers.begin(), printers.end(), request.printerName) == printers.end()) {
      diagnostics::report("no printer named \"" + request.printerName + "\"");
      outcome = PrintOutcome::kUnknownPrinter;
      return;
    }
    // GTK prints no job of no pages; an empty book is done once its printer is known.
    if (request.pageCount <= 0) {
      outcome = PrintOutcome::kPrinted;
      return;
    }
    outcome = runOperation(request, job);
  });
  if (!ran) diagnostics::report("printing needs the GTK main loop, which is not running");
  return outcome;
}

std::vector<std::string> GtkPrintService::printerNames() {
  std::vector<std::string> names;
  GtkMainThread::run([&] { names = enumeratePrinters(); });
  return names;
}

}  // namespace vexnor
