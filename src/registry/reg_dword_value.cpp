/*
 * Reads and writes a cached 32-bit number, checking the type before either and the stored size
 * before a read.
 */
#include "registry/reg_dword_value.h"

#include "foundation/numbers.h"
#include "registry/reg_texts.h"

namespace vexnor {

std::optional<std::int32_t> RegDwordValue::getValue() const {
  requireType({&RegValueType::DWORD, &RegValueType::DWORD_LITTLE_ENDIAN, &RegValueType::DWORD_BIG_ENDIAN});
  requireStoredSize(4);
  const std::int32_t* number = std::get_if<std::int32_t>(&cache());
  return number != nullptr ? std::optional<std::int32_t>(*number) : std::nullopt;
}

// A wrong type is reported before a missing number, which returns without writing.
int RegDwordValue::setValue(std::optional<std::int32_t> value) {
  requireType({&RegValueType::DWORD, &RegValueType::DWORD_LITTLE_ENDIAN, &RegValueType::DWORD_BIG_ENDIAN});
  if (!value) return regstatus::kInvalidParameter;
  return writeTyped(*value);
}

// Goes through getValue, so its checks apply here too. The number is signed: stored bits
// 0xFFFFFFFF read as -1.
Text RegDwordValue::dataText() const {
  const std::optional<std::int32_t> value = getValue();
  return value ? numbers::formatInt(*value) : Text(texts::kRegValueTextNull);
}

}  // namespace vexnor
