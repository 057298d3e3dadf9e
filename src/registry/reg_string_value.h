// A value of type SZ or EXPAND_SZ, cached as text. With the library-wide
// expand switch on, an EXPAND_SZ value caches its text with environment
// references expanded.
#pragma once

#include "registry/reg_value.h"

namespace vexnor {

class RegStringValue : public RegValue {
 public:
  RegStringValue(std::shared_ptr<RegKey> key, Text name, const RegValueType& type, Text value)
      : RegValue(std::move(key), std::move(name), &type, type.getCode(), std::move(value)) {}

  Text getValue() const;
  int setValue(const Text& value);
  std::shared_ptr<RegValue> clone() const override { return std::make_shared<RegStringValue>(*this); }

 protected:
  Text dataText() const override { return getValue(); }
  bool acceptsCode(int code) const override { return code == 1 || code == 2; }
  RegTypedData cacheForm(int code, RegTypedData data) const override;
};

}  // namespace vexnor
