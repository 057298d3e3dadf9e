#include "control/commands/text_bar_commit.h"

#include <array>
#include <optional>
#include <vector>

#include "control/command_call.h"
#include "control/command_controller.h"
#include "control/command_words.h"
#include "control/commands/engine_commands.h"
#include "control/commands/input_command_texts.h"
#include "control/commands/input_commands.h"
#include "control/commands/page_setup_texts.h"
#include "control/commands/text_bar_commit_texts.h"
#include "control/panel/entry_list_panel.h"
#include "control/panel/panel_texts.h"
#include "control/panel/text_bar.h"
#include "control/panel/text_entry_area.h"
#include "control/panel/window_panel.h"
#include "control/selection_reads.h"
#include "control/web/request_worker.h"
#include "control/web/web_account.h"
#include "control/web/web_texts.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/text_codec.h"
#include "layout/area_record.h"
#include "layout/layout_texts.h"
#include "model/model_texts.h"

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

  void insertionText() { applyText(in::kInsertion, ct::kInsertionTextPrefix); }
  void insertionSize() { applyValue(in::kInsertion, ct::kInsertionSizePrefix); }
  void blockInsertion() { applyText(in::kTextBlock, ct::kBlockInsertionPrefix); }
  void bar() { applyValue(in::kBar, in::kBarRestPrefix); }
  void barSuffix() { applyValue(in::kBar, in::kBarTimePrefix); }
  void rowText() { applyText(in::kRow, in::kRowNamePrefix); }
  void blockText() { applyText(in::kTextBlock, in::kSpanTextPrefix); }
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
    const std::optional<PositionRecord> anchor = selection_reads::anchor(engine_);
    if (anchor && anchor->subPartCode >= 0) {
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

  // The document's text size; a text that is not a positive number takes the default, as
  // a size of 0 or less would leave nothing to read.
  void textSize() {
    const Text t = text();
    const auto value = CommonUtil::isNumber(t) ? numbers::parseFloat(t) : std::nullopt;
    const int n = value && *value >= 1.0f ? numbers::toInt(*value)
                                          : CommonUtil::integerValue(ct::kDefaultZoom).value_or(0);
    EngineCommands::applyTextScale(controller_, n);
  }

  // A row size typed in points.
  void rowSize() {
    if (const auto points = number(text()))
      engine_.postApplyInput(in::kRow, in::kRowFontSizePrefix + units(*points));
  }

  // A size typed in points for what the anchor addresses below its bar and row.
  void sizeByAnchor() {
    if (const auto points = number(text()))
      engine_.postApplyInput(anchorSelector(), ct::kSelectionSizePrefix + units(*points));
  }

  // A size in percent, or a plain size while the percent item is off.
  void sizePercent() {
    Text x = text();
    if (x.empty() || endsItsItem(x)) return;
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

  // A grouping pattern for the selected name, or a named "name=pattern" of its own.
  void nameGroup() {
    CommonUtil& state = controller_.links().appState;
    const Text t = text();
    const int group = state.currentNameGroup.load();
    state.nameGroups.addEntries(selectedEntry(), t, group);
    const std::size_t pair = t.find(ct::kNameGroupPairSeparator);
    panel_.entryList().setEntriesFromText(listText(state.nameGroups.joinNames(group)),
                                          listText(state.nameGroups.joinValues(group)),
                                          pair != Text::npos && pair >= 1);
    refreshRows();
  }

  // Margins for pages of the current paper: the selected sub-area, or one the text names.
  void area() {
    // The panel's texts are read before the score is held: its locks are never taken under it.
    const Text entry = selectedEntry();
    const Text typed = text();
    Text names;
    Text sizes;
    engine_.change([&](ScoreDocument& doc) {
      AreaRecord& record = doc.areas.getOrCreateArea(doc.paperWidthMm, doc.paperHeightMm);
      record.parseSubArea(entry, typed);
      names = record.subAreaNames();
      sizes = record.subAreaSizes();
    });
    panel_.entryList().setEntriesFromText(
        CommonUtil::replaceAll(names, Text(1, texts::kSubAreaNamesTerminator), texts::kEntryListSeparator),
        sizes, true);
    // Applies nothing; the engine marks the document changed and lays it out with the margins.
    engine_.postApplyInput(Text(), Text());
  }

  // The account's user name or password; the list shows the password masked.
  void account() {
    RequestWorker* worker = controller_.requestWorker();
    if (worker == nullptr) return;
    WebAccount& account = worker->account();
    const std::vector<Text> names = CommonUtil::split(texts::kSignInEntryNames, texts::kEntryListSeparator);
    const Text entry = selectedEntry();
    if (names.size() < 2 || entry.empty()) return;
    if (entry == names[0]) account.userName.set(text());
    if (entry == names[1]) account.password.set(text());
    const Text mask(account.password.get().size(), ct::kPasswordMask);
    panel_.entryList().setEntriesFromText(texts::kSignInEntryNames,
                                          account.userName.get() + texts::kEntryListSeparator + mask, false);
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
  static std::optional<float> number(TextView t) {
    return CommonUtil::isNumber(t) ? numbers::parseFloat(t) : std::nullopt;
  }
  static Text units(float points) { return numbers::formatFloat(CommonUtil::pointsToUnits(points)); }
  // The name group table's list in the entry list's form.
  static Text listText(TextView joined) {
    return CommonUtil::replaceAll(joined, Text(1, texts::kNameGroupListSeparator),
                                  texts::kEntryListSeparator);
  }
  // The anchor's kinds without its bar and row, so that a size reaches the element, text
  // block or span shape the anchor addresses and not the bar or row holding it.
  Text anchorSelector() {
    const Text description = selection_reads::anchorDescription(engine_);
    Text selector;
    for (const Text& word : CommonUtil::split(description, texts::kPropertyItemSeparator)) {
      if (word.empty() || word == texts::kSelectedBar || word == texts::kSelectedRow) continue;
      selector += word;
      selector += texts::kPropertyItemSeparator;
    }
    return selector;
  }
  // Every row and text block takes its font again.
  void refreshRows() {
    engine_.postApplyInput(Text(texts::kRefreshWord) + texts::kPropertyItemSeparator, Text());
  }
  Text selectedEntry() const { return panel_.entryList().getSelectedField(texts::kEntryKeyName); }
  // A number or code that holds the item separator would set a property of its own: it is
  // no value and is not sent.
  static bool endsItsItem(TextView value) {
    return value.find(texts::kPropertyItemSeparator) != TextView::npos;
  }
  void applyValue(const char16_t* selector, const char16_t* prefix) {
    const Text value = text();
    if (!endsItsItem(value)) engine_.postApplyInput(Text(selector), Text(prefix) + value);
  }
  // A free text goes marked when it holds a separator: a typed ';' stays part of the text
  // instead of starting a property of its own.
  void applyText(const char16_t* selector, const char16_t* prefix) {
    engine_.postApplyInput(Text(selector),
                           Text(prefix) + TextCodec::encodeIfSpecial(text(), texts::kCharsetUtf8));
  }

  CommandController& controller_;
  ScoreEngine& engine_;
  WindowPanel& panel_;
};

// Compared in this order; the first equal key decides.
constexpr std::array<Commit::Case, 23> kCases{{
    {ct::kInsertionLayout, &Commit::insertionText},
    {ct::kInsertionSizeLayout, &Commit::insertionSize},
    {ct::kBlockInsertionLayout, &Commit::blockInsertion},
    {ct::kBarTextLayout, &Commit::bar},
    {ct::kLyricLayout, &Commit::lyric},
    {ct::kTypingLayout, &Commit::typing},
    {ct::kSuffixLayout, &Commit::suffix},
    {ct::kBarSuffixLayout, &Commit::barSuffix},
    {ct::kRowTextLayout, &Commit::rowText},
    {ct::kZoomLayout, &Commit::zoom},
    {ct::kTextSizeLayout, &Commit::textSize},
    {ct::kBlockTextLayout, &Commit::blockText},
    {ct::kBlockTextOtherLayout, &Commit::blockText},
    {ct::kSizePercentLayout, &Commit::sizePercent},
    {ct::kLinePercentLayout, &Commit::linePercent},
    {ct::kRowScaleLayout, &Commit::rowScale},
    {ct::kRowSizeLayout, &Commit::rowSize},
    {ct::kSettingsLayout, &Commit::setting},
    {ct::kNameGroupLayout, &Commit::nameGroup},
    {ct::kAreaLayout, &Commit::area},
    {ct::kAccountLayout, &Commit::account},
    {ct::kPageSizeLayout, &Commit::pageSize},
    {ct::kSizeByAnchorLayout, &Commit::sizeByAnchor},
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
