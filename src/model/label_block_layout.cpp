// The key-signature block's layout: the keys of the bar's cells and the room
// that showing them takes over the rows.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "layout/staff_geometry.h"
#include "model/element_builder.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/label_block.h"
#include "model/model_texts.h"

namespace vexnor {

namespace {

// The number of accidental entries of a key change.
int entryCount(TextView accidentals) {
  return static_cast<int>(
      std::count(accidentals.begin(), accidentals.end(), texts::kPropertyItemSeparator[0]));
}

// Piece i of a row-keys text; the previous piece when the text has none there.
void takePiece(const std::vector<Text>& pieces, std::size_t i, Text& piece) {
  if (i < pieces.size()) piece = pieces[i];
}

}  // namespace

void LabelBlock::layoutKeys(GraphicsHub& graphics, const ElementBuilder& rows, int unitLength,
                            float layoutScale, TextView defaultKey, const BarBefore* before, CellList cells) {
  if (keyName.empty()) keyName = before != nullptr ? before->label.keyName : Text(defaultKey);
  const Text settled = numbers::formatInt(position) + texts::kKeyListSeparator + keyName;

  // Every cell gets a key; the pieces stay in row order, so a row without a
  // cell still takes its (empty) piece.
  Text joined;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (ElementRecord* cell = cells[i].get()) {
      if (cell->extraText.empty()) cell->extraText = settled;
      const ElementRecord* earlier =
          before != nullptr && i < before->cells.size() ? before->cells[i].get() : nullptr;
      cell->previousKeyText = earlier != nullptr ? earlier->extraText : settled;
      joined += ElementRecord::secondField(cell->extraText);
    }
    joined += texts::kKeyRowSeparator;
  }
  keys = joined;
  oldKeys = before != nullptr ? before->label.keys : keys;

  width = 0.0f;
  scale = layoutScale;
  offset = 0.0f;
  if (keys.empty()) return;
  if (hidden) {
    position = 0;
    lineHeight = 0.0f;
    return;
  }

  const std::vector<Text> oldPieces = CommonUtil::split(oldKeys, texts::kKeyRowSeparator);
  const std::vector<Text> newPieces = CommonUtil::split(keys, texts::kKeyRowSeparator);
  const float zoom = rows.appState != nullptr ? rows.appState->zoom.load() : 0.0f;
  const std::size_t rowCount =
      std::min(static_cast<std::size_t>(std::max(rows.itemCount(), 0)), cells.size());
  Text oldKey;
  Text newKey;
  for (std::size_t i = 0; i < rowCount; ++i) {
    const ItemRecord* row = rows.getItem(static_cast<int>(i));
    const ElementRecord* cell = cells[i].get();
    takePiece(oldPieces, i, oldKey);
    takePiece(newPieces, i, newKey);
    if (row == nullptr || cell == nullptr) continue;
    fontName = row->fontSpec;
    fontSize = scale * row->fontSize;
    if (row->kind != ItemRecord::kHeadKind || cell->number == 1) continue;

    float rowWidth = 0.0f;
    if (row->type == ItemRecord::kStaffType) {
      // Which accidentals a change shows does not depend on the clef.
      const int count = entryCount(keyChangeText(Text(), oldKey, newKey));
      if (count > 0) {
        graphics.setFont(texts::kKeySymbolFontSpec);
        graphics.setFontSize(StaffGeometry::glyphSizeOf(row->lineHeight));
        const float glyphWidth = static_cast<float>(graphics.getTextWidth(texts::kKeySharpGlyph));
        rowWidth = glyphWidth * static_cast<float>(count) + zoom * 1.5f;
      }
    } else {
      graphics.setFontSize(fontSize);
      rowWidth = measureKeyText(graphics, Text(texts::kKeyTextPrefix).append(newKey), texts::kKeyFontSpec);
    }
    width = std::max(width, rowWidth);
  }

  graphics.setFont(texts::kKeyFontSpec);
  graphics.setFontSize(fontSize);
  lineHeight = 1.3f * static_cast<float>(graphics.getFontHeight());
  // Both come from user text: keep the product inside an int.
  position = static_cast<int>(std::clamp(static_cast<std::int64_t>(unitLength) * beat,
                                         static_cast<std::int64_t>(INT32_MIN),
                                         static_cast<std::int64_t>(INT32_MAX)));
}

}  // namespace vexnor
