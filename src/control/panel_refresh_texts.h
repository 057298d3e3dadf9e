// Fixed texts of the panel refresh and the pointer release that are not command words: item
// names the refresh lights, the words it reads the selection with, the style click's input.
// Item names that are command words come from command_words.h, so an item lit for a value is
// always the item whose press sets it.
#pragma once

#include "control/command_words.h"
#include "control/commands/engine_command_texts.h"
#include "control/commands/input_command_texts.h"
#include "control/commands/text_bar_commit_texts.h"
#include "engine/engine_texts.h"
#include "model/model_texts.h"

namespace vexnor::texts {

// ---- Pointer release -----------------------------------------------------------
// A release with the secondary button this far to the side of its press, or less, is still a
// click; farther it is a drag.
inline constexpr float kClickSlopPixels = 20.0f;
inline constexpr int kSecondaryButton = 3;
// The modifier code that skips the style click.
inline constexpr int kStyleClickSkipModifier = 8;
// The part kinds of a special row a style click restyles.
inline constexpr int kStyledPartKinds[] = {2, 3, 17};
// The style click: the style reset value and toggle word, and the input it applies to the
// selected event: prefix, '2' for the toggle word or '0', separator, the new style.
inline constexpr char16_t kStyleResetValue[] = u"plain";
inline constexpr char16_t kStyleToggleWord[] = u"toggle";
inline constexpr char16_t kStyleInputPrefix[] = u"partstyle";
inline constexpr char16_t kStyleInputSeparator[] = u"=";
inline constexpr char16_t kStyleToggleDigit[] = u"2";
inline constexpr char16_t kStylePlainDigit[] = u"0";

// ---- Panel refresh ---------------------------------------------------------------
// Items that are not command words: the second items of two groups and the switches' items.
inline constexpr char16_t kEventValueCodeSecond[] = u"eventValueCodeSecond";
inline constexpr char16_t kEventChoiceSecond[] = u"eventChoiceSecond";
// The item table's and the boxes' copies of switches kept in window panel items: the fourth
// switch lives in the item its command flips.
inline constexpr char16_t kAppSwitchFourth[] = u"appSwitchFourth";
inline constexpr const char16_t* kSwitchFourthItem = words::kAppSwitchByWord;
inline constexpr char16_t kAppSwitchFifth[] = u"appSwitchFifth";
inline constexpr char16_t kClickModeAny[] = u"clickModeAny";
inline constexpr char16_t kEventSwitchItem[] = u"eventSwitch";
inline constexpr char16_t kDocumentSwitch[] = u"documentSwitch";
inline constexpr char16_t kBarSwitch[] = u"barSwitch";
inline constexpr char16_t kBarValueSetSecond[] = u"barValueSetSecond";
inline constexpr char16_t kPageSizeOther[] = u"pageSizeOther";
inline constexpr char16_t kInsertNumberedNinthItem[] = u"insertNumberedNinth";
inline constexpr char16_t kFlagTextItems[4][15] = {u"flagTextFirst", u"flagTextSecond", u"flagTextThird",
                                                   u"flagTextFourth"};
// The flag words of the flag-text items, each as ";word;" in the flag text.
inline constexpr char16_t kFlagWords[4][10] = {u";sharp;", u";flat;", u";minor;", u";seventh;"};
// The size separator of the page-size items: pageSizeSet-210_297.
inline constexpr char16_t kPageSizeSeparator[] = u"_";
// The account item's two texts.
inline constexpr char16_t kSignedInText[] = u"Sign out";
inline constexpr char16_t kSignedOutText[] = u"Sign in";
// Selectors of the selection queries: words each followed by the property item separator.
inline constexpr char16_t kEventQueryKind[] = u"node;";
inline constexpr char16_t kBarQueryKind[] = u"bar;";
inline constexpr char16_t kRowQueryKind[] = u"row;";
inline constexpr char16_t kCellQueryKind[] = u"cellvalues;";
inline constexpr char16_t kGroupTargetQueryKind[] = u"groupvalues;";
inline constexpr char16_t kTextBlockQueryKind[] = u"block;";
// The values read for the event, bar, row and cell items, in the order the refresh uses them.
inline constexpr char16_t kEventQueryNames[] =
    u"link;style;stem;zero;text;dots;tuplet;percent;accidental;extra;switch;font;";
inline constexpr int kEventQueryCount = 12;
inline constexpr char16_t kBarQueryNames[] = u"choice;number;offset;offsetflag;offsetvalue;pa;pd;pb;pe;";
inline constexpr int kBarQueryCount = 9;
// What bar value 0 reads before the engine fills it, and the bar-switch value that means off.
inline constexpr char16_t kBarChoicePreset[] = u"0";
inline constexpr char16_t kBarSwitchOff[] = u"0";
inline constexpr char16_t kRowQueryNames[] = u"type;kind;sync;";
inline constexpr int kRowQueryCount = 3;
inline constexpr char16_t kCellQueryNames[] = u"number;";
inline constexpr char16_t kGroupTargetQueryNames[] = u"target;";
// The off value of the selection items, and what the text bar shows in place of a query
// answer equal to it.
inline constexpr char16_t kOffValue[] = u"0";
// Layout keys of the text bar's rules (the layout store's key of the shown layout).
inline constexpr char16_t kStyleLayout[] = u"styles";
inline constexpr char16_t kStyleLayoutSecond[] = u"stylesmore";
inline constexpr char16_t kDefaultValueLayout[] = u"value";
inline constexpr char16_t kSelectionModeLayout[] = u"selectmode";
// The bar shows the row's tokens where a commit spreads the bar's text over the row.
inline constexpr const char16_t* kCountLayout = commit_texts::kLyricLayout;
inline constexpr char16_t kRowListLayout[] = u"rows";
inline constexpr char16_t kEntryLayout[] = u"entries";
inline constexpr char16_t kFlagTextLayout[] = u"chordflags";
inline constexpr char16_t kPlainLayout[] = u"plain";
// The text size the text bar's commit sets.
inline constexpr const char16_t* kDocumentSizeLayout = commit_texts::kTextSizeLayout;
inline constexpr char16_t kDisplayScaleLayout[] = u"zoom";
inline constexpr char16_t kSettingsBoxLayout[] = u"boxes";
inline constexpr char16_t kDefaultSettingLayout[] = u"defaults";
inline constexpr char16_t kDpiLayout[] = u"dpi";
inline constexpr char16_t kTransparencyLayout[] = u"transparency";
// The alignment the text-block preset item sets.
inline constexpr int kBlockPresetAlignment = 1;
inline constexpr char16_t kFlagTextLayoutSecond[] = u"chordflags2";
inline constexpr char16_t kRowPairLayout[] = u"rowclef";

// ---- Layouts whose text bar shows a value of the selection ----------------------------
// Where the text bar's commit writes a value, the refresh shows the same value: the layouts
// share the commit's keys.
inline constexpr const char16_t* kValueLayout = commit_texts::kInsertionLayout;
inline constexpr const char16_t* kValueLayoutSecond = commit_texts::kInsertionSizeLayout;
inline constexpr const char16_t* kValueLayoutThird = commit_texts::kBlockInsertionLayout;
inline constexpr const char16_t* kBarNumberLayout = commit_texts::kBarTextLayout;
inline constexpr const char16_t* kTextBlockLayout = commit_texts::kBlockTextLayout;
inline constexpr const char16_t* kTextBlockLayoutSecond = commit_texts::kBlockTextOtherLayout;
inline constexpr const char16_t* kBarValueLayout = commit_texts::kBarSuffixLayout;
inline constexpr const char16_t* kRowValueLayout = commit_texts::kRowTextLayout;
inline constexpr const char16_t* kDefaultValueLayoutSecond = commit_texts::kTypingLayout;
inline constexpr const char16_t* kDocumentTextsLayout = commit_texts::kSettingsLayout;
inline constexpr const char16_t* kNameGroupLayout = commit_texts::kNameGroupLayout;
inline constexpr const char16_t* kPageRuleLayout = commit_texts::kAreaLayout;
inline constexpr const char16_t* kRowFontLayout = commit_texts::kRowSizeLayout;
inline constexpr const char16_t* kAnchorFontLayout = commit_texts::kSizeByAnchorLayout;
inline constexpr const char16_t* kPageSizeLayout = commit_texts::kPageSizeLayout;
inline constexpr const char16_t* kRowTextLayout = commit_texts::kSizePercentLayout;
inline constexpr const char16_t* kScaleLayout = commit_texts::kRowScaleLayout;
// Its key is the whole-line switch's item name: the layout opened by that item.
inline constexpr const char16_t* kLineTextLayout = words::kAppSwitchFirst;
inline constexpr char16_t kFileNameLayout[] = u"filename";
inline constexpr char16_t kRowNumberLayout[] = u"rownumbers";
inline constexpr char16_t kCellFlagLayout[] = u"cellflag";
inline constexpr char16_t kRowAttributeLayout[] = u"rowsound";
inline constexpr char16_t kPageLineLayout[] = u"pagelines";
inline constexpr char16_t kLineNumberLayout[] = u"linecount";

// ---- What those layouts read ----------------------------------------------------------
// The freely placed things the insertion layouts write to, as the queries name them.
inline constexpr char16_t kInsertionQueryKind[] = u"node;block;span;";
inline constexpr char16_t kLineEntryQueryKind[] = u"lineindex;";
inline constexpr const char16_t* kInsertionTextKey = kBlockKeyTemplate;
inline constexpr const char16_t* kInsertionSizeKey = kBlockKeySize;
inline constexpr const char16_t* kBlockFontKey = kBlockKeyFont;
inline constexpr const char16_t* kBlockTextKey = kBlockKeyTemplate;
inline constexpr const char16_t* kBarNumberKey = kBarKeyRestCount;
inline constexpr const char16_t* kBarValueKey = kBarKeyTime;
inline constexpr const char16_t* kRowValueKey = kRowKeyName;
// The size and the font list of a row, or of what the anchor addresses.
inline constexpr char16_t kFontQueryNames[] = u"fontsize;font;";
// The row-number layout: the space above the row and the row's name flag; the first reads
// this while no row is selected.
inline constexpr char16_t kRowNumberQueryNames[] = u"topgap;namesync;";
inline constexpr char16_t kRowNumberPreset[] = u"0";
inline constexpr char16_t kCellFlagQueryNames[] = u"flag;";
inline constexpr const char16_t* kCellOnValue = input_texts::kOnValue;
inline constexpr char16_t kRowAttributeQueryNames[] = u"fontsize;velocity;";
inline constexpr char16_t kRowPairQueryNames[] = u"clef;program;";
// The share of a line, row or text block a percent item sets, and the row's switch beside it.
inline constexpr char16_t kRowTextKey[] = u"width";
inline constexpr const char16_t* kRowSwitchKey = kRowKeyMarkA;
// The row scale items' two keys and the suffix a percentage carries.
inline constexpr const char16_t* kScaleKeyFirst = kRowKeyLengthA;
inline constexpr const char16_t* kScaleKeySecond = kRowKeyLengthB;
inline constexpr char16_t kPercentSuffix[] = u"%";
inline constexpr char16_t kLineCountKey[] = u"count";
// The anchor words that name no kind (the anchor size and font commands drop them too).
inline constexpr const char16_t* kAnchorWordFirst = engine_command_texts::kAnchorWordFirst;
inline constexpr const char16_t* kAnchorWordSecond = engine_command_texts::kAnchorWordSecond;

// A head row without a label shows this, its placeholder replaced by the row's index.
inline constexpr char16_t kUnlabelledRowName[] = u"Row #";
inline constexpr char16_t kRowNamePlaceholder[] = u"#";

}  // namespace vexnor::texts
