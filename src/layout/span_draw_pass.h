// One drawing pass over a band of a row's spans on one line (SpanLayout::drawSpans): the
// point parts at their stacked places (span_draw_pass.cpp) and the lines, curves and
// brackets between two parts or a part and a line edge (span_shape_drawing.cpp).
#pragma once

#include "layout/span_layout.h"
#include "model/position_record.h"
#include "platform/graphics/argb_color.h"

namespace vexnor {

class ElementOps;
class ElementPainter;
class ElementRecord;
class ItemRecord;
class LayoutNode;

class SpanDrawPass {
 public:
  // row: the row the band's spans lie on.
  SpanDrawPass(const SpanDrawing& request, int row);

  void drawBand(const SpanLayout::Band& band);

 private:
  // What a span's two ends resolve to; none where a level is unset or gone.
  struct Ends {
    // The ends as full positions on the row.
    PositionRecord startPos;
    PositionRecord endPos;
    ElementPainter* startElement = nullptr;
    ElementPainter* endElement = nullptr;
    ElementOps* startBar = nullptr;
    ElementOps* endBar = nullptr;
    ElementRecord* startCell = nullptr;
    ElementRecord* endCell = nullptr;
    const ItemRecord* item = nullptr;
    LayoutNode* startEvent = nullptr;
    LayoutNode* endEvent = nullptr;
    // The first later event of the row on the line that is no filler.
    const LayoutNode* nextEvent = nullptr;
  };

  Ends resolveEnds(const SpanRecord& span) const;
  const LayoutNode* findNextEvent(const PositionRecord& start) const;
  bool inPass(const Ends& ends) const;

  // Kinds 4, 10, 11, 12 and 19 at their stacked place.
  void drawPointPart(const SpanRecord& span, const Ends& ends);
  // Kinds 2, 3 and 17, with their three sub-boxes registered.
  void drawNoteName(const SpanRecord& span, const Ends& ends);
  // Every other kind (span_shape_drawing.cpp), in the steps below.
  void drawSpanningShape(const SpanRecord& span, const Ends& ends);
  struct ShapeGeometry;
  // The two ends' places, parts and texts; false when an end is gone.
  bool placeShapeEnds(const SpanRecord& span, const Ends& ends, ShapeGeometry& g) const;
  // A span carried in or out of the line runs from or to the line's edge columns.
  void fitShapeToLine(const Ends& ends, ShapeGeometry& g) const;
  // Offsets by the end parts and the slant between two events.
  void alignShapeEnds(const SpanRecord& span, const Ends& ends, ShapeGeometry& g) const;
  void drawShapeEndMarks(ShapeGeometry& g);
  // The line width and which way the shape bows.
  void chooseShapeDirection(const SpanRecord& span, const Ends& ends, ShapeGeometry& g) const;
  void placeShapeBow(ShapeGeometry& g) const;
  void drawShape(const SpanRecord& span, const Ends& ends, const ShapeGeometry& g);

  // The top of a part of the event at the span's offset in the band.
  float partTop(const LayoutNode& event, const ElementPainter& part, float offset) const;
  // Light grey for an empty cell where hidden things are shown, else the entry colour.
  void chooseFillColour(const ElementRecord* cell);
  // Whether no row of the item's group holds content in the bar.
  bool groupIsBlank(const ItemRecord& item, const ElementOps& bar) const;

  const SpanDrawing& request_;
  const int row_;
  GraphicsHub& hub_;
  ArgbColor entryColour_;
};

}  // namespace vexnor
