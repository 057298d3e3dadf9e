// Fixed texts and defaults of the page-setup form the entry list carries.
#pragma once

namespace vexnor::page_setup_texts {

// The six entries of the form, in the order the engine takes them.
inline constexpr char16_t kWidthEntry[] = u"pageWidth";
inline constexpr char16_t kHeightEntry[] = u"pageHeight";
inline constexpr char16_t kLeftEntry[] = u"marginLeft";
inline constexpr char16_t kRightEntry[] = u"marginRight";
inline constexpr char16_t kTopEntry[] = u"marginTop";
inline constexpr char16_t kBottomEntry[] = u"marginBottom";
// What an entry that is not a number gives, in millimetres.
inline constexpr float kDefaultWidth = 210.0f;
inline constexpr float kDefaultHeight = 297.0f;
inline constexpr float kDefaultSideMargin = 21.0f;
inline constexpr float kDefaultTopMargin = 18.0f;
// The orientations of ScoreEngine::setPageArea.
inline constexpr int kAskPanel = 0;
inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;

}  // namespace vexnor::page_setup_texts
