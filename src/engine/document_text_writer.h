// Writes the document text: the root element's start tag carrying the
// document texts, the settings line, the page areas and the paper size; the
// index, text-block and row sections; one line per bar; the closing tag.
// Every record line comes from the record's own writer.
#pragma once

#include <array>
#include <string>

#include "foundation/text.h"
#include "model/model_texts.h"

namespace vexnor {

class ElementBuilder;
class ElementReader;
class IndexTable;
class TextBlockList;

class DocumentTextWriter {
 public:
  struct Header {
    const std::array<Text, texts::kDocumentTextCount>& documentTexts;
    Text settingsLine;
    Text pageAreas;
    int paperWidthMm = 0;
    int paperHeightMm = 0;
  };

  static Text write(const Header& header, const IndexTable& index, const TextBlockList& blocks,
                    const ElementBuilder& rows, const ElementReader& bars);
  // The same text as UTF-8 bytes, as a file holds it, made a bar at a time: the
  // whole document is never held as program text.
  static std::string writeUtf8(const Header& header, const IndexTable& index, const TextBlockList& blocks,
                               const ElementBuilder& rows, const ElementReader& bars);
};

}  // namespace vexnor
