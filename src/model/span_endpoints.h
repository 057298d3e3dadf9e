// What the selection needs of the document's span shapes: the two positions a
// shape runs between. The span shape list answers it; tests fake it.
#pragma once

namespace vexnor {

class PositionRecord;

class SpanEndpoints {
 public:
  virtual ~SpanEndpoints() = default;
  // The start and end positions of the shape at the index; false (nothing
  // written) when there is no such shape.
  virtual bool endpoints(int shapeIndex, PositionRecord& start, PositionRecord& end) const = 0;
};

}  // namespace vexnor
