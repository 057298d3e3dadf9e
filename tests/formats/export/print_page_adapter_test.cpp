/*
 * Drives the exporter's print path against a scripted printing service, so no platform print
 * system takes part. The exporter hands the service a request whose drawPage callback is run for
 * chosen page indices, and the drawing lands in recordings that stay readable afterwards. The
 * tests set the script before printing and then compare the request, the recorded drawings, the
 * returned status and the state left behind. The running job is reached through static calls of
 * the adapter, which have to find none once the print has ended.
 */
#include "formats/export/print_page_adapter.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "formats/export/export_fixture.h"
#include "formats/export/print_exporter.h"
#include "platform/desktop/print_service.h"
#include "support/recording_surface.h"

namespace vexnor {
namespace {

using test_support::RecordedCall;
using test_support::RecordingSurface;

// A page surface that draws into a recording the test keeps after the drawing context has
// dropped the surface.
class KeptSurface final : public DrawSurface {
 public:
  explicit KeptSurface(RecordingSurface& into) : into_(into) {}
  void scale(double sx, double sy) override { into_.scale(sx, sy); }
  void rotate(double radians, double cx, double cy) override { into_.rotate(radians, cx, cy); }
  AffineTransform transform() const override { return into_.transform(); }
  void setTransform(const AffineTransform& t) override { into_.setTransform(t); }
  void save() override { into_.save(); }
  void restore() override { into_.restore(); }
  void setColor(ArgbColor color) override { into_.setColor(color); }
  ArgbColor color() const override { return into_.color(); }
  void setStroke(const StrokeStyle& stroke) override { into_.setStroke(stroke); }
  const StrokeStyle& stroke() const override { return into_.stroke(); }
  void fillPath(const VectorPath& path) override { into_.fillPath(path); }
  void strokePath(const VectorPath& path) override { into_.strokePath(path); }
  void fillRect(int x, int y, int w, int h) override { into_.fillRect(x, y, w, h); }
  void strokeRect(int x, int y, int w, int h) override { into_.strokeRect(x, y, w, h); }
  void fillOval(int x, int y, int w, int h) override { into_.fillOval(x, y, w, h); }
  void strokeOval(int x, int y, int w, int h) override { into_.strokeOval(x, y, w, h); }
  void strokeLine(float x1, float y1, float x2, float y2) override { into_.strokeLine(x1, y1, x2, y2); }
  void drawDirectText(const Text& text, float x, float y, const Font& font) override {
    into_.drawDirectText(text, x, y, font);
  }
  void drawImage(const RasterImage& image, int x, int y) override { into_.drawImage(image, x, y); }

 private:
  // Owned by the printer's list of pages, which has to outlive this surface.
  RecordingSurface& into_;
};

// A printing service that draws the pages it is told to, in the order given.
class ScriptedPrinter final : public PrintService {
 public:
  PrintOutcome print(const PrintRequest& request, PrintJob& job) override {
    requests.push_back(request);
    // The shared pointer keeps the job for the test after the adapter has let go of it.
    jobDuringPrint = PrintPageAdapter::currentJob();
    if (cancelFromAnotherThread) {
      std::thread timer([] { PrintPageAdapter::cancelJob(); });
      // Joining first makes sure the cancel has been done before the job is asked. The answer
      // comes from the job itself, so a cancel that missed it would end as kPrinted.
      timer.join();
      return job.cancelRequested() ? PrintOutcome::kCancelled : PrintOutcome::kPrinted;
    }
    for (int index : pagesToDraw) {
      // Recordings are kept in call order, not by page index. They are held by pointer, so growing
      // the list leaves the references in the surfaces valid.
      pages.push_back(std::make_unique<RecordingSurface>());
      request.drawPage(std::make_unique<KeptSurface>(*pages.back()), index);
    }
    return outcome;
  }
  std::vector<std::string> printerNames() override { return names; }

  std::vector<int> pagesToDraw;
  PrintOutcome outcome = PrintOutcome::kPrinted;
  bool cancelFromAnotherThread = false;
  std::vector<std::string> names;
  std::vector<PrintRequest> requests;
  std::vector<std::unique_ptr<RecordingSurface>> pages;
  std::shared_ptr<PrintJob> jobDuringPrint;
};

class PrintPageAdapterTest : public test_support::ExportTest {
 protected:
  ScriptedPrinter printer_;
};

TEST_F(PrintPageAdapterTest, PrintsEveryPageAtTrueSizeOnThePaperOfTheDocument) {
  makePages(3);
  state_->printerName.set(u"VexnorPDF");
  const float zoom = engine_->zoom();
  // The platform may ask for a page twice; an index past the pages draws nothing.
  printer_.pagesToDraw = {0, 0, 1, 2, 3};
  PrintExporter exporter(*engine_, printer_);
  const ExportResult result = exporter.print();

  EXPECT_TRUE(result.ok());
  EXPECT_EQ(result.pages, 3);
  ASSERT_EQ(printer_.requests.size(), 1u);
  const PrintRequest& request = printer_.requests[0];
  EXPECT_EQ(request.printerName, "VexnorPDF");
  EXPECT_EQ(request.jobName, "Vexnor-Export Title");
  EXPECT_EQ(request.pageCount, 3);
  // A4 is 595.28 by 841.89 points; the paper is handed over in whole points, and the tolerance is
  // too tight for the fraction.
  EXPECT_NEAR(request.paperWidthPt, 595.0, 0.001);
  EXPECT_NEAR(request.paperHeightPt, 842.0, 0.001);
  ASSERT_NE(printer_.jobDuringPrint, nullptr);
  EXPECT_EQ(PrintPageAdapter::currentJob(), nullptr);
  EXPECT_TRUE(state_->printerName.get().empty()) << "a printer name serves one print";

  ASSERT_EQ(printer_.pages.size(), 5u);
  const std::vector<RecordedCall> first = printer_.pages[0]->drawings();
  ASSERT_FALSE(first.empty());
  // One page unit, 1/240 inch, is 0.3 points.
  EXPECT_NEAR(first[0].transform.xx, 0.3, 1e-6);
  // The second drawing of page 0 has to match the first call by call, so drawing a page may leave
  // nothing behind that changes the next one.
  const std::vector<RecordedCall> again = printer_.pages[1]->drawings();
  ASSERT_EQ(again.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(again[i].kind, first[i].kind);
    EXPECT_EQ(again[i].args, first[i].args);
  }
  // Recording 3 is page index 2, the last page, because index 0 was drawn twice; recording 4 is
  // index 3, past the end.
  EXPECT_FALSE(printer_.pages[3]->drawings().empty());
  EXPECT_TRUE(printer_.pages[4]->drawings().empty());

  EXPECT_EQ(engine_->zoom(), zoom);
  EXPECT_EQ(hub_->zoom(), zoom);
  EXPECT_EQ(hub_->targetType(), GraphicsHub::kScreenTarget);
}

TEST_F(PrintPageAdapterTest, HowAPrintEndsDecidesItsResultAndThePrinterName) {
  makePages(1);
  struct Case {
    PrintOutcome outcome;
    ExportStatus status;
    bool nameKept;
  };
  const std::vector<Case> cases{
      {PrintOutcome::kUnknownPrinter, ExportStatus::kUnknownPrinter, true},
      {PrintOutcome::kFailed, ExportStatus::kPrintFailed, false},
      {PrintOutcome::kCancelled, ExportStatus::kCancelled, false},
  };
  for (const Case& c : cases) {
    // Set anew each round, because the rounds that do not keep the name empty it.
    state_->printerName.set(u"Elsewhere");
    printer_.outcome = c.outcome;
    PrintExporter exporter(*engine_, printer_);
    EXPECT_EQ(exporter.print().status, c.status);
    EXPECT_EQ(PrintPageAdapter::currentJob(), nullptr);
    // Only an unknown printer leaves the name in place; after a failed or cancelled print it is
    // gone, as after a good one.
    EXPECT_EQ(state_->printerName.get().empty(), !c.nameKept);
  }
}

TEST_F(PrintPageAdapterTest, AnotherThreadCancelsTheRunningJob) {
  makePages(1);
  printer_.cancelFromAnotherThread = true;
  PrintExporter exporter(*engine_, printer_);
  EXPECT_EQ(exporter.print().status, ExportStatus::kCancelled);
  EXPECT_EQ(PrintPageAdapter::currentJob(), nullptr);
  PrintPageAdapter::cancelJob();  // no job: nothing to do
}

TEST_F(PrintPageAdapterTest, ListsPrinterNamesAndDrawsNothingWithoutAnExporter) {
  PrintPageAdapter adapter(nullptr, printer_);
  EXPECT_EQ(adapter.listNames(), u"");
  printer_.names = {"VexnorPDF", "Office"};
  // The last name is ended by a line feed too, so a search for a name with its line feed cannot
  // stop at a longer name that starts alike.
  EXPECT_EQ(adapter.listNames(), u"VexnorPDF\nOffice\n");
  // With a null exporter the call returns 1 instead of drawing.
  EXPECT_EQ(adapter.printPage(std::make_unique<RecordingSurface>(), 0), 1);
}

}  // namespace
}  // namespace vexnor
