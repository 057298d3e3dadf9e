// A value of type QWORD, cached as a 64-bit int.
#pragma once

#include <cstdint>
#include <optional>

#include "registry/reg_value.h"

namespace vexnor {

class RegQwordValue : public RegValue {
 public:
  RegQwordValue(std::shared_ptr<RegKey> key, Text name, const RegValueType& type,
                std::optional<std::int64_t> value)
      : RegValue(std::move(key), std::move(name), &type, type.getCode(),
                 value ? RegTypedData(*value) : RegTypedData()) {}

  // The cache, after checking that 8 bytes are stored (RegException
  // otherwise, also when the key cannot be opened).
  std::optional<std::int64_t> getValue() const;
  // 0 when nothing is cached.
  std::int64_t getLong() const { return getValue().value_or(0); }
  // No number: nothing to write, 87.
  int setValue(std::optional<std::int64_t> value);
  int setLong(std::int64_t value) { return setValue(value); }
  std::shared_ptr<RegValue> clone() const override { return std::make_shared<RegQwordValue>(*this); }

 protected:
  Text dataText() const override;
  bool acceptsCode(int code) const override { return code == 11; }
};

}  // namespace vexnor
