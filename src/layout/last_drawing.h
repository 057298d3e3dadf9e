// The arguments of a part's last drawing, kept so that the part can be drawn
// again without a layout. A drawing records its numbers as they are; the key
// text is written only when it is asked for, since nearly no key ever is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <variant>

#include "foundation/text.h"

namespace vexnor {

class LastDrawing {
 public:
  // A note drawing's fields, in the order of its key: floats by their bits,
  // whole numbers and flags as words.
  static constexpr std::size_t kNoteFieldCount = 16;
  using NoteBits = std::array<std::uint32_t, kNoteFieldCount>;
  // A mark or a group text: where and how it was drawn.
  struct Mark {
    float scale = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    bool flag = false;
    float strokeWidth = 0.0f;
    // The key written with a separator after its last field too.
    bool terminated = false;
  };

  void setNote(const NoteBits& bits) { drawing_ = bits; }
  void setMark(const Mark& mark) { drawing_ = mark; }
  // A key given as text, kept as it is.
  void setText(Text key) { drawing_ = std::move(key); }
  // The key text of the drawing.
  Text keyText() const;

 private:
  std::variant<Text, NoteBits, Mark> drawing_;
};

}  // namespace vexnor
