// What the native registry operations hand back: typed value data and the
// small result records. Each record's fields stand in the order the registry
// API gives them, the status first.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "foundation/text.h"
#include "platform/registry/registry_codes.h"

namespace vexnor {

// A value's data in typed form, by its type code: text (1, 2), 32-bit int
// (4, 5), list of texts (7), 64-bit int (11), bytes (every other code).
// monostate: no data.
using RegTypedData = std::variant<std::monostate, Text, std::int32_t, std::vector<Text>, std::int64_t,
                                  std::vector<std::uint8_t>>;

struct RegHandlePair {
  std::int64_t status = 0;
  RegistryHandle handle = 0;  // 0 when the call failed
};

struct RegCreateTriple {
  std::int64_t status = 0;
  RegistryHandle handle = 0;
  std::int64_t disposition = 0;  // 1 created a new key, 2 opened an existing one
};

// Lengths count characters (UTF-16 units) without a terminator.
struct RegKeyInformation {
  int status = 0;
  int subkeyCount = 0;
  int maxSubkeyNameLength = 0;
  int maxClassLength = 0;
  int valueCount = 0;
  int maxValueNameLength = 0;
  int maxValueDataLength = 0;  // bytes
  int securityDescriptorLength = 0;
  std::int64_t lastWriteMillis = 0;  // since 1970-01-01 UTC
};

struct RegValueRecord {
  int status = 0;
  std::optional<int> type;  // absent when the value could not be read
  RegTypedData data;        // absent with the type
};

struct RegValueEntry {
  std::optional<int> type;  // absent for a missing value
  RegTypedData data;
};

struct RegMultipleValueRecord {
  int status = 0;
  std::vector<RegValueEntry> values;  // in request order
};

struct RegLinkState {
  int status = 0;
  int isLink = 0;  // 1 when the key is a symbolic link
};

}  // namespace vexnor
