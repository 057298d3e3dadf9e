// What an import builds: the rows with their measures, the document texts,
// and the bars laid out from the rows' measures.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "formats/musicxml/imported_bar.h"
#include "formats/musicxml/imported_row.h"
#include "foundation/text.h"

namespace vexnor {

class XmlImportBuilder {
 public:
  static constexpr int kDocumentTextCount = 8;
  static constexpr int kTitleText = 0;
  static constexpr int kKeyText = 4;
  static constexpr int kTimeListText = 5;

  // Empties the rows and bars and sets the document texts to their defaults.
  void reset();
  // One bar per measure index, one cell per row; a whole-measure rest and a
  // voice measure marked empty leave their cells empty; a multi-bar count n
  // removes the n - 1 bars after its bar.
  void buildElementGroups();

  std::vector<std::unique_ptr<ImportedRow>> rows;
  std::vector<ImportedBar> bars;
  std::array<Text, kDocumentTextCount> documentTexts;
};

}  // namespace vexnor
