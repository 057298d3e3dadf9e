/*
 * Guards access to a 64-bit number, checking the declared type before the cache is read or a write
 * is made.
 */
#include "registry/reg_qword_value.h"

#include "foundation/numbers.h"
#include "registry/reg_texts.h"

namespace vexnor {

std::optional<std::int64_t> RegQwordValue::getValue() const {
  requireType({&RegValueType::QWORD, &RegValueType::QWORD_LITTLE_ENDIAN});
  // Raises when the stored size is not 8 bytes, even if a number is cached.
  requireStoredSize(8);
  const std::int64_t* number = std::get_if<std::int64_t>(&cache());
  return number != nullptr ? std::optional<std::int64_t>(*number) : std::nullopt;
}

int RegQwordValue::setValue(std::optional<std::int64_t> value) {
  requireType({&RegValueType::QWORD, &RegValueType::QWORD_LITTLE_ENDIAN});
  if (!value) return regstatus::kInvalidParameter;
  return writeTyped(*value);
}

Text RegQwordValue::dataText() const {
  // Going through getValue means printing makes the same checks and can raise too.
  const std::optional<std::int64_t> value = getValue();
  return value ? numbers::formatInt(*value) : Text(texts::kRegValueTextNull);
}

}  // namespace vexnor
