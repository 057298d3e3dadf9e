#include "control/command_controller.h"
#include "control/control_texts.h"
#include "control/panel/entry_list_panel.h"
#include "control/panel/panel_layout_store.h"
#include "control/panel/window_panel.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/text_codec.h"
#include "foundation/text_file_util.h"

namespace vexnor {
namespace {

// The text after the last separator, its ASCII letters lower-cased (the same in every
// locale); the whole text without a separator.
Text extensionOf(TextView path) {
  const std::size_t dot = path.rfind(texts::kExtensionSeparator);
  Text extension(dot == TextView::npos ? path : path.substr(dot + 1));
  for (char16_t& ch : extension) {
    if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch - u'A' + u'a');
  }
  return extension;
}

}  // namespace

void CommandController::openPath(TextView path) {
  // The notice's answers carry the command: the path goes there in its marked form, so that
  // no separator of the notice's button text in a file name changes the answer.
  Text name(texts::kOpenWord);
  name.append(TextCodec::encodeIfSpecial(path, texts::kCharsetUtf8));
  if (!checkSaved(name)) return;
  if (path.empty() || !TextFileUtil::fileExists(path)) return;

  ScoreEngine& engine = links_.engine;
  const Text extension = extensionOf(path);
  if (extension == texts::kDocumentExtension) {
    // The path travels in the message alone: the engine takes it as the document's path (and
    // the current document name) only once the document has loaded.
    engine.postMessage(ScoreEngine::kOpenCode, Text(path), Text());
  } else if (extension == texts::kScoreXmlExtension || extension == texts::kLongScoreXmlExtension ||
             extension == texts::kCompressedScoreXmlExtension) {
    engine.postMessage(ScoreEngine::kImportCode, Text(texts::kScoreXmlKind), Text(path));
  } else if (extension == texts::kGuitarProExtension) {
    engine.postMessage(ScoreEngine::kImportCode, Text(texts::kGuitarProKind), Text(path));
  } else {
    postRenderRequest(texts::kUnsupportedFileStatus);
  }
}

void CommandController::markEntryListForRefill() {
  const Text layout = links_.layouts.currentLayout();
  if (layout.starts_with(texts::kFolderLayoutKey) || layout.starts_with(texts::kTemplateLayoutKey) ||
      layout == texts::kOnlineListLayoutName) {
    links_.panel.entryList().setRefill(true);
  }
}

}  // namespace vexnor
