// Documents: emptying the score, a new document, open, save with its backup
// copy, reload of a handed-over text, and the autosave (codes 3, 4, 33, 73).
#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/autosave_files.h"
#include "engine/document_file_names.h"
#include "engine/document_loader.h"
#include "engine/engine_texts.h"
#include "engine/failure_notice.h"
#include "engine/score_engine.h"
#include "engine/status_overlay.h"
#include "foundation/common_util.h"
#include "foundation/diagnostics.h"
#include "foundation/file_util.h"
#include "foundation/stored_text_list.h"
#include "foundation/text_file_util.h"
#include "foundation/write_refusal.h"
#include "model/document_settings.h"
#include "model/element_ops.h"

namespace vexnor {
namespace {

using Reason = DocumentLoader::Reason;

// Every document text of a new document: empty, but the time signature.
Text newDocumentSettingsText() {
  Text text;
  for (int i = 0; i < texts::kDocumentTextCount; ++i) {
    text.append(texts::kDocumentTextKeys[i]).push_back(texts::kSettingsKeySeparator);
    if (i == texts::kTimeSignatureIndex) text += texts::kDefaultFraction;
    text += texts::kSettingsItemSeparator;
  }
  return text;
}

// What failed and, where the system tells, why: "... not saved to score.vxd: read-only file
// system. ...".
Text saveFailureNotice(TextView path) {
  Text reason = WriteRefusal::reason(path);
  if (reason.empty()) reason = texts::kSaveFailedUnknownReason;
  return fileFailureNotice(texts::kSaveFailedStart, path, texts::kSaveFailedReasonSeparator, reason,
                           texts::kSaveFailedEnd);
}

const char16_t* refusalStatus(Reason reason) {
  switch (reason) {
    case Reason::kMissingFile:
      return texts::kOpenMissingStatus;
    case Reason::kNewerVersion:
      return texts::kOpenNewerStatus;
    case Reason::kUnreadableVersion:
      return texts::kOpenUnreadableVersionStatus;
    case Reason::kNoBar:
      return texts::kOpenNoBarStatus;
    case Reason::kTooLarge:
      return texts::kOpenTooLargeStatus;
    case Reason::kIncomplete:
      return texts::kOpenIncompleteStatus;
    default:
      return texts::kOpenNotDocumentStatus;
  }
}

// The application state's loading flag, set for one load however it ends.
class LoadingScope {
 public:
  explicit LoadingScope(CommonUtil& state) : state_(state) { state_.loadingDocument = true; }
  ~LoadingScope() { state_.loadingDocument = false; }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

 private:
  CommonUtil& state_;
};

}  // namespace

void ScoreEngine::registerDocumentHandlers() {
  setHandler(kNewDocumentCode, [this](const WorkMessage&) {
    // The document is closed: the controller asked about unsaved changes first.
    removeAutosaves(doc_.settings.documentId);
    newDocument();
    postCode(kRelayoutCode);
  });
  setHandler(kOpenCode, [this](const WorkMessage& message) {
    if (links_.overlay != nullptr) links_.overlay->postText(texts::kOpeningStatus, TextView());
    if (message.a == texts::kOpenAsNewMarker) {
      loadAsNew(message.value);
    } else {
      loadDocument(message.value);
    }
    notify(kOpenNotification);
    postCode(kRelayoutCode);
  });
  setHandler(kSaveCode, [this](const WorkMessage& message) {
    std::optional<WorkMessage> waiting = std::exchange(waitingCommand_, std::nullopt);
    const TextView afterFailure = waiting ? TextView(waiting->a) : TextView();
    bool saved = false;
    if (message.a == texts::kNoSaveMarker) {
      // The user chose no file: the command that waited for this save does not follow.
      if (!afterFailure.empty()) showStatus(afterFailure);
    } else {
      saved = saveDocument(message.value, afterFailure);
    }
    notify(kSaveNotification);
    currentCode_ = 0;
    if (waiting && saved && !modified_) dispatchDeferredCommand(waiting->value);
  });
  setHandler(kReloadCode, [this](const WorkMessage& message) {
    reloadDocument(message.value, message.a);
    notify(kReloadNotification);
    postCode(kRelayoutCode);
  });
  autosave_ = [this] { writeAutosave(); };
}

std::array<int, 2> ScoreEngine::defaultPaperSize() const {
  const int width = appState_.pageWidthMm.load();
  const int height = appState_.pageHeightMm.load();
  if (width <= 0 || height <= 0) return {kDefaultPaperWidthMm, kDefaultPaperHeightMm};
  return {width, height};
}

void ScoreEngine::clearDocument() {
  const ModelLock::Hold hold = modelLock_.hold();
  doc_.textBlocks.clearBlocks();
  doc_.rows.clear();
  // The bars are taken out, unreachable from then on, and freed when the
  // engine is idle; bars still waiting from an earlier clear go now, so at
  // most one replaced document waits.
  replacedBars_ = std::make_shared<std::vector<std::unique_ptr<ElementOps>>>(doc_.root.takeParts());
  doc_.indexTable.clear();
  doc_.selection.clear();
  doc_.history.clear();
  doc_.history.setByteLimit(static_cast<std::size_t>(std::max(1, appState_.historyMegabytes.load())) << 20);
  doc_.settings.paramList = texts::kPropertyFieldSeparator;
  appState_.barSerial = 0;
}

void ScoreEngine::releaseReplacedDocument() {
  std::shared_ptr<void> replaced;
  {
    const ModelLock::Hold hold = modelLock_.hold();
    replaced = std::move(replacedBars_);
  }
}

void ScoreEngine::newDocument() {
  const ModelLock::Hold hold = modelLock_.hold();
  // Saving the new document must not write over the one it replaced.
  documentPath_.clear();
  appState_.documentPath.set(Text());
  clearDocument();
  doc_.settings.parse(FileUtil::defaultPercent, true, TextView());
  doc_.areas.clear();
  const auto [width, height] = defaultPaperSize();
  doc_.paperWidthMm = width;
  doc_.paperHeightMm = height;
  insertRowGroup(0, Text(texts::kGroupBeforePrefix) + texts::kNewDocumentGroupKind, TextView());
  doc_.textBlocks.createDefaultBlocks();
  applySettingsText(newDocumentSettingsText(), 0);
  setPageAreaFromRecord(static_cast<float>(doc_.paperWidthMm), static_cast<float>(doc_.paperHeightMm),
                        doc_.areas.getOrCreateArea(doc_.paperWidthMm, doc_.paperHeightMm));
  doc_.renderer.pages.clear();
  doc_.renderer.resetPages();
  clearPageLines();
  tickCount_ = 0;
  doc_.selection.selectionEnabled = true;
  insertBar(0);
  showPage(0);
  doc_.history.clear();
  markChanged();
  // Nothing in a new document is the user's yet: opening or dropping a file over it asks nothing.
  modified_ = false;
}

int ScoreEngine::loadDocument(TextView path) {
  const int result = loadAt(path, false);
  if (result == DocumentLoader::kLoaded && links_.recent != nullptr) links_.recent->moveToFront(path);
  return result;
}

int ScoreEngine::loadAsNew(TextView path) { return loadAt(path, false, true); }

int ScoreEngine::loadAt(TextView path, bool relayout, bool asNew) {
  return runLoader([&](DocumentLoader& loader) { return loader.load(*this, path, 0, -1, -1); }, path,
                   relayout, asNew);
}

int ScoreEngine::loadText(std::string utf8) {
  return runLoader([&](DocumentLoader& loader) { return loader.loadText(*this, std::move(utf8), 0, -1, -1); },
                   TextView(), false, true);
}

int ScoreEngine::runLoader(const std::function<int(DocumentLoader&)>& read, TextView path, bool relayout,
                           bool asNew) {
  // Whatever the load leaves, the playback file no longer shows it.
  midiStale_ = true;
  DocumentLoader loader(appState_);
  int result = DocumentLoader::kNotDocument;
  const std::int64_t closingId = doc_.settings.documentId;
  {
    const LoadingScope loading(appState_);
    try {
      result = read(loader);
    } catch (const std::exception& failure) {
      diagnostics::report(std::string("reading a document failed: ") + failure.what());
      // A score read in part must not be saved over any file: it goes.
      if (loader.emptiedEngine()) newDocument();
      showStatus(texts::kOpenFailedStatus);
      return DocumentLoader::kNotDocument;
    }
    if (result == DocumentLoader::kLoaded) {
      const ModelLock::Hold hold = modelLock_.hold();
      doc_.indexTable.selectGroup(doc_.paperWidthMm, doc_.paperHeightMm);
      showPage(0);
      if (relayout) {
        relayoutAllBars();
        markChanged();
      }
      documentPath_ = asNew ? Text() : Text(path);
      appState_.documentPath.set(documentPath_);
      tickCount_ = 0;
      modified_ = false;
      keepUserFile(path);
    }
  }
  // The replaced document is closed; the same document opened again (one
  // of its autosaves, to recover work) keeps its other slots.
  if (result == DocumentLoader::kLoaded && doc_.settings.documentId != closingId) removeAutosaves(closingId);
  if (result != DocumentLoader::kLoaded) showStatus(refusalStatus(loader.reason()));
  return result;
}

bool ScoreEngine::saveDocument(TextView requested) { return saveDocument(requested, TextView()); }

bool ScoreEngine::saveDocument(TextView requested, TextView afterFailure) {
  const auto fail = [this, afterFailure](Text notice) {
    if (!afterFailure.empty()) {
      if (!notice.empty()) notice += u' ';
      notice += afterFailure;
    }
    if (!notice.empty()) showStatus(notice);
    return false;
  };
  const Text path = requested.empty() ? documentPath() : Text(requested);
  if (path.empty()) return fail(Text());
  if (DocumentLoader::checkFile(path) == Reason::kNewerVersion) return fail(texts::kSaveNewerStatus);
  // The previous content is kept before the file is replaced; without a
  // copy the save still goes on.
  const bool backupFailed =
      TextFileUtil::fileExists(path) &&
      !TextFileUtil::keepBeforeReplacing(path, DocumentFileNames::backupPath(appState_.userDataDir, path));
  std::string text;
  std::uint64_t editsWritten = 0;
  {
    const ModelLock::Hold hold = modelLock_.hold();
    text = serialiseStateUtf8();
    editsWritten = editCount_;
  }
  if (!TextFileUtil::writeUtf8TextFile(text, path)) return fail(saveFailureNotice(path));
  {
    const ModelLock::Hold hold = modelLock_.hold();
    documentPath_ = path;
    appState_.documentPath.set(path);
    if (editCount_ == editsWritten) modified_ = false;
  }
  keepUserFile(path);
  // The file holds the document now.
  removeAutosaves(doc_.settings.documentId);
  if (links_.recent != nullptr) links_.recent->moveToFront(path);
  if (backupFailed) showStatus(texts::kBackupFailedStatus);
  return true;
}

int ScoreEngine::reloadDocument(TextView path, TextView text) {
  if (path.empty() || !TextFileUtil::writeTextFile(text, path)) {
    showStatus(texts::kReloadWriteFailedStatus);
    return DocumentLoader::kNotDocument;
  }
  return loadAt(path, true);
}

bool ScoreEngine::writeAutosave() {
  std::string text;
  std::int64_t documentId = 0;
  {
    const ModelLock::Hold hold = modelLock_.hold();
    text = serialiseStateUtf8();
    documentId = doc_.settings.documentId;
  }
  const std::vector<Text> kept = userFiles();
  AutosaveFiles::removeStale(appState_.userDataDir, kept);
  const std::optional<Text> slot = AutosaveFiles::nextSlot(appState_.userDataDir, documentId, kept);
  if (slot && TextFileUtil::writeUtf8TextFile(text, *slot)) return true;
  showStatus(texts::kAutosaveFailedStatus);
  return false;
}

std::vector<Text> ScoreEngine::userFiles() const {
  std::vector<Text> files = userFiles_;
  if (links_.recent != nullptr) {
    for (Text& entry : links_.recent->entries()) files.push_back(std::move(entry));
  }
  return files;
}

void ScoreEngine::keepUserFile(TextView path) {
  if (path.empty() || std::find(userFiles_.begin(), userFiles_.end(), path) != userFiles_.end()) return;
  userFiles_.emplace_back(path);
}

void ScoreEngine::removeAutosaves(std::int64_t documentId) {
  AutosaveFiles::remove(appState_.userDataDir, documentId, userFiles());
}

void ScoreEngine::showStatus(TextView text) {
  if (links_.overlay == nullptr) return;
  // The notice waits for its button, so the user reads it whatever comes after.
  links_.overlay->postText(text, failureNoticeItems(text));
}

}  // namespace vexnor
