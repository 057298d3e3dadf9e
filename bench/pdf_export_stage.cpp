/*
 * Takes a score XML file through import, document reading, layout and PDF export, and times the
 * last two. The importer yields document text, which is read into rows, text blocks and parts; the
 * layout function works on those, so a caller whose document came from elsewhere can use it as
 * well. It drives the program's exporter through a small engine adapter and a printer that prints
 * nothing. The PDF goes to the user data directory, where it is measured and then removed.
 */
#include "pdf_export_stage.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "a4_pages.h"
#include "document_text_stages.h"
#include "formats/export/export_engine.h"
#include "formats/export/print_exporter.h"
#include "formats/musicxml/score_xml_importer.h"
#include "foundation/common_util.h"
#include "foundation/foundation_texts.h"
#include "foundation/text.h"
#include "graphics/graphics_hub.h"
#include "graphics/platform_vector_targets.h"
#include "layout/page_renderer.h"
#include "model/document_body_text.h"
#include "model/element_builder.h"
#include "model/element_reader.h"
#include "model/text_block_list.h"
#include "platform/desktop/print_service.h"

namespace vexnor::bench {
namespace {

// The engine's side of the export, as the engine changes its zoom.
class BenchEngine final : public ExportEngine {
 public:
  // Keeps references, so the state, hub and renderer must outlive this engine.
  BenchEngine(CommonUtil& state, GraphicsHub& hub, PageRenderer& renderer, ExportPaper paper)
      : state_(state), hub_(hub), renderer_(renderer), paper_(paper) {}
  CommonUtil& appState() override { return state_; }
  GraphicsHub& backHub() override { return hub_; }
  PageRenderer& pageRenderer() override { return renderer_; }
  ExportPaper paper() const override { return paper_; }
  Text firstTextField() const override { return Text(); }
  float zoom() const override { return zoom_; }
  // The zoom is held in three places that must agree: the hub, the renderer's percentage and the
  // value zoom() reports. The hub's earlier zoom is undone before the new one is set.
  void applyZoom(float zoom) override {
    hub_.undoZoom();
    hub_.setZoom(zoom);
    renderer_.zoomPercent = zoom;
    zoom_ = zoom;
  }

 private:
  CommonUtil& state_;
  GraphicsHub& hub_;
  PageRenderer& renderer_;
  ExportPaper paper_;
  float zoom_ = 100.0f;
};

// Fills the exporter's need for a print service; a job sent here reports failure, and no printers
// are listed.
class NoPrinter final : public PrintService {
 public:
  PrintOutcome print(const PrintRequest&, PrintJob&) override { return PrintOutcome::kFailed; }
  std::vector<std::string> printerNames() override { return {}; }
};

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

bool runPdfExportStage(const std::string& scorePath, CommonUtil& state, GraphicsHub& hub) {
  Text documentText;
  {
    // The importer lives in this block alone, so it is gone before the document is read and laid
    // out; its text is what is carried out.
    ScoreXmlImporter importer(hub, state);
    if (!importer.importFile(fromUtf8(scorePath)).converted()) {
      std::fprintf(stderr, "vexnor_bench: %s did not import\n", scorePath.c_str());
      return false;
    }
    importer.buildElementGroups();
    documentText = importer.documentText();
  }
  TextBlockList blocks;
  blocks.setContext(&state, &hub);
  ElementBuilder rows;
  rows.appState = &state;
  rows.drawingContext = &hub;
  ElementReader root(state, rows, hub);
  const DocumentBodyText body(blocks, rows, root);
  body.read(documentText, texts::kProgramVersion, state, hub, DocumentBodyText::Limits{.bars = 1'000'000});
  // Dropped once read, so that the text is not held through layout and export.
  documentText = Text();
  // Stored rather than returned directly, so that the parts are cleared whether or not the PDF was
  // written.
  const bool written = layOutAndExportPdf(state, hub, root, rows, blocks);
  root.clearParts();
  return written;
}

bool layOutAndExportPdf(CommonUtil& state, GraphicsHub& hub, ElementReader& root, ElementBuilder& rows,
                        TextBlockList& blocks) {
  PlatformVectorTargets targets;
  hub.setVectorTargets(&targets);
  A4Pages pages(state, hub, root, rows, blocks);
  PageRenderer& renderer = pages.renderer;
  const ExportPaper paper{A4Pages::kPaperWidthMm, A4Pages::kPaperHeightMm,
                          static_cast<int>(renderer.pageWidth), static_cast<int>(renderer.pageHeight)};
  BenchEngine engine(state, hub, renderer, paper);
  // Sets the percentage before any layout runs: a dpi one and a half times uiScaleBase gives 150.
  engine.applyZoom(static_cast<float>(state.dpi * 100) / static_cast<float>(state.uiScaleBase));

  const std::string pdfPath =
      (std::filesystem::path(toUtf8(state.userDataDir)) / "bench-export.pdf").string();
  // One start serves both figures: the layout is read off midway and the export is the total less
  // that, so 300 ms of layout and 1000 ms in all print as 700 ms of export.
  const auto start = std::chrono::steady_clock::now();
  renderer.layoutPages(u"4/4", u"");
  const double layoutMs = msSince(start);
  NoPrinter noPrinter;
  const ExportResult result = PrintExporter(engine, noPrinter).exportPdf(fromUtf8(pdfPath));
  const double totalMs = msSince(start);
  std::error_code error;
  // Read before the file is removed; a size that cannot be read prints as 0.0 MB.
  const auto bytes = std::filesystem::file_size(pdfPath, error);

  std::printf("pdf export: %d bars on %d pages, %d pages written, %.1f MB\n", root.getPartCount(),
              renderer.getPageCount(), result.pages, error ? 0.0 : static_cast<double>(bytes) / 1.0e6);
  std::printf("  cold layout:          %8.1f ms\n", layoutMs);
  std::printf("  export:               %8.1f ms\n", totalMs - layoutMs);
  std::printf("  cold layout + export: %8.1f ms\n", totalMs);
  std::printf("  peak memory: %.1f MB\n", peakMemoryMb());
  // A failed removal is ignored: the result depends on the export alone.
  std::filesystem::remove(pdfPath, error);
  // The targets end here: the hub must not keep pointing at them.
  hub.setVectorTargets(nullptr);
  return result.ok();
}

}  // namespace vexnor::bench
