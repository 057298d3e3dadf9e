// A value of type MULTI_SZ, cached as a list of texts.
#pragma once

#include <vector>

#include "registry/reg_value.h"

namespace vexnor {

// Ties the shared value handling of RegValue to the list alternative of RegTypedData, handing the
// base both the type and its code.
class RegMultiStringValue : public RegValue {
 public:
  RegMultiStringValue(std::shared_ptr<RegKey> key, Text name, const RegValueType& type,
                      std::vector<Text> value)
      : RegValue(std::move(key), std::move(name), &type, type.getCode(), std::move(value)) {}

  std::vector<Text> getValue() const;
  int setValue(const std::vector<Text>& value);
  // Copies the concrete class, so a clone made through a RegValue pointer keeps the list
  // behaviour.
  std::shared_ptr<RegValue> clone() const override { return std::make_shared<RegMultiStringValue>(*this); }

 protected:
  Text dataText() const override;
  bool acceptsCode(int code) const override { return code == 7; }
};

}  // namespace vexnor
