// Items that both the window panel and the settings boxes light from what the selection's
// anchor addresses: its font and size, and the percent share of its text block, row or line.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class PanelItemChanges;
class ScoreEngine;

namespace anchor_items {

// Lights the font items (and the size items when asked) of the selected object of the kind;
// returns its size in whole points, or its size text when that is no number.
Text lightFont(ScoreEngine& engine, PanelItemChanges& changes, TextView kind, bool lightSize);
// The same for the object the anchor addresses.
Text lightAnchorFont(ScoreEngine& engine, PanelItemChanges& changes);
// Lights the percent item with the share of the anchor's text block, else of its row, or of the
// row's whole line while the whole-line switch is on; returns that share.
Text lightPercent(ScoreEngine& engine, PanelItemChanges& changes, int wholeLineSwitch);

}  // namespace anchor_items
}  // namespace vexnor
