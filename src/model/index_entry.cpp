#include "model/index_entry.h"

#include "foundation/attribute_text.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "model/model_texts.h"

namespace vexnor {

IndexEntry::IndexEntry(int pageWidth, int pageHeight, int groupValue, int lineKey)
    : pageWidth(pageWidth), pageHeight(pageHeight), groupValue(groupValue), lineKey(lineKey) {}

void IndexEntry::setPieceText(TextView text) {
  pieceText = text;
  if (text.empty()) {
    pieces.reset();
  } else {
    pieces = TextHelpers::split(text, texts::kIndexPieceSeparator);
  }
}

std::optional<Text> IndexEntry::pieceAt(int index) const {
  if (!pieces || index < 0 || static_cast<std::size_t>(index) >= pieces->size()) return std::nullopt;
  const Text& piece = (*pieces)[static_cast<std::size_t>(index)];
  if (piece.empty()) return std::nullopt;
  return piece;
}

Text IndexEntry::toAttributeText() const {
  Text element(texts::kIndexEntryOpening);
  const auto appendInt = [&element](TextView name, int value) {
    element.append(AttributeText::formatAttribute(name, numbers::formatInt(value), texts::kIndexIntMode));
  };
  appendInt(texts::kIndexAttrWidth, pageWidth);
  appendInt(texts::kIndexAttrHeight, pageHeight);
  appendInt(texts::kIndexAttrGroup, groupValue);
  appendInt(texts::kIndexAttrLine, lineKey);
  element.append(
      AttributeText::formatAttribute(texts::kIndexAttrPieces, pieceText, texts::kAttributeModeEncoded));
  appendInt(texts::kIndexAttrCount, count);
  element.append(
      AttributeText::formatAttribute(texts::kIndexAttrNumber, numberText, texts::kIndexNumberMode));
  element.append(texts::kIndexEntryClosing);
  return element;
}

}  // namespace vexnor
