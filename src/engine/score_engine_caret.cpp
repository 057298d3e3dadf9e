// The caret of note entry and the copy text of the selection. Both are called
// on the dispatcher's thread, so both take the model lock.
#include <array>

#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "engine/selection_path.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

constexpr int kUnset = PositionRecord::kUnset;
// Steps and the cursor side each one turns the caret to.
constexpr int kUp = 0;
constexpr int kDown = 1;
constexpr int kLeft = 2;
constexpr int kRight = 3;
constexpr int kPreviousPart = 4;
constexpr int kNextPart = 5;
// Indexed by step, so it covers the first four steps only; moveSelection handles the two part
// steps before it reads this table. Up gives side 3, down 4, left 1 and right 2.
constexpr std::array<int, 4> kSideOfStep = {3, 4, 1, 2};

}  // namespace

// The path is read before the selection is cleared, and every way out after that ends in
// selectPosition, since otherwise nothing would stay selected. A step out of range returns before
// anything is touched.
void ScoreEngine::moveSelection(int step) {
  if (step < kUp || step > kNextPart) return;
  const ModelLock::Hold hold = modelLock_.hold();
  SelectionPath path = unsetSelectionPath();
  doc_.selection.getAnchorPath(path);
  doc_.selection.clear();
  // These are references into path, so changing one changes the path itself.
  int& bar = path[0];
  int& row = path[1];
  int& event = path[2];
  int& part = path[3];
  int& subPart = path[4];

  if (step == kPreviousPart || step == kNextPart) {
    part += step == kPreviousPart ? -1 : 1;
    subPart = kUnset;
    selectPosition(bar, row, event, part, subPart);
    return;
  }
  const int side = kSideOfStep[static_cast<std::size_t>(step)];
  const int current = windowCursorSide();
  // Side 0 counts as no side, so the step moves the caret at once.
  if (current != side && current != 0) {
    // Turning round costs a step of its own.
    setWindowCursorSide(side);
    selectPosition(bar, row, event, part, subPart);
    return;
  }
  const ElementOps* ops = doc_.root.getPart(bar);
  const ElementRecord* cell = ops != nullptr ? ops->getRecord(row) : nullptr;
  LayoutNode* node = cell != nullptr ? cell->getNode(event) : nullptr;
  // Parts up to the main one run downwards by index, and those behind it run downwards in reverse,
  // the last one nearest to the main part. With main part 1 and parts 0 to 4, going down visits 0,
  // 1, 4, 3, 2 and then the next row; going up is the exact reverse.
  switch (step) {
    case kUp:
    case kDown: {
      if (node == nullptr) break;
      const int main = node->findMainPart();
      const int last = node->partCount() - 1;
      if (step == kUp) {
        if (part <= 0) {
          --row;
          part = kUnset;
        } else if (part <= main) {
          --part;
        } else {
          part = part + 1 > last ? main : part + 1;
        }
        break;
      }
      // Going down without a part starts from the main part, while going up without one leaves the
      // row at once.
      if (part < 0) part = main;
      if (part < main) {
        ++part;
      } else if (part == main) {
        if (main == last) {
          ++row;
          part = kUnset;
        } else {
          part = last;
        }
      } else if (part == main + 1) {
        ++row;
        part = kUnset;
      } else {
        --part;
      }
      break;
    }
    case kLeft:
      if (subPart < 0) {
        --event;
      } else {
        --subPart;
      }
      break;
    default:
      if (subPart >= 0) {
        // From the last event the step goes to event 0 of the next bar in the same row.
        ++subPart;
      } else if (cell != nullptr && event == cell->eventCount() - 1) {
        ++bar;
        event = 0;
      } else {
        ++event;
      }
      break;
  }
  selectPosition(bar, row, event, part, subPart);
}

Text ScoreEngine::selectionAsText() {
  const ModelLock::Hold hold = modelLock_.hold();
  std::array<int, 2> range = {kUnset, kUnset};
  doc_.selection.findFirstAndLast(range);
  Text out = doc_.selection.toAttributeText();
  // The selection's own attribute text wins; the events are collected only when it is empty and a
  // bar range was found.
  if (!out.empty() || range[0] < 0) return out;
  for (int b = range[0]; b <= range[1]; ++b) {
    const ElementOps* ops = doc_.root.getPart(b);
    for (int r = 0; ops != nullptr && r < ops->cellCount(); ++r) {
      const ElementRecord& cell = *ops->getRecord(r);
      bool selected = false;
      for (int e = 0; e < cell.eventCount(); ++e) {
        if (doc_.selection.indexOf(b, r, e, kUnset, kUnset) < 0) continue;
        selected = true;
        // A cell of placeholders gives only its separator.
        if (cell.isEmpty) break;
        cell.getNode(e)->appendPropertyText(out);
        out += texts::kCopyEventSeparator;
      }
      if (selected) out += texts::kCopyCellSeparator;
    }
    out += texts::kCopyBarSeparator;
  }
  return out;
}

}  // namespace vexnor
