/*
 * Reads the selection through the engine and turns the answer into item changes, returning the
 * size or share as text. The anchor's description drives both anchor functions: one strips it down
 * to a kind for lightFont, the other picks a query from it. Each group is switched off before an
 * item in it is lit, so an earlier value does not stay lit beside the new one.
 */
#include "control/anchor_items.h"

#include <array>

#include "control/command_words.h"
#include "control/panel_item_changes.h"
#include "control/panel_refresh_texts.h"
#include "control/selection_reads.h"
#include "engine/score_engine.h"
#include "engine/selector_words.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/unit_helpers.h"

namespace vexnor::anchor_items {

Text lightFont(ScoreEngine& engine, PanelItemChanges& changes, TextView kind, bool lightSize) {
  std::array<Text, 2> values;
  engine.visitSelection(kind, texts::kFontQueryNames, values);
  changes.switchOffGroup(words::kFontSelection);
  if (lightSize) changes.switchOffGroup(words::kSizeSelection);
  // The second value may hold several names joined by the separator; each non-empty one is lit.
  for (const Text& name : CommonUtil::split(values[1], texts::kFontSpecSeparator)) {
    if (!name.empty()) changes.lightGroup(words::kFontSelection, name);
  }
  // By now the size group is already off if it was asked for, so a size that is no number leaves
  // it without a lit item.
  if (!CommonUtil::isNumber(values[0])) return values[0];
  const float points = UnitHelpers::unitsToPoints(numbers::parseFloat(values[0]).value_or(0.0f));
  // The item and the returned text use the same rounded number: 11.6 points gives 12 for both.
  const int whole = numbers::roundToInt(points);
  if (lightSize) changes.lightGroup(words::kSizeSelection, whole);
  return PanelItemChanges::valueText(whole);
}

Text lightAnchorFont(ScoreEngine& engine, PanelItemChanges& changes) {
  Text kind = selection_reads::anchorDescription(engine);
  for (const char16_t* word : {texts::kAnchorWordFirst, texts::kAnchorWordSecond}) {
    kind = CommonUtil::replaceAll(kind, word, TextView());
  }
  return lightFont(engine, changes, kind, true);
}

Text lightPercent(ScoreEngine& engine, PanelItemChanges& changes, int wholeLineSwitch) {
  const Text description = selection_reads::anchorDescription(engine);
  Text value;
  // The text block is tested first and wins when the description holds both words. With neither
  // word no query runs, and the empty value is what gets lit and returned.
  if (selector_words::has(description, texts::kSelectedTextBlock)) {
    value = engine.querySelection(texts::kTextBlockQueryKind, texts::kRowTextKey);
  } else if (selector_words::has(description, texts::kSelectedRow)) {
    value = engine.querySelection(wholeLineSwitch == 1 ? texts::kLineEntryQueryKind : texts::kRowQueryKind,
                                  texts::kRowTextKey);
  }
  changes.switchOffGroup(words::kPercentByAnchor);
  changes.lightGroup(words::kPercentByAnchor, value);
  return value;
}

}  // namespace vexnor::anchor_items
