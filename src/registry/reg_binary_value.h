// A value of type NONE, BINARY, LINK or one of the resource types, or of a
// code outside the known types (no type then), cached as bytes.
#pragma once

#include "registry/reg_value.h"

namespace vexnor {

class RegBinaryValue : public RegValue {
 public:
  RegBinaryValue(std::shared_ptr<RegKey> key, Text name, const RegValueType& type, Bytes data)
      : RegValue(std::move(key), std::move(name), &type, type.getCode(), std::move(data)) {}
  // A code outside the known types: no type.
  RegBinaryValue(std::shared_ptr<RegKey> key, Text name, int code, Bytes data)
      : RegValue(std::move(key), std::move(name), nullptr, code, std::move(data)) {}

  // The cache for the binary codes; the stored bytes, read now, for others.
  std::optional<Bytes> getData() const;
  int setData(const Bytes& data);
  std::shared_ptr<RegValue> clone() const override { return std::make_shared<RegBinaryValue>(*this); }

 protected:
  Text dataText() const override { return bytesText(getData()); }
  bool acceptsCode(int code) const override;

 private:
  void requireBinaryType() const;
};

}  // namespace vexnor
