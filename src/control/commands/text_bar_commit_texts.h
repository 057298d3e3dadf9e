// Fixed texts of the text-bar commit: the keys of the layouts it acts in and the texts it
// builds, each spelled once.
#pragma once

#include "control/panel/panel_texts.h"
#include "engine/engine_texts.h"

namespace vexnor::commit_texts {

// ---- Layout keys (the shown layout's name up to its first '-') -------------------
// The shipped text layout asks for the text to insert.
inline constexpr char16_t kInsertionLayout[] = u"text";
inline constexpr char16_t kInsertionSizeLayout[] = u"insertsize";
inline constexpr char16_t kBlockInsertionLayout[] = u"blockfont";
inline constexpr char16_t kBarTextLayout[] = u"bartext";
inline constexpr char16_t kLyricLayout[] = u"lyrics";
inline constexpr char16_t kTypingLayout[] = u"typing";
inline constexpr char16_t kSuffixLayout[] = u"suffix";
inline constexpr char16_t kBarSuffixLayout[] = u"barsuffix";
inline constexpr char16_t kRowTextLayout[] = u"rowtext";
inline constexpr char16_t kZoomLayout[] = u"zoom";
inline constexpr char16_t kTextSizeLayout[] = u"textsize";
inline constexpr char16_t kBlockTextLayout[] = u"blocktext";
inline constexpr char16_t kBlockTextOtherLayout[] = u"blocktext2";
inline constexpr char16_t kSizePercentLayout[] = u"sizepercent";
inline constexpr char16_t kLinePercentLayout[] = u"linepercent";
inline constexpr char16_t kRowScaleLayout[] = u"rowscale";
inline constexpr char16_t kRowSizeLayout[] = u"rowsize";
inline constexpr char16_t kSettingsLayout[] = u"settings";
inline constexpr char16_t kNameGroupLayout[] = u"namegroups";
inline constexpr char16_t kAreaLayout[] = u"areas";
inline constexpr char16_t kAccountLayout[] = u"account";
// The shipped page-setup layout, whose entry list holds the paper and its margins.
inline constexpr char16_t kPageSizeLayout[] = u"pagesetup";
inline constexpr char16_t kSizeByAnchorLayout[] = u"anchorsize";

// ---- Texts the commit builds ------------------------------------------------------
// The two insertion layouts set the text and the size of what was placed freely; the block
// insertion layout the font of the selected text blocks.
inline constexpr char16_t kInsertionTextPrefix[] = u"text=";
inline constexpr char16_t kInsertionSizePrefix[] = u"size=";
inline constexpr char16_t kBlockInsertionPrefix[] = u"font=";
// Sizes typed in points, applied in layout units.
inline constexpr char16_t kSelectionSizePrefix[] = u"size=";
// A pattern text holding it after its first character names its own name group entry, so
// the list gains a row and is filled anew.
inline constexpr char16_t kNameGroupPairSeparator = u'=';
// Each character of the password shows as this in the account list.
inline constexpr char16_t kPasswordMask = texts::kMaskText[0];
// The lyric commit spreads the text over the row from the anchor's bar on: mode 1, then the
// text as the property's second field.
inline constexpr const char16_t* kDistributeKey = texts::kDistributeRowTextKey;
inline constexpr char16_t kDistributeFromAnchorBar[] = u"1\u001C";
// The zoom, and the text size, a text that is not a positive number stands for, and the placeholder value of
// the zoom message.
inline constexpr char16_t kDefaultZoom[] = u"100";
inline constexpr char16_t kZoomValue[] = u" ";
inline constexpr char16_t kZoomSeparator = texts::kZoomTextSeparator;
// The text-entry box's mode while it edits a text of its own: the lyric commit waits for it.
inline constexpr int kOwnTextEntryMode = 1;
// Page sizes outside this range (millimetres) are not stored on the two paper axes.
inline constexpr float kSmallestPaper = 10.0f;
inline constexpr float kLargestPaper = 500.0f;

}  // namespace vexnor::commit_texts
