// The spans of one row on one laid-out line: every part that stands above or below its
// event's main part, held in an above band and a below band in the order the parts were
// met. The layout collects them (span_collecting.cpp), stacks each band so that spans
// that overlap in time and would collide stand one above the other
// (span_stacking.cpp), fits the point parts sideways against the shapes already placed
// on the line (span_point_fitting.cpp) and draws them (span_draw_pass.cpp,
// span_shape_drawing.cpp).
//
// Each line keeps one per row; every collection replaces both bands, each sized to its
// spans. Engine thread only.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "foundation/text.h"
#include "layout/span_record.h"

namespace vexnor {

class CommonUtil;
class DocumentSettings;
class ElementBuilder;
class ElementPainter;
class ElementReader;
class GraphicsHub;
class ItemRecord;
class LayoutNode;
class SpanShapeList;

// What one drawing pass over a band is given.
struct SpanDrawing {
  GraphicsHub* hub = nullptr;
  const CommonUtil* appState = nullptr;
  ElementReader* reader = nullptr;
  const ElementBuilder* rows = nullptr;
  SpanShapeList* shapes = nullptr;
  const DocumentSettings* settings = nullptr;  // its below-band offset switch; none reads as 0
  int firstBar = 0;
  int lastBar = -1;
  float lineLeft = 0.0f;
  float lineWidth = 0.0f;
  float baseY = 0.0f;  // the band's base line
  bool above = true;
  // Negative: per cent of the scaled part size; else an absolute width.
  float lineSetting = 0.0f;
  float scale = 1.0f;
  bool showHidden = false;
  int rowType = 0;
  int rowKind = 0;
  bool showFillers = false;
  // 0 every span, 1 only spans whose ends are the same element, 2 only the others.
  int pass = 0;
};

class SpanLayout {
 public:
  using Band = std::vector<SpanRecord>;

  // Lifting rounds of a band stop here even while spans still move.
  static constexpr int kMostLiftRounds = 100;

  // ---- Collecting (span_collecting.cpp) ----
  // Rebuilds both bands for the row over the bars firstBar..lastBar and stacks them;
  // previous is the same row's layout on the line before (none at the first line). gap
  // and count matter for rows of a negative type only. Returns aboveHeight.
  float collectSpans(ElementReader& reader, const ElementBuilder& rows, int firstBar, int lastBar, int row,
                     float scale, const SpanLayout* previous, float gap, int count);
  // The largest offset of the above spans that overlap the bars; 0 when none.
  float aboveHeightInRange(int firstBar, int lastBar) const;
  // The first above span that starts or ends at exactly these levels; none when none.
  const SpanRecord* findSpanAt(int bar, int row, int event, int part) const;
  // A positive kind opens a span at the part (a point kind closes it there too); any other
  // kind closes the latest open span of the negated kind that did not open at the same
  // event, or makes a span without a start when there is none.
  static SpanRecord& openOrCloseSpan(Band& band, int kind, int bar, int event, int part);

  // ---- Stacking (span_stacking.cpp) ----
  // A span while its band is stacked: the box it takes and its own height.
  struct StackedSpan {
    SpanRecord* span = nullptr;
    SpanBox box;
    float baseHeight = 0.0f;
  };
  // Places the spans of the band, whose parts lie on the row, and returns its height. A
  // span whose part asks for a fixed place (style other than 0 and 3) keeps its offset,
  // raised once above its event's main part where it sits lower before it; on rows of a
  // negative type every kind but the note names and diagrams keeps its place.
  static float stackSpans(Band& band, int row, ElementReader& reader, const ItemRecord* item);
  // How high span now stands because other forces it up (its box and offset raised), or
  // 0 when other does not.
  static float clearance(const StackedSpan& other, StackedSpan& span);

  // ---- Fitting point parts (span_point_fitting.cpp) ----
  // Moves the point parts of a band right, event by event, until they clear the shapes
  // already registered in shapes, and registers their boxes. The arrays are indexed by an
  // event's start column (shift: the largest shift of its parts; width: the widths of its
  // main parts), rowBaseY by row. Parts whose column or row lies outside the arrays are
  // left where they are.
  void fitPointParts(std::span<float> shiftByColumn, std::span<float> widthByColumn, ElementReader& reader,
                     SpanShapeList& shapes, const ElementBuilder& rows, const CommonUtil& appState,
                     int firstBar, float baseY, bool above, std::span<const float> rowBaseY,
                     std::array<float, 2>& extents);

  // ---- Drawing (span_draw_pass.cpp) ----
  // Draws one band: point parts at their stacked places and every spanning shape.
  void drawSpans(const SpanDrawing& request);
  // How far a span whose start text asks for a bow bows over its length, for end parts
  // partHeight high: an eighth of the length, up to 3, then 4 and 5 heights; at least one.
  static float bowHeight(float length, float partHeight);

  // The kinds of the spans still open at the line's end as of the last collection (above
  // band, then below), each followed by the separator: the next line's reuse key reads it
  // on every pass, so the bands are not walked again for a line that was not measured.
  const Text& carriedKinds() const { return carriedKinds_; }

  // The row the spans' parts lie on, as of the last collection; -1 before any.
  int row() const { return row_; }
  // The span's end as a full position on the row.
  PositionRecord positionOf(const SpanEnd& end) const { return end.on(row_); }

  Band aboveSpans;
  Band belowSpans;
  float aboveHeight = 0.0f;
  float belowHeight = 0.0f;

 private:
  void noteCarriedKinds();

  int row_ = -1;
  Text carriedKinds_;
};

}  // namespace vexnor
