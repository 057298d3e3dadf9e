// Reads a document text, as the engine's writer produces it, into an engine's
// model through the model's own readers: the header's texts, settings line,
// page areas and paper size, the index entries, then the text blocks, rows
// and bars. A round trip writes the engine's document, reads it into a second
// engine and writes that one again: the two texts must be equal.
#pragma once

#include <memory>
#include <optional>

#include "engine/score_engine.h"
#include "foundation/foundation_texts.h"
#include "foundation/text.h"
#include "foundation/text_helpers.h"
#include "model/document_body_text.h"
#include "model/document_settings.h"
#include "model/model_texts.h"
#include "model/xml_node.h"

namespace vexnor::test_support {

// Empties the engine's model and reads the document into it; the engine's
// settings take the document's settings line.
inline void readDocument(ScoreEngine& engine, TextView document) {
  XmlNode header(document, texts::kDocumentTag);
  const Text version = header.getAttribute(texts::kDocumentVersionAttribute);
  const auto decoded = [&](TextView name) {
    return header.getAttributeDecoded(name, texts::kAttributeModeEncoded, u"", version);
  };
  for (int i = 0; i < texts::kDocumentTextCount; ++i) {
    engine.docTexts[static_cast<std::size_t>(i)] = decoded(texts::kDocumentTextKeys[i]);
  }
  engine.settings.parse(0, true, decoded(texts::kSettingsLineKey));
  engine.areas.clear();
  engine.areas.readText(decoded(texts::kPageAreasKey));
  engine.paperWidthMm =
      TextHelpers::integerValue(header.getAttribute(texts::kPaperWidthAttribute)).value_or(0);
  engine.paperHeightMm =
      TextHelpers::integerValue(header.getAttribute(texts::kPaperHeightAttribute)).value_or(0);

  engine.indexTable.clear();
  XmlNode root(document, texts::kDocumentTag);
  if (std::optional<Text> section = root.nextChild(texts::kIndexSectionTag)) {
    XmlNode entries(*section, texts::kIndexSectionTag);
    while (std::optional<Text> entry = entries.nextChild(texts::kIndexEntryTag)) {
      const XmlNode node(*entry, texts::kIndexEntryTag);
      engine.indexTable.readEntryXml(engine.indexTable.appendUnreadEntry(), node, version);
    }
  }
  engine.textBlocks.clearBlocks();
  engine.rows.clear();
  engine.root.clearParts();
  DocumentBodyText(engine.textBlocks, engine.rows, engine.root)
      .read(document, version, engine.appState, engine.backHub, DocumentBodyText::Limits{});
}

// The document as a second engine on its own settings writes it after
// reading it.
class DocumentReloader {
 public:
  DocumentReloader(CommonUtil& state, const FontRegistry& fonts, const WorkerClock& clock)
      : settings_(state),
        engine_(std::make_unique<ScoreEngine>(state, settings_, fonts, ScoreEngine::Links{}, clock)) {}

  Text reloaded(TextView document) {
    readDocument(*engine_, document);
    return engine_->serialiseState();
  }

 private:
  DocumentSettings settings_;
  std::unique_ptr<ScoreEngine> engine_;
};

}  // namespace vexnor::test_support
