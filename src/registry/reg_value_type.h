// The 14 registry value types. Constants are compared by identity; two pairs
// share a code (DWORD and DWORD_LITTLE_ENDIAN 4, QWORD and QWORD_LITTLE_ENDIAN
// 11), and the code lookup gives DWORD and QWORD for those codes.
#pragma once

#include <vector>

#include "foundation/text.h"

namespace vexnor {

class RegValueType {
 public:
  static const RegValueType NONE;
  static const RegValueType SZ;
  static const RegValueType EXPAND_SZ;
  static const RegValueType BINARY;
  static const RegValueType DWORD;
  static const RegValueType DWORD_LITTLE_ENDIAN;
  static const RegValueType DWORD_BIG_ENDIAN;
  static const RegValueType LINK;
  static const RegValueType MULTI_SZ;
  static const RegValueType RESOURCE_LIST;
  static const RegValueType FULL_RESOURCE_DESCRIPTOR;
  static const RegValueType RESOURCE_REQUIREMENTS_LIST;
  static const RegValueType QWORD;
  static const RegValueType QWORD_LITTLE_ENDIAN;

  int getCode() const { return code_; }
  int ordinal() const { return ordinal_; }
  TextView name() const { return name_; }
  // The display text, the same as the name.
  Text getText() const { return Text(name_); }

  // The 14 constants in ordinal order.
  static std::vector<const RegValueType*> values();
  // The constant of exactly this name; none for any other name.
  static const RegValueType* valueOf(TextView name);
  // The type of a stored code; none for codes outside 0 to 11.
  static const RegValueType* fromCode(int code);

  RegValueType(const RegValueType&) = delete;
  RegValueType& operator=(const RegValueType&) = delete;

 private:
  constexpr RegValueType(int ordinal, int code, const char16_t* name)
      : ordinal_(ordinal), code_(code), name_(name) {}

  int ordinal_;
  int code_;
  const char16_t* name_;
};

}  // namespace vexnor
