#include "control/commands/file_commands.h"

#include <optional>
#include <span>

#include "control/command_call.h"
#include "control/command_controller.h"
#include "control/commands/document_name_check.h"
#include "control/commands/file_command_texts.h"
#include "control/control_texts.h"
#include "control/panel/entry_list_panel.h"
#include "control/panel/panel_item_table.h"
#include "control/panel/panel_layout_store.h"
#include "control/panel/text_entry_area.h"
#include "control/panel/window_panel.h"
#include "control/render/render_worker.h"
#include "control/web/request_worker.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/file_util.h"
#include "foundation/main_thread_invoker.h"
#include "foundation/text_codec.h"
#include "foundation/text_file_util.h"

namespace vexnor::file_commands {
namespace {

// Which document list the panel shows, told by the layout key.
enum class DocumentList { folder, templates, online, none };

DocumentList listOf(TextView layoutKey) {
  if (layoutKey.starts_with(texts::kFolderLayoutKey)) return DocumentList::folder;
  if (layoutKey.starts_with(texts::kTemplateLayoutKey)) return DocumentList::templates;
  if (layoutKey == texts::kOnlineListLayoutName) return DocumentList::online;
  return DocumentList::none;
}

// The user data folder's subfolder that the local list shows.
Text listFolder(const CommandController& controller, DocumentList list) {
  Text folder = controller.links().appState.userDataDir;
  folder.append(list == DocumentList::templates ? texts::kTemplatesSubFolder : texts::kDocumentsSubFolder);
  return folder;
}

// The document file of a name in a local list, or empty (after a status) when the name could
// leave the folder.
Text listedDocumentPath(CommandController& controller, DocumentList list, TextView name) {
  Text path = DocumentNameCheck::pathInside(listFolder(controller, list), name, texts::kListedExtension);
  if (path.empty()) controller.postRenderRequest(texts::kBadDocumentNameStatus);
  return path;
}

// The document name of the entry checked in the list; empty when none is.
Text selectedDocument(const CommandController& controller) {
  return controller.links().panel.entryList().getSelectedField(texts::kEntryKeyValue);
}

void openDocument(CommandController& controller, Text path) {
  controller.links().engine.postMessage(ScoreEngine::kOpenCode, std::move(path), Text());
}

// The document loads without taking the file's path, so that a save asks where to go rather than
// writing over the file. The engine names the document once it loaded: a file it refuses leaves
// the open document and its name as they were.
void openAsNewDocument(CommandController& controller, Text path) {
  controller.links().engine.postMessage(ScoreEngine::kOpenCode, std::move(path),
                                        Text(texts::kOpenAsNewMarker));
}

// The path travels in the message: the engine saves there and takes it as the document's path once
// the file is written, so a failed save leaves the path the next save uses as it was.
void saveDocument(CommandController& controller, Text path) {
  controller.links().engine.postMessage(ScoreEngine::kSaveCode, std::move(path), Text());
}

void showLayout(CommandController& controller, TextView name) {
  const CommandController::Links& links = controller.links();
  links.mainThread.invoke([&links, layout = Text(name)] { links.layouts.showLayout(layout, links.panel); });
}

// The engine takes the path as the document's once the file is written: a failed save keeps
// the document's path and title. No file chosen still tells the engine, so a command waiting
// for this save does not wait on.
void saveWithDialog(CommandController& controller) {
  const Text path = FileUtil::chooseSaveFile(nullptr, Text(), texts::kDocumentExtension);
  if (path.empty()) {
    controller.links().engine.postMessage(ScoreEngine::kSaveCode, Text(), Text(texts::kNoSaveMarker));
    return;
  }
  saveDocument(controller, path);
}

// The kind in upper case and its dialog extension; no extension for an unknown kind.
const char16_t* extensionOfKind(TextView argument, std::span<const texts::KindExtension> kinds, Text& kind) {
  kind = Text(argument);
  for (char16_t& ch : kind) {
    if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - u'a' + u'A');
  }
  for (const texts::KindExtension& entry : kinds) {
    if (kind == entry.kind) return entry.extension;
  }
  return nullptr;
}

Text scratchPath(const CommandController& controller) {
  return controller.links().appState.userDataDir + texts::kScratchFileName;
}

}  // namespace

void scratchOpen(CommandController& controller, const CommandCall& call) {
  if (!controller.checkSaved(call.command)) return;
  openDocument(controller, scratchPath(controller));
}

void scratchSave(CommandController& controller, const CommandCall&) {
  saveDocument(controller, scratchPath(controller));
}

void documentOpen(CommandController& controller, const CommandCall& call) {
  if (!controller.checkSaved(call.command)) return;
  // Documents open, foreign scores are imported: the path decides, as for a dropped file.
  const Text path =
      FileUtil::chooseOpenFileOf(nullptr, texts::kReadableFilesFilter, texts::kReadableExtensions);
  if (!path.empty()) controller.openPath(path);
}

void documentSave(CommandController& controller, const CommandCall&) {
  Text current = controller.links().appState.documentPath.get();
  if (current.empty()) {
    saveWithDialog(controller);
  } else {
    saveDocument(controller, std::move(current));
  }
}

void documentSaveAs(CommandController& controller, const CommandCall&) { saveWithDialog(controller); }

void entryOpen(CommandController& controller, const CommandCall& call) {
  if (!controller.checkSaved(call.command)) return;
  const DocumentList list = listOf(call.layoutKey);
  if (list == DocumentList::folder) {
    Text path = listedDocumentPath(controller, list, selectedDocument(controller));
    if (!path.empty()) openDocument(controller, std::move(path));
  } else if (list == DocumentList::templates) {
    // A template starts a new document and stays as it is.
    Text path = listedDocumentPath(controller, list, selectedDocument(controller));
    if (!path.empty()) openAsNewDocument(controller, std::move(path));
  } else if (list == DocumentList::online) {
    if (RequestWorker* worker = controller.requestWorker()) {
      // A downloaded document is a new one until it is saved somewhere.
      controller.links().appState.documentPath.set(Text());
      worker->postRequest(RequestWorker::kDownloadCode, selectedDocument(controller), Text());
    }
  }
  // The main layout follows whatever the list did, a refused name included.
  showLayout(controller, texts::kMainLayoutName);
}

void entrySave(CommandController& controller, const CommandCall& call) {
  const DocumentList list = listOf(call.layoutKey);
  if (list == DocumentList::folder || list == DocumentList::templates) {
    Text path = listedDocumentPath(controller, list, controller.links().textEntry.text());
    if (path.empty()) return;
    saveDocument(controller, std::move(path));
  } else if (list == DocumentList::online) {
    RequestWorker* worker = controller.requestWorker();
    if (worker == nullptr) return;
    ScoreEngine& engine = controller.links().engine;
    Text document = engine.serialiseState();
    controller.postRenderRequest(texts::kUploadStatus);
    worker->setNameText(selectedDocument(controller));
    worker->setTitleText(controller.links().textEntry.text());
    worker->setDocumentText(std::move(document));
    worker->postRequest(RequestWorker::kUploadCode);
  } else {
    Text current = controller.links().appState.documentPath.get();
    if (!current.empty()) {
      saveDocument(controller, std::move(current));
    } else {
      showLayout(controller, texts::kFolderLayoutKey);
      controller.links().engine.postCode(ScoreEngine::kRelayoutCode);
    }
  }
}

void entryDelete(CommandController& controller, const CommandCall& call) {
  const DocumentList list = listOf(call.layoutKey);
  if (list == DocumentList::online) {
    if (RequestWorker* worker = controller.requestWorker()) {
      controller.postRenderRequest(texts::kUploadStatus);
      worker->setNameText(selectedDocument(controller));
      worker->postRequest(RequestWorker::kDeleteCode);
    }
    return;
  }
  if (list != DocumentList::folder && list != DocumentList::templates) return;
  const Text path = listedDocumentPath(controller, list, selectedDocument(controller));
  if (path.empty()) return;
  TextFileUtil::relocateFile(path, controller.links().appState.userDataDir);
  controller.markEntryListForRefill();
}

void dataFolderOpen(CommandController& controller, const CommandCall&) {
  // The folder is the opener's one argument: no shell reads it.
  TextFileUtil::runSystemCommand(controller.links().appState.userDataDir, texts::kFolderOpener);
}

void exportAs(CommandController& controller, const CommandCall& call) {
  Text kind;
  const char16_t* extension = extensionOfKind(call.argument(), texts::kExportExtensions, kind);
  if (extension == nullptr) return;
  Text target = FileUtil::chooseSaveFile(nullptr, Text(), extension);
  if (target.empty()) return;
  controller.links().engine.postMessage(ScoreEngine::kExportCode, std::move(kind), std::move(target));
}

void importFrom(CommandController& controller, const CommandCall& call) {
  if (!controller.checkSaved(call.command)) return;
  Text kind;
  const char16_t* extension = extensionOfKind(call.argument(), texts::kImportExtensions, kind);
  if (extension == nullptr) return;
  Text source = FileUtil::chooseOpenFile(nullptr, extension);
  if (source.empty()) return;
  controller.links().engine.postMessage(ScoreEngine::kImportCode, std::move(kind), std::move(source));
}

void copyScore(CommandController& controller, const CommandCall&) {
  FileUtil::copyTextToClipboard(controller.links().engine.selectionAsText());
}

void pasteScore(CommandController& controller, const CommandCall&) {
  Text text = FileUtil::readClipboardText();
  if (text.empty()) return;
  controller.links().engine.postMessage(ScoreEngine::kInsertFromTextCode, Text(), std::move(text));
}

void recentOpen(CommandController& controller, const CommandCall& call) {
  // A recent-document item holds its document's path as its value text.
  const std::optional<PanelItem> item = controller.links().itemTable.findItem(call.argument());
  if (!item) return;
  if (!controller.checkSaved(call.command)) return;
  if (!item->fullText.empty()) openDocument(controller, item->fullText);
}

void pathOpen(CommandController& controller, const CommandCall& call) {
  // Paths come marked when they hold a separator of the command and notice texts.
  controller.openPath(TextCodec::decodeIfMarked(call.argument(), texts::kCharsetUtf8));
}

void quitAsk(CommandController& controller, const CommandCall&) {
  controller.links().overlay.postText(texts::kQuitQuestion, texts::kQuitAnswers);
}

void quitChecked(CommandController& controller, const CommandCall& call) {
  if (!controller.checkSaved(call.command)) return;
  controller.shutdown();
}

void quit(CommandController& controller, const CommandCall&) {
  // The unchecked quit keeps unsaved work in an autosave slot rather than dropping it.
  ScoreEngine& engine = controller.links().engine;
  if (engine.isModified()) engine.writeAutosave();
  controller.shutdown();
}

}  // namespace vexnor::file_commands
