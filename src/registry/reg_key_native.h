// The native operations that the key class uses on a key of its own: the
// key's class text and its last-write time, in milliseconds since 1601 and as
// calendar fields (UTC, in the platform's system-time order: year, month, day
// of week with 0 = Sunday, day, hour, minute, second, millisecond); the copy
// of a key's security, the user's identifier and the text of a status.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "foundation/text.h"
#include "platform/registry/registry_codes.h"

namespace vexnor {

class RegKeyNative {
 public:
  // From 1601-01-01 to 1970-01-01 UTC.
  static constexpr std::int64_t kMillisFrom1601To1970 = 11644473600000;

  // No value when the key cannot be queried.
  static std::optional<Text> queryClassName(RegistryHandle handle);
  static std::optional<std::int64_t> queryLastWriteMillis1601(RegistryHandle handle);
  static std::optional<std::array<int, 8>> queryLastWriteTime(RegistryHandle handle);
  // Calendar fields of a time in milliseconds since 1970 UTC.
  static std::array<int, 8> calendarFields(std::int64_t millis1970);
  static int copySecurity(RegistryHandle source, RegistryHandle destination);
  static Text currentUserSid();
  static Text errorText(int status);
};

}  // namespace vexnor
