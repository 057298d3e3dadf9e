// The three forms of the registry export: the registry editor's Unicode and
// 8-bit import files, and a plain text listing for people to read. Constants
// compare by identity.
#pragma once

#include <vector>

#include "foundation/text.h"

namespace vexnor {

class RegExportVariant {
 public:
  static const RegExportVariant UNICODE;
  static const RegExportVariant ANSI;
  static const RegExportVariant TEXT_LISTING;

  int ordinal() const { return ordinal_; }
  TextView name() const { return name_; }

  // In ordinal order.
  static std::vector<const RegExportVariant*> values();
  // The constant of exactly this name; none for any other.
  static const RegExportVariant* valueOf(TextView name);

  RegExportVariant(const RegExportVariant&) = delete;
  RegExportVariant& operator=(const RegExportVariant&) = delete;

 private:
  constexpr RegExportVariant(int ordinal, const char16_t* name) : ordinal_(ordinal), name_(name) {}

  int ordinal_;
  const char16_t* name_;
};

}  // namespace vexnor
