/*
 * Reads the page-setup form from the entry list, puts a default in place of each entry that is no
 * number, and hands size, margins and orientation to the engine. PanelRun::fillPageSetup writes
 * the form just before it calls applyPageSetup, so the sizes travel through the form and not as
 * parameters.
 */
#include "control/command_controller.h"
#include "control/command_words.h"
#include "control/commands/page_setup_texts.h"
#include "control/panel/entry_list_panel.h"
#include "control/panel/panel_texts.h"
#include "control/panel/window_panel.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"

namespace vexnor {
namespace {

namespace ps = page_setup_texts;

float entryNumber(const EntryListPanel& list, TextView name, float fallback) {
  const Text text = list.getEntryField(name, texts::kEntryKeyValue);
  if (!CommonUtil::isNumber(text)) return fallback;
  // Text that passes the check but does not parse also takes the fallback.
  return numbers::parseFloat(text).value_or(fallback);
}

}  // namespace

void CommandController::applyPageSetup(int orientation) {
  const EntryListPanel& list = links_.panel.entryList();
  // Only kAskPanel consults the panel. Width and height are never swapped here, so the form must
  // already hold them in the wanted order.
  if (orientation == ps::kAskPanel) {
    orientation = links_.panel.getItemState(words::kPageLandscape) == 1 ? ps::kLandscape : ps::kPortrait;
  }
  // The paper is whole millimetres; the margins keep their fractions.
  const auto whole = [](float value) { return static_cast<float>(numbers::roundToInt(value)); };
  const float width = whole(entryNumber(list, ps::kWidthEntry, ps::kDefaultWidth));
  const float height = whole(entryNumber(list, ps::kHeightEntry, ps::kDefaultHeight));
  const float left = entryNumber(list, ps::kLeftEntry, ps::kDefaultSideMargin);
  const float right = entryNumber(list, ps::kRightEntry, ps::kDefaultSideMargin);
  const float top = entryNumber(list, ps::kTopEntry, ps::kDefaultTopMargin);
  const float bottom = entryNumber(list, ps::kBottomEntry, ps::kDefaultTopMargin);
  links_.engine.setPageArea(width, height, left, right, top, bottom, orientation);
  links_.engine.showPage(0);
}

}  // namespace vexnor
