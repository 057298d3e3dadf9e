// The bar line of a group drawn row by row from its style's spec, the record of the parts drawn
// and their replay.
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "graphics/graphics_hub.h"
#include "layout/bar_line_spec.h"
#include "layout/element_group.h"
#include "layout/layout_texts.h"
#include "model/element_builder.h"
#include "model/item_record.h"

namespace vexnor {

namespace {

constexpr int kPreviewStyle = 9;
// The highest style that layoutAndDraw handles, and also the preview style, so only 1 to 8 draw in
// the caller's colour.
constexpr int kLastDrawnStyle = 9;
constexpr int kPlainStyle = 1;
// Four-part specs draw part 0 mid-line and part 2 at a line start.
constexpr int kPlainPart = 0;
constexpr int kBracketPart = 2;
constexpr ArgbColor kPreviewColor = 0xFFCCCCCC;
constexpr int kOpaque = 255;
// A row without a line leaves this share of its height below its box to the group's box.
constexpr float kGapBelowShare = 0.21f;
// The mark boxes of the two sides, in units of the scale, from the group's x.
constexpr float kStartMarkWidth = 4.9f;
constexpr float kEndMarkLeft = 4.0f;
constexpr float kEndMarkRight = 2.0f;
// A dash period is 2 mm at the state's scale base.
constexpr float kDashPeriodPerBase = 0.07874015748031496f;
constexpr float kDefaultScaleBase = 240.0f;
// Writer and reader share this count: drawPartSpec writes the fields in a fixed order and
// redrawRecorded reads them back by index, so a new field has to be added in both.
constexpr int kRecordFieldCount = 7;

// Rows of these types that are not head rows lose their stored code on the end side and at a line
// start. drawPartSpec also gives each of the types its own dot heights.
bool isSpecialRowType(int type) { return type >= -3 && type <= -1; }

// A one-part style draws part 0 in both forms; a four-part style part 0 plain and part 2 at
// a line start.
bool isFourPartStyle(int r) { return r == 2 || r == 4; }

}  // namespace

// ---- Bar line ----------------------------------------------------------------

void ElementGroup::layoutAndDraw(float x, GraphicsHub& drawHub, std::span<const BarEdgeCell> cells,
                                 bool isEnd, int barPosition, const ElementBuilder& rows, bool highlight,
                                 bool lineStart, bool joined, float scale) {
  // The record covers one drawing. It is cleared before the style is checked, so a style that
  // draws nothing leaves no bar-line part to replay.
  record.clear();
  drawLines = true;
  silenced_ = false;
  // Only the last two decimal digits of the style count: 104 draws as style 4. A result above 9,
  // such as 57 from 157, draws nothing and leaves box and firstTop as they were.
  const int rem = numbers::remainder(effectiveStyle, 100);
  const int r = rem < 0 ? -rem : rem;
  if (r > kLastDrawnStyle) return;

  if (r == kPreviewStyle || r == 0) {
    // Off the highlighted line a preview only records; a style-0 bar inside a line always does.
    if (!highlight || (r == 0 && !lineStart)) {
      // Clearing drawLines is not enough by itself: drawRowsBracketed turns it back on for a row
      // with a positive start code, and silenced_ blocks that.
      drawLines = false;
      silenced_ = true;
    }
    drawPreview(drawHub, cells, isEnd, barPosition, rows, x, scale);
    // Only silenced_ is put back. drawLines keeps its value after the preview, and a later replay
    // obeys it too.
    silenced_ = false;
    return;
  }
  const TextView spec = BarLineSpec::forStyle(r, joined);
  if (isFourPartStyle(r)) {
    drawRows(drawHub, cells, isEnd, barPosition, rows, x, width, BarLineSpec::part(spec, kPlainPart),
             BarLineSpec::part(spec, kBracketPart), scale);
  } else {
    // A style with one part still gets its brackets at a line start, because drawRows chooses the
    // path by position and not by the part.
    drawRowsOnePart(drawHub, cells, isEnd, barPosition, rows, x, width, BarLineSpec::part(spec, kPlainPart),
                    scale);
  }
}

void ElementGroup::drawPreview(GraphicsHub& drawHub, std::span<const BarEdgeCell> cells, bool isEnd,
                               int barPosition, const ElementBuilder& rows, float x, float scale) {
  // drawPartSpec sets no colour of its own, so the grey set here holds for all the rows and has to
  // be taken back before anything else is drawn.
  const ArgbColor saved = drawHub.getColor();
  drawHub.setColorAlpha(kPreviewColor, kOpaque);
  const TextView spec = BarLineSpec::forStyle(kPlainStyle);
  // Measured from the plain style's pattern, since the group's own width belongs to another style.
  // With a pattern total of 2 and a scale of 5 the preview is 10 wide, from x - 10 to x.
  const float w = measureSpecTotal(spec) * scale;
  // The preview ends at x, whatever the group's own width.
  drawRowsOnePart(drawHub, cells, isEnd, barPosition, rows, x - w, w, BarLineSpec::part(spec, kPlainPart),
                  scale);
  drawHub.setColorAlpha(saved, kOpaque);
}

void ElementGroup::drawRows(GraphicsHub& drawHub, std::span<const BarEdgeCell> cells, bool isEnd,
                            int barPosition, const ElementBuilder& rows, float x, float lineWidth,
                            TextView plainPart, TextView bracketPart, float scale) {
  // Brackets and braces belong to the start of a line.
  if (isEnd || barPosition != 0) {
    drawRowsPlain(drawHub, cells, isEnd, rows, x, lineWidth, plainPart, scale);
  } else {
    drawRowsBracketed(drawHub, cells, rows, x, lineWidth, bracketPart, scale);
  }
}

// previousBottom carries the end of the last line down the rows so that a row can join the one
// above. Take line boxes 100 to 140 and 200 to 240, no offsets and through at 0: a second row with
// code 1 is drawn from 200, one with code 2 from 140. With through set, both are drawn from 140.
void ElementGroup::drawRowsPlain(GraphicsHub& drawHub, std::span<const BarEdgeCell> cells, bool isEnd,
                                 const ElementBuilder& rows, float x, float lineWidth, TextView partSpec,
                                 float scale) {
  firstTop = -1.0f;
  float lastBottom = -1.0f;
  float groupTop = -1.0f;
  float previousBottom = -1.0f;
  bool restart = true;
  bool seenVisible = false;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const BarEdgeCell& cell = cells[i];
    const float visibleBottom = cell.visibleBox.y2;
    // A cell without height or lines draws nothing, but its bottom still becomes the lower edge of
    // box if no later cell replaces it.
    if (!(visibleBottom > cell.visibleBox.y1) || !cell.hasLines) {
      lastBottom = visibleBottom;
      continue;
    }
    // A cell beyond the row list has no row to draw.
    const ItemRecord* row = rows.getItem(static_cast<int>(i));
    if (row == nullptr) continue;
    const float rowHeight = row->lineHeight;
    bool connected = cell.startConnected;
    int code = cell.startCode;
    if (isEnd) {
      connected = cell.endConnected;
      code = isSpecialRowType(row->type) && row->kind != ItemRecord::kHeadKind ? BarEdgeCell::kNoCode
                                                                               : cell.endCode;
    }
    // firstTop comes from the first visible row even if that row gets no line, whereas groupTop
    // waits for the first row that does.
    if (!seenVisible) {
      firstTop = cell.lineBox.y1;
      seenVisible = true;
    }
    // Code 0 suppresses the line, a negative code leaves the choice to the connected flag, and a
    // positive code draws the line whatever the flag says.
    if (code == 0 || (code < 0 && !connected)) {
      lastBottom = visibleBottom + rowHeight * kGapBelowShare;
      // A head row without a line breaks the chain: the next line starts at its own box, even with
      // code 2. With through set, it starts at previousBottom and so crosses the gap.
      if (through == 0 && row->kind == ItemRecord::kHeadKind) restart = true;
      continue;
    }
    float lineTop = previousBottom;
    if (restart) {
      lineTop = cell.lineBox.y1;
      if (groupTop < 0.0f) groupTop = lineTop;
    }
    // Without the through switch only code 2 continues the line from the row above.
    if (through == 0 && code != 2) lineTop = cell.lineBox.y1;
    const float offset = isEnd ? cell.endOffset : cell.startOffset;
    previousBottom = cell.lineBox.y2 + offset;
    const float top = lineTop + offset;
    drawPartSpec(drawHub, x, top, previousBottom - top, rowHeight, partSpec, scale, row->type, false);
    restart = false;
    lastBottom = previousBottom;
  }
  // When no row got a line, groupTop is still -1 and becomes the top of box.
  box.set(x, groupTop, x + lineWidth, lastBottom);
}

// Besides the bar line, this walk collects the brackets and braces. They are drawn after the last
// row, when the rows they span have all been seen.
void ElementGroup::drawRowsBracketed(GraphicsHub& drawHub, std::span<const BarEdgeCell> cells,
                                     const ElementBuilder& rows, float x, float lineWidth, TextView partSpec,
                                     float scale) {
  firstTop = -1.0f;
  glyphs.clear();
  glyphs.groupStyle = effectiveStyle;
  const bool everyRow = appState != nullptr && appState->barLinesOnEveryRow.load();

  int pendingStart = 0;
  int pendingEnd = 0;
  float groupTop = 0.0f;
  bool seenVisible = false;
  float markTop = -1.0f;
  float bottom = -1.0f;
  float lineBottom = -1.0f;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const ItemRecord* row = rows.getItem(static_cast<int>(i));
    if (row == nullptr) continue;
    const BarEdgeCell& cell = cells[i];
    // A row's own mark code wins over one carried down from a row that was passed over; the
    // carried one is then dropped.
    const int startKind = row->layoutCodeA != 0 ? row->layoutCodeA : pendingStart;
    const int endKind = row->layoutCodeB != 0 ? row->layoutCodeB : pendingEnd;
    const bool special = isSpecialRowType(row->type);
    const int code = special && row->kind != ItemRecord::kHeadKind ? BarEdgeCell::kNoCode : cell.startCode;
    const bool visible =
        cell.visibleBox.y2 > cell.visibleBox.y1 && cell.hasLines && !ItemRecord::isTypeOneOrThree(row->type);
    if (i == 0) firstTop = cell.lineBox.y1;

    const bool handled =
        row->kind == ItemRecord::kHeadKind || (row->kind == ItemRecord::kSubRowKind && !cell.skipSubRow);
    if (!handled) {
      // The row's marks carry on to the next handled row.
      pendingStart = startKind;
      pendingEnd = endKind;
      // A row passed over still extends box downwards, but lineBottom stays, so a joined line
      // starts from the last handled row.
      if (visible) bottom = cell.visibleBox.y2;
      continue;
    }

    float lineTop = lineBottom;
    if (visible) {
      markTop = cell.lineBox.y1;
      bottom = cell.lineBox.y2;
      if (!seenVisible) {
        groupTop = markTop;
        lineTop = markTop;
        seenVisible = true;
      }
      if (!everyRow && through == 0 && code != 2) lineTop = cell.lineBox.y1;
    }

    const int rowIndex = static_cast<int>(i);
    // An invisible row takes part too, with markTop and bottom left over from the last visible
    // one, because a mark may begin or end on it. At x 500 and scale 10 the start side spans 500
    // to 549 and the end side 460 to 520.
    for (GlyphBox* mark :
         {glyphs.openOrCloseMark(rowIndex, GlyphPainter::kStartSide, startKind, x, markTop,
                                 x + kStartMarkWidth * scale, bottom, visible),
          glyphs.openOrCloseMark(rowIndex, GlyphPainter::kEndSide, endKind, x - kEndMarkLeft * scale, markTop,
                                 x + kEndMarkRight * scale, bottom, visible)}) {
      if (mark != nullptr && visible) mark->placed = true;
    }

    // The tests below run from weakest to strongest, so their order matters: a positive code
    // overrides the stored style 0. The flag is put back after the row because it also decides
    // whether the marks are drawn at the end.
    const bool savedDrawLines = drawLines;
    if (!everyRow && !special && barStyle == 0) drawLines = false;
    if (code == 0) drawLines = false;
    // A preview off the highlighted line draws nothing, not even forced lines.
    if (code > 0 && !silenced_) drawLines = true;
    if (visible) {
      drawPartSpec(drawHub, x, lineTop, bottom - lineTop, row->lineHeight, partSpec, scale, row->type, false);
      // This moves on even when the line was hidden, so a joined row starts at this row's bottom
      // and not at the last line drawn.
      lineBottom = bottom;
    }
    drawLines = savedDrawLines;
    pendingStart = 0;
    pendingEnd = 0;
  }
  glyphs.dropCoveredMarks();
  if (drawLines) glyphs.drawAll(drawHub, scale);
  box.set(x, groupTop, x + lineWidth, bottom);
}

// ---- One part of a spec --------------------------------------------------------

void ElementGroup::drawPartSpec(GraphicsHub& drawHub, float x, float top, float height, float rowHeight,
                                TextView partSpec, float scale, int rowType, bool replay) {
  // A replay that recorded itself would lengthen the record with each redraw.
  if (!replay) {
    const Text fields[kRecordFieldCount] = {numbers::formatFloat(x),
                                            numbers::formatFloat(top),
                                            numbers::formatFloat(height),
                                            numbers::formatFloat(rowHeight),
                                            Text(partSpec),
                                            numbers::formatFloat(scale),
                                            numbers::formatInt(rowType)};
    for (int i = 0; i < kRecordFieldCount; ++i) {
      if (i > 0) record += texts::kGroupRecordFieldSeparator;
      record += fields[i];
    }
    record += texts::kGroupRecordEnd;
  }
  drawHub.setPaintMode(0);
  const float bottom = top + height;
  // The left edge of the next item. Lines, spaces and dots move it even while drawing is off, so
  // the boxes come out the same either way.
  float u = x;
  bool firstLine = true;
  const float scaleBase = appState != nullptr ? static_cast<float>(appState->uiScaleBase) : kDefaultScaleBase;
  // At the default base of 240 the period is about 18.9, half dash and half gap.
  const float dashPeriod = scaleBase * kDashPeriodPerBase;
  for (const BarLineItem& item : BarLineSpec::items(partSpec)) {
    // Each item is rounded by itself: three items of width 0.4 at scale 4 take 2 each, 6 in all,
    // although their sum of 4.8 would round to 5.
    const float b = static_cast<float>(numbers::roundToInt(item.width * scale));
    switch (item.kind) {
      case BarLineItem::Kind::kSolid:
      case BarLineItem::Kind::kDashed:
        // The first line fixes firstLineBox and each line overwrites lastLineBox, so a part with
        // one line gives both the same box.
        if (firstLine) firstLineBox.set(u, top, u + b, bottom);
        lastLineBox.set(u, top, u + b, bottom);
        firstLine = false;
        if (b > 0.0f && drawLines) {
          // A period that does not move down would never end: such a line is drawn solid.
          if (item.kind == BarLineItem::Kind::kSolid || !(dashPeriod > 0.0f)) {
            drawHub.drawRect(u, top, u + b, bottom);
          } else {
            for (float dashTop = top; dashTop <= bottom; dashTop += dashPeriod) {
              // The last dash is stretched to the bottom. With a period of 18.9 and a height of
              // 50, dashes start at 0, 18.9 and 37.8, and the third runs from 37.8 to 50.
              const float dashBottom = bottom - dashTop >= dashPeriod ? dashTop + dashPeriod / 2.0f : bottom;
              drawHub.drawRect(u, dashTop, u + b, dashBottom);
              // At very large coordinates adding the period may not change the float, and the loop
              // would never end.
              if (dashTop + dashPeriod == dashTop) break;
            }
          }
        }
        u = u + b;
        break;
      case BarLineItem::Kind::kSpace:
        u = u + b;
        break;
      case BarLineItem::Kind::kDots: {
        const float r = b / 2.0f - scale;
        if (drawLines) {
          // Heights count from the bottom because a joined line's top lies in the row above. With
          // bottom 200, row height 80, r 5 and scale 2, both references are 160 and the dots go to
          // y 151 and 169.
          float upper = bottom - rowHeight / 2.0f;
          float lower = upper;
          if (rowType == -1) {
            // With the same numbers the references are 140.8 and 170.4, which puts the dots at y
            // 131.8 and 179.4.
            upper = bottom - 0.74f * rowHeight;
            lower = bottom - 0.37f * rowHeight;
          } else if (rowType == -2) {
            upper = bottom - 0.33f * rowHeight;
            lower = upper;
          } else if (rowType == -3) {
            upper = bottom - 1.24f * rowHeight;
            lower = bottom - rowHeight;
          }
          drawHub.drawCircle(u + r, upper - r - 2.0f * scale, r);
          drawHub.drawCircle(u + r, lower + r + 2.0f * scale, r);
        }
        u = u + b;
        break;
      }
      case BarLineItem::Kind::kOther:
        break;
    }
  }
}

void ElementGroup::redrawRecorded(GraphicsHub& drawHub, int level2, int level3) {
  // A negative level3 names no mark, so the bar line is redrawn instead.
  if (level2 == kMarkLevel && level3 >= 0) {
    glyphs.drawMark(drawHub, level3, 2);
    return;
  }
  for (const Text& line : TextHelpers::split(record, texts::kGroupRecordEnd)) {
    const std::vector<Text> f = TextHelpers::split(line, texts::kGroupRecordFieldSeparator);
    // This also drops an empty piece left after the last record end.
    if (f.size() != kRecordFieldCount) continue;
    const auto number = [&f](int i) {
      return numbers::parseFloat(f[static_cast<std::size_t>(i)]).value_or(0.0f);
    };
    drawPartSpec(drawHub, number(0), number(1), number(2), number(3), f[4], number(5),
                 numbers::parseInt(f[6]).value_or(0), true);
  }
}

}  // namespace vexnor
