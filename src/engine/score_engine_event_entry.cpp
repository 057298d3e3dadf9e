// Events entered as a list at the anchor's cell, running on into the next
// bars as cells fill up.
#include <optional>
#include <vector>

#include "engine/edit_group_scope.h"
#include "engine/engine_texts.h"
#include "engine/engine_window.h"
#include "engine/score_engine.h"
#include "engine/selection_path.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "model/element_ops.h"
#include "model/item_record.h"
#include "model/property_item.h"

namespace vexnor {
namespace {

constexpr int kKeepOrderSide = 2;
constexpr std::size_t kEventFieldCount = 6;

struct ListedEvent {
  int valueCode = 0;
  int mainValue = 0;
  int dots = 0;
  int zeroDuration = 0;
  Text text;
};

// None for an item short of fields or with a number field that does not read.
std::optional<ListedEvent> readItem(TextView item) {
  const std::vector<Text> fields = TextHelpers::split(item, texts::kHistoryItemSeparator);
  if (fields.size() < kEventFieldCount) return std::nullopt;
  const std::optional<int> valueCode = TextHelpers::integerValue(fields[0]);
  const std::optional<int> mainValue = TextHelpers::integerValue(fields[1]);
  const std::optional<int> dots = TextHelpers::integerValue(fields[2]);
  const std::optional<int> zero = TextHelpers::integerValue(fields[4]);
  if (!valueCode || !mainValue || !dots || !zero) return std::nullopt;
  return ListedEvent{*valueCode, *mainValue, *dots, *zero != 0 ? 1 : 0, fields[5]};
}

}  // namespace

void ScoreEngine::insertEventList(TextView list) {
  const ModelLock::Hold hold = modelLock.hold();
  SelectionPath path = unsetSelectionPath();
  if (selection.getAnchorPath(path) < 2 || list.size() < 2) return;
  const int row = path[1];
  const ItemRecord* item = rows.getItem(row);
  int bar = path[0];
  if (item == nullptr || root.getPart(bar) == nullptr || ItemRecord::isNegativeType(item->type)) return;
  std::optional<EditGroupScope> group;
  if (history.groupMode() == EditHistory::kOwnGroups) group.emplace(history);
  Text partText;
  PropertyItem::append(partText, texts::kKeyFont, item->fontSpec);
  PropertyItem::append(partText, texts::kKeySize, numbers::formatFloat(item->fontSize));
  const bool keepOrder = links_.window != nullptr && links_.window->cursorSide() == kKeepOrderSide;
  const auto recordBar = [this](int index) {
    Text indices;
    Text barTexts;
    EditSlots::addIndex(indices, index);
    EditSlots::addItem(barTexts, root.getPart(index)->toPropertyText());
    history.recordBars(indices, EditKind::kBarsChanged, barTexts, selection);
  };
  recordBar(bar);

  int event = path[2];
  for (const Text& piece : TextHelpers::split(list, texts::kHistoryPieceSeparator)) {
    if (piece.empty()) continue;
    const std::optional<ListedEvent> listed = readItem(piece);
    if (!listed) break;
    // The room left in a bar is counted from laid-out durations.
    const auto add = [&] {
      ElementOps& target = *root.getPart(bar);
      const bool added =
          target.addNodeDefault(row, std::max(event, 0), listed->valueCode, listed->mainValue, listed->dots,
                                0, listed->zeroDuration, listed->text, partText, rows) != nullptr;
      target.layout(rows);
      return added;
    };
    if (keepOrder) ++event;
    if (add()) continue;
    if (!isFullAtEvent(bar, row, event)) continue;
    if (bar + 1 < root.getPartCount()) {
      // The next bar's events change too: undo must find its text from before.
      recordBar(bar + 1);
      selection.clearEntries(true);
      selectPosition(bar + 1, row, PositionRecord::kUnset, PositionRecord::kUnset, PositionRecord::kUnset);
    } else {
      insertBar(1);
    }
    ++bar;
    event = PositionRecord::kUnset;
    if (keepOrder) ++event;
    add();
  }
  root.getPart(bar)->layout(rows);
  selection.clear();
  selectPosition(bar, row, event, path[3], path[4]);
  markChanged();
}

}  // namespace vexnor
