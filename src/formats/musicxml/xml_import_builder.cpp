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
      ImportedBar::Cell& cell = bar.cells[at];
      cell.key = measure.partKey;
      cell.transposition = measure.transposition;
      const ImportedBar* before = k > 0 ? &bars[k - 1] : nullptr;
      const bool changed =
          before == nullptr || at >= before->cells.size() || before->cells[at].key != cell.key;
      bar.keyChanged = bar.keyChanged || changed;
      if (measure.wholeMeasureRest || measure.markedEmpty) continue;
      for (const auto& event : measure.events) bar.cells[at].events.push_back(event.get());
    }
  }
  for (std::size_t b = 0; b < bars.size(); ++b) {
    const std::size_t count = static_cast<std::size_t>(std::max(bars[b].restCount, 0));
    for (std::size_t next = b + 1; next < bars.size() && next < b + count; ++next) bars[next].removed = true;
  }
  std::erase_if(bars, [](const ImportedBar& bar) { return bar.removed; });
}

}  // namespace vexnor
