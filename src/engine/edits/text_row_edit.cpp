// Text rows: a member row added to a row group and filled bar by bar from a
// text whose lines are marked with bar indexes, one token per event of the
// group's head.
#include "engine/edits/text_row_edit.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/engine_texts.h"
#include "engine/score_document.h"
#include "engine/text_row_tokens.h"
#include "engine/token_events.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "layout/layout_texts.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "model/property_item.h"

namespace vexnor {
namespace {

// The rest of the first line marked with the bar's index; none without one.
std::optional<TextView> barLine(const std::vector<Text>& lines, int bar) {
  const Text mark = texts::kTextRowBarPrefix + numbers::formatInt(bar) + texts::kTextRowBarSuffix;
  for (const Text& line : lines) {
    if (line.starts_with(mark)) return TextView(line).substr(mark.size());
  }
  return std::nullopt;
}

}  // namespace

int TextRowEdit::run(TextView name, TextView rowText, int row, bool forImport) {
  if (doc_.rows.getItem(row) == nullptr) return -1;
  const int head = doc_.rows.groupHeadIndex(row);
  if (head < 0) return -1;
  const Text rowName = name.empty() ? Text(texts::kDefaultRowName) : Text(name);
  const int at = insertTextRow(rowName, row, head, forImport);
  fillCells(rowName, rowText, at, head, forImport);
  return at;
}

int TextRowEdit::insertTextRow(TextView rowName, int row, int head, bool forImport) {
  const std::int64_t headId = doc_.rows.getItem(head)->id;
  Text indices;
  EditSlots::addIndex(indices, row + 1);
  if (!forImport) {
    doc_.history.recordWithAllBars(EditKind::kRowsInserted, doc_.root, indices, u"", u"", u"",
                                   doc_.selection);
  }
  const int at = doc_.rows.insertItem(row, 1, rowName, 0, texts::kDefaultRowTopGap, u"",
                                      ElementBuilder::kDefaultFontSize, doc_.textBlocks);
  Text attributes(texts::kTextRowTail);
  PropertyItem::append(attributes, texts::kRowKeyGroup, numbers::formatInt(headId));
  doc_.rows.setItemValue(at, attributes);
  return at;
}

void TextRowEdit::fillCells(TextView rowName, TextView rowText, int at, int head, bool forImport) {
  const int rowType = doc_.rows.getItemType(at);
  // The name is the font of the new events' texts.
  Text defaultText;
  PropertyItem::append(defaultText, texts::kKeyFont, rowName);
  PropertyItem::append(defaultText, texts::kKeySize, numbers::formatFloat(ElementBuilder::kDefaultFontSize));
  const std::vector<Text> lines = TextHelpers::splitLines(rowText);
  // A bar without a line of its own reads on where the bar before stopped.
  std::optional<TextRowTokens> tokens;
  int position = 0;
  for (int b = 0; b < doc_.root.getPartCount(); ++b) {
    ElementOps& bar = *doc_.root.getPart(b);
    if (const std::optional<TextView> line = barLine(lines, b)) {
      tokens.emplace(*line, texts::kTokenAttachSet, forImport);
      position = 0;
    }
    ElementRecord* cell = bar.getRecord(bar.insertRecord(at));
    const ElementRecord* headCell = bar.getRecord(head);
    if (cell != nullptr && headCell != nullptr) {
      for (int i = 0; i < headCell->eventCount(); ++i) {
        const LayoutNode& event = *headCell->getNode(i);
        Text token = texts::kLyricPlaceholder;
        if (!takesNoToken(event) && tokens) {
          TextRowTokens::Token read = tokens->next(position);
          position = read.position;
          read.text = TextHelpers::replaceAll(read.text, texts::kTokenRemovalText, u"");
          if (!read.text.empty()) token = std::move(read.text);
        }
        cell->insertNode(rowType, i, event.valueCode, 0, event.dots, event.tupletCode, 0, event.zeroDuration,
                         token, defaultText, 1);
      }
    }
    if (!forImport) bar.layout(doc_.rows);
  }
}

}  // namespace vexnor
