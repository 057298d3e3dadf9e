// The document's span shapes in the order they were added: marks such as slurs and tuplet
// brackets that run from one position of the score to another. The page layout adds a
// shape for each span it draws and asks how far the shapes of a row reach into a box; the
// edit commands change a shape's ends through its property text; a position whose span
// shape level is set addresses a shape here by its index.
//
// The list owns its shapes; a shape it hands out stays valid until the list is cleared.
// Changed on the engine thread only.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "foundation/text.h"
#include "layout/shape_text_painter.h"

namespace vexnor {

class ElementReader;
class PositionRecord;

class SpanShapeList {
 public:
  SpanShapeList();
  SpanShapeList(const SpanShapeList&) = delete;
  SpanShapeList& operator=(const SpanShapeList&) = delete;
  ~SpanShapeList();

  int size() const { return static_cast<int>(shapes_.size()); }
  // None when the index is negative or not below the count.
  ShapeTextPainter* getShape(int index) const;
  // Drops every shape (a layout pass starting afresh).
  void clear();

  // Appends a shape of the kind between the two positions (their bar, row, event, part and
  // span shape levels; the others stay unset) with the box (x1, y1, x2, y2), not marked set.
  // A box without width (x1 >= x2) adds nothing and gives none.
  ShapeTextPainter* addShape(const ElementReader& root, int kind, const PositionRecord& start,
                             const PositionRecord& end, float x1, float y1, float x2, float y2);

  // Appends a copy of a shape added before: a drawing repeated from the last frame adds
  // the shapes that drawing added.
  void appendCopy(const ShapeTextPainter& shape);

  // Applies a property text to the ends of the shape at the index; nothing for an index
  // outside the list. The text key gives the start part its text (the bar's opening group
  // part when the span starts there); on a slur or tuplet span the text is read as the
  // tuplet number ("n" or "n:m"), which turns the span into a tuplet bracket when it stays
  // within one bar and goes to every event the span covers. The keys both ends share (style,
  // size, shift, hidden) go to the start and the end part. Other keys are ignored.
  void readFromText(int index, TextView text, ElementReader& root);

  // How far the shapes that meet the box (x1, y1, x2, y2), narrowed by 1 at the left, top and
  // right and by 3 at the bottom (edges touching count), reach past its left and top edges: the largest reach
  // to the right of x1 among the row's shapes (the result), and below y1 among the shapes of any row.
  // extents[0] and extents[1] are raised to the two reaches. A box without width gives 0 and leaves the
  // extents alone. Shapes without a start do not count. Each shape counts with the box and start it
  // was added or copied with (the page layout's fitting list never changes a shape it added).
  float overhangInBox(int rowIndex, float x1, float y1, float x2, float y2,
                      std::array<float, 2>& extents) const;

  // Gives every event from the start's event to the end's, both included, the tuplet code,
  // and lays the bar out again; only when both positions lie in one cell. Indexes that name
  // no event are passed over.
  static void setNodeValueInRange(const PositionRecord& start, const PositionRecord& end, int value,
                                  ElementReader& root);

 private:
  // The box and row of each shape with a start that can meet a box (edges in order, numbers),
  // as it was added, by left edge; widestBox_ is the widest of them. The fitting asks how far the
  // line's shapes reach into the box of every part it places: only the shapes whose left edge
  // lies within the widest width left of the box's are tested.
  struct StartedBox {
    BoxValue box;
    int row = 0;
  };
  void noteStartedBox(const ShapeTextPainter& shape);

  std::vector<std::unique_ptr<ShapeTextPainter>> shapes_;
  std::vector<StartedBox> startedBoxes_;
  float widestBox_ = 0.0f;
};

}  // namespace vexnor
