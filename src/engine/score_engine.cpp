/*
 * Builds the engine and holds the operations its handlers share. The constructor ties the document
 * to the back surface, then registers handlers and importers before any thread runs. Undo,
 * property and paste messages change the score, notify the window and then post a relayout, so
 * drawing waits for a later turn.
 */
#include "engine/score_engine.h"

#include <memory>
#include <utility>

#include "engine/deferred_command_sink.h"
#include "engine/engine_texts.h"
#include "engine/engine_window.h"
#include "engine/gp6/gpx_score_importer.h"
#include "engine/score_xml_score_importer.h"
#include "engine/text_notation/text_notation_score_importer.h"
#include "foundation/common_util.h"
#include "layout/text_block.h"
#include "model/document_settings.h"
#include "model/element_ops.h"
#include "model/item_record.h"

namespace vexnor {

// backHub_ is declared before doc_ because the document keeps its address.
ScoreEngine::ScoreEngine(CommonUtil& appState, DocumentSettings& settings, const FontRegistry& fonts,
                         Links links, const WorkerClock& clock)
    : appState_(appState),
      backHub_(fonts),
      frontHub_(fonts),
      doc_(appState, settings, backHub_),
      links_(links),
      clock_(clock) {
  // The view redraws only what changed since its last frame.
  backHub_.setRetainedScreen(true);
  registerOwnHandlers();
  // Every kind of file the import step knows imports into this engine.
  setImporter(ScoreImporter::Kind::kScoreXml, std::make_shared<ScoreXmlScoreImporter>(*this));
  setImporter(ScoreImporter::Kind::kTextNotation, std::make_shared<TextNotationScoreImporter>(*this));
  setImporter(ScoreImporter::Kind::kGuitarPro, std::make_shared<GpxScoreImporter>(*this));
}

ScoreEngine::~ScoreEngine() {
  // The thread member joins when it goes; it must find the stop code.
  if (thread_.isAlive()) queue_.post(kStopCode);
}

void ScoreEngine::registerOwnHandlers() {
  setHandler(kRepaintCode, [this](const WorkMessage&) { notify(kRepaintNotification); });
  setHandler(kUndoCode, [this](const WorkMessage&) { undoNewestGroup(); });
  setHandler(kSecondUndoCode, [this](const WorkMessage&) { undoNewestGroup(); });
  setHandler(kDeferredCommandCode, [this](const WorkMessage& message) { runDeferredCommand(message); });
  registerViewHandlers();
  registerDocumentHandlers();
  registerRelayoutHandlers();
  registerMidiHandlers();
  registerExportHandlers();
  registerInputHandlers();
  registerPairedMarkHandler();
  registerWholeScoreHandler();
  registerDeleteHandlers();
  registerAlignHandler();
  // The relayout code is coalesced: with two edits queued, the second one's post replaces the
  // first one's, and the score is laid out once after both.
  setHandler(kPropertyCode, [this](const WorkMessage& message) {
    applyProperty(message.value, message.a);
    notify(kInputNotification);
    postCode(kRelayoutCode);
  });
  setHandler(kInsertFromTextCode, [this](const WorkMessage& message) {
    insertFromText(message.value, message.a);
    notify(kInputNotification);
    postCode(kRelayoutCode);
  });
}

// Atomics need no lock here, but undo calls this under its hold so that nobody holding the lock
// sees the undone score with old flags.
void ScoreEngine::markChanged() {
  ++editCount_;
  layoutDirty_ = true;
  modified_ = true;
  midiStale_ = true;
}

// Lays out at once, without clearing layoutDirty_ or publishing a frame.
void ScoreEngine::relayoutAllBars() {
  const ModelLock::Hold hold = modelLock_.hold();
  for (int i = 0; i < doc_.root.getPartCount(); ++i) doc_.root.getPart(i)->layout(doc_.rows);
}

// Applies fonts only; laying the bars out again is left to the caller.
void ScoreEngine::applyFonts() {
  const ModelLock::Hold hold = modelLock_.hold();
  for (int i = 0; i < doc_.textBlocks.size(); ++i) {
    TextBlock& block = *doc_.textBlocks.at(i);
    block.applyFont();
    block.applyScaledFont();
  }
  doc_.rows.renumberItems();
  for (int i = 0; i < doc_.rows.itemCount(); ++i) doc_.rows.getItem(i)->applyFont(&backHub_);
}

// The returned copy is made before the hold ends, so it stays valid when the path changes later.
Text ScoreEngine::documentPath() const {
  const ModelLock::Hold hold = modelLock_.hold();
  return documentPath_;
}

// Calls the window on the caller's own thread, so the model lock must be released first; without a
// window the code is dropped.
void ScoreEngine::notify(int code) {
  if (links_.window != nullptr) links_.window->onEngineEvent(code);
}

void ScoreEngine::undoNewestGroup() {
  {
    // This block ends the hold before the window is notified.
    const ModelLock::Hold hold = modelLock_.hold();
    doc_.history.undo(doc_.root, doc_.rows, doc_.selection, doc_.textBlocks, doc_.indexTable,
                      &doc_.settings.shiftGroups);
    markChanged();
  }
  notify(kUndoNotification);
  postCode(kRelayoutCode);
}

// Only one command can wait: a second one arriving before the save replaces the first.
void ScoreEngine::runDeferredCommand(const WorkMessage& message) {
  if (!modified_) {
    dispatchDeferredCommand(message.value);
    return;
  }
  // Re-posting it until the changes were gone would spin for as long as a save failed, and
  // run it (a quit, an open) at some later save the user made for another reason.
  waitingCommand_ = message;
}

// Without a command sink the command is dropped.
void ScoreEngine::dispatchDeferredCommand(TextView command) {
  if (links_.commands != nullptr) links_.commands->dispatch(texts::kDeferredCommandPrefix + Text(command), 0);
}

}  // namespace vexnor
