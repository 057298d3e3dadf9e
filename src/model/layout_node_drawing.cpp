// What an event draws as a whole rather than through one part: the rhythm
// strokes of numbered rows, the frame around its heads and the stem it hands
// to the group bar painter.
#include <algorithm>
#include <array>
#include <vector>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "layout/connector_painter.h"
#include "layout/element_painter.h"
#include "layout/group_bar_painter.h"
#include "layout/staff_geometry.h"
#include "layout/stem_item.h"
#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor {

namespace {

constexpr ArgbColor kOpaqueBlack = 0xFF000000;
// Stem modes that draw no stem, and the mode that draws every stem.
constexpr int kHiddenStemMode = 4;
constexpr int kFullStemMode = -3;
// Stems of the full mode that have no length of their own, in row sizes.
constexpr float kGraceStemRows = 1.3f;
constexpr float kStemRows = 2.1f;
constexpr float kStemRowsPerFlag = 0.2f;
constexpr float kFullStemStretch = 3.5f;
// Heads from this one on count from the fifth in a stem's head offset.
constexpr int kOffsetHead = 4;

bool isPlaceholder(const ElementPainter& part) { return part.nameText == texts::kPlaceholderHeadText; }

// A glyph that shows a head of its own. The glyphs a stem gives its free
// heads do not, so that the stem comes out the same at every paint.
bool showsOwnHead(TextView glyph) {
  return !glyph.empty() && glyph != texts::kPlaceholderHeadText && glyph != texts::kStemRunGlyph &&
         glyph != texts::kFirstStemGlyph && glyph != texts::kSecondStemGlyph;
}

// The string keywords (as indexes into the keyword list) that give a free
// head its stem glyph: the keyword that ends a slide or grace (first glyph)
// or a bend or hold (second glyph) on the head after it, the one that starts
// it on the head before it.
struct StemKeywords {
  std::array<int, 2> first;
  std::array<int, 2> second;
};
constexpr StemKeywords kBackwardKeywords = {{2, 4}, {6, 8}};
constexpr StemKeywords kForwardKeywords = {{1, 3}, {5, 7}};

bool isKeyword(TextView glyph, std::array<int, 2> indexes) {
  return std::any_of(indexes.begin(), indexes.end(),
                     [glyph](int i) { return glyph == texts::kStringKeywords[static_cast<std::size_t>(i)]; });
}

Text stemGlyphNextTo(const ElementPainter* neighbour, const StemKeywords& keywords) {
  if (neighbour == nullptr) return Text();
  if (isKeyword(neighbour->glyphText(), keywords.first)) return Text(texts::kFirstStemGlyph);
  if (isKeyword(neighbour->glyphText(), keywords.second)) return Text(texts::kSecondStemGlyph);
  return Text();
}

// The part's text in its own font at its size times scale, its top at y.
void drawScaledText(GraphicsHub& hub, const ElementPainter& part, float scale, float x, float y) {
  hub.pushFont(part.fontSpec, part.size * scale);
  hub.drawText(part.nameText, x, y + static_cast<float>(hub.getFontHeight()));
  hub.popFont();
}

void setSubValues(ConnectorPainter* list, int suppress, float show, float position) {
  if (list == nullptr) return;
  list->suppressFlag = suppress;
  list->showValue = show;
  list->positionValue = position;
}

void drawSubText(GraphicsHub& hub, const ElementPainter* main, const ConnectorPainter& list, TextView symbol,
                 float x, float y) {
  if (main == nullptr || list.showValue <= 0.0f || list.suppressFlag != 0) return;
  if (hub.paintMode() != 0 && hub.paintMode() != 1) return;
  hub.setFont(CommonUtil::symbolFontSpec.get());
  hub.setFontSize(main->size * main->scale);
  hub.drawText(symbol, static_cast<float>(numbers::roundToInt(x)),
               static_cast<float>(numbers::roundToInt(y)));
}

}  // namespace

void LayoutNode::setSubObjectOneValues(int suppress, float show, float position) {
  setSubValues(mainPart != nullptr ? &mainPart->editLinks(0) : nullptr, suppress, show, position);
}

void LayoutNode::setSubObjectTwoValues(int suppress, float show, float position) {
  setSubValues(mainPart != nullptr ? &mainPart->editLinks(1) : nullptr, suppress, show, position);
}

bool LayoutNode::hasFirstSubText() const {
  return mainPart != nullptr && mainPart->links(0).showValue > 0.0f;
}

bool LayoutNode::hasSecondSubText() const {
  return mainPart != nullptr && mainPart->links(1).showValue > 0.0f;
}

void LayoutNode::drawFirstSubText(GraphicsHub& hub, float x, float y) const {
  if (mainPart != nullptr) drawSubText(hub, mainPart, mainPart->links(0), texts::kFirstSubSymbol, x, y);
}

void LayoutNode::drawSecondSubText(GraphicsHub& hub, float x, float y) const {
  if (mainPart != nullptr) drawSubText(hub, mainPart, mainPart->links(1), texts::kSecondSubSymbol, x, y);
}

void LayoutNode::drawHeadFrame(GraphicsHub& hub) const {
  if (headFrame() == 0) return;
  const ElementPainter* first = nullptr;
  const ElementPainter* last = nullptr;
  for (const auto& part : parts) {
    if (!isHeadKind(part->kind) || isPlaceholder(*part)) continue;
    if (first == nullptr) first = part.get();
    last = part.get();
  }
  if (first == nullptr) return;
  const float d = (last->bounds.x2 - first->bounds.x1) / 2.0f;
  hub.setPaintMode(1);
  hub.drawRect(first->bounds.x1 - d, first->bounds.y1, last->bounds.x2 + d, last->bounds.y2);
}

void LayoutNode::markFreeRuns(int from, int to) {
  const int limit = model != nullptr ? model->runLimit.load() : 0;
  std::vector<ElementPainter*> run;
  const auto closeRun = [&] {
    // A short run of free heads needs no mark.
    if (static_cast<int>(run.size()) <= limit) {
      for (ElementPainter* head : run) head->resetGlyph();
    }
    run.clear();
  };
  for (int i = std::max(from, 0); i <= to && i < partCount(); ++i) {
    ElementPainter& part = *parts[static_cast<std::size_t>(i)];
    if (!isHeadKind(part.kind)) continue;
    if (isPlaceholder(part) &&
        (part.glyphText().empty() || part.glyphText() == texts::kPlaceholderHeadText)) {
      part.setGlyphText(texts::kStemRunGlyph);
      run.push_back(&part);
    } else {
      closeRun();
    }
  }
  closeRun();
}

LayoutNode::OuterHeads LayoutNode::markOuterHeads(int mode) {
  std::vector<int> shown;  // the heads with a glyph of their own, in list order
  for (int i = 0; i < partCount(); ++i) {
    const ElementPainter& part = *parts[static_cast<std::size_t>(i)];
    if (isHeadKind(part.kind) && showsOwnHead(part.glyphText())) shown.push_back(i);
  }
  if (shown.empty()) return {-1, -1};
  OuterHeads outer{shown.front(), shown.front()};
  for (int i : shown) {
    if (i <= mainPartIndex) outer.lower = i;
  }
  // The other heads show a stem glyph after a slide's, grace's, bend's or
  // hold's start (up to the lower outer head) or before its end (past the
  // upper one); nothing otherwise, nor at all in the full stem mode.
  std::size_t next = 0;  // the first shown head after i
  for (int i = 0; i < partCount(); ++i) {
    ElementPainter& part = *parts[static_cast<std::size_t>(i)];
    while (next < shown.size() && shown[next] <= i) ++next;
    if (!isHeadKind(part.kind) || showsOwnHead(part.glyphText())) continue;
    const ElementPainter* before =
        next > 0 ? parts[static_cast<std::size_t>(shown[next - 1])].get() : nullptr;
    const ElementPainter* after =
        next < shown.size() ? parts[static_cast<std::size_t>(shown[next])].get() : nullptr;
    Text glyph = i > outer.upper ? stemGlyphNextTo(after, kBackwardKeywords) : Text();
    if (glyph.empty() && i < outer.lower) glyph = stemGlyphNextTo(before, kForwardKeywords);
    part.setGlyphText(mode == kFullStemMode ? Text() : glyph);
  }
  return outer;
}

void LayoutNode::buildStemRecord(bool drawAll, int count, float rowSize, float x, int mode,
                                 GroupBarPainter& collector) {
  if (graphics != nullptr) {
    graphics->setPaintMode(0);
    if (model != nullptr) graphics->setStrokeWidth(UnitHelpers::hairLineWidth(*model));
  }
  if (eventKind == 3 || stemMode == kNoStemMode || stemMode == kHiddenStemMode || count < 1) return;
  if (eventKind == kRestEvent && valueCode <= 0 && stemMode != -1) return;
  if (mainPart == nullptr || valueCode < -1) return;
  const float hairLine = model != nullptr ? UnitHelpers::hairLineWidth(*model) : 1.0f;
  // The stem stands on the heads' column: no layout moves the main head sideways.
  const float headX = x + (columnWidth - headExtent) / 2.0f;

  const OuterHeads outer = markOuterHeads(mode);
  const int firstHead = outer.upper;
  const int lastHead = outer.lower;
  int headsBeforeFirst = 0;
  int headsBeforeOffsetHead = 0;
  int heads = 0;
  int plainHeads = 0;
  bool realHeadSeen = false;
  for (const auto& part : parts) {
    if (!isHeadKind(part->kind)) continue;
    if (part->kind == kHeadKind || part->kind == kMainKind) {
      if (plainHeads == kOffsetHead) headsBeforeOffsetHead = heads;
      ++plainHeads;
    }
    if (!realHeadSeen && !isPlaceholder(*part) && !part->nameText.empty()) {
      realHeadSeen = true;
      headsBeforeFirst = heads;
    }
    ++heads;
  }
  if (mode != kFullStemMode) markFreeRuns(firstHead, lastHead);

  float length = static_cast<float>(stemLengthPercent()) / 100.0f * stemBase;
  if (mode == kFullStemMode) {
    length = length * kFullStemStretch;
    if (length == 0.0f) {
      if (zeroDuration != 0) {
        length = kGraceStemRows * rowSize;
      } else if (valueCode > 2) {
        length = kStemRows * rowSize + kStemRowsPerFlag * rowSize * static_cast<float>(valueCode);
      } else {
        // Beyond its outer head a staff stem reaches its engraved length.
        length = StaffGeometry::around(0.0f, rowSize).stemLength();
      }
    }
  }
  // The mark of a beat's last event shares its code with a forced direction; it only ends a
  // group and leaves the direction to the group.
  const int ownMode = stemMode == kGroupEndStemMode ? StemItem::kAutomatic : stemMode;
  const int direction = drawAll ? StemItem::kForcedDown : ownMode;
  StemItem& item = collector.items.emplace_back();
  item.initInstance(this, valueCode, stemRecordCode(), headX, headExtent - hairLine, length,
                    headsBeforeFirst - headsBeforeOffsetHead,
                    direction == StemItem::kForcedDown || direction == StemItem::kForcedUp
                        ? direction
                        : StemItem::kAutomatic,
                    firstHead, lastHead, collector.enabled);
}

void LayoutNode::drawStemAndFlags(GraphicsHub& hub, float x, float y, std::span<float> previous, float size,
                                  int mode, bool endFlag, int nextCount) {
  if (previous.size() < 2 || mainPart == nullptr) return;
  const float zoom = model != nullptr ? model->zoom.load() : 1.0f;
  const int weight = model != nullptr ? model->lineWeightPercent.load() : 100;
  hub.setColorAlpha(kOpaqueBlack, 255);
  hub.setPaintMode(0);
  hub.setStrokeWidth(std::max(zoom * 0.1f * static_cast<float>(weight) / 100.0f, 1.0f));
  const float hairLine = model != nullptr ? UnitHelpers::hairLineWidth(*model) : 1.0f;

  float strokeX = x;
  float textSize = mainPart->size;
  if (zeroDuration == 0) {
    strokeX = x + (columnWidth - headExtent) / 2.0f;
    textSize = size * scale;
  }
  const auto updatePrevious = [&](bool drewStrokes, float strokeEnd) {
    if (stemMode > 0 || isPlaceholder(*mainPart)) {
      previous[0] = 0.0f;
      previous[1] = 0.0f;
      return;
    }
    float end = drewStrokes ? strokeEnd : strokeX + headExtent;
    if (dots == 1) end = end - dotRoom;
    previous[0] = end;
    previous[1] = static_cast<float>(valueCode);
  };

  if (mainPart->nameText == texts::kNoStrokeHeadText) return;
  if (stemMode == kHiddenStemMode) {
    drawScaledText(hub, *mainPart, scale, x, y);
    updatePrevious(false, 0.0f);
    return;
  }
  if (mode <= 0 || isPlaceholder(*mainPart)) {
    updatePrevious(false, 0.0f);
    return;
  }

  // The strokes run along the main head and what it draws right of it, less the dots' room.
  float length = (mainPart->mainWidth + mainPart->rightWidth) - dotRoom;
  const int previousCount = numbers::toInt(previous[1]);
  const float taper = 0.06f * length;
  const float firstTop = y + UnitHelpers::scaleBySize(zoom, textSize, 0.3f);
  const float spacing =
      static_cast<float>(numbers::roundToInt(hairLine + UnitHelpers::scaleBySize(zoom, textSize, 0.5f)));
  const float stroke = hub.strokeWidth();
  float top = firstTop;
  for (int i = 0; i < valueCode; ++i) {
    float a = i < previousCount && previousCount != 0 ? 0.0f : taper;
    float b = i < nextCount && stemMode != 1 && !endFlag ? 0.0f : taper;
    if (zeroDuration != 0) {
      a = 0.0f;
      b = 0.0f;
    }
    hub.drawRect(strokeX + a, top, strokeX + length - b, top + stroke);
    top = top + spacing;
  }
  drawScaledText(hub, *mainPart, scale, strokeX, valueCode < 1 ? firstTop : top);
  if (mode != 1) {
    // The strokes that join the previous event to this one.
    float joinTop = firstTop;
    for (int i = 0; i < std::min(valueCode, previousCount); ++i) {
      hub.drawRect(previous[0], joinTop, strokeX, joinTop + stroke);
      joinTop = joinTop + spacing;
    }
  }
  updatePrevious(true, strokeX + length);
}

}  // namespace vexnor
