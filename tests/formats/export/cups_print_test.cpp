// Prints through GTK to a real CUPS queue of the cups-pdf driver (see
// support/cups_test_queue.h).
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "formats/export/export_fixture.h"
#include "formats/export/print_exporter.h"
#include "formats/export/print_page_adapter.h"
#include "platform/desktop/gtk_main_thread.h"
#include "platform/desktop/gtk_print_service.h"
#include "support/cups_test_queue.h"
#include "support/external_tool.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;
using test_support::kCupsTestQueue;
using test_support::waitForPrintedFile;

class CupsPrintTest : public test_support::ExportTest {};

TEST_F(CupsPrintTest, PrintsAThreePageScoreToACupsPdfQueue) {
  if (!test_support::runsUnderPrintDisplay()) return;

  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  GtkMainThread::bindToCurrentThread();
  makePages(3);
  // The process id sets this run's title apart from those of other runs, and the printed file is
  // looked up by it below.
  const std::string token = "PrintProbe" + std::to_string(getpid());
  engine_->title = fromUtf8(token);

  GtkPrintService service;
  // This thread has to stay in gtk_main, so the engine's part runs on a second one. Its checks are
  // EXPECT ones: a failing ASSERT would leave the lambda before the quit is posted, and gtk_main
  // would not return.
  std::thread engineThread([&] {
    const Text names = PrintPageAdapter(nullptr, service).listNames();
    EXPECT_NE(names.find(fromUtf8(std::string(kCupsTestQueue) + "\n")), Text::npos) << toUtf8(names);

    const auto start = std::chrono::steady_clock::now();
    state_->printerName.set(u"NoSuchPrinterAnywhere");
    EXPECT_EQ(PrintExporter(*engine_, service).print().status, ExportStatus::kUnknownPrinter);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));

    // An unknown printer leaves its name set, so it is replaced here; a finished print empties it.
    state_->printerName.set(fromUtf8(kCupsTestQueue));
    const ExportResult result = PrintExporter(*engine_, service).print();
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.pages, 3);
    EXPECT_TRUE(state_->printerName.get().empty());
    // Posted as an idle source, the quit runs inside the loop on the GTK thread, and it waits
    // there if the loop has not started yet.
    g_idle_add(
        [](gpointer) -> gboolean {
          gtk_main_quit();
          return G_SOURCE_REMOVE;
        },
        nullptr);
  });
  gtk_main();
  engineThread.join();
  GtkMainThread::unbind();

  const std::optional<fs::path> file = waitForPrintedFile(token);
  ASSERT_TRUE(file.has_value()) << "cups-pdf wrote no file for the job";
  const std::string path = file->string();
  EXPECT_EQ(test_support::runTool({"qpdf", "--check", path}).exitCode, 0);
  const std::string info = test_support::runTool({"pdfinfo", path}).output;
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
  // A4 is 595.28 by 841.89 points; the page is expected in whole points.
  EXPECT_NE(info.find("595 x 842 pts"), std::string::npos) << info;
  const std::string text = test_support::runTool({"pdftotext", path, "-"}).output;
  EXPECT_NE(text.find("Export Title page 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Export Title page 3"), std::string::npos) << text;
  // Failed EXPECTs above do not stop the test, so the file is still removed after them.
  fs::remove(*file);
}

}  // namespace
}  // namespace vexnor
