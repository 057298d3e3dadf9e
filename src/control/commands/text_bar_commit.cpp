#include "control/commands/text_bar_commit.h"

#include <array>

#include "control/command_call.h"
#include "control/command_controller.h"
#include "control/command_words.h"
#include "control/commands/input_command_texts.h"
#include "control/commands/input_commands.h"
#include "control/commands/page_setup_texts.h"
#include "control/commands/text_bar_commit_texts.h"
#include "control/panel/entry_list_panel.h"
#include "control/panel/panel_texts.h"
#include "control/panel/text_bar.h"
#include "control/panel/text_entry_area.h"
#include "control/panel/window_panel.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"

namespace vexnor {
namespace {

namespace in = input_texts;
namespace ct = commit_texts;

class Commit {
 public:
  explicit Commit(CommandController& controller)
      : controller_(controller), engine_(controller.links().engine), panel_(controller.links().panel) {}

  using Step = void (Commit::*)();
  struct Case {
    const char16_t* layoutKey;
    Step step;
  };

  void bar() { apply(in::kBar, in::kBarRestPrefix); }
  void barSuffix() { apply(in::kBar, in::kBarTimePrefix); }
  void rowText() { apply(in::kRow, in::kRowNamePrefix); }
  void blockText() { apply(in::kTextBlock, in::kSpanTextPrefix); }
  void suffix() { engine_.applyInputWithSuffix(text()); }
  void rowScale() { InputCommands::applyRowScale(controller_, text()); }

  void lyric() {
    // The box is still editing a text of its own; the commit would take it half typed.
    if (controller_.links().textEntry.entryMode() == ct::kOwnTextEntryMode) return;
    engine_.postMessage(ScoreEngine::kPropertyCode, Text(ct::kDistributeKey),
                        Text(ct::kDistributeFromAnchorBar) + text());
  }

  // A sub-part of a part takes the text through the suffix path; anything else as typed text.
  void typing() {
    bool onSubPart = false;
    {
      const ModelLock::Hold hold = engine_.modelLock.hold();
      const PositionRecord* anchor = engine_.selection.getAnchor();
      onSubPart = anchor != nullptr && anchor->subPartCode >= 0;
    }
    if (onSubPart) {
      engine_.applyInputWithSuffix(text());
    } else {
      engine_.postTypedText(text());
    }
  }

  // The engine divides by the zoom: a zoom of 0 or less is taken as a text that is no number.
  void zoom() {
    const Text t = text();
    const auto value = CommonUtil::isNumber(t) ? numbers::parseFloat(t) : std::nullopt;
    const Text z = value && *value > 0.0f ? t : Text(ct::kDefaultZoom);
    const BoxValue view = engine_.view().viewRectangle;
    Text a = z;
    a += ct::kZoomSeparator;
    numbers::appendFloat(a, (view.x2 - view.x1) / 2.0f);
    a += ct::kZoomSeparator;
    numbers::appendFloat(a, (view.y2 - view.y1) / 2.0f);
    engine_.postMessage(ScoreEngine::kZoomCode, Text(ct::kZoomValue), std::move(a));
    panel_.textBar().setText(z);
  }

  // A size in percent, or a plain size while the percent item is off.
  void sizePercent() {
    Text x = text();
    if (x.empty()) return;
    if (panel_.getItemState(words::kPercentToggle) == 1) x += in::kPercentSign;
    InputCommands::applyPercentByAnchor(controller_, x);
  }

  void linePercent() {
    const Text t = text();
    if (CommonUtil::isInteger(t))
      engine_.postApplyInput(in::kLineEntry, in::kLinePercentPrefix + t + in::kPercentSign);
  }

  // One value of the selected setting: the engine's settings value keeps it from ending its
  // item, so it cannot set a second setting.
  void setting() {
    const Text entry = selectedEntry();
    if (entry.empty()) return;
    engine_.applySettingsText(entry + texts::kSettingsKeySeparator + ScoreEngine::settingsValue(text()), 0);
    std::array<Text, 1> value;
    engine_.getTextFields(value, entry);
    panel_.entryList().setEntries(entry, value, false);
  }

  void pageSize() {
    const Text t = text();
    if (!CommonUtil::isNumber(t)) return;
    const float v = numbers::parseFloat(t).value_or(0.0f);
    const Text entry = selectedEntry();
    const bool axis = entry == page_setup_texts::kWidthEntry || entry == page_setup_texts::kHeightEntry;
    if (!axis || (v >= ct::kSmallestPaper && v <= ct::kLargestPaper)) {
      const bool whole = v == static_cast<float>(numbers::roundToInt(v));
      panel_.entryList().setEntriesFromText(
          entry, whole ? numbers::formatInt(numbers::roundToInt(v)) : numbers::formatFloat(v), false);
    }
    controller_.applyPageSetup(page_setup_texts::kAskPanel);
  }

 private:
  Text text() const { return panel_.textBar().getText(); }
  Text selectedEntry() const { return panel_.entryList().getSelectedField(texts::kEntryKeyName); }
  void apply(const char16_t* selector, const char16_t* prefix) {
    engine_.postApplyInput(Text(selector), Text(prefix) + text());
  }

  CommandController& controller_;
  ScoreEngine& engine_;
  WindowPanel& panel_;
};

// Compared in this order; the first equal key decides.
constexpr std::array<Commit::Case, 14> kCases{{
    {ct::kBarTextLayout, &Commit::bar},
    {ct::kLyricLayout, &Commit::lyric},
    {ct::kTypingLayout, &Commit::typing},
    {ct::kSuffixLayout, &Commit::suffix},
    {ct::kBarSuffixLayout, &Commit::barSuffix},
    {ct::kRowTextLayout, &Commit::rowText},
    {ct::kZoomLayout, &Commit::zoom},
    {ct::kBlockTextLayout, &Commit::blockText},
    {ct::kBlockTextOtherLayout, &Commit::blockText},
    {ct::kSizePercentLayout, &Commit::sizePercent},
    {ct::kLinePercentLayout, &Commit::linePercent},
    {ct::kRowScaleLayout, &Commit::rowScale},
    {ct::kSettingsLayout, &Commit::setting},
    {ct::kPageSizeLayout, &Commit::pageSize},
}};

}  // namespace

void TextBarCommit::run(CommandController& controller, const CommandCall& call) {
  for (const Commit::Case& c : kCases) {
    if (call.layoutKey != c.layoutKey) continue;
    Commit commit(controller);
    (commit.*c.step)();
    return;
  }
}

}  // namespace vexnor
