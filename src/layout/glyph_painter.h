// The paired marks of one bar line: brackets, braces, plain bars and square brackets that
// join several rows. Each row carries a signed mark kind per side of the bar line: a positive
// kind opens a mark, its negative closes the newest open mark of that kind (whichever side
// opened it), and 0 continues the mark open on its side. The owning group feeds the rows in
// order through openOrCloseMark, drops the records covered by a start-side mark, and draws.
// The records also serve hit testing and the deletion of a selected mark.
#pragma once

#include <memory>
#include <vector>

#include "foundation/text.h"
#include "layout/glyph_box.h"

namespace vexnor {

class ElementBuilder;
class GraphicsHub;

class GlyphPainter {
 public:
  static constexpr int kDroppedSide = 0;
  static constexpr int kStartSide = 1;
  static constexpr int kEndSide = 2;

  // Mark kinds as drawn (the magnitude of a record's kind).
  static constexpr int kBracketKind = 1;        // bracket with end glyphs
  static constexpr int kSecondBracketKind = 2;  // the same with the second glyph pair
  static constexpr int kBraceKind = 3;
  static constexpr int kBarKind = 4;
  static constexpr int kSquareBracketKind = 400;
  // The group bar-line style whose kind-0 records draw as plain bars.
  static constexpr int kBarGroupStyle = 4;

  GlyphPainter() = default;
  GlyphPainter(const GlyphPainter&) = delete;
  GlyphPainter& operator=(const GlyphPainter&) = delete;

  // Applies one row's mark kind for one side to the marks; (x1, y1, x2, y2) is the row's mark
  // box and `extend` is set when the row is visible. Returns the record made or changed, for
  // the caller to set `placed` on, or none (a continue on the end side, or a side that is
  // neither kStartSide nor kEndSide). The record stays owned by the painter.
  GlyphBox* openOrCloseMark(int row, int side, int kind, float x1, float y1, float x2, float y2, bool extend);
  // Run after all rows: removes the kind-0 records whose row lies inside a start-side mark.
  void dropCoveredMarks();

  // Stores the scale and draws every record, the number of placed records deciding whether a
  // one-row mark becomes a plain bar.
  void drawAll(GraphicsHub& hub, float scale);
  // Draws the record at the index when it is placed; nothing for an index outside the list.
  // n is the number of placed marks: a one-row mark draws as a plain bar only when n is 1
  // (a selected mark is redrawn with n = 2 and keeps its shape).
  void drawMark(GraphicsHub& hub, int index, int n) const;
  // A bracket in the box with the glyphs as its top and bottom ends, each as wide as the box;
  // an empty glyph text is left out. Without a glyph width to fit (a glyph missing from the
  // font, or a box of no width) only the bar between the ends is drawn.
  static void drawBracket(GraphicsHub& hub, TextView topGlyph, TextView bottomGlyph, float scale, float x1,
                          float y1, float x2, float y2);

  // Empties the list and forgets the open marks.
  void clear();
  int getMarkCount() const { return static_cast<int>(marks_.size()); }
  // The record at the index, or none when the index is out of range.
  GlyphBox* getMark(int index);
  const GlyphBox* getMark(int index) const;
  // True when a start-side mark of non-zero kind spans the row (its start to its end row).
  bool isCoveredRow(int row) const;
  // Deleting the mark at the index: the rows that opened and closed it stop naming it on the
  // record's side, so it is gone at the next layout; the record itself stays until then.
  // Nothing for an index outside the list or a row outside the row list.
  void clearMarkRows(int index, const ElementBuilder& rows) const;

  // The scale of the last drawAll.
  float markScale = 0.0f;
  // The owning group's bar-line style, copied in before the rows are scanned.
  int groupStyle = 0;

 private:
  GlyphBox* openMark(int row, int side, int kind, float x1, float y1, float x2, float y2);
  GlyphBox* closeMark(int row, int side, int kind, float x1, float y1, float x2, float y2, bool extend);
  GlyphBox* continueMark(int row, int side, float x1, float y1, float x2, float y2, bool extend);
  GlyphBox& append(int row, int side, int kind, float x1, float y1, float x2, float y2);
  // The kind a record draws as, after the plain-bar rules; kNoKind for none.
  int drawnKind(const GlyphBox& mark, int n) const;

  GlyphBox* openStart_ = nullptr;
  // Boxed so that the open references and the records handed out stay valid as the list grows.
  std::vector<std::unique_ptr<GlyphBox>> marks_;
  GlyphBox* openEnd_ = nullptr;
};

}  // namespace vexnor
