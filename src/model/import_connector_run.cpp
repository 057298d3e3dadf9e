#include "model/import_connector_run.h"

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/element_record.h"
#include "model/layout_node.h"

namespace vexnor {

namespace {

ElementRecord* cellAt(ImportConnectorRun::CellList cells, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= cells.size()) return nullptr;
  return cells[static_cast<std::size_t>(index)].get();
}

// The lists of the main part that open and close a run.
constexpr int kStartList = 2;
constexpr int kEndList = 3;

// One connector item on the main part of the event, in the numbered list.
void mark(LayoutNode& node, int list, TextView text) {
  node.findMainPart();
  if (node.mainPart == nullptr) return;
  node.mainPart->editLinks(list).insertItem(ConnectorPainter::kAppend, 0, 0, 0, text,
                                            texts::kImportRunFontSpec,
                                            numbers::formatFloat(CommonUtil::symbolFontSize.load()));
}

}  // namespace

void ImportConnectorRun::addBar(CellList cells) {
  ElementRecord* head = cellAt(cells, headRow_);
  ElementRecord* content = nullptr;
  for (int below = kContentRowReach; below >= 1; --below) {
    ElementRecord* cell = cellAt(cells, headRow_ + below);
    if (cell == nullptr) continue;
    cell->updateEmptyFlag();
    if (!cell->isEmpty && content == nullptr) content = cell;
  }
  const bool hasContent = content != nullptr;

  if (hasContent && !inRun_) {
    if (head != nullptr && !head->events.empty() && !content->events.empty()) {
      mark(*head->events.front(), kStartList, texts::kImportRunHeadStartText);
      mark(*content->events.front(), kStartList, texts::kImportRunContentStartText);
    }
  } else if (!hasContent && inRun_ && !firstBar_) {
    if (lastHead_ != nullptr && lastContent_ != nullptr && !lastHead_->events.empty() &&
        !lastContent_->events.empty()) {
      mark(*lastHead_->events.back(), kEndList, texts::kImportRunHeadEndText);
      mark(*lastContent_->events.back(), kEndList, texts::kImportRunContentEndText);
    }
  }
  inRun_ = hasContent;
  firstBar_ = false;
  lastHead_ = head;
  lastContent_ = content;
}

}  // namespace vexnor
