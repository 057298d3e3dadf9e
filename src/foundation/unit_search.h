// Finding one UTF-16 unit in a long text quickly.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>

#include "foundation/text.h"

namespace vexnor {

// Where the unit first occurs at or after from; npos when nowhere. Documents are megabytes
// of text searched unit by unit: the C library's byte search finds the unit's low byte, and
// a hit that is not the unit goes on. Inline, as the readers search at every tag.
inline std::size_t findUnit(TextView text, char16_t wanted, std::size_t from = 0) {
  constexpr std::size_t kLowByte = std::endian::native == std::endian::little ? 0 : 1;
  if (from >= text.size()) return TextView::npos;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t end = text.size() * sizeof(char16_t);
  const int low = wanted & 0xFF;
  for (std::size_t at = from * sizeof(char16_t); at < end;) {
    const void* hit = std::memchr(bytes + at, low, end - at);
    if (hit == nullptr) return TextView::npos;
    const auto byte = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - bytes);
    const std::size_t index = byte / sizeof(char16_t);
    if (byte % sizeof(char16_t) == kLowByte && text[index] == wanted) return index;
    at = byte + 1;
  }
  return TextView::npos;
}

}  // namespace vexnor
