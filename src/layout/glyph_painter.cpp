#include "layout/glyph_painter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "graphics/graphics_hub.h"
#include "graphics/graphics_texts.h"
#include "layout/layout_texts.h"
#include "model/element_builder.h"
#include "model/item_record.h"

namespace vexnor {
namespace {

// drawnKind's answer for a record that draws nothing.
constexpr int kNoKind = -1;
// The end glyphs are measured at this size and scaled from it to the box width.
constexpr float kMeasureSize = 36.0f;
// Baseline offsets of the end glyphs, in units of the mark scale: the top glyph below the
// box's top, the bottom glyph below its bottom.
constexpr float kTopGlyphDrop = 3.5f;
constexpr float kBottomGlyphDrop = 10.0f;

// Kinds that open and close each other; summed wide, so that no kind overflows.
bool areOpposite(int kind, int otherKind) {
  return static_cast<long long>(kind) + static_cast<long long>(otherKind) == 0;
}

}  // namespace

GlyphBox* GlyphPainter::openOrCloseMark(int row, int side, int kind, float x1, float y1, float x2, float y2,
                                        bool extend) {
  if (side != kStartSide && side != kEndSide) return nullptr;
  GlyphBox* result = kind > 0   ? openMark(row, side, kind, x1, y1, x2, y2)
                     : kind < 0 ? closeMark(row, side, kind, x1, y1, x2, y2, extend)
                                : continueMark(row, side, x1, y1, x2, y2, extend);
  // Only a visible row with a real extent counts towards the mark's height in rows.
  if (result != nullptr && y1 < y2 && y1 >= 0.0f && extend) ++result->rowCount;
  return result;
}

GlyphBox* GlyphPainter::openMark(int row, int side, int kind, float x1, float y1, float x2, float y2) {
  GlyphBox& mark = append(row, side, kind, x1, y1, x2, y2);
  mark.endRow = -1;
  (side == kStartSide ? openStart_ : openEnd_) = &mark;
  return &mark;
}

GlyphBox* GlyphPainter::closeMark(int row, int side, int kind, float x1, float y1, float x2, float y2,
                                  bool extend) {
  // The newest open mark of the kind closes, whichever side opened it.
  for (auto it = marks_.rbegin(); it != marks_.rend(); ++it) {
    GlyphBox& mark = **it;
    if (mark.endRow != -1 || !areOpposite(mark.kind, kind)) continue;
    mark.endRow = row;
    if (extend) {
      mark.box.x2 = x2;
      mark.box.y2 = y2;
    }
    if (!mark.placed) {
      mark.box.x1 = x1;
      mark.box.y1 = y1;
    }
    // The mark is open no longer on the side that opened it; another side's open mark stays.
    if (openStart_ == &mark) openStart_ = nullptr;
    if (openEnd_ == &mark) openEnd_ = nullptr;
    return &mark;
  }
  // A close with nothing to close still marks its row, reaching up from no row.
  GlyphBox& orphan = append(row, side, kind, x1, y1, x2, y2);
  orphan.startRow = -1;
  return &orphan;
}

GlyphBox* GlyphPainter::continueMark(int row, int side, float x1, float y1, float x2, float y2, bool extend) {
  if (side == kEndSide) {
    if (openEnd_ != nullptr && extend) {
      openEnd_->box.x2 = x2;
      openEnd_->box.y2 = y2;
    }
    return nullptr;
  }
  if (openStart_ == nullptr) return &append(row, side, 0, x1, y1, x2, y2);
  if (!openStart_->placed) {
    openStart_->box.x1 = x1;
    openStart_->box.y1 = y1;
  }
  if (extend) {
    openStart_->box.x2 = x2;
    openStart_->box.y2 = y2;
  }
  return openStart_;
}

GlyphBox& GlyphPainter::append(int row, int side, int kind, float x1, float y1, float x2, float y2) {
  auto mark = std::make_unique<GlyphBox>();
  mark->kind = kind;
  mark->side = side;
  mark->startRow = row;
  mark->endRow = row;
  mark->box.set(x1, y1, x2, y2);
  marks_.push_back(std::move(mark));
  return *marks_.back();
}

void GlyphPainter::dropCoveredMarks() {
  for (const std::unique_ptr<GlyphBox>& mark : marks_) {
    if (mark->kind == 0 && isCoveredRow(mark->startRow)) mark->side = kDroppedSide;
  }
  std::erase_if(marks_, [this](const std::unique_ptr<GlyphBox>& mark) {
    if (mark->side != kDroppedSide) return false;
    if (openStart_ == mark.get()) openStart_ = nullptr;
    if (openEnd_ == mark.get()) openEnd_ = nullptr;
    return true;
  });
}

bool GlyphPainter::isCoveredRow(int row) const {
  return std::any_of(marks_.begin(), marks_.end(), [row](const std::unique_ptr<GlyphBox>& mark) {
    return mark->kind != 0 && mark->side == kStartSide && mark->startRow <= row && row <= mark->endRow;
  });
}

void GlyphPainter::clearMarkRows(int index, const ElementBuilder& rows) const {
  const GlyphBox* mark = getMark(index);
  if (mark == nullptr) return;
  for (const int row : {mark->startRow, mark->endRow}) {
    ItemRecord* item = row >= 0 ? rows.getItem(row) : nullptr;
    if (item == nullptr) continue;
    if (mark->side == kStartSide) item->layoutCodeA = 0;
    if (mark->side == kEndSide) item->layoutCodeB = 0;
  }
}

void GlyphPainter::drawAll(GraphicsHub& hub, float scale) {
  markScale = scale;
  const int placedCount = static_cast<int>(std::count_if(
      marks_.begin(), marks_.end(), [](const std::unique_ptr<GlyphBox>& mark) { return mark->placed; }));
  for (int i = 0; i < getMarkCount(); ++i) drawMark(hub, i, placedCount);
}

int GlyphPainter::drawnKind(const GlyphBox& mark, int n) const {
  if (mark.kind == std::numeric_limits<int>::min()) return kNoKind;
  int kind = std::abs(mark.kind);
  // A lone mark over a single row is just a bar; a selected mark (n = 2) keeps its shape.
  if (kind != 0 && mark.rowCount == 1 && n == 1) kind = kBarKind;
  if (kind == 0 && groupStyle == kBarGroupStyle) kind = kBarKind;
  return kind;
}

void GlyphPainter::drawMark(GraphicsHub& hub, int index, int n) const {
  const GlyphBox* mark = getMark(index);
  if (mark == nullptr || !mark->placed) return;
  const BoxValue& box = mark->box;
  switch (drawnKind(*mark, n)) {
    case kBracketKind:
      drawBracket(hub, texts::kBracketTopGlyph, texts::kBracketBottomGlyph, markScale, box.x1, box.y1, box.x2,
                  box.y2);
      break;
    case kSecondBracketKind:
      drawBracket(hub, texts::kSecondBracketTopGlyph, texts::kSecondBracketBottomGlyph, markScale, box.x1,
                  box.y1, box.x2, box.y2);
      break;
    case kBraceKind:
      hub.fillBracePath(box.x1 - (box.x2 - box.x1) / 2.0f, box.y1, box.x2, box.y2);
      break;
    case kBarKind:
      hub.drawRect(box.x1, box.y1, box.x2, box.y2);
      break;
    case kSquareBracketKind: {
      const float width = box.x2 - box.x1;
      hub.drawConnectorPathKind5(box.x1, box.y1, box.x2 + width, box.y2);
      break;
    }
    default:
      break;
  }
}

void GlyphPainter::drawBracket(GraphicsHub& hub, TextView topGlyph, TextView bottomGlyph, float scale,
                               float x1, float y1, float x2, float y2) {
  hub.setFont(texts::kFontSymbol);
  hub.setFontSize(kMeasureSize);
  const TextView measured = topGlyph.empty() ? bottomGlyph : topGlyph;
  const int glyphWidth = measured.empty() ? 0 : hub.getTextWidth(measured);
  const float boxWidth = x2 - x1;
  // With no width to scale from or to, the size stays and only the bar is drawn.
  const bool drawGlyphs = glyphWidth > 0 && boxWidth > 0.0f && std::isfinite(boxWidth);
  if (drawGlyphs) {
    hub.setFontSize((boxWidth * kMeasureSize) / static_cast<float>(glyphWidth));
    if (!topGlyph.empty()) hub.drawText(topGlyph, x1, y1 + kTopGlyphDrop * scale);
  }
  hub.drawRect(x1, y1, x2, y2);
  if (drawGlyphs && !bottomGlyph.empty()) hub.drawText(bottomGlyph, x1, y2 + kBottomGlyphDrop * scale);
}

void GlyphPainter::clear() {
  marks_.clear();
  openStart_ = nullptr;
  openEnd_ = nullptr;
}

GlyphBox* GlyphPainter::getMark(int index) {
  return index >= 0 && index < getMarkCount() ? marks_[static_cast<std::size_t>(index)].get() : nullptr;
}

const GlyphBox* GlyphPainter::getMark(int index) const {
  return index >= 0 && index < getMarkCount() ? marks_[static_cast<std::size_t>(index)].get() : nullptr;
}

}  // namespace vexnor
