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
#include "control/commands/page_setup_texts.h"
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
#include "control/panel_refresh_texts.h"
#include "control/web/request_worker.h"
#include "control/web/web_account.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/text_file_util.h"
#include "layout/area_list.h"
#include "layout/area_record.h"
#include "model/document_settings.h"
#include "model/item_record.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

namespace ps = page_setup_texts;

// How long a refresh waits for an edit to let go of the score.
constexpr std::chrono::milliseconds kScoreWait{5};

int intOr(TextView text, int fallback) {
  if (!CommonUtil::isNumber(text)) return fallback;
  return numbers::toInt(numbers::parseDouble(text).value_or(fallback));
}

TextView commonPrefix(TextView a, TextView b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return a.substr(0, n);
}

// What the refresh does to the entry list once the score is let go.
struct EntryListFill {
  enum class Kind { kNone, kListing, kNamedValues } kind = Kind::kNone;
  Text first;
  Text second;
};

// One refresh: reads under the score's hold, then writes the panel.
class PanelRefreshPass {
 public:
  PanelRefreshPass(CommandController& controller, const CommandController::Links& links)
      : controller_(controller), links_(links), engine_(links.engine), state_(links.appState) {}

  // False when the score stayed held past the wait: nothing was read.
  bool read();
  void apply();

 private:
  int setting(int position) const { return engine_.settings.intAt(position); }
  // The values of the selected object of a kind; unfilled slots keep their presets.
  template <std::size_t N>
  void query(TextView kind, TextView names, std::array<Text, N>& values) {
    engine_.visitSelection(kind, names, values);
  }

  void documentSettings();
  void selectionOff();
  void selectedEvent();
  void stateItems();
  void selectedBar();
  void groupRowAndCell();
  void clickMode();
  void viewItems();
  void textBar();
  Text layoutText();
  void rowList();
  void pageSize();
  Text selectedEntryOr(TextView fallbackKey);
  Text documentText(TextView key);

  CommandController& controller_;
  const CommandController::Links& links_;
  ScoreEngine& engine_;
  CommonUtil& state_;
  PanelItemChanges changes_;
  Text layoutKey_;
  std::optional<Text> barText_;
  EntryListFill fill_;
  bool entryMarked_ = false;
  bool entrySelected_ = false;
  Text selectedValue_;
  bool textEntryOpen_ = false;
  int switchFourth_ = 0;
  bool firstScaleItem_ = false;
  bool secondScaleItem_ = false;
};

bool PanelRefreshPass::read() {
  // Read from the panel before the score is held: the panel's lock is never taken under it.
  layoutKey_ = links_.layouts.currentLayoutKey();
  EntryListPanel& list = links_.panel.entryList();
  entryMarked_ = list.refillPending();
  entrySelected_ = list.selected() >= 0;
  selectedValue_ = list.getSelectedField(texts::kEntryKeyValue);
  textEntryOpen_ = links_.textEntry.entryMode() != 0;
  switchFourth_ = links_.panel.getItemState(texts::kSwitchFourthItem);

  const ModelLock::Hold hold = engine_.modelLock.tryHoldFor(kScoreWait);
  if (!hold.owns_lock()) return false;
  documentSettings();
  selectionOff();
  selectedEvent();
  stateItems();
  selectedBar();
  changes_.lightGroup(words::kInsertNumberedSecond, setting(6));
  groupRowAndCell();
  clickMode();
  viewItems();
  textBar();
  return true;
}

void PanelRefreshPass::documentSettings() {
  for (const char16_t* word :
       {words::kInsertNumberedThird, words::kInsertNumberedFourth, words::kInsertNumberedFifth,
        words::kInsertNumberedSixth, words::kInsertNumberedSeventh, words::kInsertNumberedEighth,
        words::kInsertPrefixedText, words::kInsertPrefixedTextOther}) {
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
  changes_.set(words::kInsertTextFirst, setting(22));
  changes_.set(words::kInsertTextSecond, setting(23));
}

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
    changes_.switchOffGroup(word);
  }
}

void PanelRefreshPass::selectedEvent() {
  const PositionRecord* anchor = engine_.selection.getAnchor();
  const LayoutNode* event = anchor != nullptr ? engine_.root.resolveNode(*anchor) : nullptr;
  if (event == nullptr) return;
  changes_.set(words::kEventSwitch, event->switchFlag == 1 ? 1 : 0);
  changes_.lightGroup(words::kEventSetSecond, event->switchFlag);
  changes_.set(words::kEventFlagToggle, event->headFrame == 1 ? 1 : 0);

  std::array<Text, texts::kEventQueryCount> v;
  v.fill(Text(texts::kOffValue));
  query(texts::kEventQueryKind, texts::kEventQueryNames, v);
  const int n = intOr(v[0], 0);
  if (n >= 1) {
    changes_.lightGroup(words::kEventValueCode, n);
    changes_.lightGroup(texts::kEventValueCodeSecond, n);
  }
  changes_.lightGroup(words::kEventPlaced, n);
  links_.window.setPlacementX(n);
  const int m = intOr(v[1], 0);
  if (m != 0) changes_.lightGroup(words::kEventChoice, m);
  links_.window.setPlacementY(m);
  for (const char16_t* word : {words::kEventLevelFirst, words::kEventLevelSecond, words::kEventLevelThird}) {
    changes_.set(word, 0);
  }
  if (CommonUtil::isNumber(v[2]) && intOr(v[2], 0) != 0)
    changes_.lightGroup(texts::kEventChoiceSecond, intOr(v[2], 0));
  changes_.set(words::kEventPresetFirst, event->groupEndMark == 1 ? 1 : 0);
  changes_.light(CommonUtil::isNumber(v[3]) && intOr(v[3], 0) != 0 ? words::kEventPresetThird
                                                                   : words::kEventPresetSecond);
  changes_.lightGroup(words::kEventMark, v[4]);
  changes_.lightGroup(words::kEventSet, v[5]);
  changes_.lightGroup(words::kEventNumber, v[6]);
  changes_.lightGroup(words::kEventSetFifth, v[7]);
  changes_.lightGroup(words::kEventAttribute, v[8]);
  changes_.lightGroup(words::kEventAttributeThird, v[9]);
  changes_.set(words::kEventValueToggle, v[10] == texts::kOffValue ? 0 : 1);
  changes_.lightGroup(words::kEventAttributeSecond, v[11]);
}

void PanelRefreshPass::stateItems() {
  WebAccount* account = nullptr;
  if (RequestWorker* worker = controller_.requestWorker()) account = &worker->account();
  const bool signedIn = account != nullptr && !account->token.get().empty();
  changes_.setText(words::kAccountToggle, signedIn ? texts::kSignedInText : texts::kSignedOutText);
  changes_.lightGroup(words::kSelectionStepSet, controller_.commandState().selectionStep.load());
  changes_.lightGroup(words::kEntryListNumberSet, state_.currentNameGroup.load());
}

void PanelRefreshPass::selectedBar() {
  std::array<Text, texts::kBarQueryCount> w;
  w[0] = texts::kBarChoicePreset;
  w[1] = texts::kOffValue;
  w[7] = texts::kOffValue;
  w[8] = texts::kOffValue;
  query(texts::kBarQueryKind, texts::kBarQueryNames, w);
  changes_.lightGroup(words::kBarChoice, intOr(w[0], 0));
  changes_.lightGroup(words::kBarNumberSecond, intOr(w[1], 0));
  changes_.lightGroup(words::kBarOffsetInput, w[2]);
  changes_.set(texts::kBarSwitch, w[3] == texts::kBarSwitchOff ? 0 : 1);
  changes_.lightGroup(texts::kBarValueSetSecond, w[4]);
  const std::array<const char16_t*, 4> presets = {words::kBarPresetFirst, words::kBarPresetFourth,
                                                  words::kBarPresetSecond, words::kBarPresetFifth};
  for (std::size_t i = 0; i < presets.size(); ++i) {
    if (const std::optional<int> value = CommonUtil::integerValue(w[5 + i])) changes_.set(presets[i], *value);
  }
}

void PanelRefreshPass::groupRowAndCell() {
  std::array<Text, 1> target{Text(texts::kOffValue)};
  query(texts::kGroupTargetQueryKind, texts::kGroupTargetQueryNames, target);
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
  const int mode = state_.pointerMode.load();
  if (mode >= 1 && mode <= 3) {
    changes_.light(kModes[static_cast<std::size_t>(mode - 1)]);
    changes_.light(texts::kClickModeAny);
  }
}

void PanelRefreshPass::viewItems() {
  changes_.lightGroup(words::kCursorSideSet, links_.window.cursorSide());
  changes_.lightGroup(words::kViewModeSet, links_.window.viewMode());
  changes_.lightGroup(words::kTextScale, CommonUtil::unscaleUi(state_, setting(3)));
  changes_.lightGroup(words::kZoomTo, PanelItemChanges::valueText(engine_.getDisplayScale()));
  changes_.set(texts::kDocumentSwitch, setting(2) == 1 ? 1 : 0);
  if (layoutKey_ == texts::kStyleLayout || layoutKey_ == texts::kStyleLayoutSecond) {
    changes_.lightGroup(words::kEventStyle, state_.currentStyle.get());
  }
}

void PanelRefreshPass::textBar() {
  if (textEntryOpen_) {
    Text value = engine_.querySelectionDefault();
    barText_ = value == texts::kOffValue ? Text() : std::move(value);
    return;
  }
  barText_ = layoutText();
}

Text PanelRefreshPass::documentText(TextView key) {
  std::array<Text, 1> value;
  engine_.getTextFields(value, key);
  return value[0];
}

Text PanelRefreshPass::selectedEntryOr(TextView fallbackKey) {
  if (entrySelected_) return selectedValue_;
  return fallbackKey.empty() ? Text() : documentText(fallbackKey);
}

Text PanelRefreshPass::layoutText() {
  const Text& key = layoutKey_;
  if (key == texts::kDefaultValueLayout) return engine_.querySelectionDefault();
  if (key == texts::kSelectionModeLayout) {
    // Words each framed by the separator on both sides.
    for (const Text& word : CommonUtil::split(engine_.selection.modeText, texts::kPropertyItemSeparator)) {
      if (!word.empty()) changes_.lightGroup(words::kSelectionModeToggle, word);
    }
    return Text();
  }
  if (key == texts::kCountLayout) return engine_.rowTextOfSelection();
  if (key == texts::kRowListLayout) {
    rowList();
    return Text();
  }
  if (key.starts_with(texts::kFolderLayoutKey) || key.starts_with(texts::kTemplateLayoutKey)) {
    if (entryMarked_) {
      const char16_t* sub =
          key.starts_with(texts::kFolderLayoutKey) ? texts::kDocumentsSubFolder : texts::kTemplatesSubFolder;
      fill_ = {EntryListFill::Kind::kListing, TextFileUtil::listFolder(state_.userDataDir + sub), Text()};
    }
    return selectedEntryOr(texts::kSavedNameField);
  }
  if (key == texts::kEntryLayout) return selectedEntryOr(TextView());
  if (key == texts::kFlagTextLayout) {
    const Text flags = controller_.commandState().flagText.get();
    for (std::size_t i = 0; i < std::size(texts::kFlagWords); ++i) {
      changes_.set(texts::kFlagTextItems[i], flags.find(texts::kFlagWords[i]) != Text::npos ? 1 : 0);
    }
    return Text();
  }
  if (key == texts::kDocumentSizeLayout) {
    return PanelItemChanges::valueText(CommonUtil::unscaleUi(state_, setting(3)));
  }
  if (key == texts::kDisplayScaleLayout) return PanelItemChanges::valueText(engine_.getDisplayScale());
  if (key == texts::kPageSizeLayout) {
    pageSize();
    return selectedEntryOr(TextView());
  }
  if (key == texts::kSettingsBoxLayout) {
    changes_.set(texts::kAppSwitchFourth, switchFourth_);
    changes_.switchOffGroup(words::kSettingsBoxAdd);
    for (const auto& box : links_.settingsBoxes.entries())
      changes_.lightGroup(words::kSettingsBoxAdd, box->getName());
    return Text();
  }
  if (key == texts::kDefaultSettingLayout) {
    changes_.lightGroup(texts::kInsertNumberedNinthItem, setting(15));
    return Text();
  }
  if (key == texts::kDpiLayout) {
    changes_.lightGroup(words::kUserDpiSet, state_.userDpi.load());
    return Text();
  }
  if (key == texts::kTransparencyLayout) {
    const int percent = 100 - numbers::roundToInt(static_cast<float>(state_.alpha.load()) * 100.0f / 255.0f);
    changes_.lightGroup(words::kTransparencySet, percent);
    return Text();
  }
  // The plain layout and every layout without a rule of its own show an empty bar.
  return Text();
}

void PanelRefreshPass::rowList() {
  changes_.switchOffGroup(words::kShiftGroupToggle);
  const Text listed = engine_.settings.shownRows;
  const Text prefix = PanelItemChanges::groupPrefix(words::kShiftGroupToggle);
  int head = 0;
  for (int r = 0;; ++r) {
    const ItemRecord* row = engine_.rows.getItem(r);
    if (row == nullptr) break;
    if (row->groupId != 0) continue;
    const Text name = prefix + PanelItemChanges::valueText(head++);
    Text label = row->name;
    if (label.empty()) {
      label = CommonUtil::replaceAll(texts::kUnlabelledRowName, texts::kRowNamePlaceholder,
                                     PanelItemChanges::valueText(r));
    }
    changes_.setText(name, label);
    const Text id = Text(texts::kIdListSeparator) + numbers::formatInt(row->id) + texts::kIdListSeparator;
    if (listed.find(id) != Text::npos) changes_.light(name);
  }
}

void PanelRefreshPass::pageSize() {
  const int width = engine_.paperWidthMm;
  const int height = engine_.paperHeightMm;
  if (entryMarked_) {
    const AreaRecord& area = engine_.areas.getOrCreateArea(width, height);
    Text names;
    Text values;
    const std::array<const char16_t*, 6> entryNames = {ps::kWidthEntry, ps::kHeightEntry, ps::kLeftEntry,
                                                       ps::kRightEntry, ps::kTopEntry,    ps::kBottomEntry};
    const std::array<Text, 6> entryValues = {
        PanelItemChanges::valueText(width),     PanelItemChanges::valueText(height),
        PanelItemChanges::valueText(area.left), PanelItemChanges::valueText(area.right),
        PanelItemChanges::valueText(area.top),  PanelItemChanges::valueText(area.bottom)};
    for (std::size_t i = 0; i < entryNames.size(); ++i) {
      if (i > 0) {
        names += texts::kListEntrySeparator;
        values += texts::kListEntrySeparator;
      }
      names += entryNames[i];
      values += entryValues[i];
    }
    fill_ = {EntryListFill::Kind::kNamedValues, std::move(names), std::move(values)};
  }
  const bool landscape = pageOrientation(width, height) == kLandscapeOrientation;
  // The short side first, whichever way the paper lies.
  const int shortSide = landscape ? height : width;
  const int longSide = landscape ? width : height;
  changes_.set(words::kPageLandscape, landscape ? 1 : 0);
  changes_.set(words::kPagePortrait, landscape ? 0 : 1);
  changes_.switchOffGroup(words::kPageSizeSet);
  const Text sizeName = PanelItemChanges::groupPrefix(words::kPageSizeSet) +
                        PanelItemChanges::valueText(shortSide) + texts::kPageSizeSeparator +
                        PanelItemChanges::valueText(longSide);
  changes_.lightOr(sizeName, texts::kPageSizeOther);
}

void PanelRefreshPass::apply() {
  WindowPanel& panel = links_.panel;
  {
    const auto hold = panel.lock();
    changes_.applyTo(panel);
    EntryListPanel& list = panel.entryList();
    if (fill_.kind == EntryListFill::Kind::kListing) {
      list.loadEntries(fill_.first);
    } else if (fill_.kind == EntryListFill::Kind::kNamedValues) {
      list.setEntriesFromText(fill_.first, fill_.second, true);
    }
    if (fill_.kind != EntryListFill::Kind::kNone) list.setRefill(false);
  }
  if (barText_) panel.textBar().setText(*barText_);
}

}  // namespace

void CommandController::refreshPanel() {
  const CommonUtil& state = links_.appState;
  const float left = static_cast<float>(state.viewLeft.load());
  const float top = static_cast<float>(state.viewTop.load());
  const float width = static_cast<float>(state.viewWidth.load()) - 2.0f;
  const float height = static_cast<float>(state.viewHeight.load()) - links_.panel.height();
  links_.engine.editView(
      [&](ScoreEngine::ViewState& view) { view.viewRectangle.set(left, top, left + width, top + height); });
  PanelRefreshPass pass(*this, links_);
  if (pass.read()) pass.apply();
}

}  // namespace vexnor
