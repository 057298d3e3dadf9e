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

// The pieces of a row-keys text in order, as splitting it at the row separator gives them
// (trailing empty pieces dropped, the empty text one empty piece), read in place: every bar
// of every layout pass reads two of them.
class RowKeyPieces {
 public:
  explicit RowKeyPieces(TextView text) {
    const std::size_t last = text.find_last_not_of(kSeparator);
    left_ = text.empty() || last != TextView::npos;
    if (last != TextView::npos) rest_ = text.substr(0, last + 1);
  }
  // The next piece into piece; piece is kept when no piece is left.
  void takeNext(TextView& piece) {
    if (!left_) return;
    const std::size_t end = rest_.find(kSeparator);
    piece = rest_.substr(0, end);
    left_ = end != TextView::npos;
    if (left_) rest_ = rest_.substr(end + 1);
  }

 private:
  static constexpr char16_t kSeparator = texts::kKeyRowSeparator[0];
  TextView rest_;
  bool left_ = false;
};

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
  keys = std::move(joined);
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

  RowKeyPieces oldPieces(oldKeys);
  RowKeyPieces newPieces(keys);
  const float zoom = rows.appState != nullptr ? rows.appState->zoom.load() : 0.0f;
  const std::size_t rowCount =
      std::min(static_cast<std::size_t>(std::max(rows.itemCount(), 0)), cells.size());
  TextView oldKey;
  TextView newKey;
  for (std::size_t i = 0; i < rowCount; ++i) {
    const ItemRecord* row = rows.getItem(static_cast<int>(i));
    const ElementRecord* cell = cells[i].get();
    oldPieces.takeNext(oldKey);
    newPieces.takeNext(newKey);
    if (row == nullptr || cell == nullptr) continue;
    fontName = row->fontSpec;
    fontSize = scale * row->fontSize;
    if (row->kind != ItemRecord::kHeadKind || cell->number == 1) continue;

    float rowWidth = 0.0f;
    if (row->type == ItemRecord::kStaffType) {
      // Which accidentals a change shows does not depend on the clef.
      const int count = keyChangeCount(TextView(), oldKey, newKey);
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
