/*
 * Sends the laid-out pages to PDF, image, SVG and EMF files or to a printer, by pointing the
 * engine's back drawing context at another target and letting the page renderer draw into it. Each
 * way sets its own zoom through an ExportZoom guard, opens or attaches the target, draws, and
 * completes the output before the guard restores the screen. PDF puts all pages into one document,
 * while the other file formats share exportPages and open a target per page. Printing hands a
 * callback to the print service and waits for the outcome.
 */
#include "formats/export/print_exporter.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "formats/export/export_texts.h"
#include "formats/export/page_file_names.h"
#include "formats/export/print_page_adapter.h"
#include "foundation/atomic_file_writer.h"
#include "foundation/common_util.h"
#include "foundation/diagnostics.h"
#include "foundation/numbers.h"
#include "foundation/path_text.h"
#include "foundation/unit_helpers.h"
#include "graphics/graphics_hub.h"
#include "layout/page_renderer.h"
#include "platform/desktop/print_service.h"
#include "platform/graphics/draw_surface.h"
#include "platform/graphics/image_file_writer.h"
#include "platform/graphics/pdf_graphics.h"
#include "platform/graphics/svg_graphics.h"

namespace vexnor {
namespace {

constexpr ArgbColor kBackground = 0xFFFFFF;
// Points per millimetre of the paper, taken from A4 (595 x 842 points for 210 x 297 mm) so that
// an A4 page fills A4 paper exactly.
constexpr double kPaperPointsPerMmWide = 2.8333333;
constexpr double kPaperPointsPerMmHigh = 2.8350167;

// Sets the export zoom now and, however the operation ends, puts the user's zoom back exactly
// and the drawing context on its screen image (re-made at its stored size).
class ExportZoom {
 public:
  // The old zoom is read before the new one is applied; the members are initialized first, so
  // saved_ holds the user's value. Copying is ruled out because a second guard would restore
  // twice.
  ExportZoom(ExportEngine& engine, float zoom) : engine_(engine), saved_(engine.zoom()) {
    engine_.applyZoom(zoom);
  }
  ~ExportZoom() {
    engine_.applyZoom(saved_);
    engine_.backHub().openTarget(GraphicsHub::kScreenTarget, 0.0f, 0.0f, Text());
  }
  ExportZoom(const ExportZoom&) = delete;
  ExportZoom& operator=(const ExportZoom&) = delete;

 private:
  ExportEngine& engine_;
  const float saved_;
};

Text decimal(int value) {
  const std::string digits = std::to_string(value);
  return Text(digits.begin(), digits.end());
}

bool writeWhole(const Text& file, const std::string& bytes) {
  const std::optional<std::filesystem::path> path = toPath(file);
  AtomicFileWriter writer;
  // The commit comes last and is reached only if the path converts and the open and the write
  // succeed.
  return path && writer.open(*path) && writer.write(bytes) && writer.commit();
}

bool makeFolder(const Text& folder) {
  const std::optional<std::filesystem::path> path = toPath(folder);
  if (!path) return false;
  std::error_code error;
  std::filesystem::create_directories(*path, error);
  // The folder itself is asked for, not the result of create_directories, which is false when the
  // folder already exists.
  return std::filesystem::is_directory(*path, error);
}

// The engine zoom that draws a page at `scale` percent of its true size.
float zoomForScale(const CommonUtil& state, float scale) {
  // With 192 dpi and a UI scale base of 96, a scale of 100 gives a zoom of 200.
  return scale * static_cast<float>(state.dpi.load()) / static_cast<float>(state.uiScaleBase);
}

ExportResult failed(ExportStatus status, int pages, const std::string& what) {
  diagnostics::report(what);
  return {status, pages};
}

}  // namespace

PrintExporter::PrintExporter(ExportEngine& engine, PrintService& printService)
    : engine_(engine),
      printService_(printService),
      state_(engine.appState()),
      hub_(engine.backHub()),
      renderer_(engine.pageRenderer()),
      paper_(engine.paper()) {}

int PrintExporter::pageCount() const { return renderer_.getPageCount(); }

// 72 points per inch, in percent of the screen's dots: 75 at 96 dpi. In zoomForScale the dpi
// cancels out, leaving 7200 over the UI scale base, the zoom drawPrintedPage uses.
float PrintExporter::pdfScale() const { return 7200.0f / static_cast<float>(state_.dpi.load()); }

float PrintExporter::svgScale() const { return 9600.0f / static_cast<float>(state_.dpi.load()); }

float PrintExporter::emfScale() const { return 9600.0f / static_cast<float>(state_.uiScaleBase); }

// With a UI scale base of 96 this is 300 percent, or 1200 with the high-resolution option.
float PrintExporter::imageScale() const {
  const float fine = state_.hasOption(texts::kHighResolutionOption) ? 115200.0f : 28800.0f;
  return fine / static_cast<float>(state_.uiScaleBase);
}

void PrintExporter::drawPage(int pageIndex) {
  std::array<float, 2> extent{};
  renderer_.drawPage(pageIndex, -1, 0.0f, 0.0f, extent, false);
}

// Sized in page units, so the export zoom must already be set, and called before drawPage, since
// it would paint over the page. Only images and SVG get it.
void PrintExporter::fillBackground() {
  hub_.setPaintMode(0);
  hub_.setColor(kBackground);
  hub_.drawRect(0.0f, 0.0f, static_cast<float>(paper_.widthUnits), static_cast<float>(paper_.heightUnits));
}

ExportResult PrintExporter::exportPdf(TextView path) {
  const float scale = pdfScale();
  const ExportZoom zoom(engine_, zoomForScale(state_, scale));
  // Whole points, rounded: A4 is 595 x 842. The drawing context truncates its device lengths,
  // so it is asked for half a point more than the page it is to make.
  const int dpi = state_.dpi.load();
  // At 96 dpi the scale is 75, so 210 mm become 157.5 mm, which are 595.28 dots and round to 595;
  // 297 mm round to 842.
  const auto points = [&](int paperMm) {
    return numbers::roundToInt(UnitHelpers::mmToPixelsAt(scale * static_cast<float>(paperMm) / 100.0f, dpi));
  };
  const auto requestMm = [&](int pt) {
    return UnitHelpers::pixelsToMmAt(static_cast<float>(pt) + 0.5f, dpi);
  };
  const int widthPt = points(paper_.widthMm);
  const int heightPt = points(paper_.heightMm);
  if (!hub_.openTarget(GraphicsHub::kPdfTarget, requestMm(widthPt), requestMm(heightPt), path)) {
    return failed(ExportStatus::kNotWritten, 0, "the PDF file could not be created: " + toUtf8(path));
  }
  auto* pdf = dynamic_cast<PdfGraphics*>(hub_.target());
  if (pdf == nullptr) return failed(ExportStatus::kNotWritten, 0, "no PDF document to draw into");
  const PageSize size{static_cast<double>(widthPt), static_cast<double>(heightPt)};
  int drawn = 0;
  for (int i = 0; i < pageCount(); ++i) {
    drawPage(i);
    ++drawn;
    // Opening the target has already begun the first page, so a page is opened only between two
    // drawings. After page index 0 the new one is titled "Page 2", and the last page is left for
    // endExport to finish.
    if (i < pageCount() - 1) {
      pdf->closePage();
      pdf->openPage(size, Text(texts::kPdfPageTitlePrefix) + decimal(i + 2));
    }
  }
  // The pages share one file, so if it cannot be completed none of them counts as written.
  if (!pdf->endExport()) return {ExportStatus::kNotWritten, 0};
  return {ExportStatus::kDone, drawn};
}

ExportResult PrintExporter::exportImages(TextView path, TextView format) {
  const std::string formatName = toUtf8(format);
  // Asked before anything is drawn or created, so an unknown format leaves no folder behind.
  if (!ImageFileWriter::isSupported(formatName)) {
    return failed(ExportStatus::kUnknownFormat, 0, "no image writer for the format \"" + formatName + "\"");
  }
  Text extension(1, texts::kExtensionSeparator);
  extension += format;
  return exportPages(path, extension, imageScale(), PageTarget::kImage, format);
}

ExportResult PrintExporter::exportSvg(TextView path) {
  return exportPages(path, texts::kSvgExtension, svgScale(), PageTarget::kSvg, {});
}

ExportResult PrintExporter::exportEmf(TextView path) {
  return exportPages(path, texts::kEmfExtension, emfScale(), PageTarget::kEmf, {});
}

ExportResult PrintExporter::exportPages(TextView path, TextView extension, float scale, PageTarget target,
                                        TextView imageFormat) {
  // No pages: no file, no folder, and the screen image as it was.
  if (pageCount() == 0) return {ExportStatus::kDone, 0};
  const PageFileNames names(path, extension, pageCount());
  if (!names.valid()) return failed(ExportStatus::kBadName, 0, "no file name to export to: " + toUtf8(path));
  if (!names.folder().empty() && !makeFolder(names.folder())) {
    return failed(ExportStatus::kFolderNotCreated, 0,
                  "the folder for the pages could not be made: " + toUtf8(names.folder()));
  }
  // Set only after the name and folder checks, so those refusals leave the zoom and the screen
  // target alone.
  const ExportZoom zoom(engine_, zoomForScale(state_, scale));
  // The target grows with the zoom so that the page still fills it: at a scale of 300, paper 210
  // mm wide asks for 630 mm.
  const float widthMm = scale * static_cast<float>(paper_.widthMm) / 100.0f;
  const float heightMm = scale * static_cast<float>(paper_.heightMm) / 100.0f;
  ExportResult result;
  for (int i = 0; i < pageCount(); ++i) {
    const Text file = names.fileOf(i);
    // The first failure ends the export; pages written before it stay on disk and are reported in
    // the count.
    if (!writePage(target, file, widthMm, heightMm, imageFormat, i)) {
      return failed(ExportStatus::kNotWritten, result.pages, "page file not written: " + toUtf8(file));
    }
    ++result.pages;
  }
  return result;
}

bool PrintExporter::writePage(PageTarget target, const Text& file, float widthMm, float heightMm,
                              TextView imageFormat, int pageIndex) {
  // Images and SVG are drawn in memory and written afterwards, so their targets get no file name.
  // EMF names its file on opening and is complete only after finishEmf.
  switch (target) {
    case PageTarget::kImage:
      if (!hub_.openTarget(GraphicsHub::kExportImageTarget, widthMm, heightMm, Text())) return false;
      fillBackground();
      drawPage(pageIndex);
      return ImageFileWriter::write(*hub_.image(), toUtf8(file), toUtf8(imageFormat));
    case PageTarget::kSvg: {
      if (!hub_.openTarget(GraphicsHub::kSvgTarget, widthMm, heightMm, Text())) return false;
      fillBackground();
      drawPage(pageIndex);
      auto* svg = dynamic_cast<SvgGraphics*>(hub_.target());
      // A target that is not an SVG context gives an empty document, which counts as a failed
      // page.
      const std::string document = svg != nullptr ? svg->documentText() : std::string();
      return !document.empty() && writeWhole(file, document);
    }
    case PageTarget::kEmf:
      if (!hub_.openTarget(GraphicsHub::kEmfTarget, widthMm, heightMm, file)) return false;
      drawPage(pageIndex);
      return hub_.finishEmf();
  }
  return false;
}

// Takes over the surface. A null surface or an index out of range returns false before the zoom is
// touched.
bool PrintExporter::drawPrintedPage(std::unique_ptr<DrawSurface> surface, int pageIndex) {
  if (!surface || pageIndex < 0 || pageIndex >= pageCount()) return false;
  // One page unit, 1/(UI scale) inch, becomes its true size in the printer's points.
  const ExportZoom zoom(engine_, 7200.0f / static_cast<float>(state_.uiScaleBase));
  // Attached after the export zoom is applied, because a zoom change also scales the target in
  // place at that moment.
  hub_.attachTarget(GraphicsHub::kPdfTarget, std::move(surface));
  hub_.setZoom(hub_.zoom());
  drawPage(pageIndex);
  return true;
}

ExportResult PrintExporter::print() {
  PrintPageAdapter adapter(this, printService_);
  const int count = pageCount();
  // One flag per page rather than a counter, so a page the service asks for twice counts once. A
  // negative count is raised to 0, as the cast would turn it into a huge size.
  std::vector<bool> drawn(static_cast<std::size_t>(std::max(count, 0)), false);
  PrintRequest request;
  request.printerName = toUtf8(state_.printerName.get());
  request.jobName = toUtf8(Text(texts::kPrintJobName) + texts::kJobNameJoin + engine_.firstTextField());
  request.paperWidthPt = static_cast<double>(paper_.widthMm) * kPaperPointsPerMmWide;
  request.paperHeightPt = static_cast<double>(paper_.heightMm) * kPaperPointsPerMmHigh;
  request.pageCount = count;
  // Called on the GTK thread while this thread waits for the service.
  request.drawPage = [&](std::unique_ptr<DrawSurface> page, int index) {
    // Here 0 means the page was drawn. The index is checked against the number of flags before one
    // is set.
    if (adapter.printPage(std::move(page), index) == 0 && index < count) {
      drawn[static_cast<std::size_t>(index)] = true;
    }
  };

  auto job = std::make_shared<PrintJob>();
  // The job is published only while the service runs and withdrawn right after, so a finished job
  // is no longer the current one.
  PrintPageAdapter::setCurrentJob(job);
  const PrintOutcome outcome = printService_.print(request, *job);
  PrintPageAdapter::setCurrentJob(nullptr);
  // A name that matched no printer stays for the timer thread to report; one that printed is
  // used up.
  if (outcome != PrintOutcome::kUnknownPrinter) state_.printerName.set(Text());

  const int pages = static_cast<int>(std::count(drawn.begin(), drawn.end(), true));
  switch (outcome) {
    case PrintOutcome::kPrinted:
      return {ExportStatus::kDone, pages};
    case PrintOutcome::kUnknownPrinter:
      return {ExportStatus::kUnknownPrinter, 0};
    case PrintOutcome::kCancelled:
      return {ExportStatus::kCancelled, pages};
    case PrintOutcome::kFailed:
      break;
  }
  // Pages drawn before the failure are still counted, as they are for a cancelled job.
  return {ExportStatus::kPrintFailed, pages};
}

}  // namespace vexnor
