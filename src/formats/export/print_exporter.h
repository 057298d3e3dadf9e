// Prints the laid-out pages and exports them as PDF, raster images, SVG or EMF. Every
// operation points the engine's back drawing context at its target, sets the engine zoom so
// that a page unit lands at the output's resolution, draws the pages with the page renderer
// and, however it ends, leaves the context on its screen image at the zoom it had.
//
// One exporter serves one operation on the engine thread. Failures come back in the result
// (and as diagnostics); no file is left half-written under its final name.
#pragma once

#include <memory>

#include "formats/export/export_engine.h"
#include "formats/export/export_result.h"
#include "foundation/text.h"

namespace vexnor {

class DrawSurface;
class PageFileNames;
class PrintService;

class PrintExporter {
 public:
  PrintExporter(ExportEngine& engine, PrintService& printService);

  // One PDF file, one PDF page per page (an empty page when there are none), titled in the
  // outline. A path under 3 characters means the default file in the user data folder.
  ExportResult exportPdf(TextView path);
  // The format names the image writer ("png", "jpg", "bmp") and is the numbered files'
  // extension; an unknown one is refused before anything is written.
  ExportResult exportImages(TextView path, TextView format);
  ExportResult exportSvg(TextView path);
  ExportResult exportEmf(TextView path);
  // Every page on the printer named in the application state, without a dialog.
  ExportResult print();

  // Draws one page on a printer's page surface at 72 units per inch; false for an index
  // beyond the pages, with nothing drawn.
  bool drawPrintedPage(std::unique_ptr<DrawSurface> surface, int pageIndex);

 private:
  enum class PageTarget { kImage, kSvg, kEmf };

  int pageCount() const;
  // The output scale of each kind, in percent of the user's true size.
  float pdfScale() const;
  float svgScale() const;
  float emfScale() const;
  float imageScale() const;
  void drawPage(int pageIndex);
  void fillBackground();
  ExportResult exportPages(TextView path, TextView extension, float scale, PageTarget target,
                           TextView imageFormat);
  bool writePage(PageTarget target, const Text& file, float widthMm, float heightMm, TextView imageFormat,
                 int pageIndex);

  ExportEngine& engine_;
  PrintService& printService_;
  CommonUtil& state_;
  GraphicsHub& hub_;
  PageRenderer& renderer_;
  const ExportPaper paper_;
};

}  // namespace vexnor
