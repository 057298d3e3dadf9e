// One key block of the registry export text: what the store file and hive
// files hold for each non-volatile key.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/text.h"
#include "platform/registry/registry_value.h"

namespace vexnor {

struct RegFileKey {
  Text path;  // full path, beginning with the root's name
  Text className;
  std::optional<std::int64_t> lastWriteMillis;  // since 1970-01-01 UTC
  bool isLink = false;
  std::vector<std::uint8_t> security;
  std::vector<RegistryValue> values;  // in the key's order

  bool operator==(const RegFileKey&) const = default;
};

}  // namespace vexnor
