// Whole-score operations (code 105) on the line and page breaks: clearing and
// fixing the page breaks of the current paper size, and resetting the layout.
// The bars whose keyed number changes (and, for the reset, the index entries)
// are recorded first, in one undo group.
#include <memory>
#include <optional>

#include "engine/edit_group_scope.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "engine/status_overlay.h"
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

void ScoreEngine::registerWholeScoreHandler() {
  setHandler(kWholeScoreCode, [this](const WorkMessage& message) {
    {
      const ModelLock::Hold hold = modelLock.hold();
      // Without the overlay's pause: the model lock is held.
      if (links_.overlay != nullptr) links_.overlay->postBusyText(texts::kWholeScoreBusyText);
      runWholeScoreOperation(message.value);
      markChanged();
    }
    notify(kInputNotification);
    postCode(kRelayoutCode);
  });
}

void ScoreEngine::runWholeScoreOperation(TextView name) {
  if (name == texts::kClearPageBreaksOperation) {
    clearPageBreaks();
  } else if (name == texts::kFixPageBreaksOperation) {
    fixPageBreaks();
  } else if (name == texts::kResetLayoutOperation) {
    resetLayout();
  }
}

void ScoreEngine::clearPageBreaks() {
  const ModelLock::Hold hold = modelLock.hold();
  EditSlots changed;
  for (int b = 0; b < root.getPartCount(); ++b) {
    ElementOps& bar = *root.getPart(b);
    if (bar.getKeyedNumber() != kFixedPageBreak) continue;
    EditSlots::addIndex(changed.barIndices, b);
    EditSlots::addItem(changed.barTexts, bar.toPropertyText());
  }
  if (changed.barIndices.empty()) return;
  history.recordBars(changed.barIndices, EditKind::kBarsChanged, changed.barTexts, selection);
  for (int b = 0; b < root.getPartCount(); ++b) {
    ElementOps& bar = *root.getPart(b);
    if (bar.getKeyedNumber() == kFixedPageBreak) bar.setKeyedNumber(0);
  }
  markChanged();
}

void ScoreEngine::fixPageBreaks() {
  const ModelLock::Hold hold = modelLock.hold();
  // The pages must be those of the score as it stands: a page list from
  // before an edit may name bars that moved or went.
  if (layoutDirty.exchange(false)) {
    totalLength = renderer.layoutPages(defaultTimeSignature(), docTexts[texts::kBarDefaultsIndex]);
  }
  std::vector<int> lastBars;
  for (int p = 0; p < renderer.getPageCount(); ++p) {
    const LayoutLineList& page = *renderer.getPage(p);
    for (auto line = page.lines.rbegin(); line != page.lines.rend(); ++line) {
      const LayoutLine& candidate = **line;
      if (candidate.isTextLine != 0 || candidate.lineKey == LayoutLine::kHeaderLineKey) continue;
      const int bar = candidate.lastIndex;
      if (root.getPart(bar) != nullptr && root.getPart(bar)->getKeyedNumber() != kFixedPageBreak) {
        lastBars.push_back(bar);
      }
      break;
    }
  }
  if (lastBars.empty()) return;
  EditSlots changed;
  for (int bar : lastBars) {
    EditSlots::addIndex(changed.barIndices, bar);
    EditSlots::addItem(changed.barTexts, root.getPart(bar)->toPropertyText());
  }
  history.recordBars(changed.barIndices, EditKind::kBarsChanged, changed.barTexts, selection);
  for (int bar : lastBars) root.getPart(bar)->setKeyedNumber(kFixedPageBreak);
  markChanged();
}

void ScoreEngine::resetLayout() {
  const ModelLock::Hold hold = modelLock.hold();
  EditSlots changed;
  for (int b = 0; b < root.getPartCount(); ++b) {
    ElementOps& bar = *root.getPart(b);
    if (bar.getKeyedNumber() == 0) continue;
    EditSlots::addIndex(changed.barIndices, b);
    EditSlots::addItem(changed.barTexts, bar.toPropertyText());
  }
  const auto& entries = indexTable.allEntries();
  for (std::size_t e = 0; e < entries.size(); ++e) {
    EditSlots::addIndex(changed.entryIndices, static_cast<int>(e));
    EditSlots::addItem(changed.entryTexts, entries[e]->toAttributeText());
  }
  if (!changed.barIndices.empty() || !changed.entryIndices.empty()) {
    history.record(EditKind::kBarsChanged, std::move(changed), selection);
  }

  settings.paramList = texts::kResetLayoutText;
  settings.setScalePercent(FileUtil::defaultPercent);
  settings.value8 = kDefaultLineFill;
  settings.layoutPercent = kDefaultLayoutPercent;
  settings.pagePercent = kDefaultPagePercent;
  for (const std::unique_ptr<IndexEntry>& entry : entries) {
    entry->count = 0;
    entry->setPieceText(texts::kResetSpacingText);
    entry->numberText = texts::kResetNumberText;
  }
  for (int b = 0; b < root.getPartCount(); ++b) {
    ElementOps& bar = *root.getPart(b);
    if (bar.getKeyedNumber() != 0) bar.setKeyedNumber(0);
  }
  applyFonts();
  relayoutAllBars();
  markChanged();
}

}  // namespace vexnor
