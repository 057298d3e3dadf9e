// The text bar and the entry list of the shown panel layout: each layout the panel knows has a
// rule that gives the bar's text and lights the layout's own items; a layout without a rule
// shows an empty bar. Runs inside the panel refresh, with the score held.
#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "control/anchor_items.h"
#include "control/command_words.h"
#include "control/commands/page_setup_texts.h"
#include "control/control_texts.h"
#include "control/panel/settings_entry.h"
#include "control/panel/settings_store.h"
#include "control/panel_refresh_pass.h"
#include "control/panel_refresh_texts.h"
#include "engine/selector_words.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/text_file_util.h"
#include "foundation/unit_helpers.h"
#include "graphics/graphics_texts.h"
#include "layout/area_list.h"
#include "layout/area_record.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/document_settings.h"
#include "model/item_record.h"

namespace vexnor {
namespace {

namespace ps = page_setup_texts;

// Ties a layout key to the member function that serves it. The function returns the bar's text and
// may also queue item changes or prepare an entry list fill on the pass it is called on.
struct Rule {
  const char16_t* key;
  // The key is the layout key's beginning rather than all of it.
  bool prefix;
  PanelRefreshPass::LayoutRule rule;
};

// The pieces of a text split at the separator, each with every separator removed.
std::vector<Text> listParts(TextView text, TextView separator) {
  std::vector<Text> parts;
  for (Text& part : CommonUtil::split(text, separator)) {
    // Empty pieces are dropped, so a leading, trailing or doubled separator adds no part. The
    // pieces are moved out of the temporary list, which lives until the loop ends.
    if (!part.empty()) parts.push_back(std::move(part));
  }
  return parts;
}

Text joined(std::span<const char16_t* const> names, TextView separator) {
  Text out;
  for (const char16_t* name : names) {
    // The separator is written only once there is text before it, so a, b and c give a;b;c with
    // ";" as separator. An empty name at the front would get no separator and shift the names
    // after it, so the names must not be empty.
    if (!out.empty()) out += separator;
    out += name;
  }
  return out;
}

}  // namespace

// Returns a pointer into the static table, which stays valid after the call, or null for a layout
// without a rule. The array size is written out: a row removed without lowering it would leave an
// entry with a null key, which the search below would then compare.
const PanelRefreshPass::LayoutRule* PanelRefreshPass::findRule(TextView key) {
  using P = PanelRefreshPass;
  // Compared in this order; the first rule whose key matches decides.
  static const std::array<Rule, 40> kRules{{
      {texts::kValueLayout, false, &P::insertedText},
      {texts::kValueLayoutSecond, false, &P::insertedSize},
      {texts::kValueLayoutThird, false, &P::blockFont},
      {texts::kBarNumberLayout, false, &P::barNumber},
      {texts::kTextBlockLayout, false, &P::blockText},
      {texts::kTextBlockLayoutSecond, false, &P::blockText},
      {texts::kDefaultValueLayout, false, &P::selectionDefault},
      {texts::kSelectionModeLayout, false, &P::selectionMode},
      {texts::kBarValueLayout, false, &P::barValue},
      {texts::kRowValueLayout, false, &P::rowValue},
      {texts::kCountLayout, false, &P::rowTokens},
      {texts::kDefaultValueLayoutSecond, false, &P::selectionDefault},
      {texts::kRowListLayout, false, &P::rowList},
      {texts::kFolderLayoutKey, true, &P::folderListing},
      {texts::kTemplateLayoutKey, true, &P::folderListing},
      {texts::kFileNameLayout, false, &P::fileName},
      {texts::kDocumentTextsLayout, false, &P::documentTexts},
      {texts::kNameGroupLayout, false, &P::nameGroups},
      {texts::kPageRuleLayout, false, &P::pageRules},
      {texts::kEntryLayout, false, &P::selectedEntry},
      {texts::kFlagTextLayout, false, &P::flagTexts},
      {texts::kFlagTextLayoutSecond, false, &P::flagTexts},
      {texts::kRowFontLayout, false, &P::rowFont},
      {texts::kAnchorFontLayout, false, &P::anchorFont},
      {texts::kRowNumberLayout, false, &P::rowNumbers},
      {texts::kCellFlagLayout, false, &P::cellFlag},
      {texts::kRowAttributeLayout, false, &P::rowAttributes},
      {texts::kPlainLayout, false, &P::empty},
      {texts::kPageLineLayout, false, &P::pageLines},
      {texts::kDocumentSizeLayout, false, &P::documentSize},
      {texts::kDisplayScaleLayout, false, &P::displayScale},
      {texts::kRowTextLayout, false, &P::rowText},
      {texts::kLineTextLayout, false, &P::lineText},
      {texts::kScaleLayout, false, &P::rowScale},
      {texts::kPageSizeLayout, false, &P::pageSize},
      {texts::kSettingsBoxLayout, false, &P::settingsBoxes},
      {texts::kLineNumberLayout, false, &P::lineNumber},
      {texts::kDefaultSettingLayout, false, &P::defaultSetting},
      {texts::kDpiLayout, false, &P::userDpi},
      {texts::kTransparencyLayout, false, &P::transparency},
  }};

  for (const Rule& rule : kRules) {
    // A prefix rule covers each layout whose key begins with its text. A rule for one special key
    // of that kind has to stand before the prefix rule, or it is never reached.
    if (rule.prefix ? key.starts_with(rule.key) : key == rule.key) return &rule.rule;
  }
  return nullptr;
}

Text PanelRefreshPass::layoutText() {
  const LayoutRule* rule = findRule(panel_.layoutKey);
  // The rule is a member function pointer called on this pass. Its return value becomes the bar's
  // text, while its item changes and list fill stay in the pass until apply().
  return rule != nullptr ? (this->**rule)() : Text();
}

// ---- Values of the selection -------------------------------------------------------------

Text PanelRefreshPass::insertedText() {
  return queryOne(texts::kInsertionQueryKind, texts::kInsertionTextKey);
}
Text PanelRefreshPass::insertedSize() {
  return queryOne(texts::kInsertionQueryKind, texts::kInsertionSizeKey);
}
Text PanelRefreshPass::blockFont() { return queryOne(texts::kTextBlockQueryKind, texts::kBlockFontKey); }
Text PanelRefreshPass::barNumber() { return queryOne(texts::kBarQueryKind, texts::kBarNumberKey); }
Text PanelRefreshPass::blockText() { return queryOne(texts::kTextBlockQueryKind, texts::kBlockTextKey); }
Text PanelRefreshPass::barValue() { return queryOne(texts::kBarQueryKind, texts::kBarValueKey); }
Text PanelRefreshPass::rowValue() { return queryOne(texts::kRowQueryKind, texts::kRowValueKey); }
// The default is shown as the engine gives it, whereas textBar() turns the off value into an empty
// bar while the text entry is open.
Text PanelRefreshPass::selectionDefault() { return engine_.querySelectionDefault(); }
Text PanelRefreshPass::rowTokens() { return engine_.rowTextOfSelection(rowText_); }

Text PanelRefreshPass::selectionMode() {
  // Switched off with the other selection items.
  for (const Text& word : listParts(doc().selection.modeText, texts::kPropertyItemSeparator)) {
    // Several words can be lit at once, one for each part of the mode text. With no parts the
    // whole group stays dark.
    changes_.lightGroup(words::kSelectionModeToggle, word);
  }
  return Text();
}

Text PanelRefreshPass::flagTexts() {
  const Text flags = controller_.commandState().flagText.get();
  for (std::size_t i = 0; i < std::size(texts::kFlagWords); ++i) {
    // Item i belongs to word i, so the two arrays must keep the same order. The search is for the
    // word anywhere in the text, so a flag word that is part of another would be lit along with
    // it.
    changes_.set(texts::kFlagTextItems[i], flags.find(texts::kFlagWords[i]) != Text::npos ? 1 : 0);
  }
  const PositionRecord* anchor = doc().selection.getAnchor();
  // Put out before the element is looked up, so the group also goes dark when there is no anchor
  // or the anchor finds no element.
  changes_.switchOffGroup(words::kEventNumberSecond);
  if (const ElementPainter* part = anchor != nullptr ? doc().root.findElement(*anchor) : nullptr) {
    changes_.lightGroup(words::kEventNumberSecond, part->level);
  }
  return Text();
}

Text PanelRefreshPass::fontItems(TextView kind, bool lightSize) {
  // The change list is handed over so that the font items are queued with the others and reach the
  // panel in the same step.
  return anchor_items::lightFont(engine_, changes_, kind, lightSize);
}

Text PanelRefreshPass::rowFont() { return fontItems(texts::kRowQueryKind, false); }

Text PanelRefreshPass::anchorFont() { return anchor_items::lightAnchorFont(engine_, changes_); }

Text PanelRefreshPass::rowNumbers() {
  // The first value falls back to a preset and the second to empty text, which intOr() below turns
  // into 0, so the cell preset goes off when the query gives nothing.
  std::array<Text, 2> values{Text(texts::kRowNumberPreset), Text()};
  query(texts::kRowQueryKind, texts::kRowNumberQueryNames, values);
  changes_.switchOffGroup(words::kRowNumberText);
  changes_.lightGroup(words::kRowNumberText, values[0]);
  changes_.set(words::kCellPresetSecond, intOr(values[1], 0));
  // When the engine gives no integer for the sub row, no change is queued and the item keeps its
  // state; otherwise 1 or more switches it on and 0 or less switches it off.
  if (const auto subRow =
          CommonUtil::integerValue(engine_.subRowOfSelection(texts::kSubRowKey, texts::kRowQueryKind))) {
    changes_.set(words::kRowInsertFourth, *subRow >= 1 ? 1 : 0);
  }
  return Text();
}

Text PanelRefreshPass::cellFlag() {
  std::array<Text, 1> value{Text(texts::kOffValue)};
  query(texts::kCellQueryKind, texts::kCellFlagQueryNames, value);
  // On only for the exact on text; the off value set beforehand covers a query that gives nothing.
  changes_.set(words::kCellPresetFirst, value[0] == texts::kCellOnValue ? 1 : 0);
  return Text();
}

Text PanelRefreshPass::rowAttributes() {
  // The fourth attribute's word comes first, so it takes the first of the two queried values and
  // the third attribute's word takes the second.
  lightRowValues(texts::kRowAttributeQueryNames, words::kRowAttributeFourth, words::kRowAttributeThird);
  return Text();
}

// The share the percent item sets for what the anchor addresses, and the row's switch.
Text PanelRefreshPass::rowText() {
  // The switch state was read from the panel before the score was held. Asking the panel for it
  // here would take the panel's lock under the score's.
  const Text value = anchor_items::lightPercent(engine_, changes_, panel_.switchFirst);
  changes_.set(words::kRowFlagToggle,
               CommonUtil::integerValue(queryOne(texts::kRowQueryKind, texts::kRowSwitchKey)).value_or(0));
  return value;
}

Text PanelRefreshPass::lineText() { return queryOne(texts::kLineEntryQueryKind, texts::kRowTextKey); }

Text PanelRefreshPass::rowScale() {
  Text value;
  // The scale item that the panel carries decides which field is read, and the first wins if both
  // are there. With neither, the value stays empty, so no scale item is lit and the bar is empty.
  if (panel_.firstScaleItem) {
    value = queryOne(texts::kRowQueryKind, texts::kScaleKeyFirst);
  } else if (panel_.secondScaleItem) {
    value = queryOne(texts::kRowQueryKind, texts::kScaleKeySecond);
  }
  changes_.switchOffGroup(words::kRowScale);
  // The search starts at index 1, so at least one character must stand before the suffix. A value
  // made of the suffix alone, or one without it, lights nothing and goes to the bar unchanged.
  if (value.find(texts::kPercentSuffix, 1) != Text::npos) {
    // The items carry the bare number, so the suffix is cut before one is looked up: with a suffix
    // of one character, a value of four keeps its first three. The bar shows the shortened text
    // too.
    if (value.ends_with(texts::kPercentSuffix))
      value.resize(value.size() - TextView(texts::kPercentSuffix).size());
    changes_.lightGroup(words::kRowScale, value);
  }
  return value;
}

Text PanelRefreshPass::lineNumber() {
  changes_.switchOffGroup(words::kLineNumber);
  changes_.lightGroup(words::kLineNumber, queryOne(texts::kLineEntryQueryKind, texts::kLineCountKey));
  return Text();
}

// ---- Values of the document, the page and the application -----------------------------------

Text PanelRefreshPass::pageLines() {
  changes_.switchOffGroup(words::kInsertNumbered);
  // Read from the document's renderer, which is possible here because the rule runs inside the
  // read callback.
  changes_.lightGroup(words::kInsertNumbered, doc().renderer.barsPerLine);
  return Text();
}

Text PanelRefreshPass::documentSize() {
  // The same unscaled setting that viewItems() lights in the text scale group, so the bar and the
  // lit item agree.
  return PanelItemChanges::valueText(CommonUtil::unscaleUi(state_, setting(3)));
}

Text PanelRefreshPass::displayScale() { return PanelItemChanges::valueText(engine_.getDisplayScale()); }

Text PanelRefreshPass::settingsBoxes() {
  // The state was taken by read() before the score was held, like the other values in panel_.
  changes_.set(texts::kAppSwitchFourth, panel_.switchFourth);
  changes_.switchOffGroup(words::kSettingsBoxAdd);
  // Lights one item for each settings box in the list, so several can be lit together. The
  // switch-off before it clears the items of boxes that are gone.
  for (const auto& box : links_.settingsBoxes.entries())
    changes_.lightGroup(words::kSettingsBoxAdd, box->getName());
  return Text();
}

Text PanelRefreshPass::defaultSetting() {
  changes_.switchOffGroup(texts::kInsertNumberedNinthItem);
  changes_.lightGroup(texts::kInsertNumberedNinthItem, setting(15));
  return Text();
}

Text PanelRefreshPass::userDpi() {
  changes_.switchOffGroup(words::kUserDpiSet);
  changes_.lightGroup(words::kUserDpiSet, state_.userDpi.load());
  return Text();
}

Text PanelRefreshPass::transparency() {
  // Alpha runs from 0 to 255 and is turned round into a percentage: 255 gives 0, 0 gives 100, and
  // 191 is 74.9, rounded to 75, which gives 25. The rounding is needed because the items are named
  // by whole percentages.
  const int percent = 100 - numbers::roundToInt(static_cast<float>(state_.alpha.load()) * 100.0f / 255.0f);
  changes_.switchOffGroup(words::kTransparencySet);
  changes_.lightGroup(words::kTransparencySet, percent);
  return Text();
}

// ---- Entry lists ----------------------------------------------------------------------------

Text PanelRefreshPass::documentText(TextView key) {
  std::array<Text, 1> value;
  engine_.getTextFields(value, key);
  return value[0];
}

// A selected entry always wins, even if its value is empty. Only without a selection is the
// document asked for the fallback field, and an empty key means there is no fallback.
Text PanelRefreshPass::selectedEntryOr(TextView fallbackKey) {
  if (panel_.entrySelected) return panel_.selectedValue;
  return fallbackKey.empty() ? Text() : documentText(fallbackKey);
}

Text PanelRefreshPass::selectedEntry() { return selectedEntryOr(TextView()); }

// Names and values are two parallel lists in which entry i of one belongs to entry i of the other,
// so both must hold the same number of entries. They are only stored here; apply() puts them into
// the list once the score is let go.
void PanelRefreshPass::fillNamedValues(Text names, Text values) {
  fill_ = {EntryListFill::Kind::kNamedValues, std::move(names), std::move(values)};
}

Text PanelRefreshPass::folderListing() {
  // The folder is read only when the list is marked for refill, so ordinary refreshes do no disk
  // work while the score is held.
  if (panel_.entryMarked) {
    // Two prefix rules lead here. A key that does not begin with the folder key came in through
    // the template rule.
    const char16_t* sub = panel_.layoutKey.starts_with(texts::kFolderLayoutKey) ? texts::kDocumentsSubFolder
                                                                                : texts::kTemplatesSubFolder;
    fill_ = {EntryListFill::Kind::kListing, TextFileUtil::listFolder(state_.userDataDir + sub), Text()};
  }
  return selectedEntryOr(texts::kSavedNameField);
}

Text PanelRefreshPass::fileName() { return selectedEntryOr(texts::kSavedNameField); }

// The document's nine texts by the names the settings commit sets them by.
Text PanelRefreshPass::documentTexts() {
  if (panel_.entryMarked) {
    std::array<Text, texts::kDocumentTextCount> values;
    // The keys are joined with the separator the engine call expects; the list below joins the
    // same keys with its own. Both joins run over the same array, so value i belongs to key i.
    engine_.getTextFields(values, joined(texts::kDocumentTextKeys, texts::kSettingsItemSeparator));
    Text valueList;
    for (std::size_t i = 0; i < values.size(); ++i) {
      // The separator depends on the index and not on whether text is there already, as in
      // joined(), because a value may be empty. The values A, empty and C must still give three
      // entries.
      if (i > 0) valueList += texts::kEntryListSeparator;
      // An entry value holding the list separator would shift every entry after it.
      valueList += CommonUtil::replaceAll(values[i], texts::kEntryListSeparator, TextView());
    }
    fillNamedValues(joined(texts::kDocumentTextKeys, texts::kEntryListSeparator), std::move(valueList));
  }
  return selectedEntry();
}

Text PanelRefreshPass::nameGroups() {
  if (panel_.entryMarked) {
    // Loaded once, so that names and values come from the same group even if the current group
    // changes between the two calls.
    const int group = state_.currentNameGroup.load();
    const Text separator(1, texts::kNameGroupListSeparator);
    fillNamedValues(
        CommonUtil::replaceAll(state_.nameGroups.joinNames(group), separator, texts::kEntryListSeparator),
        CommonUtil::replaceAll(state_.nameGroups.joinValues(group), separator, texts::kEntryListSeparator));
  }
  return selectedEntry();
}

// Goes through change() because asking for an area may create it, so a refresh can add one to the
// document for a new paper size. The record is returned by value, and callers work on their own
// copy after the change has ended.
AreaRecord PanelRefreshPass::paperArea(int widthMm, int heightMm) {
  return engine_.change(
      [&](ScoreDocument& document) { return document.areas.getOrCreateArea(widthMm, heightMm); });
}

Text PanelRefreshPass::pageRules() {
  if (panel_.entryMarked) {
    // Only fetched for a marked list, so a plain refresh creates no area.
    const AreaRecord area = paperArea(doc().paperWidthMm, doc().paperHeightMm);
    fillNamedValues(CommonUtil::replaceAll(area.subAreaNames(), Text(1, texts::kSubAreaNamesTerminator),
                                           texts::kEntryListSeparator),
                    area.subAreaSizes());
  }
  return selectedEntry();
}

Text PanelRefreshPass::rowList() {
  changes_.switchOffGroup(words::kShiftGroupToggle);
  // The shown rows are one text of ids, each with a separator on both sides; the search below
  // depends on that form.
  const Text listed = doc().settings.shownRows;
  const Text prefix = PanelItemChanges::groupPrefix(words::kShiftGroupToggle);
  int head = 0;
  // Two counters run here: r counts every row, while head counts only rows with group id 0 and
  // numbers the items. With group ids 0, 5, 0 the first and third rows get items 0 and 1.
  for (int r = 0;; ++r) {
    const ItemRecord* row = doc().rows.getItem(r);
    // There is no row count to test; the first index without a row ends the loop.
    if (row == nullptr) break;
    if (row->groupId != 0) continue;
    const Text name = prefix + PanelItemChanges::valueText(head++);
    Text label = row->name;
    if (label.empty()) {
      // A row without a name is labelled by its index among all rows, which can differ from its
      // item number: the third row in the case above has item 1 but shows 2.
      label = CommonUtil::replaceAll(texts::kUnlabelledRowName, texts::kRowNamePlaceholder,
                                     PanelItemChanges::valueText(r));
    }
    changes_.setText(name, label);
    const Text id = numbers::formatInt(row->id);
    // The row's id is what the item's command toggles.
    changes_.setSecondText(name, id);
    // The separators around the id make it match as a whole, so id 1 is not found inside 12.
    if (listed.find(Text(texts::kIdListSeparator) + id + texts::kIdListSeparator) != Text::npos) {
      changes_.light(name);
    }
  }
  return Text();
}

Text PanelRefreshPass::pageSize() {
  const int width = doc().paperWidthMm;
  const int height = doc().paperHeightMm;
  if (panel_.entryMarked) {
    const AreaRecord area = paperArea(width, height);
    // Names and values are matched by position alone, so the two arrays must keep the same order:
    // width, height, left, right, top, bottom.
    const std::array<const char16_t*, 6> entryNames = {ps::kWidthEntry, ps::kHeightEntry, ps::kLeftEntry,
                                                       ps::kRightEntry, ps::kTopEntry,    ps::kBottomEntry};
    const std::array<Text, 6> entryValues = {
        PanelItemChanges::valueText(width),     PanelItemChanges::valueText(height),
        PanelItemChanges::valueText(area.left), PanelItemChanges::valueText(area.right),
        PanelItemChanges::valueText(area.top),  PanelItemChanges::valueText(area.bottom)};
    Text values;
    for (std::size_t i = 0; i < entryValues.size(); ++i) {
      if (i > 0) values += texts::kListEntrySeparator;
      values += entryValues[i];
    }
    fillNamedValues(joined(entryNames, texts::kListEntrySeparator), std::move(values));
  }
  const bool landscape = pageOrientation(width, height) == kLandscapeOrientation;
  // The short side first, whichever way the paper lies.
  const int shortSide = landscape ? height : width;
  // Sizes are named once for both orientations. A landscape sheet of 297 by 210 gives short 210
  // and long 297, the same item as when it stands upright.
  const int longSide = landscape ? width : height;
  // The two items always get opposite states, so one of them is lit whatever the paper size.
  changes_.set(words::kPageLandscape, landscape ? 1 : 0);
  changes_.set(words::kPagePortrait, landscape ? 0 : 1);
  changes_.switchOffGroup(words::kPageSizeSet);
  const Text sizeName = PanelItemChanges::groupPrefix(words::kPageSizeSet) +
                        PanelItemChanges::valueText(shortSide) + texts::kPageSizeSeparator +
                        PanelItemChanges::valueText(longSide);
  // Lights the size's own item if the panel has one, else the item for other sizes. That choice
  // needs the panel's items, so it is put off until the changes are applied.
  changes_.lightOr(sizeName, texts::kPageSizeOther);
  return selectedEntry();
}

}  // namespace vexnor
