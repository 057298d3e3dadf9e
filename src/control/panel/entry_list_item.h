// One entry of the entry list: four texts reached by their key words, the row the last paint
// drew it in, and its check mark.
#pragma once

#include <array>
#include <span>

#include "foundation/text.h"
#include "model/box_value.h"

namespace vexnor {

class EntryListItem {
 public:
  static constexpr int kFieldCount = 4;

  // "key=value" parts separated by the list separator; a non-empty value goes to the field of
  // that key, unknown keys are ignored.
  void update(TextView text);
  // For each listed key that names a field, in order, the next slot of out gets that field;
  // never more slots than out has. Returns out[0] (the empty text when out is empty).
  Text getFields(TextView keys, std::span<Text> out) const;

  // Name, value, detail and path, in key-word order.
  std::array<Text, kFieldCount> fields;
  Text& name() { return fields[0]; }
  const Text& name() const { return fields[0]; }
  Text& value() { return fields[1]; }
  const Text& value() const { return fields[1]; }
  const Text& detail() const { return fields[2]; }
  BoxValue rowBox;
  bool checked = false;
};

}  // namespace vexnor
