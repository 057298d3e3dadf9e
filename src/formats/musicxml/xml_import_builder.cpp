#include "formats/musicxml/xml_import_builder.h"

#include <algorithm>

#include "formats/musicxml/score_xml_texts.h"

namespace vexnor {

void XmlImportBuilder::reset() {
  rows.clear();
  bars.clear();
  documentTexts.fill(Text(score_xml_texts::kDefaultDocumentText));
}

void XmlImportBuilder::buildElementGroups() {
  bars.clear();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const ImportedRow& row = *rows[r];
    for (std::size_t k = 0; k < row.measures.size(); ++k) {
      const MeasureRecord& measure = row.measures[k];
      if (k >= bars.size()) bars.emplace_back(measure);
      ImportedBar& bar = bars[k];
      // A row whose measures start past a bar with fewer cells gets its cell
      // at the end of that bar.
      const std::size_t at = std::min(r, bar.cells.size());
      if (at == bar.cells.size()) bar.cells.emplace_back();
      if (measure.wholeMeasureRest || measure.markedEmpty) continue;
      for (const auto& event : measure.events) bar.cells[at].events.push_back(event.get());
    }
  }
  // A multi-bar rest stands for the bars after it, which go; but only where
  // no row has a note in them (another part may play on), and it counts only
  // the bars that are there.
  for (std::size_t b = 0; b < bars.size(); ++b) {
    const std::size_t count = static_cast<std::size_t>(std::max(bars[b].restCount, 0));
    if (count < 2) continue;
    const std::size_t end = std::min(bars.size(), b + count);
    bool silent = true;
    for (std::size_t k = b; k < end && silent; ++k) silent = bars[k].holdsOnlyRests();
    if (!silent) {
      bars[b].restCount = 0;
      continue;
    }
    bars[b].restCount = static_cast<int>(end - b);
    // The bar line closing the last of them closes the multi-bar rest.
    bars[b].right = bars[end - 1].right;
    for (std::size_t next = b + 1; next < end; ++next) bars[next].removed = true;
    b = end - 1;
  }
  std::erase_if(bars, [](const ImportedBar& bar) { return bar.removed; });
  if (!bars.empty()) bars.front().opening = true;
}

}  // namespace vexnor
