// Fixed texts of the input commands: the selectors they apply at, the property keys they read,
// the fixed inputs and input prefixes they post, each spelled once. They are the texts the
// engine's input parser and the model's property keys accept.
#pragma once

#include "engine/engine_texts.h"
#include "model/model_texts.h"

namespace vexnor::input_texts {

// ---- Selectors (kind words, each followed by the item separator) ----------------
inline constexpr const char16_t* kEvent = texts::kEventSelector;
inline constexpr char16_t kRow[] = u"row;";
inline constexpr char16_t kBar[] = u"bar;";
inline constexpr char16_t kCell[] = u"cellinput;";
inline constexpr char16_t kGroupTarget[] = u"grouptarget;";
// The group after a bar line and the one before it.
inline constexpr char16_t kNextBar[] = u"grouptarget;nextbar;";
inline constexpr char16_t kPreviousBar[] = u"grouptarget;previousbar;";
inline constexpr char16_t kTextBlock[] = u"block;";
inline constexpr char16_t kLineEntry[] = u"lineentry;";
inline constexpr char16_t kSpan[] = u"span;";
// What was placed freely: the parts of events, the text blocks and the span shapes.
inline constexpr char16_t kInsertion[] = u"event;block;span;";
// Events are read through their layout node.
inline constexpr const char16_t* kEventQuery = texts::kDefaultQueryKind;

// ---- Values the toggles compare with and write -------------------------------
inline constexpr char16_t kOffValue[] = u"0";
inline constexpr char16_t kOnValue[] = u"1";
inline constexpr char16_t kSecondValue[] = u"2";
inline constexpr char16_t kThirdValue[] = u"3";

// ---- Event inputs -------------------------------------------------------------
inline constexpr const char16_t* kDotsKey = texts::kEventKeyDots;
inline constexpr const char16_t* kFrameKey = texts::kEventKeyHeadFrame;
inline constexpr char16_t kFrameClear[] = u"frame=0";
inline constexpr char16_t kFrameFirst[] = u"frame=1";
inline constexpr char16_t kFrameSecond[] = u"frame=2";
inline constexpr char16_t kFrameThird[] = u"frame=3";
inline constexpr char16_t kFlagOn[] = u"switch=1";
inline constexpr char16_t kFlagOff[] = u"switch=0";
inline constexpr const char16_t* kZeroKey = texts::kEventKeyZeroDuration;
inline constexpr char16_t kZeroPrefix[] = u"zero=";
inline constexpr char16_t kDotsPrefix[] = u"dots=";
inline constexpr char16_t kDotsOne[] = u"dots=1";
inline constexpr char16_t kDotsTwo[] = u"dots=2";
inline constexpr char16_t kDotsNone[] = u"dots=0";
inline constexpr char16_t kTupletNone[] = u"tuplet=0";
inline constexpr char16_t kTupletPrefix[] = u"tuplet=";
inline constexpr const char16_t* kTupletKey = texts::kEventKeyTuplet;
inline constexpr const char16_t* kTupletClear = kTupletNone;
inline constexpr char16_t kStemLengthPrefix[] = u"stemlength=";
inline constexpr char16_t kSlopePrefix[] = u"slope=";
inline constexpr char16_t kEventKindPrefix[] = u"eventkind=";
inline constexpr char16_t kOctavePrefix[] = u"octave=";
inline constexpr char16_t kSignPrefix[] = u"sign=";
inline constexpr char16_t kLabelPrefix[] = u"label=";
inline constexpr const char16_t* kValueCodeKey = texts::kKeyLink;
inline constexpr char16_t kValueCodePrefix[] = u"link=";
inline constexpr char16_t kStemPrefix[] = u"stem=";
inline constexpr char16_t kFramePrefix[] = u"frame=";
// The placed element's value code: "code" alone, or "code:text" for the element text that
// an insertion at the caret takes (a blank when the text is empty).
inline constexpr char16_t kPlacementSeparator = u':';
inline constexpr const char16_t* kPlacementDefaultText = texts::kBlankText;
inline constexpr char16_t kValueCodeClear[] = u"link=0";
// The kind of the element an insertion at the caret adds; its class is the caret's side.
inline constexpr int kPlacedElementKind = 2;
// The element style: a word sets the selected element's text, the reset word clears its style.
inline constexpr char16_t kStyleResetWord[] = u"plain";
inline constexpr char16_t kStyleResetInput[] = u"style=0";

// ---- Row inputs ---------------------------------------------------------------
inline constexpr const char16_t* kRowTypeKey = texts::kRowKeyType;
// The row read that answers the typed-row check fills this many values.
inline constexpr int kRowReadSlots = 9;
inline constexpr int kRowReadPreset = 4;
inline constexpr const char16_t* kRowMarkKey = texts::kRowKeyMarkA;
inline constexpr char16_t kRowMarkPrefix[] = u"marka=";
inline constexpr const char16_t* kRowMarkBKey = texts::kRowKeyMarkB;
inline constexpr char16_t kRowMarkBPrefix[] = u"markb=";
inline constexpr char16_t kRowTopGapPrefix[] = u"topgap=";
inline constexpr char16_t kRowNamePrefix[] = u"name=";
inline constexpr char16_t kRowFontSizePrefix[] = u"fontsize=";
inline constexpr char16_t kRowVelocityPrefix[] = u"velocity=";
inline constexpr char16_t kRowProgramPrefix[] = u"program=";
inline constexpr char16_t kRowClefPrefix[] = u"clef=";
inline constexpr char16_t kRowTuningPrefix[] = u"tuning=";
// Shown while a row label is applied: a row edit records every bar and can take a while.
inline constexpr char16_t kRowLabelStatus[] = u"Changing the row\u2026";
// The row scale by the panel's two mode items.
inline constexpr char16_t kRowScaleFirstPrefix[] = u"lengtha=";
inline constexpr char16_t kRowScaleSecondPrefix[] = u"lengthb=";
inline constexpr char16_t kRowPresetFirst[] = u"marka=1";
inline constexpr char16_t kRowPresetSecond[] = u"markb=1";

// ---- Bar, cell and group inputs ---------------------------------------------------
inline constexpr char16_t kBarNumberedOn[] = u"numbered=1";
inline constexpr char16_t kBarNumberedOff[] = u"numbered=0";
inline constexpr char16_t kBarIncomplete[] = u"incomplete=1";
inline constexpr char16_t kBarNoHeader[] = u"noheader=1";
// The one input both a bar and a cell take: the bar passes it to its cell of the selected
// row. It clears the key signature.
inline constexpr char16_t kBarAndCellKeyClear[] = u"keytext=0,";
inline constexpr char16_t kBarCopyPrefix[] = u"copysymbol=";
inline constexpr char16_t kBarTimePrefix[] = u"time=";
inline constexpr char16_t kBarRestPrefix[] = u"multirest=";
inline constexpr char16_t kBarWidenPrefix[] = u"widen=";
inline constexpr char16_t kBarLineModePrefix[] = u"linemode=";
inline constexpr const char16_t* kBarLineModeKey = texts::kBarKeyLineMode;
inline constexpr char16_t kCellNumberPrefix[] = u"cellnumber=";
inline constexpr char16_t kCellTextPrefix[] = u"text=";
inline constexpr char16_t kCellFlagPrefix[] = u"flag=";
inline constexpr char16_t kCellFlagOff[] = u"flag=0";
inline constexpr char16_t kBarLinePrefix[] = u"barline=";
inline constexpr char16_t kBarLineCopyPrefix[] = u"copysymbol=";
inline constexpr char16_t kBarLineSingle[] = u"barline=0";
inline constexpr char16_t kBarLineDouble[] = u"barline=1";
inline constexpr char16_t kBarLineEnd[] = u"barline=2";
inline constexpr char16_t kBarLineRepeat[] = u"barline=3";
inline constexpr char16_t kBarLineDashed[] = u"barline=4";
inline constexpr char16_t kBarLineRepeatBoth[] = u"barline=5";

// ---- Line-entry and text-block inputs ---------------------------------------------
inline constexpr char16_t kLineCountPrefix[] = u"count=";
inline constexpr char16_t kLineSpacingPrefix[] = u"height=";
// Percentages of lines and text blocks, the value followed by '%'.
inline constexpr char16_t kLinePercentPrefix[] = u"width=";
inline constexpr char16_t kPercentSign = u'%';
inline constexpr char16_t kBlockSizePrefix[] = u"size=";
inline constexpr char16_t kBlockAlignPrefix[] = u"align=";
inline constexpr char16_t kBlockPreset[] = u"align=1";
inline constexpr char16_t kSpanTextPrefix[] = u"text=";
// The placed elements back where their rows put them.
inline constexpr char16_t kInsertionPreset[] = u"shift=0;dx=0;dy=0";

// ---- Settings items ------------------------------------------------------------
// The values of the three switch settings that their commands flip.
inline constexpr const char16_t* kSettingToggle = texts::kSettingsToggleWord;

}  // namespace vexnor::input_texts
