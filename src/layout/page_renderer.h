// Turns the score into pages of lines: the layout pass walks the header text blocks and
// the bars, breaks the bars into lines and the lines into pages, and writes its results
// into the model's records.
//
// page_renderer.cpp: the line lookups and the line cache's reuse key;
// page_renderer_pass.cpp: the layout pass (header rows, the bar loop, closing lines);
// page_renderer_pages.cpp: the page list, its lookups and page times;
// line_breaking.cpp: where each line of bars ends;
// page_renderer_measure.cpp: measuring a line's rows and heights;
// page_renderer_labels.cpp: the row labels at a line's start and its indent;
// page_renderer_columns.cpp: placing a line's bars and events in aligned columns;
// page_renderer_line_drawing.cpp: drawing a line of bars and fixing its boxes;
// page_renderer_brackets.cpp: the brackets over bars;
// page_renderer_page_drawing.cpp: drawing a page with its lines and page-number block.
//
// Engine thread only. The model objects are the engine's; none is owned here.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "foundation/text.h"
#include "layout/area_record.h"
#include "layout/layout_line_list.h"
#include "layout/line_cache.h"
#include "layout/line_drawing_cache.h"
#include "layout/line_start.h"
#include "layout/row_measure.h"
#include "model/span_shape_list.h"

namespace vexnor {

class CommonUtil;
class ElementOps;
class ElementRecord;
class DocumentSettings;
class ElementBuilder;
class ElementReader;
class GraphicsHub;
class IndexEntry;
class IndexTable;
class ItemRecord;
class SelectionList;
class TextBlockList;

class PageRenderer {
 public:
  // A line holds at most this many duration units; columns past it are not aligned.
  static constexpr int kColumnCount = 128000;
  // Note parts up to this far before and after an event's main part are evened out.
  static constexpr int kPartLevelCount = 228;
  // The level of an event's main part.
  static constexpr int kMainPartLevel = 100;

  PageRenderer() = default;
  PageRenderer(const PageRenderer&) = delete;
  PageRenderer& operator=(const PageRenderer&) = delete;

  // ---- The layout pass (page_renderer_pass.cpp) ----
  // Rebuilds the pages from the header text blocks and the bars. timeSignatureText is the
  // document's time signature (n/d), labelText the engine's label text. The total
  // duration of all bars; 0, with no page, for a score without bars.
  int layoutPages(TextView timeSignatureText, TextView labelText);
  // The spacing above a line that now starts a page: the line's top spacing becomes the
  // index entry's and, unless the first spacing is kept, its first shown row drops its
  // group spacing. The change of the line's height.
  float refitLineOnNewPage(LayoutLine& line);
  // Lines measured by the last pass (taken from the cache dirty).
  int measuredLineCount() const { return measuredLines_; }
  // Lines of bars the last pass went through itself; the others it took over as the pass
  // before left them.
  int passedLineCount() const { return passedLines_; }

  // ---- Pages (page_renderer_pages.cpp) ----
  // Forgets what the view drew: the shown pages, the span shapes, the drawn bar range.
  void resetPages();
  // Each page starts where the one before ends; page 0 at 0.
  void linkPageTimes();
  int getPageCount() const { return static_cast<int>(pages.size()); }
  // None out of range.
  LayoutLineList* getPage(int index);
  const LayoutLineList* getPage(int index) const;
  LayoutLineList* getPageAt(int index) { return getPage(index); }
  bool isPageVisible(int barIndex) const { return firstDrawnBar <= barIndex && barIndex <= lastDrawnBar; }
  // The first page with a line of bars that holds the bar; the page count when none does.
  int findPageOfElement(int barIndex) const;
  // The first line of bars on any page that holds the bar; none when none does.
  LayoutLine* findLineOfElement(int barIndex) const;
  // The line number of the first line of bars on the page that holds the bar of level 0;
  // -1 for a page out of range or no such line.
  int findBlockOfPosition(int pageIndex, std::span<const int> positionLevels) const;
  // The first shown page whose box meets the rectangle, edges included; 0 when none does.
  int findPageAtRect(float x1, float y1, float x2, float y2) const;
  bool hasShownPage(int pageIndex) const;

  // ---- Line breaking (line_breaking.cpp) ----
  // Each sets the line-end mark of one bar at or after first and clears the marks of the
  // bars before it; marks after it are left for the next line.
  // Lines end at the bars whose index + 1 is a multiple of barsPerLine.
  void applyFixedLineBreak(int barsPerLine, int first);
  // The line length stored in the line index for the key (-10: the page's key), minus 1;
  // -1, changing nothing, without an entry.
  int applyStoredLineBreak(int pageCount, int key, int first);
  // Ends the line at the next bar with break code 2, 3 or 4, or spreads the bars up to
  // the next code 1 (or the end) over lines of even width.
  void balanceLineBreaks(float availableWidth, int first);
  // The break code and the width estimate of every bar.
  void readBreakInputs();
  // The same for the bars first..last only, the others as the last reading left them (every
  // bar when the bar count changed).
  void readBreakInputs(int first, int last);
  // Where balanced breaking ends the line that starts at first, without marking a bar;
  // none where the next break code (2, 3 or 4) or a range without width decides instead.
  std::optional<int> balancedLineEnd(float availableWidth, int first) const;
  // The sum of the width estimates of bars first..last, added in float one by one.
  float widthSum(int first, int last) const;
  // Bounds that hold widthSum(first, last), found without going through the bars; none
  // for a range with a width the fixed-point sums leave out.
  std::optional<std::array<float, 2>> widthSumBounds(int first, int last) const;

  // ---- Line records (page_renderer.cpp) ----
  // The line from the cache: reused when nothing it was measured from changed, else new
  // and dirty. previous is the line before (none for the first line). passInputs holds
  // what the layout pass wrote into the line's bars, so that a line is measured again when
  // those values change though its bars did not.
  std::shared_ptr<LayoutLine> takeLine(int key, int first, int last, float top, const LayoutLine* previous,
                                       TextView passInputs = {});
  // The next pass measures every line again: for changes the lines' reuse key cannot see
  // (document settings, a row's properties, the paper).
  void invalidateLines() {
    lineCache.clear();
    lineStarts_.clear();
    lineDrawings.clear();
  }
  // What measuring a line takes from outside its bars: the spans each row carries in from
  // the line before, and the selected row when the selection lies in the line's bars.
  Text outsideKeyOf(int first, int last, const LayoutLine* previous) const;

  // ---- Line measuring (page_renderer_measure.cpp) ----
  // Measures a dirty line of bars first..last whose top is at top: its slots, shown rows
  // and heights. Returns the line's bottom.
  float measureLine(float top, int first, int last, int key, LayoutLine& line, const LayoutLine* previous);
  // Every note part takes back the extents it measured.
  void resetPartLevels(int first, int last);
  // out: top inset, bottom inset, the line's top spacing (from its index entry).
  void lineTopSpacing(int key, std::array<float, 3>& out) const;
  void decideRowVisibility(int first, int last, LayoutLine& line) const;
  void measureRow(int first, int last, int row, int key, RowMeasure& out) const;
  // The top spacing of the row's group head; notes the row as the first measured row of
  // its group when none was.
  float groupHeadSpacing(int row, std::span<int> firstRowOfGroup) const;

  // ---- Labels (page_renderer_labels.cpp) ----
  // The row labels of the line (full ones where the shown rows change) and its indent.
  void placeLineLabels(int first, int last, int key, LayoutLine& line, const LayoutLine* previous);

  // ---- Columns (page_renderer_columns.cpp) ----
  // Places the bars, cells and events of a measured line from x = barWidthSum, lines up
  // events that start together across the rows and returns the line's aligned width.
  float placeColumns(float barWidthSum, float top, LayoutLine& line);

  // ---- Line drawing (page_renderer_line_drawing.cpp, page_renderer_brackets.cpp) ----
  // Draws the line of bars at (x, y) and fixes the boxes of its bars, cells and events;
  // returns the line's bottom. highlight: the selection anchor lies on the line (screen
  // only); markPosition: the playback time, -1 for none; timeKey: the time the line starts
  // at; spacing: extra room above every head row; firstLine: the page's first line of bars.
  float drawBarLine(GraphicsHub& target, int x, int y, float contentWidth, LayoutLine& line, bool highlight,
                    int markPosition, int timeKey, float spacing, bool firstLine);
  // A bracket over bars opened at startBar and running on to x2 (the line's end or the
  // next opening).
  void drawOpenBracket(float x1, float y, float x2, float labelY, ElementOps& bar, int startBar,
                       float height);
  // A bracket from the opening bar to the closing bar; hasStart is false when it was opened
  // on an earlier line.
  void drawClosedBracket(float x1, float y1, float x2, float y, ElementOps& startBarObject,
                         ElementOps& endBarObject, int startBar, int endBar, bool hasStart, float height);

  // ---- Page drawing (page_renderer_page_drawing.cpp) ----
  // Draws the page at the offset (device units); extent gets the page width and the drawn
  // height. Nothing without pages.
  void drawPage(int pageIndex, int markPosition, float x, float y, std::span<float, 2> extent, bool playing);
  // Draws the text blocks of a header line; y below it.
  float drawTextBlockLine(float x, float top, float y, const LayoutLine& line, bool highlight);
  // Extra room above every head row of the page so that it fills to the fill percentage;
  // negative pulls an overflowing page's rows closer.
  float fillSpacing(const LayoutLineList& page, bool lastPage, float contentHeight) const;
  // The margins (left, right, top, bottom, layout units) of the 1-based page: the paper's
  // area record answers, 20 mm each without one.
  AreaRecord::Margins pageMarginsOf(int pageNumber) const;

  // ---- Fields ----
  LineCache lineCache;
  LineDrawingCache lineDrawings;
  std::vector<LayoutLineList> pages;
  std::vector<int> shownPages;
  ElementReader* reader = nullptr;
  int firstDrawnBar = -1;
  int lastDrawnBar = -1;
  ElementBuilder* rows = nullptr;
  TextBlockList* textBlocks = nullptr;
  IndexTable* indexTable = nullptr;
  SpanShapeList* spanShapes = nullptr;
  CommonUtil* appState = nullptr;
  GraphicsHub* hub = nullptr;
  SelectionList* selection = nullptr;
  float pageWidth = 0.0f;
  float pageHeight = 0.0f;
  // The document's size percent / 100.
  float scale = 1.0f;
  // During a pass: the number of the next line of bars.
  int lineKey = 0;
  int barNumber = 0;
  DocumentSettings* settings = nullptr;
  // The paper in millimetres as the page is oriented (210 x 297 for A4 portrait).
  float paperWidthMm = 0.0f;
  float paperHeightMm = 0.0f;
  // The engine's zoom percent: device units per 100 page units; 0 or less draws at 100.
  float zoomPercent = 0.0f;
  // The margins of the current paper by page number; 20 mm each without one.
  const AreaRecord* pageArea = nullptr;
  // Margins of the page being filled or drawn, layout units.
  float marginLeft = 20.0f;
  float marginTop = 20.0f;
  float marginRight = 20.0f;
  float marginBottom = 20.0f;
  // Fixed number of bars per line of the last pass; -1 when breaking automatically.
  int barsPerLine = -1;
  // Span-shape line width: negative a percent of the scaled part size, else absolute.
  float spanLineSetting = 0.0f;
  // How far apart the screen grid's lines are, in millimetres; 0 or less draws none.
  float gridSpacingX = 0.0f;
  float gridSpacingY = 0.0f;
  // 2: the pages are drawn one below the other without their bottom margin's full height.
  int layoutMode = 0;

 private:
  friend class LayoutPass;

  // The zoom drawing divides by: a zoom of 0 or less draws at 100 %.
  float drawingZoom() const { return zoomPercent > 0.0f ? zoomPercent : 100.0f; }
  // Steps of drawPage (page_renderer_page_drawing.cpp).
  struct PageDrawing;
  void takePageMargins(int index);
  void drawSheet(const PageDrawing& d);
  void drawPageLines(PageDrawing& d, int markPosition, bool playing);
  void drawPageNumber(PageDrawing& d);
  void drawSurround(const PageDrawing& d);
  // Steps of drawBarLine (page_renderer_line_drawing.cpp).
  struct LineDrawing;
  void drawRow(LineDrawing& d, int k);
  void drawRowBars(LineDrawing& d, int k, const ItemRecord& item, const LinePainterSlot& slot);
  struct RowDrawing;
  // The summed row sizes of the row's group in the bar, for vertical centring; 0 without a bar.
  float groupWidthIn(const RowDrawing& r, const ElementOps* bar) const;
  void centreCell(const LineDrawing& d, const RowDrawing& r, std::size_t l, ElementRecord& cell);
  // Sets the bar's and the cell's boxes; the x where the bar's content starts.
  float placeCell(LineDrawing& d, const RowDrawing& r, std::size_t l, ElementRecord& cell);
  void drawCellEvents(LineDrawing& d, RowDrawing& r, std::size_t l, ElementRecord& cell, float contentX);
  void drawBarEdges(const LineDrawing& d);
  void drawBarNumbers(const LineDrawing& d);
  void drawMarker(const LineDrawing& d);
  // The brackets over the line's bars (page_renderer_brackets.cpp).
  void drawBracketsOverBars(const LayoutLine& line);
  // drawBarLine through the kept line drawings (page_renderer_kept_lines.cpp): on the
  // view's retained screen a line whose drawing would come out as in the last frame repeats
  // that drawing. lineIndex is the line's place in the page's lines.
  float drawBarLineKept(int pageIndex, std::size_t lineIndex, int x, int y, float contentWidth,
                        bool highlight, int markPosition, int timeKey, float spacing, bool firstLine);
  // What the line's drawing reads, for the kept drawings; none when the drawing may not be
  // kept (a bar laid out again since the last pass).
  std::optional<LineDrawingCache::Key> keptLineKey(int pageIndex, std::size_t lineIndex, int x, int y,
                                                   float contentWidth, bool highlight, float spacing,
                                                   bool firstLine) const;
  // The serial of the nearest line of bars before (step -1) or after (step 1) the page's
  // line, across pages; 0 for none.
  std::uint64_t neighbourLineSerial(int pageIndex, std::size_t lineIndex, int step) const;

  // The first entry of the line index's current group with the key; none without.
  const IndexEntry* lineEntry(int key) const;
  // Evens out the note parts' extents by their place around the main part, over the whole
  // line or bar by bar.
  void alignPartLevels(int first, int last, bool perBar);
  void alignRowLevels(int row, int first, int last);
  // Step by step the rows of measureLine: y after the rows.
  float measureRows(float top, int first, int last, int key, LayoutLine& line, const LayoutLine* previous,
                    std::span<int> firstRowOfGroup);
  // Sub-rows drawn over their head take its measures; y grows where they stand higher.
  float shareGroupMeasures(float y, LayoutLine& line) const;
  // Per-bar sums and the reach of the kind-7 bar ranges above the line.
  void sumBars(int first, int last, LayoutLine& line);
  void labelLaterBars(int first, int last, int row) const;
  // Clears the column arrays over what the last line used.
  void prepareColumns();
  // Places one row's boxes and start columns and fits its point parts; y below the row.
  float placeRow(int row, float barWidthSum, float y, LayoutLine& line);
  float alignBars(int first, int last);

  // The column placement's needs per column, kept between lines and grown to the columns
  // placed (at most kColumnCount); only the columns below columnsUsed_ can hold anything but 0.
  std::vector<float> shiftByColumn_;
  std::vector<float> widthByColumn_;
  int columnsUsed_ = 0;
  // The columns below columnsUsed_ with a shift or a width, ascending: the only ones that add
  // to an event's offset (alignBars). Kept between lines for its room.
  std::vector<int> neededColumns_;
  std::vector<float> rowBase_;
  SpanShapeList columnShapes_;
  // Per bar, for the pass's line breaking: break codes and estimated widths.
  std::vector<int> breakCodes_;
  std::vector<float> breakWidths_;
  // For balanced breaking, per bar: the exact fixed-point sum of the width estimates before
  // it, how many widths before it that sum could not hold, and the first bar at or after it
  // with a break code (the bar count when none). One entry more than bars.
  std::vector<std::int64_t> widthSums_;
  std::vector<int> inexactBefore_;
  std::vector<int> nextCodedBar_;
  // Whether the last reading changed a break code or a width estimate; how many bars have the
  // code that clears line ends back; the last bar with the last page's code (-1 none).
  bool breakInputsChanged_ = true;
  int clearBackBars_ = 0;
  int lastPageEndBar_ = -1;
  // The cells of each bar, handed to the row list at the start of a pass; kept between
  // passes so that the lists keep their storage.
  std::vector<std::vector<const ElementRecord*>> barCells_;
  int measuredLines_ = 0;
  int passedLines_ = 0;
  // What the last pass leaves for the next one to take over unchanged lines from: its line
  // starts in order, the bar ids by index, a digest of its pass-wide inputs, its end values
  // and the selection anchor (bar, row) it saw. No line starts: the next pass goes through
  // every line.
  std::vector<LineStart> lineStarts_;
  std::vector<std::int64_t> passSerials_;
  std::uint64_t passKey_ = 0;
  std::int64_t passTotal_ = 0;
  int passBarNumber_ = 0;
  int passLineKey_ = 0;
  std::array<int, 2> passAnchor_{-1, -1};
  // Per bar, for the walks before the bar loop to start at a change: a digest of the clefs
  // and the key the bar carries out to the next, and the bar whose key that is (-1 the
  // default key); per row, the first bar that names it (-1 none); and a digest of the rows
  // and texts those walks read.
  std::vector<std::uint64_t> carriedOut_;
  std::vector<int> keySource_;
  std::vector<int> firstNamedBar_;
  std::uint64_t walkKey_ = 0;
};

}  // namespace vexnor
