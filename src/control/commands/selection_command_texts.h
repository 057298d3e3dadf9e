// Fixed texts of the selection, page, playback and click-mode commands, each spelled once.
#pragma once

namespace vexnor::selection_texts {

// Between the items of a view or layout argument; the first item names the view or layout.
inline constexpr char16_t kLayoutItemSeparator = u',';
// The views that also select: the anchor's event, the cells of its row, its whole bar.
inline constexpr char16_t kEventView[] = u"eventview";
inline constexpr char16_t kRowCellsView[] = u"rowcellsview";
inline constexpr char16_t kBarView[] = u"barview";
// A word of the selection's mode text stands between two of these.
inline constexpr char16_t kModeWordFrame[] = u";";
// The click modes the three click-mode commands set.
inline constexpr int kClickModes[3] = {1, 2, 3};

}  // namespace vexnor::selection_texts
