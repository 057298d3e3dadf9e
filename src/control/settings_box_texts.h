// Fixed texts of the settings boxes' refresh: the boxes it lights and the item names that are
// not command words (panel_refresh_texts.h holds those the panel shares).
#pragma once

namespace vexnor::texts {

// The boxes the refresh lights, by the definition name a box's name begins with (the box
// name is the definition name, the box name separator and a page). No name is the beginning
// of another.
inline constexpr char16_t kPartBox[] = u"part";
inline constexpr char16_t kSelectionModeBox[] = u"selection";
inline constexpr char16_t kRowFontBox[] = u"rowfont";
inline constexpr char16_t kCellBox[] = u"cell";
inline constexpr char16_t kRowBox[] = u"rowtype";
inline constexpr char16_t kEventBox[] = u"event";
inline constexpr char16_t kPartKindBox[] = u"kind";
inline constexpr char16_t kBarBox[] = u"bar";
inline constexpr char16_t kBarCellBox[] = u"offsets";
inline constexpr char16_t kDocumentBox[] = u"document";
inline constexpr char16_t kNumbersBox[] = u"numbers";
inline constexpr char16_t kLineBox[] = u"line";
inline constexpr char16_t kPageBox[] = u"page";
inline constexpr char16_t kTextSizeBox[] = u"textsize";
inline constexpr char16_t kOverviewBox[] = u"overview";
// In the order the refresh lights them.
inline constexpr const char16_t* kRefreshedBoxes[] = {
    kPartBox,    kSelectionModeBox, kRowFontBox, kCellBox, kRowBox,  kEventBox,    kPartKindBox, kBarBox,
    kBarCellBox, kDocumentBox,      kNumbersBox, kLineBox, kPageBox, kTextSizeBox, kOverviewBox};

// What the overview box lights the line count of: the line entry's count (of the line entry
// panel_refresh_texts.h names), the value the line count items set.
inline constexpr char16_t kLineEntryQueryNames[] = u"count;";

}  // namespace vexnor::texts
