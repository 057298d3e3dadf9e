#include "layout/draw_key.h"

#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "layout/layout_texts.h"

namespace vexnor {

DrawKey& DrawKey::addFloat(float value) {
  fields_.push_back(numbers::formatFloat(value));
  return *this;
}

DrawKey& DrawKey::addInt(int value) {
  fields_.push_back(numbers::formatInt(value));
  return *this;
}

DrawKey& DrawKey::addFlag(bool value) {
  fields_.emplace_back(value ? texts::kDrawKeyTrue : texts::kDrawKeyFalse);
  return *this;
}

DrawKey& DrawKey::addText(TextView value) {
  fields_.emplace_back(value);
  return *this;
}

Text DrawKey::joined() const {
  Text out;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (i > 0) out += separator_;
    out += fields_[i];
  }
  return out;
}

Text DrawKey::terminated() const {
  Text out;
  for (const Text& field : fields_) {
    out += field;
    out += separator_;
  }
  return out;
}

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
  return TextView(fields_[index]);
}

}  // namespace vexnor
