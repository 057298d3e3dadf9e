// Lyric-style entry: a text spread over a sub-row, one token per event of
// its group head, bar after bar.
#include "engine/edits/lyric_edit.h"

#include "engine/engine_texts.h"
#include "engine/lyric_tokens.h"
#include "engine/score_document.h"
#include "engine/score_engine.h"
#include "engine/selection_path.h"
#include "engine/token_events.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "layout/element_painter.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/property_item.h"

namespace vexnor {
namespace {

// Part kinds that open and close a run whose events take no token.
constexpr int kOpensRun = 1;
constexpr int kClosesRun = -1;

// True as soon as one part of the event has the kind. An event without parts gives false, so it
// neither opens nor closes a run.
bool hasPartOfKind(const LayoutNode& event, int kind) {
  for (const auto& part : event.parts) {
    if (part->kind == kind) return true;
  }
  return false;
}

}  // namespace

// When the bar lacks either cell, position and open come back untouched, so the bar uses up no
// token and a run opened earlier continues past it.
int LyricEdit::distributeText(ElementOps& bar, const ElementRecord* headCell, ElementRecord* subCell,
                              const LyricTokens& tokens, int position, TextView defaultText, bool& open) {
  if (headCell == nullptr || subCell == nullptr) return position;
  // The cell is rebuilt from nothing, so its old events are lost and a head cell without events
  // leaves it empty.
  subCell->events.clear();
  // The row type is found by looking for the cell's own address among the bar's records, and stays
  // 0 when no record matches.
  int rowType = 0;
  for (int r = 0; r < bar.cellCount(); ++r) {
    if (bar.getRecord(r) == subCell) rowType = doc_.rows.getItemType(r);
  }
  for (int i = 0; i < headCell->eventCount(); ++i) {
    const LayoutNode& event = *headCell->getNode(i);
    Text token = texts::kLyricPlaceholder;
    // open still holds the state from before this event, since its own parts are looked at only
    // after the insert. With four events where the second opens a run and the third closes it, the
    // first, second and fourth take tokens and the third gets the placeholder.
    if (!open && !takesNoToken(event)) {
      LyricTokens::Token read = tokens.next(position);
      position = read.position;
      token = TextHelpers::replaceAll(read.text, texts::kTokenRemovalText, u"");
      // A token that ends up empty here has still been used up, because position has already moved
      // on.
      if (token.empty() || token == texts::kEmptyTokenWord) token = texts::kLyricPlaceholder;
    }
    token = TextHelpers::replaceAll(token, texts::kTokenSecondRemovalText, u"");
    subCell->insertNode(rowType, i, event.valueCode, 0, event.dots, event.tupletCode, 0, event.zeroDuration,
                        token, defaultText, 1);
    // The opening kind is tested first, so an event with parts of both kinds leaves the run open.
    if (hasPartOfKind(event, kOpensRun)) {
      open = true;
    } else if (hasPartOfKind(event, kClosesRun)) {
      open = false;
    }
  }
  bar.layout(doc_.rows);
  return position;
}

void LyricEdit::run(TextView text) {
  SelectionPath path = unsetSelectionPath();
  if (doc_.selection.getAnchorPath(path) < 2) return;
  const int first = path[0];
  const int row = path[1];
  const ItemRecord* subRow = doc_.rows.getItem(row);
  const int head = doc_.rows.groupHeadIndex(row);
  // The head row itself is refused: both cells would be the same one, and clearing it would
  // destroy the events about to be read.
  if (doc_.root.getPart(first) == nullptr || subRow == nullptr || head < 0 || head == row ||
      !ItemRecord::isTypeOneOrThree(subRow->type)) {
    return;
  }
  Text defaultText;
  PropertyItem::append(defaultText, texts::kKeyFont, subRow->fontSpec);
  PropertyItem::append(defaultText, texts::kKeySize, numbers::formatFloat(subRow->fontSize));
  // Every bar from the anchor's on may change: undo needs their texts.
  Text indices;
  Text barTexts;
  for (int b = first; b < doc_.root.getPartCount(); ++b) {
    EditSlots::addIndex(indices, b);
    EditSlots::addItem(barTexts, doc_.root.getPart(b)->toPropertyText());
  }
  doc_.history.recordBars(indices, EditKind::kBarsChanged, barTexts, doc_.selection);
  const LyricTokens tokens(text, texts::kTokenAttachSet, engine_.applicationState().trailingPunctuation);
  int position = -1;
  bool open = false;
  // position and open live outside the loop, so the text and an open run carry over bar lines. The
  // loop has no early exit when the tokens run out, so later cells are refilled too.
  for (int b = first; b < doc_.root.getPartCount(); ++b) {
    ElementOps& bar = *doc_.root.getPart(b);
    position =
        distributeText(bar, bar.getRecord(head), bar.getRecord(row), tokens, position, defaultText, open);
  }
}

}  // namespace vexnor
