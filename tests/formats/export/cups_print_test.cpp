// Prints through GTK to a real CUPS queue of the cups-pdf driver, which writes what it
// receives as a PDF file. GTK needs a display: the test starts itself again under a private
// Xvfb server. Without a CUPS server or the queue (scripts/test.sh sets both up) it is skipped.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <pwd.h>
#include <sys/wait.h>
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
#include "support/external_tool.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

constexpr char kQueue[] = "VexnorPDF";
constexpr char kUnderDisplay[] = "VEXNOR_PRINT_UNDER_DISPLAY";

// cups-pdf writes into the PDF folder of the job's user, naming the file after the job.
std::optional<fs::path> printedFile(const std::string& token) {
  const passwd* user = getpwuid(getuid());
  if (user == nullptr) return std::nullopt;
  const fs::path folder = fs::path(user->pw_dir) / "PDF";
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.find(token) != std::string::npos && entry.path().extension() == ".pdf") return entry.path();
  }
  return std::nullopt;
}

std::optional<fs::path> waitForPrintedFile(const std::string& token) {
  for (int i = 0; i < 300; ++i) {
    if (std::optional<fs::path> file = printedFile(token)) {
      // Written whole once pdfinfo reads it.
      if (test_support::runTool({"pdfinfo", file->string()}).exitCode == 0) return file;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::nullopt;
}

class CupsPrintTest : public test_support::ExportTest {};

TEST_F(CupsPrintTest, PrintsAThreePageScoreToACupsPdfQueue) {
  if (std::getenv(kUnderDisplay) == nullptr) {
    if (!test_support::findProgram("xvfb-run") || !test_support::findProgram("lpstat")) {
      GTEST_SKIP() << "xvfb-run or the CUPS client tools are missing: printing is not tested";
    }
    if (test_support::runTool({"lpstat", "-p", kQueue}).exitCode != 0) {
      GTEST_SKIP() << "no CUPS server with the cups-pdf queue " << kQueue
                   << " (scripts/test.sh starts cupsd and adds it): printing is not tested";
    }
    const std::string filter = std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) +
                               "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // GTK's own allocations outlive main; settings stay in memory without a session bus.
    const std::string command = std::string(kUnderDisplay) +
                                "=1 ASAN_OPTIONS=detect_leaks=0 GSETTINGS_BACKEND=memory timeout 200 "
                                "xvfb-run -a '" +
                                fs::read_symlink("/proc/self/exe").string() + "' --gtest_filter=" + filter;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the printing run's messages above";
    return;
  }

  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  GtkMainThread::bindToCurrentThread();
  makePages(3);
  const std::string token = "PrintProbe" + std::to_string(getpid());
  engine_->title = fromUtf8(token);

  GtkPrintService service;
  std::thread engineThread([&] {
    const Text names = PrintPageAdapter(nullptr, service).listNames();
    EXPECT_NE(names.find(fromUtf8(std::string(kQueue) + "\n")), Text::npos) << toUtf8(names);

    const auto start = std::chrono::steady_clock::now();
    state_->printerName.set(u"NoSuchPrinterAnywhere");
    EXPECT_EQ(PrintExporter(*engine_, service).print().status, ExportStatus::kUnknownPrinter);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));

    state_->printerName.set(fromUtf8(kQueue));
    const ExportResult result = PrintExporter(*engine_, service).print();
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.pages, 3);
    EXPECT_TRUE(state_->printerName.get().empty());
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
  EXPECT_NE(info.find("595 x 842 pts"), std::string::npos) << info;
  const std::string text = test_support::runTool({"pdftotext", path, "-"}).output;
  EXPECT_NE(text.find("Export Title page 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Export Title page 3"), std::string::npos) << text;
  fs::remove(*file);
}

}  // namespace
}  // namespace vexnor
