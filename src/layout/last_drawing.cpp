/*
 * Writes a recorded drawing's key text on demand; keyText picks the writer by the alternative the
 * variant holds.
 */
#include "layout/last_drawing.h"

#include <bit>

#include "layout/draw_key.h"
#include "layout/layout_texts.h"

namespace vexnor {
namespace {

Text noteKey(const LastDrawing::NoteBits& bits) {
  const auto number = [&](std::size_t field) { return std::bit_cast<float>(bits[field]); };
  // The conversion wraps, so a negative number stored as a word comes back: 0xFFFFFFFF reads as
  // -1.
  const auto whole = [&](std::size_t field) { return static_cast<int>(bits[field]); };
  // The bits must be filled with matching types: fields 4, 8, 9, 10 and 13 are whole numbers, 7
  // and 11 flags, the rest floats.
  return DrawKey(texts::kDrawKeySeparator)
      .addFloat(number(0))
      .addFloat(number(1))
      .addFloat(number(2))
      .addFloat(number(3))
      .addInt(whole(4))
      .addFloat(number(5))
      .addFloat(number(6))
      .addFlag(bits[7] != 0)
      .addInt(whole(8))
      .addInt(whole(9))
      .addInt(whole(10))
      .addFlag(bits[11] != 0)
      .addFloat(number(12))
      .addInt(whole(13))
      .addFloat(number(14))
      .addFloat(number(15))
      .joined();
}

Text markKey(const LastDrawing::Mark& mark) {
  DrawKey key(texts::kDrawKeySeparator);
  key.addFloat(mark.scale).addFloat(mark.x).addFloat(mark.y).addFlag(mark.flag).addFloat(mark.strokeWidth);
  return mark.terminated ? key.terminated() : std::move(key).joined();
}

}  // namespace

Text LastDrawing::keyText() const {
  if (const auto* note = std::get_if<NoteBits>(&drawing_)) return noteKey(*note);
  if (const auto* mark = std::get_if<Mark>(&drawing_)) return markKey(*mark);
  // Text is the variant's first alternative, so a drawing never set ends here too.
  return std::get<Text>(drawing_);
}

}  // namespace vexnor
