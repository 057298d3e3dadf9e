// Writes the import records as a document of our own: the header with the
// document texts and settings, the default text blocks, the rows and the
// bars, each record through the score model's own writer.
#include <optional>

#include "formats/musicxml/score_xml_importer.h"
#include "foundation/atomic_file_writer.h"
#include "foundation/attribute_text.h"
#include "foundation/foundation_texts.h"
#include "foundation/path_text.h"
#include "model/document_settings.h"
#include "model/model_texts.h"
#include "model/text_block_list.h"

namespace vexnor {

namespace {

constexpr char16_t kDeclaration[] = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr char16_t kLineEnd[] = u"\n";

Text openingTag(TextView tag) { return u"<" + Text(tag) + u">\n"; }
Text closingTag(TextView tag) { return u"</" + Text(tag) + u">\n"; }

}  // namespace

Text ScoreXmlImporter::documentText() const {
  Text out(kDeclaration);
  out += openingTag(texts::kDocumentTag);

  // Texts from the file reach the document only as encoded attribute values.
  out += u"<";
  out += texts::kDocumentHeaderTag;
  for (std::size_t i = 0; i < builder.documentTexts.size(); ++i) {
    out += AttributeText::formatAttribute(texts::kDocumentHeaderKeys[i], builder.documentTexts[i],
                                          texts::kAttributeModeEncoded);
  }
  DocumentSettings settings(state_);
  out += AttributeText::formatAttribute(texts::kDocumentHeaderKeys[XmlImportBuilder::kDocumentTextCount],
                                        settings.toText(), texts::kAttributeModeEncoded);
  out += u"/>\n";

  TextBlockList blocks;
  blocks.setContext(&state_, &hub_);
  blocks.createDefaultBlocks();
  out += blocks.toText();

  out += openingTag(texts::kRowSectionTag);
  for (const auto& row : builder.rows) out += row->toText() + kLineEnd;
  out += closingTag(texts::kRowSectionTag);

  for (const ImportedBar& bar : builder.bars) out += bar.toText(state_, hub_) + kLineEnd;
  out += closingTag(texts::kDocumentTag);
  return out;
}

ImportResult ScoreXmlImporter::writeText(TextView path) const {
  const std::optional<std::filesystem::path> target = toPath(path);
  AtomicFileWriter writer;
  if (!target || !writer.open(*target) || !writer.write(toUtf8(documentText())) || !writer.commit()) {
    return {ImportStatus::kWriteFailed};
  }
  return {};
}

}  // namespace vexnor
