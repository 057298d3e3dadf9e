// A value of type DWORD (little-endian) or DWORD_BIG_ENDIAN, cached as a
// 32-bit int.
#pragma once

#include <cstdint>
#include <optional>

#include "registry/reg_value.h"

namespace vexnor {

class RegDwordValue : public RegValue {
 public:
  RegDwordValue(std::shared_ptr<RegKey> key, Text name, const RegValueType& type,
                std::optional<std::int32_t> value)
      : RegValue(std::move(key), std::move(name), &type, type.getCode(),
                 value ? RegTypedData(*value) : RegTypedData()) {}

  // The cache, after checking that 4 bytes are stored (RegException
  // otherwise, also when the key cannot be opened).
  std::optional<std::int32_t> getValue() const;
  // 0 when nothing is cached.
  std::int32_t getInt() const { return getValue().value_or(0); }
  // No number: nothing to write, 87.
  int setValue(std::optional<std::int32_t> value);
  int setInt(std::int32_t value) { return setValue(value); }
  std::shared_ptr<RegValue> clone() const override { return std::make_shared<RegDwordValue>(*this); }

 protected:
  Text dataText() const override;
  bool acceptsCode(int code) const override { return code == 4 || code == 5; }
};

}  // namespace vexnor
