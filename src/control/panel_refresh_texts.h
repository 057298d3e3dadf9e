// Fixed texts of the panel refresh and the pointer release that are not command words: item
// names the refresh lights, the words it reads the selection with, the style click's input.
// Item names that are command words come from command_words.h, so an item lit for a value is
// always the item whose press sets it.
#pragma once

#include "control/command_words.h"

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
inline constexpr char16_t kCountLayout[] = u"rowtext";
inline constexpr char16_t kRowListLayout[] = u"rows";
inline constexpr char16_t kEntryLayout[] = u"entries";
inline constexpr char16_t kFlagTextLayout[] = u"chordflags";
inline constexpr char16_t kPlainLayout[] = u"plain";
inline constexpr char16_t kDocumentSizeLayout[] = u"docsize";
inline constexpr char16_t kDisplayScaleLayout[] = u"zoom";
inline constexpr char16_t kPageSizeLayout[] = u"pagesetup";
inline constexpr char16_t kSettingsBoxLayout[] = u"boxes";
inline constexpr char16_t kDefaultSettingLayout[] = u"defaults";
inline constexpr char16_t kDpiLayout[] = u"dpi";
inline constexpr char16_t kTransparencyLayout[] = u"transparency";
// A head row without a label shows this, its placeholder replaced by the row's index.
inline constexpr char16_t kUnlabelledRowName[] = u"Row #";
inline constexpr char16_t kRowNamePlaceholder[] = u"#";

}  // namespace vexnor::texts
