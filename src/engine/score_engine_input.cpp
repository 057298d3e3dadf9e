// Input edits at the selection (run by the input edit under the model
// lock), and the selection of one position, the engine's default bar texts.
#include <algorithm>
#include <array>

#include "engine/edits/input_edit.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/text_helpers.h"
#include "layout/layout_line.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/model_texts.h"

namespace vexnor {

namespace {

// Sub-part codes choose a link list by thousands: 0-999 the first, ... 3000
// and above the fourth.
constexpr int kSubListSpan = PositionRecord::kConnectorSlotSpan;
constexpr int kLastSubList = PositionRecord::kConnectorSlotCount - 1;

// Codes past the last list's thousand stay in that list: 2005 is list 2, index 5, while 4200 is
// list 3, index 1200. A negative code, such as the unset one, names nothing.
bool subPartExists(const ElementPainter& part, int subPart) {
  if (subPart < 0) return false;
  const int list = std::min(subPart / kSubListSpan, kLastSubList);
  const int index = subPart - list * kSubListSpan;
  return index < part.links(list).size();
}

}  // namespace

// The two codes differ only in the record flag. The relayout is posted as a message of its own,
// after the notification.
void ScoreEngine::registerInputHandlers() {
  setHandler(kInsertInputCode, [this](const WorkMessage& message) {
    applyInput(message.value, message.a, true);
    notify(kInputNotification);
    postCode(kRelayoutCode);
  });
  setHandler(kInputCode, [this](const WorkMessage& message) {
    applyInput(message.value, message.a, false);
    notify(kInputNotification);
    postCode(kRelayoutCode);
  });
}

void ScoreEngine::applyInput(TextView selector, TextView input, bool record) {
  const ModelLock::Hold hold = modelLock_.hold();
  InputEdit(*this, doc_).run(selector, input, record);
}

// Bar, row and event are brought into range rather than refused: a bar past the end means the last
// event of the last bar, and event -2 or lower steps into the bar before. With no bars nothing is
// toggled.
void ScoreEngine::selectPosition(int bar, int row, int event, int part, int subPart) {
  const ModelLock::Hold hold = modelLock_.hold();
  // Each round moves one bar back (event -2 or lower), so the rounds end.
  while (true) {
    const int barCount = doc_.root.getPartCount();
    if (barCount == 0) break;
    bool clamped = false;
    if (bar >= barCount) {
      bar = barCount - 1;
      clamped = true;
    }
    bar = std::max(bar, 0);
    if (row >= doc_.rows.itemCount()) row = doc_.rows.itemCount() - 1;
    // Also reached when there are no rows, as itemCount() - 1 is then -1. The fallback is the
    // first visible row of the bar's line, or row 0.
    if (row < 0) {
      const LayoutLine* line = doc_.renderer.findLineOfElement(bar);
      row = line != nullptr && line->firstVisibleRow >= 0 ? line->firstVisibleRow : 0;
    }
    const ElementOps* target = doc_.root.getPart(bar);
    const ElementRecord* cell = target->getRecord(row);
    const int events = cell != nullptr ? cell->eventCount() : 0;
    // In an empty cell an index of 0 or more becomes -1, the unset value, so the cell itself is
    // selected below.
    if (event >= events) event = events - 1;
    if (clamped) event = events - 1;
    if (event < 0) {
      if (event == PositionRecord::kUnset || bar == 0) {
        doc_.selection.toggle(bar, row, PositionRecord::kUnset, PositionRecord::kUnset,
                              PositionRecord::kUnset, PositionRecord::kUnset, PositionRecord::kUnset);
        break;
      }
      // Stepping back from bar 5 to a bar 4 with 3 events gives event 2, its last, and the next
      // round selects it.
      --bar;
      const ElementRecord* before = doc_.root.getPart(bar)->getRecord(row);
      event = (before != nullptr ? before->eventCount() : 0) - 1;
      // The previous bar's cell may be empty: then its cell is selected.
      if (event < 0) event = PositionRecord::kUnset;
      continue;
    }
    // event is at least 0 and below events here, so cell cannot be null: a null cell counts as
    // having 0 events.
    LayoutNode* node = cell->getNode(event);
    if (const ElementPainter* kept = node->getPart(part); kept != nullptr) {
      // A link code the part does not have is dropped, while the part itself stays selected.
      if (!subPartExists(*kept, subPart)) subPart = PositionRecord::kUnset;
    } else {
      part = node->findMainPart();
    }
    doc_.selection.toggle(bar, row, event, part, subPart, PositionRecord::kUnset, PositionRecord::kUnset);
    break;
  }
  const ItemRecord* firstRow =
      doc_.selection.entries.empty() ? nullptr : doc_.rows.getItem(doc_.selection.entries.front().rowIndex);
  doc_.selection.currentRowType = firstRow != nullptr ? firstRow->type : 0;
}

void ScoreEngine::clearPageLines() {
  const ModelLock::Hold hold = modelLock_.hold();
  doc_.renderer.invalidateLines();
}

// Takes the second field of the default bar text; a text with fewer than two fields gives
// kDefaultFraction.
Text ScoreEngine::defaultBarLabel() const {
  const ModelLock::Hold hold = modelLock_.hold();
  std::array<Text, 2> items;
  const int count = TextHelpers::splitOnChar(doc_.docTexts[texts::kBarDefaultsIndex],
                                             texts::kBarDefaultsSeparator, items, false);
  return count >= 2 ? items[1] : Text(texts::kDefaultFraction);
}

Text ScoreEngine::defaultTimeSignature() const {
  const ModelLock::Hold hold = modelLock_.hold();
  return TextHelpers::normalizeFraction(doc_.docTexts[texts::kTimeSignatureIndex]);
}

}  // namespace vexnor
