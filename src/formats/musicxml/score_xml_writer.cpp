// Writes the import records as a document of our own, in the form the
// document loader reads: the root element's start tag carrying the version,
// the document texts and the settings line as attributes; the default text
// blocks, the rows and the bars, each record through its own writer. No page
// areas or paper size are written: the loader gives the document the
// engine's paper.
#include <optional>

#include "formats/musicxml/score_xml_importer.h"
#include "formats/musicxml/score_xml_texts.h"
#include "foundation/atomic_file_writer.h"
#include "foundation/attribute_text.h"
#include "foundation/foundation_texts.h"
#include "foundation/path_text.h"
#include "layout/text_block.h"
#include "model/document_settings.h"
#include "model/model_texts.h"
#include "model/text_block_list.h"

namespace vexnor {

namespace {

// The builder's texts that have a document text of their own: the free
// texts, in order (the title first).
constexpr std::size_t kFreeTextCount = 6;

// The time signature of bars the user adds: the first the score met.
Text firstTimeSignature(TextView timeList) {
  const std::size_t end = timeList.find(score_xml_texts::kTimeListSeparator);
  const TextView first = timeList.substr(0, end);
  return first.empty() ? Text(texts::kDefaultFraction) : Text(first);
}

}  // namespace

Text ScoreXmlImporter::headText() const {
  const auto& imported = builder.documentTexts;
  std::array<Text, texts::kDocumentTextCount> documentTexts;
  for (std::size_t i = 0; i < kFreeTextCount; ++i) documentTexts[i] = imported[i];
  documentTexts[texts::kTimeSignatureIndex] = firstTimeSignature(imported[XmlImportBuilder::kTimeListText]);

  // Texts from the file reach the document only as encoded attribute values.
  Text out(texts::kDocumentOpening);
  AttributeText::appendAttribute(out, texts::kDocumentVersionAttribute, texts::kProgramVersion,
                                 texts::kAttributeModePlain);
  for (int i = 0; i < texts::kDocumentTextCount; ++i) {
    AttributeText::appendAttribute(out, texts::kDocumentTextKeys[i],
                                   documentTexts[static_cast<std::size_t>(i)], texts::kAttributeModeEncoded);
  }
  DocumentSettings settings(state_);
  AttributeText::appendAttribute(out, texts::kSettingsLineKey, settings.toText(),
                                 texts::kAttributeModeEncoded);
  out += texts::kHeaderClosing;

  // The default blocks named like a document text show it (the title block
  // the title); an empty text leaves its block blank rather than showing
  // the template's placeholder.
  TextBlockList blocks;
  blocks.setContext(&state_, &hub_);
  blocks.createDefaultBlocks();
  for (std::size_t i = 0; i < imported.size(); ++i) {
    if (TextBlock* block = blocks.findByName(texts::kDocumentHeaderKeys[i])) {
      block->templateText = imported[i].empty() ? Text(texts::kBlankText) : imported[i];
    }
  }
  out += blocks.toText();

  out += texts::kRowSectionOpening;
  for (const auto& row : builder.rows) out.append(row->toText()).append(texts::kDocumentLineEnd);
  out += texts::kRowSectionClosing;
  return out;
}

Text ScoreXmlImporter::documentText() const {
  Text out = headText();
  for (const ImportedBar& bar : builder.bars) {
    bar.appendText(out, state_, hub_);
    out += texts::kDocumentLineEnd;
  }
  out += texts::kDocumentClosing;
  return out;
}

std::string ScoreXmlImporter::documentUtf8Text() const {
  std::string out = toUtf8(headText());
  Text text;
  for (const ImportedBar& bar : builder.bars) {
    text.clear();
    bar.appendText(text, state_, hub_);
    text += texts::kDocumentLineEnd;
    appendUtf8(out, text);
    // Bars of one score are much alike, and mostly ASCII: room for the rest at the first bar's size.
    if (&bar == &builder.bars.front()) out.reserve(out.size() + text.size() * builder.bars.size());
  }
  appendUtf8(out, texts::kDocumentClosing);
  return out;
}

ImportResult ScoreXmlImporter::writeText(TextView path) const {
  const std::optional<std::filesystem::path> target = toPath(path);
  AtomicFileWriter writer;
  if (!target || !writer.open(*target) || !writer.write(documentUtf8Text()) || !writer.commit()) {
    return {ImportStatus::kWriteFailed};
  }
  return {};
}

}  // namespace vexnor
