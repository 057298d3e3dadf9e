// Paired marks: a start part on the first selected event of the anchor's row
// and an end part on the last one (or on the event after a single selected
// one, perhaps in the next bar), or the bar groups of a bar repeat. One undo
// restores the bars.
#pragma once

#include "foundation/text.h"
#include "model/position_record.h"

namespace vexnor {

class LayoutNode;
class ScoreEngine;
struct ScoreDocument;

class PairedMarkEdit {
 public:
  PairedMarkEdit(ScoreEngine& engine, ScoreDocument& doc) : engine_(engine), doc_(doc) {}

  // The kind name, optionally followed by the pair separator and an extra
  // text; the mode 2 puts a two-event pair's parts right after the main
  // parts. The caller holds the model lock.
  void run(TextView kindAndExtra, TextView modeText);

 private:
  // The first and last selected events of the anchor's row; false when the
  // selection has none.
  bool findEnds();
  LayoutNode* eventAt(const PositionRecord& p) const;
  // A single event's extension mark, recorded like every other mark.
  void addExtension(LayoutNode& event, bool right);
  // The event after a single selected one, perhaps in the next bar; false
  // when there is none.
  bool takeNextEvent();
  void recordBars();
  void addMark(LayoutNode& a, LayoutNode& b, int pa, int pb);
  void addTuplet(LayoutNode& a, LayoutNode& b, int pa, int pb);

  ScoreEngine& engine_;
  ScoreDocument& doc_;
  TextView name_;
  TextView extra_;
  bool single_ = false;
  PositionRecord first_;
  PositionRecord last_;
};

}  // namespace vexnor
