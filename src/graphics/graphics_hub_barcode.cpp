// QR codes on the drawing context: zxing-cpp encodes (behind QrCodeWriter), our code draws.
// The writer's matrix holds its light margin and is at least 100 cells a side, so its cells
// are drawn as squares of 2 x w / columns; all dark cells go to the target as one path.
#include <cmath>
#include <initializer_list>
#include <optional>
#include <vector>

#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/unit_helpers.h"
#include "graphics/graphics_hub.h"
#include "graphics/graphics_texts.h"
#include "platform/graphics/draw_surface.h"
#include "platform/graphics/qr_code_writer.h"

namespace vexnor {
namespace {

// The size the writer is asked for; it answers with more cells when the code needs them.
constexpr int kRequestedCells = 100;
// Contents this short carry no code.
constexpr std::size_t kShortestContent = 6;
constexpr ArgbColor kLabelBackdropColor = 0xFFFFFFFFu;
constexpr ArgbColor kLabelColor = 0xFF006400u;
constexpr int kCaptionAlpha = 50;

bool finite(std::initializer_list<float> values) {
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

int rounded(float value) { return numbers::roundToInt(value); }

struct ModuleGrid {
  float left;
  float top;
  float module;
  float at(float origin, int index) const {
    return origin + module / 2.0f + static_cast<float>(index) * module;
  }
};

// Each run of dark cells in a row becomes one rectangle between the rounded corners of its
// first and last cells, so neighbouring cells never leave a seam between them.
VectorPath darkModules(const ModuleMatrix& matrix, const ModuleGrid& grid, float& lastRowY) {
  VectorPath path;
  for (int row = 0; row < matrix.height(); ++row) {
    const float y = grid.at(grid.top, row);
    const int top = rounded(y);
    const int bottom = rounded(y + grid.module);
    for (int column = 0; column < matrix.width();) {
      if (!matrix.isDark(row, column)) {
        ++column;
        continue;
      }
      const int first = column;
      while (column < matrix.width() && matrix.isDark(row, column)) ++column;
      const int left = rounded(grid.at(grid.left, first));
      const int right = rounded(grid.at(grid.left, column - 1) + grid.module);
      path.append(VectorPath::rectangle(static_cast<float>(left), static_cast<float>(top),
                                        static_cast<float>(right - left), static_cast<float>(bottom - top)));
      lastRowY = y;
    }
  }
  return path;
}

}  // namespace

float GraphicsHub::drawBarcodeBlack(float x, float y, float w, float h, TextView content) {
  return drawBarcode(x, y, w, h, content, Text());
}

float GraphicsHub::drawBarcode(float x, float y, float w, float h, TextView content, TextView color) {
  if (!canDraw() || content.size() < kShortestContent || !finite({x, y, w, h})) return 0.0f;
  // A box of no size has no module size: nothing to draw.
  if (!(w > 0.0f) || !(h > 0.0f)) return 0.0f;
  const std::vector<Text> parts = TextHelpers::split(content, texts::kBarcodeContentSeparator);
  const Text code = parts.empty() ? Text(content) : parts[0];
  const Text caption = parts.size() > 1 ? parts[1] : Text();
  paintMode_ = 0;

  const std::optional<ModuleMatrix> matrix =
      QrCodeWriter::encode(toUtf8(code), kRequestedCells, kRequestedCells);
  if (!matrix || matrix->width() == 0) return 0.0f;
  ArgbColor codeColor = argb::kBlack;
  if (!color.empty()) {
    const std::optional<std::uint32_t> parsed = UnitHelpers::colorFromText(color);
    if (!parsed) return 0.0f;
    codeColor = *parsed;
  }
  setColorAlpha(codeColor, 255);

  const float columns = static_cast<float>(matrix->width());
  const ModuleGrid grid{x - w / 2.0f, y - h / 2.0f, ((2.0f * w) / columns) * (uiScale() / 240.0f)};
  float lastY = 0.0f;
  const VectorPath modules = darkModules(*matrix, grid, lastY);
  if (!modules.empty()) target_->fillPath(modules);
  const float size = columns * grid.module;

  if (caption == texts::kBarcodeLabelTrigger) {
    setFont(texts::kFontPlainText);
    fitFontSize(texts::kBarcodeLabelText, (2.0f * w) / 8.0f, (2.0f * h) / 8.0f, false);
    const float labelWidth = static_cast<float>(getTextWidth(texts::kBarcodeLabelText));
    const float fontHeight = static_cast<float>(getFontHeight());
    const float labelX = ((2.0f * w) - labelWidth) / 2.0f + grid.left;
    const float labelY = ((2.0f * h) - fontHeight) * 0.59f + grid.top;
    setColorAlpha(kLabelBackdropColor, 255);
    drawText(texts::kBarcodeLabelBackdrop, labelX, labelY);
    setColorAlpha(kLabelColor, 255);
    drawText(texts::kBarcodeLabelText, labelX, labelY);
  }
  if (!caption.empty()) {
    setColorAlpha(codeColor, kCaptionAlpha);
    drawBarcodeCaption(caption, grid.left, lastY, size, grid.module);
  }
  return size;
}

void GraphicsHub::drawBarcodeCaption(TextView caption, float left, float lastY, float matrixSize,
                                     float module) {
  setFont(uiFontSpec());
  float lineY = lastY;
  for (const Text& line : TextHelpers::split(caption, texts::kBarcodeCaptionLineSeparator)) {
    fitFontSize(line, matrixSize, 12.0f * module, false);
    const float lineWidth = static_cast<float>(getTextWidth(line));
    lineY = lineY + (3.0f * module + 12.0f * module);
    drawText(line, (matrixSize - lineWidth) / 2.0f + left, lineY);
  }
}

}  // namespace vexnor
