// Turning a span's end positions into the nodes and parts they address. A span end may lie
// on a cell's line-start node (event -1) or line-end node (event -2); a position that no
// longer resolves (after an edit) gives none.
#pragma once

namespace vexnor {

class ElementPainter;
class ElementReader;
class ElementRecord;
class LayoutNode;
class PositionRecord;

namespace span_positions {

// Events of a cell's line-start and line-end nodes in a span position.
inline constexpr int kLineStartEvent = -1;
inline constexpr int kLineEndEvent = -2;

// The cell at the bar and row; none when either is unset or gone.
ElementRecord* cellAt(const ElementReader& reader, const PositionRecord& position);
// The event, or the line-start or line-end node; none otherwise.
LayoutNode* nodeAt(const ElementReader& reader, const PositionRecord& position);
// The part at the part level of nodeAt; none for an unset part level.
ElementPainter* partAt(const ElementReader& reader, const PositionRecord& position);
// A part's own height in its band.
float heightOf(const ElementPainter& part);

}  // namespace span_positions
}  // namespace vexnor
