// Drawing one laid-out page: on the screen its sheet, margin frame and grid first; on every
// target its lines and its page-number block; on the screen the grey surround and the page
// border last. Reports the drawn extent and keeps the page's box for hit tests.
#include <algorithm>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/unit_helpers.h"
#include "graphics/graphics_hub.h"
#include "layout/area_record.h"
#include "layout/layout_texts.h"
#include "layout/page_renderer.h"
#include "layout/text_block.h"
#include "model/document_settings.h"
#include "model/element_builder.h"
#include "model/item_record.h"
#include "model/selection_list.h"
#include "model/text_block_list.h"

namespace vexnor {
namespace {

constexpr ArgbColor kInk = 0xFF000000;
constexpr ArgbColor kSheet = 0xFFFFFFFF;
constexpr ArgbColor kSurround = 0xFF888888;
// Unlike the colours above it has no alpha byte, so it has to go through setColorAlpha, which is
// handed kGridAlpha separately.
constexpr ArgbColor kGridCyan = 0x00FFFF;
constexpr int kGridAlpha = 80;
constexpr int kFillMode = 0;
constexpr int kOutlineMode = 1;
// In this layout mode the pages follow one another closely: a third of the top and bottom
// margins, and no page is drawn out to its full height but the last.
constexpr int kCloseLayoutMode = 2;
// A page that overflows by this share of its content height or more is left as it is.
constexpr float kMostPull = -0.6f;
constexpr float kReferenceScale = 240.0f;
constexpr int kReferenceUnitsPerInch = 240;
// Every margin of a paper without an area record.
constexpr float kDefaultMarginMm = 20.0f;

ArgbColor opaque(TextView rrggbb) { return UnitHelpers::colorFromText(rrggbb).value_or(kInk); }

// An empty placeholder is refused because find would match it at every position and the loop would
// never end. The search resumes behind the inserted value, so a value that itself contains the
// placeholder is not replaced again.
Text replaceAll(Text text, TextView placeholder, TextView value) {
  if (placeholder.empty()) return text;
  for (std::size_t at = text.find(placeholder); at != Text::npos;
       at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
  return text;
}

}  // namespace

// Returns the extra gap for each visible ungrouped row, negative when an overflowing page has to
// be pulled together, and 0 when the page stays as laid out. With a content height of 1000, 880
// used, six such rows and a first gap of 30, free is 150 and count 5, so each gap grows by 30.
float PageRenderer::fillSpacing(const LayoutLineList& page, bool lastPage, float contentHeight) const {
  float free = contentHeight - page.usedHeight;
  int count = 0;
  const LayoutLine* firstBars = nullptr;
  for (const auto& line : page.lines) {
    if (line->isTextLine != 0) continue;
    if (firstBars == nullptr) firstBars = line.get();
    for (int r = 0; r < line->slotCount(); ++r) {
      // One index r serves both the row list and the line's slots, so the two must stay in the
      // same order. Rows with a positive groupId add no gap of their own.
      const ItemRecord* item = rows->getItem(r);
      if (line->slots[static_cast<std::size_t>(r)].visible && item != nullptr && item->groupId <= 0) ++count;
    }
  }
  const bool keepFirstGap = settings != nullptr && settings->value24 != 0;
  // The gap above the page's first visible row is given back to the free height, and that row no
  // longer counts as a place to put space. A negative firstVisibleRow must be ruled out before it
  // is used as an index.
  if (!keepFirstGap && firstBars != nullptr && firstBars->firstVisibleRow >= 0) {
    const ItemRecord* item = rows->getItem(firstBars->firstVisibleRow);
    if (item != nullptr && item->groupId <= 0) {
      free += firstBars->slots[static_cast<std::size_t>(firstBars->firstVisibleRow)].groupSpacing;
      --count;
    }
  }
  if (free < 0.0f) --count;
  // A page of no height has nothing to fill.
  if (contentHeight <= 0.0f || count <= 0) return 0.0f;
  // The default is 60 percent. At that value a page whose free share is 0.4 or more is too empty
  // to stretch, while one with 0.15 free is spread out.
  const float ratio = static_cast<float>(settings != nullptr ? settings->pagePercent : 60) / 100.0f;
  const float filled = free / contentHeight;
  if (ratio == 1.0f && free >= 0.0f) return 0.0f;
  if (1.0f - ratio <= filled || filled <= kMostPull) return 0.0f;
  const bool stretchLast = settings != nullptr && settings->value22 != 0;
  // Only stretching is held back on the last page; an overflowing last page is still pulled
  // together.
  if (lastPage && !stretchLast && free > 0.0f) return 0.0f;
  return free / static_cast<float>(count);
}

// Takes a page number counted from 1, so callers holding an index must add 1.
AreaRecord::Margins PageRenderer::pageMarginsOf(int pageNumber) const {
  const int unitsPerInch = appState != nullptr ? appState->uiScaleBase : kReferenceUnitsPerInch;
  if (pageArea != nullptr) return pageArea->findSubArea(pageNumber, unitsPerInch);
  const AreaRecord fallback(0.0f, 0.0f, kDefaultMarginMm, kDefaultMarginMm, kDefaultMarginMm,
                            kDefaultMarginMm);
  return fallback.findSubArea(pageNumber, unitsPerInch);
}

// Where the page's drawing stands: its offset, its size on the target and how far down it has
// drawn.
struct PageRenderer::PageDrawing {
  int index = 0;
  LayoutLineList& page;
  bool lastPage = false;
  float xOff = 0.0f;
  float yOff = 0.0f;
  float zoom = 100.0f;
  // The stroke of the screen's frames and the view's height, device units.
  float stroke = 0.0f;
  float viewHeight = 0.0f;
  bool screen = false;
  // Runs down the page in drawing units, offset included. The line drawing advances it, drawPage
  // settles it as the page's bottom edge, and the surround starts from it.
  float curY = 0.0f;
};

// Offsets arrive in device units and are divided by the zoom, so x = 100 at zoom 200 becomes 50.
// The steps share the margin fields and d.curY, so their order matters.
void PageRenderer::drawPage(int pageIndex, int markPosition, float x, float y, std::span<float, 2> extent,
                            bool playing) {
  const float zoom = drawingZoom();
  const float xOff = static_cast<float>(numbers::roundToInt(x * 100.0f / zoom));
  const float yOff = static_cast<float>(numbers::roundToInt(y * 100.0f / zoom));
  // With no pages the function leaves extent unwritten, so the caller must not count on a result
  // here.
  if (pages.empty()) return;
  const int index = std::clamp(pageIndex, 0, static_cast<int>(pages.size()) - 1);
  PageDrawing d{.index = index, .page = pages[static_cast<std::size_t>(index)]};
  d.lastPage = index + 1 == static_cast<int>(pages.size());
  d.xOff = xOff;
  d.yOff = yOff;
  d.zoom = zoom;
  d.stroke = static_cast<float>(appState->uiScaleBase) * 2.0f / kReferenceScale;
  d.viewHeight = static_cast<float>(appState->viewHeight.load());
  d.screen = hub->targetType() == GraphicsHub::kScreenTarget;

  // Must come before anything that reads the margin fields, since they still hold the values of
  // the page drawn before.
  takePageMargins(index);
  d.curY = marginTop + yOff;
  if (d.screen) drawSheet(d);
  drawPageLines(d, markPosition, playing);

  const float bottomY = pageHeight + yOff - marginBottom;
  // Lines that ran into the bottom margin get that margin added again below them. With a page
  // height of 1000, a bottom margin of 60 and no offset, a curY of 950 becomes 1010, while 700 is
  // only raised to 1000 by the next step, or stays 700 on a close-layout page that is not the
  // last.
  if (d.curY > bottomY) d.curY += marginBottom;
  if (layoutMode != kCloseLayoutMode || d.lastPage) d.curY = std::max(d.curY, pageHeight + yOff);

  drawPageNumber(d);
  if (d.screen) drawSurround(d);

  extent[0] = pageWidth;
  extent[1] = d.curY - yOff;
  // The box includes the offset, unlike extent, because findPageAtRect compares it directly with a
  // rectangle in drawing coordinates.
  d.page.box.set(xOff, yOff, pageWidth + xOff, d.curY);
}

void PageRenderer::takePageMargins(int index) {
  const AreaRecord::Margins margins = pageMarginsOf(index + 1);
  marginLeft = margins[0];
  marginRight = margins[1];
  marginTop = margins[2];
  marginBottom = margins[3];
  // The division works on margins just fetched, so drawing a page repeatedly does not shrink them
  // further: 45 gives 15 each time.
  if (layoutMode == kCloseLayoutMode) {
    marginTop /= 3.0f;
    marginBottom /= 3.0f;
  }
}

void PageRenderer::drawSheet(const PageDrawing& d) {
  const float xOff = d.xOff;
  const float yOff = d.yOff;
  const float w = d.stroke;
  const float u = static_cast<float>(appState->uiScaleBase);
  hub->setStrokeWidth(w);
  hub->setColor(kSheet);
  hub->setPaintMode(kFillMode);
  // The page's final bottom is not known until its lines are drawn, so the white reaches just past
  // the view's bottom and drawSurround later covers what lies below the page. A view height of 600
  // with a stroke of 2 at zoom 200 gives 301.
  hub->drawRect(xOff, yOff, pageWidth + xOff, (d.viewHeight + w) * 100.0f / d.zoom);
  hub->setColor(opaque(texts::kMarginFrameColour));
  hub->setPaintMode(kOutlineMode);
  hub->drawRect(marginLeft + xOff, marginTop + yOff, pageWidth + xOff - marginRight,
                pageHeight + yOff - marginBottom);
  hub->setColorAlpha(kGridCyan, kGridAlpha);
  hub->setStrokeWidth(w / 2.0f);
  // A step lost to rounding near the page's far edge would never get there: no grid then.
  const float stepX = gridSpacingX * u / 25.4f;
  // The spacing is in millimetres and the step in drawing units: 10 mm at 254 units per inch is
  // 100. A zero or negative spacing turns off this direction alone.
  if (pageWidth > 0.0f && gridSpacingX > 0.0f && pageWidth + xOff + stepX > pageWidth + xOff) {
    for (float gx = xOff; gx < pageWidth + xOff; gx += stepX) hub->drawLine(gx, yOff, gx, pageHeight + yOff);
  }
  const float stepY = gridSpacingY * u / 25.4f;
  if (pageHeight > 0.0f && gridSpacingY > 0.0f && pageHeight + yOff + stepY > pageHeight + yOff) {
    for (float gy = yOff; gy < pageHeight + yOff; gy += stepY) hub->drawLine(xOff, gy, pageWidth + xOff, gy);
  }
}

void PageRenderer::drawPageLines(PageDrawing& d, int markPosition, bool playing) {
  LayoutLineList& page = d.page;
  const float lineX = marginLeft + d.xOff;
  const float contentHeight = pageHeight - marginTop - marginBottom;
  const float contentWidth = pageWidth - marginLeft - marginRight;
  const float spacing = fillSpacing(page, d.lastPage, contentHeight);
  // Must be emptied before drawPageNumber appends its box, or boxes from earlier drawings would
  // pile up.
  page.hitBoxes.clear();
  std::array<int, 5> anchorPath{-1, -1, -1, -1, -1};
  const PositionRecord* anchor = nullptr;
  if (selection != nullptr) {
    selection->getAnchorPath(anchorPath);
    anchor = selection->getAnchor();
  }
  // Starts at the page's startTime, which linkPageTimes copies from the end of the previous page,
  // and is then handed from one line of bars to the next.
  int timeKey = page.startTime;
  bool first = true;
  const int xInt = numbers::toInt(lineX);
  for (std::size_t l = 0; l < page.lines.size(); ++l) {
    const auto& line = page.lines[l];
    // 0 marks a line of bars and 1 a line of text blocks; any other value draws nothing and takes
    // no height.
    if (line->isTextLine == 0) {
      // The highlight is for the screen while not playing, and only on the line whose inclusive
      // bar range holds the anchor's bar. An anchor with a shapeIndex of 0 or more gives none.
      const bool highlight = !playing && d.screen && anchor != nullptr && anchor->shapeIndex < 0 &&
                             line->firstIndex <= anchorPath[0] && anchorPath[0] <= line->lastIndex;
      d.curY = drawBarLineKept(d.index, l, xInt, numbers::toInt(d.curY), contentWidth, highlight,
                               markPosition, timeKey, spacing, first);
      timeKey = line->endTime;
      first = false;
    } else if (line->isTextLine == 1) {
      const bool highlight = !playing && d.screen && anchor != nullptr && anchor->textBlockIndex >= 0;
      // Blocks are placed from the top of the content area, not from curY, which this call only
      // moves down by the line's height.
      d.curY = drawTextBlockLine(lineX, marginTop + d.yOff, d.curY, *line, highlight);
    }
  }
}

void PageRenderer::drawPageNumber(PageDrawing& d) {
  const float xOff = d.xOff;
  const float yOff = d.yOff;
  hub->setPaintMode(kFillMode);
  const int n = d.index + 1;
  const bool odd = n % 2 == 1;
  // Odd pages use the first special block and even pages the second. Without one, a plain number
  // such as 1/3 goes to the page's top left corner and leaves no hit box.
  TextBlock* block =
      textBlocks != nullptr ? (odd ? textBlocks->firstSpecial() : textBlocks->secondSpecial()) : nullptr;
  const Text pageCount = numbers::formatInt(static_cast<int>(pages.size()));
  if (block == nullptr) {
    hub->setColor(kInk);
    const Text text = numbers::formatInt(n) + u"/" + pageCount;
    hub->drawText(text, xOff, yOff + static_cast<float>(hub->getFontHeight()));
    return;
  }
  const int blockIndex = odd ? textBlocks->firstSpecialIndex() : textBlocks->secondSpecialIndex();
  // Has to precede the measuring below, which depends on the font, and is matched by popFont at
  // the end; a return added in between would leave the font pushed.
  hub->pushTextFont(block->fontSpec, scale * block->fontSize);
  Text text = replaceAll(block->mainText, texts::kPageNumberPlaceholder, numbers::formatInt(n));
  text = replaceAll(std::move(text), texts::kPageCountPlaceholder, pageCount);
  const float tw = static_cast<float>(hub->getTextWidth(text));
  const float th = static_cast<float>(hub->getFontHeight());
  float bx = xOff;
  switch (block->alignment) {
    case 0:
      bx = marginLeft + xOff;
      break;
    case 1:
      // Centred on the whole page, not between the margins: a width of 800 and a text of 100 give
      // 350.
      bx = (pageWidth - tw) / 2.0f + xOff;
      break;
    case 2:
      bx = pageWidth - marginRight - tw + xOff;
      break;
    default:
      break;
  }
  const float a = block->y + yOff;
  float by = a;
  // 0 ends the text at the top margin's lower edge, 1 centres it on the page and 2 starts it where
  // the bottom margin begins. With a height of 1000, a text height of 20, margins of 60 and no
  // block y or offset, by is 40, 490 or 940.
  switch (block->auxValue) {
    case 0:
      by = a + marginTop - th;
      break;
    case 1:
      by = a + (pageHeight - th) / 2.0f;
      break;
    case 2:
      by = a + pageHeight - marginBottom;
      break;
    default:
      break;
  }
  bx += block->nudgeWidth();
  by += block->nudgeHeight();
  hub->setColor(kInk);
  // by is the top of the text's box, while drawText is given its lower edge, hence the added
  // height.
  hub->drawText(text, bx, by + th);
  BoxHolder& holder = d.page.hitBoxes.emplace_back();
  holder.id = blockIndex;
  holder.box.set(bx, by, bx + tw, by + th);
  hub->popFont();
}

void PageRenderer::drawSurround(const PageDrawing& d) {
  const float w = d.stroke;
  // The stroke converted to drawing units, so the grey reaches one stroke width past the page on
  // either side at any zoom.
  const float v = w * 100.0f / d.zoom;
  hub->setStrokeWidth(w);
  hub->setColor(kSurround);
  hub->setPaintMode(kFillMode);
  hub->drawRect(d.xOff - v, d.curY, pageWidth + d.xOff + v, d.viewHeight * 100.0f / d.zoom);
  hub->setColor(kInk);
  hub->setPaintMode(kOutlineMode);
  // Drawn after the grey, which would otherwise cover part of the border's bottom edge.
  hub->drawRect(d.xOff, d.yOff, pageWidth + d.xOff, d.curY);
}

float PageRenderer::drawTextBlockLine(float x, float top, float y, const LayoutLine& line, bool highlight) {
  // Both ends of the index range are included. Without a block list nothing is drawn, yet the line
  // still takes its height.
  for (int i = line.firstIndex; i <= line.lastIndex && textBlocks != nullptr; ++i) {
    TextBlock* block = textBlocks->at(i);
    if (block == nullptr || block->hub == nullptr) continue;
    block->hub->setColor(kInk);
    // The block adds its own place and nudge and remembers where it was drawn.
    block->drawAt(*block->hub, x, top, highlight);
  }
  return y + line.height;
}

}  // namespace vexnor
