// The bar drawing: what belongs to the bar as a whole rather than to one
// event. The opening side draws the opening group and the row headers (key
// signatures, time signatures, clefs at a line start, row names); the closing
// side the closing group and, on the screen only, the break mark.
#include <algorithm>
#include <vector>

#include "foundation/common_util.h"
#include "graphics/graphics_hub.h"
#include "layout/bar_edge_cell.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "layout/staff_geometry.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor {

namespace {

constexpr ArgbColor kInk = 0xFF000000;
constexpr ArgbColor kBreakMarkColor = 0xFFCCCCCC;
constexpr int kOpaque = 255;
constexpr int kOpeningSide = 0;
constexpr int kClosingSide = 1;
constexpr float kTimeSignatureShare = 0.8f;
constexpr float kTimeSignatureStrokeWidth = 1.5f;
constexpr float kFigureRaise = 0.1f;
constexpr float kSymbolFontSize = 36.0f;
// The size of a part that was never resized: its clef is fitted to its box.
constexpr float kUnsizedPart = 36.0f;
// A numbered row's clef stands this share of half its line below the middle.
constexpr float kNumberedClefDrop = 0.4f;
constexpr float kBreakMarkShare = 0.8f;
constexpr float kBreakMarkSpan = 4.0f;

bool hasHeight(const BoxValue& box) { return box.y2 > box.y1; }

// A row shows its headers in this cell: a head row always, a numbered row's
// sub-row while it holds content.
bool showsHeaders(const ItemRecord& row, const ElementRecord& cell) {
  if (row.type != ItemRecord::kNumberedType) return row.kind == ItemRecord::kHeadKind;
  return row.kind == ItemRecord::kHeadKind || !cell.isEmpty;
}

// The middle of the row's line system: the centre of its text box, where a
// staff's middle line lies.
float lineMiddle(const ElementRecord& cell) { return cell.textBox.centerY() + cell.verticalOffset; }

// The top of the row's line system: its text box centred on the line height.
float lineTop(const ItemRecord& row, const ElementRecord& cell) {
  return lineMiddle(cell) - row.lineHeight / 2.0f;
}

// The lines a staff or tablature row is drawn on.
StaffGeometry staffOf(const ItemRecord& row, const ElementRecord& cell) {
  const int lines =
      ItemRecord::isTablatureType(row.type) ? StaffGeometry::kTablatureLines : StaffGeometry::kStaffLines;
  return StaffGeometry::around(lineMiddle(cell), row.lineHeight, lines);
}

Text pieceOr(const std::vector<Text>& pieces, std::size_t index, const Text& fallback) {
  return index < pieces.size() ? pieces[index] : fallback;
}

const texts::ClefGlyph* clefGlyph(TextView name) {
  for (const texts::ClefGlyph& clef : texts::kClefGlyphs) {
    if (name == clef.name) return &clef;
  }
  return nullptr;
}

// A clef text: its name and the staff offset after the separator (0 when
// missing or not an integer).
struct ClefText {
  Text name;
  int offset = 0;

  static ClefText read(TextView text) {
    const std::vector<Text> pieces = CommonUtil::split(text, texts::kClefNameSeparator);
    ClefText clef{pieces.empty() ? Text() : pieces[0]};
    if (pieces.size() > 1) clef.offset = CommonUtil::integerValue(pieces[1]).value_or(0);
    return clef;
  }
};

// Sets the font size of a staff or tablature row's clef and gives its
// baseline: the glyph's origin on its line, moved by the clef text's offset in
// steps; narrower only when the row's head column cannot hold it.
float placeStaffClef(GraphicsHub& hub, const StaffGeometry& staff, const texts::ClefGlyph& glyph, int offset,
                     float partSize, float room) {
  if (partSize != kUnsizedPart) {
    hub.setFontSize(partSize);
  } else {
    hub.setFontSize(staff.headerGlyphSize());
    const auto width = static_cast<float>(hub.getTextWidth(glyph.glyph));
    if (width > room && room > 0.0f) hub.setFontSize(hub.getFontSize() * room / width);
  }
  return staff.positionY(glyph.position + offset);
}

// The same for the other rows: the glyph fitted to the row's head column and
// to its line (to the lower half of a numbered row's line).
float placeRowClef(GraphicsHub& hub, const ItemRecord& row, const ElementRecord& cell,
                   const texts::ClefGlyph& glyph, float partSize, float room) {
  const float h = row.lineHeight;
  const bool numbered = row.type == ItemRecord::kNumberedType;
  if (partSize != kUnsizedPart) {
    hub.setFontSize(partSize);
  } else {
    hub.fitFontToBox(glyph.glyph, room, numbered ? h / 2.0f : h);
  }
  return numbered ? lineMiddle(cell) + h / 2.0f * kNumberedClefDrop : lineMiddle(cell);
}

}  // namespace

void ElementOps::drawBar(GraphicsHub& hub, int side, const ElementBuilder& rowList, bool force, float xOrigin,
                         float leftOffset, const BarEdgeFlags& flags) {
  hub.setColor(kInk);
  hub.setPaintMode(0);
  const float scale = static_cast<float>(CommonUtil::scalePercentOrDefault(appState)) / 100.0f;
  const bool opening = side == kOpeningSide;
  ElementGroup& group = opening ? openingGroup : closingGroup;
  const float gx = opening ? xOrigin + secondBox.x1 : xOrigin + secondBox.x2 - group.width;
  const std::vector<BarEdgeCell> edges = edgeCells(rowList);
  group.layoutAndDraw(gx, hub, edges, !opening, linePosition, rowList, flags.highlight, linePosition == 0,
                      flags.joined, scale);

  if (opening && (force || hideHeader == 0)) {
    drawKeys(hub, rowList);
    drawTimeSignatures(hub, rowList, gx, scale);
    if (nameColumn > 0.0f) drawClefs(hub, rowList, gx - xOrigin - leftOffset);
    drawRowNames(hub, rowList, gx, scale);
  }
  if (side == kClosingSide) drawBreakMark(hub, rowList, scale);
}

void ElementOps::drawLabel(const ElementBuilder& rowList, TextView defaultKey, const ElementOps* barBefore) {
  const float scale = static_cast<float>(CommonUtil::scalePercentOrDefault(appState)) / 100.0f;
  if (barBefore == nullptr) {
    label.layoutKeys(graphics, rowList, timeSignature.unitLength, scale, defaultKey, nullptr, cells);
    return;
  }
  const LabelBlock::BarBefore before{barBefore->cells, barBefore->label};
  label.layoutKeys(graphics, rowList, timeSignature.unitLength, scale, defaultKey, &before, cells);
}

std::vector<BarEdgeCell> ElementOps::edgeCells(const ElementBuilder& rowList) const {
  std::vector<BarEdgeCell> edges;
  edges.reserve(cells.size());
  for (int i = 0; i < cellCount(); ++i) {
    ElementRecord& cell = *cells[static_cast<std::size_t>(i)];
    BarEdgeCell edge;
    edge.visibleBox = cell.box;
    edge.lineBox = cell.textBox;
    // A cell without events has no line system placed, and one of no height (a row whose
    // parts were not drawn) has nothing to draw a bar line along.
    edge.hasLines = !cell.events.empty() && cell.textBox.y2 > cell.textBox.y1;
    edge.startOffset = cell.verticalOffset;
    edge.endOffset = cell.verticalOffset;
    edge.startConnected = cell.flagValue != 0;
    edge.endConnected = cell.flagValue != 0;
    edge.startCode = cell.getHeaderNumber(rowList.getItem(i));
    edge.endCode = cell.headerNumber(ElementRecord::kSecondNumberItem) - 1;
    edges.push_back(edge);
  }
  return edges;
}

void ElementOps::drawKeys(GraphicsHub& hub, const ElementBuilder& rowList) {
  const std::vector<Text> oldKeys = CommonUtil::split(label.oldKeys, texts::kKeyRowSeparator);
  const std::vector<Text> newKeys = CommonUtil::split(label.keys, texts::kKeyRowSeparator);
  for (int j = 0; j < rowList.itemCount(); ++j) {
    const ItemRecord& row = *rowList.getItem(j);
    ElementRecord* cell = getRecord(j);
    if (row.kind == ItemRecord::kAttachedKind || row.type == -1 || row.type == -2 || cell == nullptr ||
        !hasHeight(cell->box) || cell->number != 0) {
      continue;
    }
    const std::size_t slot = static_cast<std::size_t>(j);
    const Text oldKey = pieceOr(oldKeys, slot, Text());
    Text newKey = pieceOr(newKeys, slot, oldKey);
    if (newKey.empty()) newKey = oldKey;

    if (labelWidth != 0.0f && cell->headerFlag && showsHeaders(row, *cell)) {
      const float x = label.position == 0 ? label.x - timeSignatureColumn : label.x;
      label.drawStaffKey(hub, row, *cell, newKey, oldKey, x, lineMiddle(*cell));
    }
    if (labelWidthSecond > 0.0f && cell->headerFlag && row.kind == ItemRecord::kHeadKind) {
      label.drawNumberedKey(hub, *cell, newKey);
    }
    // Shown above the first row only.
    if (label.mode == LabelBlock::kAboveFirstRow) break;
  }
}

void ElementOps::drawTimeSignatures(GraphicsHub& hub, const ElementBuilder& rowList, float gx, float scale) {
  if (timeSignatureColumn <= 0.0f) return;
  float x0 = gx + tailGap + openingGroup.getExtraWidth();
  if (label.position == 0) x0 = x0 + labelWidth;
  for (int k = 0; k < rowList.itemCount(); ++k) {
    const ItemRecord& row = *rowList.getItem(k);
    ElementRecord* cell = getRecord(k);
    if (row.kind == ItemRecord::kAttachedKind || cell == nullptr || !hasHeight(cell->box)) continue;
    if (!cell->headerFlag || !showsHeaders(row, *cell)) continue;
    const float size = scale * row.fontSize;
    const float lead = CommonUtil::scaleByZoom(appState, size);
    const float xs = x0 + nameColumn + lead;
    if (ItemRecord::isNegativeType(row.type)) {
      drawEngravedTimeSignature(hub, staffOf(row, *cell), xs, lead);
    } else {
      drawTextTimeSignature(hub, row, *cell, xs, lead, size);
    }
  }
}

// Figures of the music font at the row's clef size: each fills half a staff,
// the numerator above the middle and the denominator below it (their glyphs are
// centred on their origin), a whole-text form on the middle line.
void ElementOps::drawEngravedTimeSignature(GraphicsHub& hub, const StaffGeometry& staff, float xs,
                                           float lead) {
  constexpr auto kEngraved = TimeSignature::Figures::kEngraved;
  // A figure is half an em high: on a staff, two spaces.
  const float size = staff.headerGlyphSize();
  const float figureMiddle = size / 4.0f;
  hub.pushFont(texts::kStaffTimeSignatureFont, size);
  const std::vector<Text> figures = CommonUtil::split(timeSignature.text, u'/');
  if (figures.size() == 2) {
    const Text numerator = TimeSignature::figureText(figures[0], kEngraved);
    const Text denominator = TimeSignature::figureText(figures[1], kEngraved);
    const auto wn = static_cast<float>(hub.getTextWidth(numerator));
    const auto wd = static_cast<float>(hub.getTextWidth(denominator));
    const float span = std::max({wn, wd, timeSignatureColumn}) - lead;
    hub.drawText(numerator, xs + (span - wn) / 2.0f, staff.middle() - figureMiddle);
    hub.drawText(denominator, xs + (span - wd) / 2.0f, staff.middle() + figureMiddle);
  } else {
    hub.drawText(TimeSignature::figureText(timeSignature.text, kEngraved), xs,
                 staff.positionY(StaffGeometry::kMiddleLine));
  }
  hub.popFont();
}

void ElementOps::drawTextTimeSignature(GraphicsHub& hub, const ItemRecord& row, const ElementRecord& cell,
                                       float xs, float lead, float size) {
  const float h = row.lineHeight;
  const float top = lineTop(row, cell);
  hub.pushFont(texts::kTimeSignatureFont, size * kTimeSignatureShare);
  const float stroke = static_cast<float>(appState.uiScaleBase) * kTimeSignatureStrokeWidth / 240.0f;
  hub.setStrokeWidth(stroke);
  const auto fh = static_cast<float>(hub.getFontHeight());
  const std::vector<Text> figures = CommonUtil::split(timeSignature.text, u'/');
  if (figures.size() == 2) {
    const auto wn = static_cast<float>(hub.getTextWidth(figures[0]));
    const auto wd = static_cast<float>(hub.getTextWidth(figures[1]));
    const float span = std::max({wn, wd, timeSignatureColumn}) - lead;
    const float mid = h / 2.0f + top - fh * kFigureRaise;
    hub.drawText(figures[0], xs + (span - wn) / 2.0f, mid - stroke);
    hub.drawText(figures[1], xs + (span - wd) / 2.0f, fh + mid + stroke / 2.0f);
    if (row.type >= 0) hub.drawLine(xs, mid, xs + span, mid);
  } else {
    hub.drawText(timeSignature.text, xs, h + top - (h - fh) / 2.0f);
  }
  hub.popFont();
}

void ElementOps::drawClefs(GraphicsHub& hub, const ElementBuilder& rowList, float barLeft) {
  hub.pushFont(CommonUtil::symbolFontSpec.get(), kSymbolFontSize);
  const float left = barLeft + tailGap + openingGroup.getExtraWidth();
  const float zoom = appState.zoom.load();
  for (int l = 0; l < rowList.itemCount(); ++l) {
    const ItemRecord& row = *rowList.getItem(l);
    ElementRecord* cell = getRecord(l);
    if (row.kind != ItemRecord::kHeadKind || cell == nullptr || !hasHeight(cell->box)) continue;
    const ClefText clef =
        row.type == ItemRecord::kStaffType ? ClefText::read(cell->headerText) : ClefText{cell->headerText};
    const texts::ClefGlyph* glyph = clefGlyph(clef.name);
    if (glyph == nullptr) continue;

    cell->drawHeaderTextItem(ElementRecord::kClefItem, [&](ElementPainter* part) {
      const float partSize = part != nullptr ? part->size : kUnsizedPart;
      const float room = row.headWidth - zoom * ItemRecord::kClefMarginZooms;
      const float y = ItemRecord::isNegativeType(row.type)
                          ? placeStaffClef(hub, staffOf(row, *cell), *glyph, clef.offset, partSize, room)
                          : placeRowClef(hub, row, *cell, *glyph, partSize, room);
      const float x = (part != nullptr ? part->getScaledWidth() : 0.0f) + left;
      const float baseline = y + (part != nullptr ? part->getScaledHeight() : 0.0f);
      hub.drawText(glyph->glyph, x, baseline);
      if (part == nullptr) return;
      part->bounds.reset();
      part->bounds.set(x, baseline - static_cast<float>(hub.getFontHeight()),
                       x + static_cast<float>(hub.getTextWidth(glyph->glyph)), baseline);
    });
  }
  hub.popFont();
}

void ElementOps::drawRowNames(GraphicsHub& hub, const ElementBuilder& rowList, float gx, float scale) {
  const float zoom = appState.zoom.load();
  for (int l = 0; l < rowList.itemCount(); ++l) {
    ElementRecord* cell = getRecord(l);
    if (cell == nullptr || !hasHeight(cell->box)) continue;
    cell->drawHeaderTextItem(ElementRecord::kNameItem, [&](ElementPainter* part) {
      if (part == nullptr) return;
      part->bounds.reset();
      Text name = cell->nameText == texts::kDefaultGlyphText ? Text() : cell->nameText;
      name = name.substr(0, name.find(texts::kRowNameShortSeparator));
      if (name.empty() || name == texts::kHiddenRowName) return;

      hub.pushTextFont(part->fontSpec, scale * part->size);
      const float w = cell->nameWidth;
      const float ht = cell->nameHeight;
      // Inside a line the name stands above the row, centred on the bar line;
      // at a line start it stands before the row, centred on the rows it names.
      const bool lineStart = linePosition == 0;
      const float x = (lineStart ? gx - w - zoom : gx - w / 2.0f) + part->getScaledWidth();
      const float y =
          lineStart ? centreOverGroup(rowList, l, cell->textBox.centerY()) : cell->textBox.y1 - ht;
      const auto fh = static_cast<float>(hub.getFontHeight());
      float baseline = part->getScaledHeight() + y + ht / 2.0f - ht + fh;
      const std::vector<Text> lines = CommonUtil::split(name, texts::kBarLineBreakText);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) baseline = baseline + fh;
        hub.drawText(lines[i], x, baseline);
      }
      part->bounds.set(x, baseline - ht, x + w, baseline);
      hub.popFont();
    });
  }
}

float ElementOps::centreOverGroup(const ElementBuilder& rowList, int row, float y) const {
  const ItemRecord& item = *rowList.getItem(row);
  // A row opening a bracket of named rows centres its name on the bracket.
  if (item.layoutCodeA == 3) {
    for (int k = row + 1; k < rowList.itemCount(); ++k) {
      const ElementRecord* below = getRecord(k);
      if (rowList.getItem(k)->layoutCodeA != -3 || below == nullptr) continue;
      return (y + below->textBox.centerY()) / 2.0f;
    }
    return y;
  }
  if (item.type != ItemRecord::kNumberedType) return y;
  for (int k = row + 1; k < rowList.itemCount(); ++k) {
    const ElementRecord* below = getRecord(k);
    if (rowList.getItem(k)->kind != ItemRecord::kSubRowKind || below == nullptr) break;
    if (!below->isEmpty) y = (y + below->textBox.centerY()) / 2.0f;
  }
  return y;
}

void ElementOps::drawBreakMark(GraphicsHub& hub, const ElementBuilder& rowList, float scale) {
  box.reset();
  const int code = getKeyedNumber();
  // The mark is an editing aid: it shows on the screen only, never in print.
  if (code < 1 || code > 4 || hub.targetType() != GraphicsHub::kScreenTarget) return;
  int reference = 0;
  for (int i = 0; i < rowList.itemCount(); ++i) {
    const ItemRecord& row = *rowList.getItem(i);
    if (row.groupId == 0 && row.shown && row.type == ItemRecord::kNumberedType) {
      reference = i;
      break;
    }
  }
  const ItemRecord* row = rowList.getItem(reference);
  const float fontSize = row != nullptr ? row->fontSize : GraphicsHub::kDefaultFontSize;
  const float s = CommonUtil::scaleByZoom(appState, scale * fontSize * kBreakMarkShare);
  const float n = kBreakMarkSpan * s;
  hub.setColorAlpha(kBreakMarkColor, kOpaque);
  hub.setFont(texts::kTimeSignatureFont);
  hub.fitFontToBox(texts::kBreakReferenceGlyph, n, n);
  hub.setPaintMode(0);
  const float bx = secondBox.x2 + n / 2.0f;
  const float by = secondBox.y2;
  hub.drawText(texts::kBreakGlyphs[code - 1], bx + n / 10.0f, by - n / 2.0f);
  box.set(bx, by - n, bx + n, by);
}

}  // namespace vexnor
