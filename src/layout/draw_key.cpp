/*
 * Writes drawing arguments into one text and reads them back by position. Each add method passes
 * through startField, which counts the field and places the separator, and returns the key so that
 * calls can be chained. DrawKeyFields splits such a text and needs the same separator and field
 * order as the writer.
 */
#include "layout/draw_key.h"

#include <charconv>
#include <utility>

#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "layout/layout_texts.h"

namespace vexnor {

void DrawKey::startField() {
  // The count decides, not whether text_ is empty, so an empty first field still gets its
  // separator before the second.
  if (count_++ > 0) text_ += separator_;
}

DrawKey& DrawKey::addFloat(float value) {
  startField();
  numbers::appendFloat(text_, value);
  return *this;
}

DrawKey& DrawKey::addInt(int value) {
  startField();
  // Room enough for a 32-bit int, which takes at most eleven characters with its sign.
  char digits[16];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  for (const char* d = digits; d < end; ++d) text_ += static_cast<char16_t>(*d);
  return *this;
}

DrawKey& DrawKey::addFlag(bool value) {
  startField();
  text_ += value ? texts::kDrawKeyTrue : texts::kDrawKeyFalse;
  return *this;
}

DrawKey& DrawKey::addText(TextView value) {
  startField();
  text_ += value;
  return *this;
}

Text DrawKey::joined() const& { return text_; }
Text DrawKey::joined() && { return std::move(text_); }

Text DrawKey::terminated() const { return count_ > 0 ? text_ + Text(separator_) : Text(); }

DrawKeyFields::DrawKeyFields(TextView text, TextView separator) {
  // The empty key of a part never drawn has no fields at all.
  if (!text.empty()) fields_ = TextHelpers::split(text, separator);
}

std::optional<float> DrawKeyFields::number(std::size_t index) const {
  if (index >= fields_.size()) return std::nullopt;
  return numbers::parseFloat(fields_[index]);
}

std::optional<int> DrawKeyFields::integer(std::size_t index) const {
  if (index >= fields_.size()) return std::nullopt;
  return numbers::parseInt(fields_[index]);
}

std::optional<bool> DrawKeyFields::flag(std::size_t index) const {
  if (index >= fields_.size()) return std::nullopt;
  if (fields_[index] == texts::kDrawKeyTrue) return true;
  if (fields_[index] == texts::kDrawKeyFalse) return false;
  return std::nullopt;
}

bool DrawKeyFields::isTrue(std::size_t index) const { return flag(index).value_or(false); }

std::optional<TextView> DrawKeyFields::text(std::size_t index) const {
  if (index >= fields_.size()) return std::nullopt;
  // The view points into fields_ and must not be used after this object is gone.
  return TextView(fields_[index]);
}

}  // namespace vexnor
