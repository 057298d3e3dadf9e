#include "model/row_text.h"

#include "foundation/foundation_texts.h"
#include "model/element_record.h"

namespace vexnor {

void RowText::distribute(std::span<ElementRecord* const> cells, TextView text, bool tokenizerFlag) {
  Text rest(text);
  for (ElementRecord* cell : cells) {
    if (cell != nullptr) rest = cell->assignTokens(rest, 0, tokenizerFlag);
  }
}

Text RowText::collect(std::span<const ElementRecord* const> cells, bool tokenizerFlag) {
  Text out;
  for (const ElementRecord* cell : cells) {
    if (cell == nullptr) continue;
    cell->appendCellText(out, tokenizerFlag);
    out += texts::kBlankText;
  }
  // The blank marks of the last events say nothing: spreading the text again
  // blanks the events it does not reach. The blank text after each cell would
  // otherwise keep them from being at the end.
  while (!out.empty() &&
         (out.back() == texts::kPlaceholderReplacement[0] || out.back() == texts::kBlankText[0])) {
    out.pop_back();
  }
  return out;
}

}  // namespace vexnor
