// Whole-score operations (code 105) on the line and page breaks: clearing and
// fixing the page breaks of the current paper size, and resetting the layout.
// The bars whose keyed number changes (and, for the reset, the index entries)
// are recorded first, in one undo group.
#include "engine/edits/page_break_edit.h"

#include <memory>
#include <vector>

#include "engine/engine_texts.h"
#include "engine/score_document.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/file_util.h"
#include "layout/layout_line.h"
#include "layout/layout_line_list.h"
#include "model/document_settings.h"
#include "model/element_ops.h"
#include "model/index_entry.h"

namespace vexnor {
namespace {

// The layout percentages the settings line starts with.
constexpr int kDefaultLineFill = 75;
constexpr int kDefaultLayoutPercent = 100;
constexpr int kDefaultPagePercent = 60;

}  // namespace

// A name that matches none of the three operations changes and records nothing.
void PageBreakEdit::run(TextView name) {
  if (name == texts::kClearPageBreaksOperation) {
    clearPageBreaks();
  } else if (name == texts::kFixPageBreaksOperation) {
    fixPageBreaks();
  } else if (name == texts::kResetLayoutOperation) {
    resetLayout();
  }
}

// Works in two passes over the bars: the first only reads, so the history gets each bar's text
// with its break still in it, and the second sets the numbers to 0.
void PageBreakEdit::clearPageBreaks() {
  EditSlots changed;
  for (int b = 0; b < doc_.root.getPartCount(); ++b) {
    ElementOps& bar = *doc_.root.getPart(b);
    // Bars with another keyed number are left alone here, whereas resetLayout zeroes every nonzero
    // one.
    if (bar.getKeyedNumber() != ScoreEngine::kFixedPageBreak) continue;
    EditSlots::addIndex(changed.barIndices, b);
    EditSlots::addItem(changed.barTexts, bar.toPropertyText());
  }
  // Without a fixed break there is no undo step and the score is not marked as changed.
  if (changed.barIndices.empty()) return;
  doc_.history.recordBars(changed.barIndices, EditKind::kBarsChanged, changed.barTexts, doc_.selection);
  for (int b = 0; b < doc_.root.getPartCount(); ++b) {
    ElementOps& bar = *doc_.root.getPart(b);
    if (bar.getKeyedNumber() == ScoreEngine::kFixedPageBreak) bar.setKeyedNumber(0);
  }
  engine_.markChanged();
}

// Takes at most one bar from each page, the last bar of its lowest line of music, and gives the
// bars found the fixed break number after their old texts are recorded.
void PageBreakEdit::fixPageBreaks() {
  // The pages must be those of the score as it stands: a page list from
  // before an edit may name bars that moved or went.
  if (engine_.takeLayoutDirty()) {
    doc_.totalLength =
        doc_.renderer.layoutPages(engine_.defaultTimeSignature(), doc_.docTexts[texts::kBarDefaultsIndex]);
  }
  std::vector<int> lastBars;
  for (int p = 0; p < doc_.renderer.getPageCount(); ++p) {
    const LayoutLineList& page = *doc_.renderer.getPage(p);
    // Lines are walked from the bottom up, passing over text lines and the header line. If a
    // page's lines end at bars 4 and 8 and a text line follows, the text line is skipped and bar 8
    // is chosen.
    for (auto line = page.lines.rbegin(); line != page.lines.rend(); ++line) {
      const LayoutLine& candidate = **line;
      if (candidate.isTextLine != 0 || candidate.lineKey == LayoutLine::kHeaderLineKey) continue;
      const int bar = candidate.lastIndex;
      // A bar that already has the fixed break is not collected, but the break below still ends
      // the walk, so the page does not fall back to a higher line. Fixing the same pages twice
      // therefore records nothing the second time.
      if (doc_.root.getPart(bar) != nullptr &&
          doc_.root.getPart(bar)->getKeyedNumber() != ScoreEngine::kFixedPageBreak) {
        lastBars.push_back(bar);
      }
      break;
    }
  }
  if (lastBars.empty()) return;
  EditSlots changed;
  // The property text has to be read before the keyed number is set, or undo would bring back the
  // new break.
  for (int bar : lastBars) {
    EditSlots::addIndex(changed.barIndices, bar);
    EditSlots::addItem(changed.barTexts, doc_.root.getPart(bar)->toPropertyText());
  }
  doc_.history.recordBars(changed.barIndices, EditKind::kBarsChanged, changed.barTexts, doc_.selection);
  for (int bar : lastBars) doc_.root.getPart(bar)->setKeyedNumber(ScoreEngine::kFixedPageBreak);
  engine_.markChanged();
}

// Unlike the other two operations this one has no early return: the settings are reset, the bars
// laid out again and the score marked as changed even when there was nothing to record.
void PageBreakEdit::resetLayout() {
  EditSlots changed;
  for (int b = 0; b < doc_.root.getPartCount(); ++b) {
    ElementOps& bar = *doc_.root.getPart(b);
    if (bar.getKeyedNumber() == 0) continue;
    EditSlots::addIndex(changed.barIndices, b);
    EditSlots::addItem(changed.barTexts, bar.toPropertyText());
  }
  const auto& entries = doc_.indexTable.allEntries();
  // Every entry is recorded, whatever its values, because the loop further down resets them all.
  // The index is the entry's place in the whole table.
  for (std::size_t e = 0; e < entries.size(); ++e) {
    EditSlots::addIndex(changed.entryIndices, static_cast<int>(e));
    EditSlots::addItem(changed.entryTexts, entries[e]->toAttributeText());
  }
  // Bars and entries share one set of slots and so one record, which is made if either list has
  // something in it.
  if (!changed.barIndices.empty() || !changed.entryIndices.empty()) {
    doc_.history.record(EditKind::kBarsChanged, std::move(changed), doc_.selection);
  }

  doc_.settings.paramList = texts::kResetLayoutText;
  doc_.settings.setScalePercent(FileUtil::defaultPercent);
  doc_.settings.value8 = kDefaultLineFill;
  doc_.settings.layoutPercent = kDefaultLayoutPercent;
  doc_.settings.pagePercent = kDefaultPagePercent;
  // Only the entries' fields change; none is added, removed or moved, so the indices recorded
  // above still fit.
  for (const std::unique_ptr<IndexEntry>& entry : entries) {
    entry->count = 0;
    entry->setPieceText(texts::kResetSpacingText);
    entry->numberText = texts::kResetNumberText;
  }
  for (int b = 0; b < doc_.root.getPartCount(); ++b) {
    ElementOps& bar = *doc_.root.getPart(b);
    if (bar.getKeyedNumber() != 0) bar.setKeyedNumber(0);
  }
  // Fonts and bar layout come last, once the settings, entries and keyed numbers have their reset
  // values; run earlier, they would work from the old ones.
  engine_.applyFonts();
  engine_.relayoutAllBars();
  engine_.markChanged();
}

}  // namespace vexnor
