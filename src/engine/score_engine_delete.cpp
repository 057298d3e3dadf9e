// Deleting what is selected (codes 69 and 70): the handlers and the
// operations, which run the selection deletion edit under the model lock.
#include <optional>

#include "engine/edits/selection_delete_edit.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/text_helpers.h"

namespace vexnor {

// Field a carries the key, optionally followed by the separator and a mode; field value carries
// the kind.
void ScoreEngine::registerDeleteHandlers() {
  setHandler(kDeleteSelectionCode, [this](const WorkMessage& message) {
    const std::size_t cut = message.a.find(texts::kDeletionModeSeparator);
    // Without a separator cut is npos, so the key is the whole field and the mode stays unset.
    const TextView key = TextView(message.a).substr(0, cut);
    const std::optional<int> mode = cut == Text::npos
                                        ? std::nullopt
                                        : TextHelpers::integerValue(TextView(message.a).substr(
                                              cut + TextView(texts::kDeletionModeSeparator).size()));
    // The key is a view into the message, which is enough because the deletion runs before the
    // handler returns.
    deleteSelection(message.value, key, mode);
  });
  setHandler(kDeleteBackwardCode, [this](const WorkMessage& message) {
    deleteBackward(TextHelpers::integerValue(message.a));
    // Posted even when the field gave no mode and nothing was deleted.
    postCode(kRelayoutCode);
  });
}

void ScoreEngine::deleteSelection(TextView kind, TextView key, std::optional<int> mode) {
  const ModelLock::Hold hold = modelLock_.hold();
  SelectionDeleteEdit(*this, doc_).run(kind, key, mode);
}

// deleteSelectedElements takes the model lock again while it is held here, so the lock must allow
// the same thread to hold it twice.
void ScoreEngine::deleteBackward(std::optional<int> mode) {
  if (!mode) return;
  const ModelLock::Hold hold = modelLock_.hold();
  deleteSelectedElements(*mode, texts::kDeleteBackwardKey);
}

void ScoreEngine::deleteBars() {
  const ModelLock::Hold hold = modelLock_.hold();
  SelectionDeleteEdit(*this, doc_).deleteBars();
}

void ScoreEngine::deleteRows() {
  const ModelLock::Hold hold = modelLock_.hold();
  SelectionDeleteEdit(*this, doc_).deleteRows();
}

// Takes its row from the argument, so the caller can name a row directly.
void ScoreEngine::deleteRowAt(int row) {
  const ModelLock::Hold hold = modelLock_.hold();
  SelectionDeleteEdit(*this, doc_).deleteRowAt(row);
}

void ScoreEngine::deleteBlocks() {
  const ModelLock::Hold hold = modelLock_.hold();
  SelectionDeleteEdit(*this, doc_).deleteBlocks();
}

}  // namespace vexnor
