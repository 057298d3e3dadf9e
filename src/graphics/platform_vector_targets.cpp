/*
 * Turns a target type code into a drawing surface owned by the caller, and later completes that
 * surface. A PDF leaves create with its export started and first page open, so drawing can begin
 * at once; finish must follow the drawing to complete a PDF or EMF. An unknown type, or a PDF that
 * cannot be created, gives null.
 */
#include "graphics/platform_vector_targets.h"

#include <filesystem>

#include "graphics/graphics_hub.h"
#include "graphics/graphics_texts.h"
#include "platform/graphics/emf_surface.h"
#include "platform/graphics/pdf_graphics.h"
#include "platform/graphics/svg_graphics.h"

namespace vexnor {

std::unique_ptr<DrawSurface> PlatformVectorTargets::create(int type, int widthPx, int heightPx,
                                                           const std::string& path) {
  switch (type) {
    case GraphicsHub::kPdfTarget: {
      // One device unit is one point; the exporter opens and closes the further pages.
      const PageSize size{static_cast<double>(widthPx), static_cast<double>(heightPx)};
      auto pdf = PdfGraphics::create(std::filesystem::path(path), size);
      if (!pdf) return nullptr;
      pdf->setMultiPage(true);
      pdf->startExport();
      pdf->openPage(size, Text(texts::kFirstPdfPageTitle));
      return pdf;
    }
    case GraphicsHub::kSvgTarget:
      // The path is ignored here, as this surface is built from its size alone.
      return std::make_unique<SvgGraphics>(widthPx, heightPx);
    case GraphicsHub::kEmfTarget:
      return EmfSurface::create(std::filesystem::path(path), widthPx, heightPx);
    default:
      return nullptr;
  }
}

bool PlatformVectorTargets::finish(DrawSurface& surface) {
  if (auto* emf = dynamic_cast<EmfSurface*>(&surface)) return emf->finish();
  if (auto* pdf = dynamic_cast<PdfGraphics*>(&surface)) return pdf->endExport();
  // An SVG surface lands here, so false does not by itself mean that writing failed.
  return false;
}

}  // namespace vexnor
