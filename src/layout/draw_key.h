// The last drawing arguments of a part or a connector item kept as text, so
// that it can be drawn again without laying the page out: numbers and flags
// written one after another with a separator, and read back field by field.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

class DrawKey {
 public:
  explicit DrawKey(TextView separator) : separator_(separator) {}

  // Floats as the shortest text that reads back to the same float.
  DrawKey& addFloat(float value);
  DrawKey& addInt(int value);
  // The true or the false text of drawing keys.
  DrawKey& addFlag(bool value);
  // As given: the caller keeps the separator out of it.
  DrawKey& addText(TextView value);

  // The fields with the separator between them.
  Text joined() const&;
  Text joined() &&;
  // The fields each followed by the separator.
  Text terminated() const;

 private:
  // The separator before every field but the first.
  void startField();

  TextView separator_;
  // The fields joined as they are added: keys are made for every drawn part.
  Text text_;
  std::size_t count_ = 0;
};

// The fields of a key, empty fields at the end dropped (a terminated key reads
// as the joined one). Each read gives no value for a field that is missing or
// does not read as its type.
class DrawKeyFields {
 public:
  DrawKeyFields(TextView text, TextView separator);

  std::size_t size() const { return fields_.size(); }
  std::optional<float> number(std::size_t index) const;
  std::optional<int> integer(std::size_t index) const;
  // True for the true text, false for the false text.
  std::optional<bool> flag(std::size_t index) const;
  // Whether the field is the true text (no value counts as false).
  bool isTrue(std::size_t index) const;
  // The field as written; none when it is missing.
  std::optional<TextView> text(std::size_t index) const;

 private:
  std::vector<Text> fields_;
};

}  // namespace vexnor
