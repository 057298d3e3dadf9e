// The window panel's refresh: lights the items whose commands describe the current state of
// the document settings, the selection and the application, fills the entry list when its
// layout asks for it and sets the text bar.
//
// Everything is read while the score is held, into a list of item changes and panel work, and
// applied once the score is let go (panel_item_changes.h). An edit that holds the score longer
// than a short wait leaves the panel as it was; the notification that ends the edit refreshes
// it again.
#include <array>
#include <chrono>
#include <optional>

#include "control/command_controller.h"
#include "control/command_words.h"
#include "control/control_texts.h"
#include "control/controller_window.h"
#include "control/panel/entry_list_panel.h"
#include "control/panel/panel_layout_store.h"
#include "control/panel/panel_texts.h"
#include "control/panel/settings_store.h"
#include "control/panel/text_bar.h"
#include "control/panel/text_entry_area.h"
#include "control/panel/window_panel.h"
#include "control/panel_item_changes.h"
#include "control/panel_refresh_pass.h"
#include "control/panel_refresh_texts.h"
#include "control/web/request_worker.h"
#include "control/web/web_account.h"
#include "engine/score_engine.h"
#include "engine/selector_words.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "layout/text_block.h"
#include "model/document_settings.h"
#include "model/layout_node.h"
#include "model/text_block_list.h"

namespace vexnor {
namespace {

// How long a refresh waits for an edit to let go of the score.
constexpr std::chrono::milliseconds kScoreWait{5};

// Compares from the front and stops at the first difference or at the end of the shorter text. The
// result is a view into the first text, so it lives no longer than that text. If the two share no
// beginning the result is empty, and every name begins with an empty prefix.
TextView commonPrefix(TextView a, TextView b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return a.substr(0, n);
}

}  // namespace

// The fallback serves twice: for text that is not a number, and for text that passes the check but
// still fails to parse. The number goes through a double, so text with a fraction is accepted too.
int PanelRefreshPass::intOr(TextView text, int fallback) {
  if (!CommonUtil::isNumber(text)) return fallback;
  return numbers::toInt(numbers::parseDouble(text).value_or(fallback));
}

PanelRefreshPass::PanelRefreshPass(CommandController& controller, const CommandController::Links& links,
                                   RowTextPieces& rowText)
    : controller_(controller),
      links_(links),
      engine_(links.engine),
      rowText_(rowText),
      state_(links.appState) {}

// Gathers a whole refresh without changing any panel item. The result is that of tryRead(), and
// refreshPanel() calls apply() only when it is true, so a wait that runs out drops the pass with
// the panel items untouched.
bool PanelRefreshPass::read() {
  // Read from the panel before the score is held: the panel's lock is never taken under it.
  panel_.layoutKey = links_.layouts.currentLayoutKey();
  EntryListPanel& list = links_.panel.entryList();
  panel_.entryMarked = list.refillPending();
  // A negative index means that no entry is selected. The selected value is copied as well, so
  // selectedEntryOr() needs no look at the list while the score is held.
  panel_.entrySelected = list.selected() >= 0;
  panel_.selectedValue = list.getSelectedField(texts::kEntryKeyValue);
  panel_.textEntryOpen = links_.textEntry.entryMode() != 0;
  panel_.switchFirst = links_.panel.getItemState(words::kAppSwitchFirst);
  panel_.switchFourth = links_.panel.getItemState(texts::kSwitchFourthItem);
  panel_.firstScaleItem = links_.panel.indexOfItem(words::kScaleModeFirst) >= 0;
  panel_.secondScaleItem = links_.panel.indexOfItem(words::kScaleModeSecond) >= 0;

  // The steps queue their changes in call order, and that order matters: an item is first put out
  // and then lit by a later step. Moving a switch-off behind its light would leave the item dark.
  return engine_.tryRead(kScoreWait, [this](const ScoreDocument& doc) {
    // The document is lent to the steps through doc() for the length of this callback only. The
    // pointer is cleared at the end so that nothing run after the score is let go can reach it.
    doc_ = &doc;
    documentSettings();
    // Must come before selectedEvent(), stateItems(), viewItems() and the layout rules, since each
    // of these lights items in groups that are put out here.
    selectionOff();
    selectedEvent();
    stateItems();
    selectedBar();
    changes_.lightGroup(words::kInsertNumberedSecond, setting(6));
    groupRowAndCell();
    clickMode();
    selectedTextBlock();
    viewItems();
    rowPair();
    // Comes last because it may run the shown layout's rule, which queues changes of its own.
    // Those then follow the general ones and decide for an item that both touch.
    textBar();
    doc_ = nullptr;
  });
}

void PanelRefreshPass::documentSettings() {
  for (const char16_t* word :
       {words::kInsertNumberedThird, words::kInsertNumberedFourth, words::kInsertNumberedFifth,
        words::kInsertNumberedSixth, words::kInsertNumberedSeventh, words::kInsertNumberedEighth,
        words::kInsertPrefixedText, words::kInsertPrefixedTextOther}) {
    // Without this the item of an earlier value would stay lit beside the new one, because
    // lighting a group names just the item of the new value.
    changes_.switchOffGroup(word);
  }
  changes_.lightGroup(words::kInsertNumberedThird, setting(8));
  changes_.lightGroup(words::kInsertNumberedFourth, setting(9));
  changes_.lightGroup(words::kInsertNumberedFifth, setting(10));
  changes_.lightGroup(words::kInsertNumberedSixth, setting(12));
  changes_.lightGroup(words::kInsertNumberedSeventh, setting(13));
  changes_.lightGroup(words::kInsertNumberedEighth, setting(14));
  changes_.lightGroup(words::kInsertPrefixedText, setting(20));
  changes_.lightGroup(words::kInsertPrefixedTextOther, setting(21));
  // These two are single items, not groups, so the setting itself becomes the item's state instead
  // of choosing which item to light.
  changes_.set(words::kInsertTextFirst, setting(22));
  changes_.set(words::kInsertTextSecond, setting(23));
}

// Puts out what describes the selection, so that a refresh with nothing selected leaves these
// items dark. The steps after it only have to light what applies.
void PanelRefreshPass::selectionOff() {
  changes_.set(words::kEventSwitch, 0);
  changes_.set(words::kEventFlagToggle, 0);
  changes_.switchOffGroup(words::kEventValueCode);
  changes_.switchOffGroup(words::kEventChoice);
  changes_.switchOffGroup(words::kEventSet);
  for (const char16_t* word : {words::kEventLevelFirst, words::kEventLevelSecond, words::kEventLevelThird,
                               words::kEventPresetFirst}) {
    changes_.set(word, 0);
  }
  // The pair goes off by the beginning the two share.
  changes_.switchOff(commonPrefix(words::kEventPresetSecond, words::kEventPresetThird));
  for (const char16_t* word :
       {words::kEventSetSecond, words::kEventMark, words::kEventNumber, words::kEventPlaced,
        words::kEventStyle, words::kSelectionStepSet, words::kEventSetFifth, words::kSelectionModeToggle,
        words::kEventAttribute, words::kEventAttributeSecond, words::kEventAttributeThird,
        words::kEntryListNumberSet}) {
    // Some of these groups are lit again without an event being selected: the selection step and
    // the entry list number by stateItems(), the style by viewItems(), and the selection mode by
    // its layout rule.
    changes_.switchOffGroup(word);
  }
}

void PanelRefreshPass::selectedEvent() {
  const PositionRecord* anchor = doc().selection.getAnchor();
  const LayoutNode* event = anchor != nullptr ? doc().root.resolveNode(*anchor) : nullptr;
  // With no anchor, or an anchor that resolves to no node, the items stay as selectionOff() left
  // them and the window's placement values are not touched.
  if (event == nullptr) return;
  changes_.set(words::kEventSwitch, event->switchFlag() == 1 ? 1 : 0);
  changes_.lightGroup(words::kEventSetSecond, event->switchFlag());
  changes_.set(words::kEventFlagToggle, event->headFrame() == 1 ? 1 : 0);

  std::array<Text, texts::kEventQueryCount> v;
  // Each field starts as the off value, so one that the query does not fill in reads as off. The
  // order of v follows the query's names; changing those names means changing the indexes below.
  v.fill(Text(texts::kOffValue));
  query(texts::kEventQueryKind, texts::kEventQueryNames, v);
  const int n = intOr(v[0], 0);
  // The value code groups are lit from 1 upwards only, while the placed group and the window also
  // receive 0. For v[0] of 3 all of them get 3; for text that is not a number n is 0 and both code
  // groups are passed over.
  if (n >= 1) {
    changes_.lightGroup(words::kEventValueCode, n);
    changes_.lightGroup(texts::kEventValueCodeSecond, n);
  }
  changes_.lightGroup(words::kEventPlaced, n);
  // The placement goes straight to the window during the read, unlike the item changes, which wait
  // in the list until apply().
  links_.window.setPlacementX(n);
  const int m = intOr(v[1], 0);
  // Only zero is left out here, so a negative value lights its item as well, unlike the test for n
  // above.
  if (m != 0) changes_.lightGroup(words::kEventChoice, m);
  links_.window.setPlacementY(m);
  for (const char16_t* word : {words::kEventLevelFirst, words::kEventLevelSecond, words::kEventLevelThird}) {
    changes_.set(word, 0);
  }
  if (CommonUtil::isNumber(v[2]) && intOr(v[2], 0) != 0)
    changes_.lightGroup(texts::kEventChoiceSecond, intOr(v[2], 0));
  changes_.set(words::kEventPresetFirst, event->groupEndMark() == 1 ? 1 : 0);
  // One of the pair is always lit: a number other than 0 picks the third preset, while 0 or text
  // that is no number picks the second.
  changes_.light(CommonUtil::isNumber(v[3]) && intOr(v[3], 0) != 0 ? words::kEventPresetThird
                                                                   : words::kEventPresetSecond);
  changes_.lightGroup(words::kEventMark, v[4]);
  changes_.lightGroup(words::kEventSet, v[5]);
  changes_.lightGroup(words::kEventNumber, v[6]);
  changes_.lightGroup(words::kEventSetFifth, v[7]);
  changes_.lightGroup(words::kEventAttribute, v[8]);
  changes_.lightGroup(words::kEventAttributeThird, v[9]);
  // Compared as text and not as a number, so anything other than the exact off value switches the
  // item on.
  changes_.set(words::kEventValueToggle, v[10] == texts::kOffValue ? 0 : 1);
  changes_.lightGroup(words::kEventAttributeSecond, v[11]);
}

void PanelRefreshPass::stateItems() {
  // There may be no request worker. The account pointer then stays null, and the item shows the
  // signed-out text just as it does for an empty token.
  WebAccount* account = nullptr;
  if (RequestWorker* worker = controller_.requestWorker()) account = &worker->account();
  const bool signedIn = account != nullptr && !account->token.get().empty();
  changes_.setText(words::kAccountToggle, signedIn ? texts::kSignedInText : texts::kSignedOutText);
  // These values belong to the application, not to an event, so they are lit even when
  // selectedEvent() returned early.
  changes_.lightGroup(words::kSelectionStepSet, controller_.commandState().selectionStep.load());
  changes_.lightGroup(words::kEntryListNumberSet, state_.currentNameGroup.load());
}

void PanelRefreshPass::selectedBar() {
  // Only fields 0, 1, 7 and 8 have a default; the others stay empty unless the query fills them.
  // The defaults must be in place before the query runs.
  std::array<Text, texts::kBarQueryCount> w;
  w[0] = texts::kBarChoicePreset;
  w[1] = texts::kOffValue;
  w[7] = texts::kOffValue;
  w[8] = texts::kOffValue;
  query(texts::kBarQueryKind, texts::kBarQueryNames, w);
  // The value is read as a number first, so text that is not one lights the item of 0.
  changes_.lightGroup(words::kBarChoice, intOr(w[0], 0));
  changes_.lightGroup(words::kBarNumberSecond, intOr(w[1], 0));
  changes_.lightGroup(words::kBarOffsetInput, w[2]);
  changes_.set(texts::kBarSwitch, w[3] == texts::kBarSwitchOff ? 0 : 1);
  changes_.lightGroup(texts::kBarValueSetSecond, w[4]);
  // The order pairs each item with its field: first with w[5], fourth with w[6], second with w[7]
  // and fifth with w[8]. Reordering this array moves the states to the wrong items.
  const std::array<const char16_t*, 4> presets = {words::kBarPresetFirst, words::kBarPresetFourth,
                                                  words::kBarPresetSecond, words::kBarPresetFifth};
  for (std::size_t i = 0; i < presets.size(); ++i) {
    // A field that holds no integer queues no change, so that item keeps the state it already has
    // on the panel. Otherwise the integer itself is the state.
    if (const std::optional<int> value = CommonUtil::integerValue(w[5 + i])) changes_.set(presets[i], *value);
  }
}

void PanelRefreshPass::groupRowAndCell() {
  std::array<Text, 1> target{Text(texts::kOffValue)};
  query(texts::kGroupTargetQueryKind, texts::kGroupTargetQueryNames, target);
  // The item works the other way round from the value: a target of 0, or one that is no number,
  // switches it on, and a target of 2 switches it off.
  changes_.set(words::kGroupTargetPreset, intOr(target[0], 0) != 0 ? 0 : 1);

  std::array<Text, texts::kRowQueryCount> y;
  y.fill(Text(texts::kOffValue));
  query(texts::kRowQueryKind, texts::kRowQueryNames, y);
  changes_.lightGroup(words::kRowChoice, y[0]);
  changes_.lightGroup(words::kRowChoiceSecond, y[1]);
  changes_.lightGroup(words::kRowSetTyped, y[2]);

  std::array<Text, 1> z{Text(texts::kOffValue)};
  query(texts::kCellQueryKind, texts::kCellQueryNames, z);
  changes_.lightGroup(words::kCellSet, z[0]);
}

void PanelRefreshPass::clickMode() {
  for (const char16_t* word :
       {texts::kClickModeAny, words::kClickModeFirst, words::kClickModeSecond, words::kClickModeThird}) {
    changes_.set(word, 0);
  }
  static constexpr std::array<const char16_t*, 3> kModes = {words::kClickModeFirst, words::kClickModeSecond,
                                                            words::kClickModeThird};
  // Loaded once, so the range test and the array index below use the same value even if the mode
  // changes in between.
  const int mode = state_.pointerMode.load();
  // Modes 1 to 3 map to indexes 0 to 2, so mode 2 lights the second item and the common one. A
  // mode outside that range leaves all four items off, and the test keeps the index inside the
  // array.
  if (mode >= 1 && mode <= 3) {
    changes_.light(kModes[static_cast<std::size_t>(mode - 1)]);
    changes_.light(texts::kClickModeAny);
  }
}

void PanelRefreshPass::viewItems() {
  changes_.lightGroup(words::kCursorSideSet, links_.window.cursorSide());
  changes_.lightGroup(words::kViewModeSet, links_.window.viewMode());
  changes_.lightGroup(words::kTextScale, CommonUtil::unscaleUi(state_, setting(3)));
  // The scale must be turned into text the same way as in the item's name, or no item matches;
  // valueText() gives the shortest form that reads back.
  changes_.lightGroup(words::kZoomTo, PanelItemChanges::valueText(engine_.getDisplayScale()));
  changes_.set(texts::kDocumentSwitch, setting(2) == 1 ? 1 : 0);
  // The style is lit in these two layouts only. In the others its group stays off, as
  // selectionOff() left it.
  if (panel_.layoutKey == texts::kStyleLayout || panel_.layoutKey == texts::kStyleLayoutSecond) {
    changes_.lightGroup(words::kEventStyle, state_.currentStyle.get());
  }
}

// The numbers and the switch of a selected text block.
void PanelRefreshPass::selectedTextBlock() {
  // Put out before the early returns below, so that leaving a text block also clears its items.
  changes_.switchOffGroup(words::kBlockNumber);
  changes_.switchOffGroup(words::kBlockNumberSecond);
  changes_.set(words::kTextBlockPreset, 0);
  const PositionRecord* anchor = doc().selection.getAnchor();
  if (anchor == nullptr ||
      !selector_words::has(doc().selection.describeAnchor(), texts::kSelectedTextBlock)) {
    return;
  }
  // The block index is used only after the anchor's description has named a text block, and the
  // lookup may still give null.
  const TextBlock* block = doc().textBlocks.at(anchor->textBlockIndex);
  if (block == nullptr) return;
  // The items carry whole sizes, so the font size is rounded to find one: 11.6 lights the item of
  // 12.
  changes_.lightGroup(words::kBlockNumber, numbers::roundToInt(block->fontSize));
  changes_.lightGroup(words::kBlockNumberSecond, block->alignment);
  changes_.set(words::kTextBlockPreset, block->alignment == texts::kBlockPresetAlignment ? 1 : 0);
}

// The row pair layout's two row values; its text bar is left to the layout rules.
void PanelRefreshPass::rowPair() {
  if (panel_.layoutKey == texts::kRowPairLayout)
    lightRowValues(texts::kRowPairQueryNames, words::kRowAttribute, words::kRowAttributeSecond);
}

// The names must ask for two fields in the order of the two words, since the first value goes to
// the first word's group. rowPair() and the row attribute layout share this.
void PanelRefreshPass::lightRowValues(TextView names, TextView firstWord, TextView secondWord) {
  std::array<Text, 2> values;
  query(texts::kRowQueryKind, names, values);
  changes_.switchOffGroup(firstWord);
  changes_.switchOffGroup(secondWord);
  changes_.lightGroup(firstWord, values[0]);
  changes_.lightGroup(secondWord, values[1]);
}

void PanelRefreshPass::textBar() {
  // While the text entry is open its layout's rule does not run: none of the rule's items are lit
  // and no list fill is prepared. A list marked for refill therefore stays marked for a later
  // refresh.
  if (panel_.textEntryOpen) {
    Text value = engine_.querySelectionDefault();
    // The off value stands for no default, so the bar is emptied instead of showing it.
    barText_ = value == texts::kOffValue ? Text() : std::move(value);
    return;
  }
  barText_ = layoutText();
}

void PanelRefreshPass::apply() {
  WindowPanel& panel = links_.panel;
  {
    // Held over the items and the entry list together, so that both change in one step. The scope
    // ends before the text bar is set.
    const auto hold = panel.lock();
    changes_.applyTo(panel);
    EntryListPanel& list = panel.entryList();
    if (fill_.kind == EntryListFill::Kind::kListing) {
      list.loadEntries(fill_.first);
    } else if (fill_.kind == EntryListFill::Kind::kNamedValues) {
      list.setEntriesFromText(fill_.first, fill_.second, true);
    }
    // The mark is cleared only when this pass brought a fill. If the rule prepared none, the next
    // refresh must still see the mark.
    if (fill_.kind != EntryListFill::Kind::kNone) list.setRefill(false);
  }
  if (barText_) panel.textBar().setText(*barText_);
}

// The view rectangle is updated first and does not depend on the read, so it is current even when
// the score is busy and the panel is left alone.
void CommandController::refreshPanel() {
  const CommonUtil& state = links_.appState;
  const float left = static_cast<float>(state.viewLeft.load());
  const float top = static_cast<float>(state.viewTop.load());
  // The rectangle is two units narrower than the view, and its height loses that of the panel.
  // With left 10 and a view width of 800 the right edge is 10 + 798 = 808.
  const float width = static_cast<float>(state.viewWidth.load()) - 2.0f;
  const float height = static_cast<float>(state.viewHeight.load()) - links_.panel.height();
  links_.engine.editView(
      [&](ScoreEngine::ViewState& view) { view.viewRectangle.set(left, top, left + width, top + height); });
  // A new pass for each refresh starts with no changes from the last one. The row text pieces
  // belong to the controller and outlast the pass.
  PanelRefreshPass pass(*this, links_, shownRowText_);
  if (pass.read()) pass.apply();
}

}  // namespace vexnor
