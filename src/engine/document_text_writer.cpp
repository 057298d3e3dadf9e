#include "engine/document_text_writer.h"

#include "foundation/attribute_text.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/index_entry.h"
#include "model/index_table.h"
#include "model/item_record.h"
#include "model/text_block_list.h"

namespace vexnor {

namespace {

// The text up to the bars: the root's start tag, the index, the blocks and the rows.
Text headText(const DocumentTextWriter::Header& header, const IndexTable& index, const TextBlockList& blocks,
              const ElementBuilder& rows) {
  Text out(texts::kDocumentOpening);
  AttributeText::appendAttribute(out, texts::kDocumentVersionAttribute, texts::kProgramVersion,
                                 texts::kAttributeModePlain);
  // Free texts are encoded, so that no quote, markup or line break of a title
  // can end the header line or its element.
  for (int i = 0; i < texts::kDocumentTextCount; ++i) {
    AttributeText::appendAttribute(out, texts::kDocumentTextKeys[i],
                                   header.documentTexts[static_cast<std::size_t>(i)],
                                   texts::kAttributeModeEncoded);
  }
  AttributeText::appendAttribute(out, texts::kSettingsLineKey, header.settingsLine,
                                 texts::kAttributeModeEncoded);
  AttributeText::appendAttribute(out, texts::kPageAreasKey, header.pageAreas, texts::kAttributeModeEncoded);
  AttributeText::appendAttribute(out, texts::kPaperWidthAttribute, numbers::formatInt(header.paperWidthMm),
                                 texts::kAttributeModePlain);
  AttributeText::appendAttribute(out, texts::kPaperHeightAttribute, numbers::formatInt(header.paperHeightMm),
                                 texts::kAttributeModePlain);
  out += texts::kHeaderClosing;

  out += texts::kIndexSectionOpening;
  for (const auto& entry : index.allEntries())
    out.append(entry->toAttributeText()).append(texts::kDocumentLineEnd);
  out += texts::kIndexSectionClosing;

  out += blocks.toText();

  out += texts::kRowSectionOpening;
  for (int i = 0; i < rows.itemCount(); ++i)
    out.append(rows.getItem(i)->toAttributeText()).append(texts::kDocumentLineEnd);
  out += texts::kRowSectionClosing;
  return out;
}

}  // namespace

Text DocumentTextWriter::write(const Header& header, const IndexTable& index, const TextBlockList& blocks,
                               const ElementBuilder& rows, const ElementReader& bars) {
  Text out = headText(header, index, blocks, rows);
  for (int b = 0; b < bars.getPartCount(); ++b) {
    const std::size_t before = out.size();
    bars.getPart(b)->appendPropertyText(out);
    out.append(texts::kDocumentLineEnd);
    // Bars of one document are much alike: room for the rest at the first
    // bar's size spares copying the text as it grows.
    if (b == 0)
      out.reserve(out.size() + (out.size() - before) * static_cast<std::size_t>(bars.getPartCount()));
  }
  out += texts::kDocumentClosing;
  return out;
}

std::string DocumentTextWriter::writeUtf8(const Header& header, const IndexTable& index,
                                          const TextBlockList& blocks, const ElementBuilder& rows,
                                          const ElementReader& bars) {
  std::string out = toUtf8(headText(header, index, blocks, rows));
  Text bar;
  for (int b = 0; b < bars.getPartCount(); ++b) {
    bar.clear();
    bars.getPart(b)->appendPropertyText(bar);
    bar.append(texts::kDocumentLineEnd);
    appendUtf8(out, bar);
    // Bars of one document are much alike, and mostly ASCII: room for the rest at the first bar's size.
    if (b == 0) out.reserve(out.size() + bar.size() * static_cast<std::size_t>(bars.getPartCount()));
  }
  appendUtf8(out, texts::kDocumentClosing);
  return out;
}

}  // namespace vexnor
