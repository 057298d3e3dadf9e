// The bar line at one side of a bar with everything attached to it: its style, the texts and
// symbol above and below it, the bar number and rehearsal letters, and the brackets and braces
// that join rows. Every bar owns a start and an end group.
//
// element_group.cpp holds the parts and measuring, element_group_attributes.cpp the property
// text and the document element, element_group_drawing.cpp the bar line drawn row by row and
// element_group_parts.cpp the drawing of the attached parts.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "foundation/text.h"
#include "layout/bar_edge_cell.h"
#include "layout/element_painter.h"
#include "layout/glyph_painter.h"
#include "model/box_value.h"
#include "model/written_form.h"

namespace vexnor {

class CommonUtil;
class ElementBuilder;
class ElementRecord;
class GraphicsHub;
class ItemRecord;
class PositionRecord;
class XmlNode;

class ElementGroup {
  // Declared first: the fixed parts' references below point into it. The fixed five come
  // first, in list order; only the added ones are ever removed.
  std::vector<std::unique_ptr<ElementPainter>> parts_;

 public:
  // List indexes of the five fixed parts; added parts follow from kFixedPartCount on.
  static constexpr int kSymbolIndex = 0;
  static constexpr int kBelowIndex = 1;
  static constexpr int kNumberIndex = 2;
  static constexpr int kLetterIndex = 3;
  static constexpr int kAboveIndex = 4;
  static constexpr int kFixedPartCount = 5;
  // Level 2 of a position that addresses one of the group's paired marks.
  static constexpr int kMarkLevel = -16;

  ElementGroup(const CommonUtil* appState, GraphicsHub* hub);
  ElementGroup(const ElementGroup&) = delete;
  ElementGroup& operator=(const ElementGroup&) = delete;

  // ---- Parts (element_group.cpp) ----
  ElementPainter& appendElement();
  // None for a negative index; the part at the index when there is one; otherwise a new part
  // appended at the end, whatever the index.
  ElementPainter* getOrAppendElement(int index);
  ElementPainter* part(int index) const;
  int partCount() const { return static_cast<int>(parts_.size()); }
  // The index of an edit meant for the group or, with the cell placeholder, for its cell.
  static constexpr int kGroupEditIndex = -20;
  // An edit typed with the group selected: a part's own property text for an index of the
  // list; with kGroupEditIndex, a text holding the cell placeholder and a cell and its row
  // given, the text with each placeholder replaced by `replacement` goes to the cell;
  // otherwise the group's property text.
  void setElementText(int index, TextView text, ElementRecord* cell = nullptr,
                      const ItemRecord* row = nullptr, TextView replacement = {});
  // Deleting a selected part: the fixed parts are emptied (the number and letter parts stay
  // as they are), an added part is removed; an index past the list or the group itself
  // (a negative index) clears the bar-line style.
  void clearElement(int index);

  // ---- Property text and element (element_group_attributes.cpp) ----
  // Applies a key=value property text; unknown keys are ignored. False when a number did not
  // read (the item is skipped, the rest applies).
  bool applyAttributes(TextView text);
  Text toAttributeText(attributes::WrittenForm form = attributes::WrittenForm::kShort) const;
  // Reads back what toAttributeText wrote: the two attributes, then the parts in order, the
  // fixed five in place and the added ones appended.
  void readAttributes(const XmlNode& node, TextView version);
  // For each name that is the through key, its value goes into the next slot of out.
  void getAttributeValues(TextView names, std::span<Text> out) const;

  // ---- Measuring (element_group.cpp) ----
  // out[0] total, out[1] lead-in, out[2] tail of part 0 of the pattern; the total.
  static float measureSpec(TextView spec, std::span<float> out);
  static float measureSpecTotal(TextView spec);
  // width, leadIn and tail of the style in use, in whole page units at the bar's scale.
  void measureStyle(float scale);
  // The same as measureStyle, by the name the bar layout calls it; the second argument is
  // not used.
  void selectSymbol(float scale, int /*unused*/) { measureStyle(scale); }
  float getExtraWidth() const { return effectiveStyle > 0 ? width : 0.0f; }
  // A repeat end followed by a repeat start: the two groups draw their joined forms.
  static bool isRepeatJoin(int endStyle, int startStyle) { return endStyle == 5 && startStyle == 4; }
  // Measures the symbol and the texts above and below (the symbol copied above when the
  // state asks for it) and resets the part bounds; the label held in the number part's text.
  Text prepareParts(GraphicsHub& drawHub, float scale, const CommonUtil* state);
  Text copyMainAndPaint(GraphicsHub& drawHub, float scale, const CommonUtil* state) {
    return prepareParts(drawHub, scale, state);
  }
  // The fixed parts' bounds unset and their drawn flags cleared, before a line is drawn.
  void resetBounds();

  // ---- Hit testing (element_group.cpp) ----
  // Offers the group, its parts and its marks to the record; groupCode is
  // PositionRecord::kOpeningGroup or kClosingGroup.
  void hitTest(float x, float y, PositionRecord& record, int missPriority, int bar, int groupCode) const;

  // ---- Bar line (element_group_drawing.cpp) ----
  // Draws the bar line whose left edge is x over the bar's cells. barPosition is the bar's
  // place in its line (0 for a line's first bar); highlight is set on the line of the
  // selection, lineStart for a line's first bar, joined for a repeat end and start that meet.
  void layoutAndDraw(float x, GraphicsHub& drawHub, std::span<const BarEdgeCell> cells, bool isEnd,
                     int barPosition, const ElementBuilder& rows, bool highlight, bool lineStart, bool joined,
                     float scale);
  void drawRows(GraphicsHub& drawHub, std::span<const BarEdgeCell> cells, bool isEnd, int barPosition,
                const ElementBuilder& rows, float x, float lineWidth, TextView plainPart,
                TextView bracketPart, float scale);
  void drawRowsOnePart(GraphicsHub& drawHub, std::span<const BarEdgeCell> cells, bool isEnd, int barPosition,
                       const ElementBuilder& rows, float x, float lineWidth, TextView partSpec, float scale) {
    drawRows(drawHub, cells, isEnd, barPosition, rows, x, lineWidth, partSpec, partSpec, scale);
  }
  // One part of a spec from x rightwards between top and top + height; recorded for
  // redrawing unless it is a replay.
  void drawPartSpec(GraphicsHub& drawHub, float x, float top, float height, float rowHeight,
                    TextView partSpec, float scale, int rowType, bool replay);
  // Draws the recorded bar-line parts again, or only mark level3 of the paired marks when
  // level2 is kMarkLevel; in the caller's colour.
  void redrawRecorded(GraphicsHub& drawHub, int level2, int level3);

  // ---- Attached parts (element_group_parts.cpp) ----
  void drawAbovePart(GraphicsHub& drawHub, float x, float scale, bool highlight);
  void drawBelowPart(GraphicsHub& drawHub, float x, float scale, bool highlight);
  void drawExtraParts(GraphicsHub& drawHub, float x, float scale, bool highlight);
  void drawNumberPart(GraphicsHub& drawHub, float x, int barNumber, float scale, bool highlight);
  void drawLetterPart(GraphicsHub& drawHub, float x, int rehearsalNumber, float scale, bool highlight);
  // The rehearsal letters of a number: 1 "A", 26 "Z", 27 "AA"; the fallback for none.
  static Text rehearsalLetters(int number);

  // ---- Fields ----
  ElementPainter& letterPart;
  ElementPainter& numberPart;
  ElementPainter& abovePart;
  ElementPainter& symbolPart;
  ElementPainter& belowPart;
  // The stored style code and the one in use (the layout derives it for each bar).
  int barStyle = 0;
  int effectiveStyle = 0;
  // Whole page units.
  float width = 0.0f;
  float leadIn = 0.0f;
  float tail = 0.0f;
  // Top of the first row drawn; -1 while none was drawn.
  float firstTop = 0.0f;
  // Kept for the line drawing by the line measuring.
  float lineOffset = 0.0f;
  // Not 0: the bar line runs on through the gaps between joined rows.
  int through = 0;
  BoxValue box;
  BoxValue firstLineBox;
  BoxValue lastLineBox;
  const CommonUtil* appState;
  GraphicsHub* hub;
  GlyphPainter glyphs;
  // The bar-line parts drawn since the bar line was last drawn, for redrawing.
  Text record;
  // False: lines and dots are not drawn, while boxes and records still are.
  bool drawLines = true;

 private:
  void drawRowsPlain(GraphicsHub& drawHub, std::span<const BarEdgeCell> cells, bool isEnd,
                     const ElementBuilder& rows, float x, float lineWidth, TextView partSpec, float scale);
  void drawRowsBracketed(GraphicsHub& drawHub, std::span<const BarEdgeCell> cells, const ElementBuilder& rows,
                         float x, float lineWidth, TextView partSpec, float scale);
  void drawPreview(GraphicsHub& drawHub, std::span<const BarEdgeCell> cells, bool isEnd, int barPosition,
                   const ElementBuilder& rows, float x, float scale);
  // The attached-part drawing common to the five operations.
  enum class Placement { kAbove, kBelow, kExtra, kNumber, kLetter };
  bool drawAttached(GraphicsHub& drawHub, ElementPainter& part, Placement placement, float x, float anchor,
                    TextView substitution, float scale, bool highlight);
  // True while a preview off the highlighted line suppresses every line, forced ones included.
  bool silenced_ = false;
};

}  // namespace vexnor
