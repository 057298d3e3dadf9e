// Aligning the selected parts at the topmost drawn top edge, one undo
// restoring their bars.
#pragma once

#include <optional>

namespace vexnor {

class ElementPainter;
class PositionRecord;
class ScoreEngine;
struct ScoreDocument;

class AlignEdit {
 public:
  AlignEdit(ScoreEngine& engine, ScoreDocument& doc) : engine_(engine), doc_(doc) {}

  // Moves every selected part that was drawn so that its drawn top edge is
  // the topmost one's. The caller holds the model lock.
  void run();

 private:
  // None for a part the last draw did not place: it has no top edge to align.
  ElementPainter* drawnPart(const PositionRecord& entry) const;
  std::optional<float> topmostEdge() const;

  ScoreEngine& engine_;
  ScoreDocument& doc_;
};

}  // namespace vexnor
