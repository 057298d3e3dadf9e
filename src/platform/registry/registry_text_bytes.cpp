/*
 * Turns texts into bytes and back with shifts and masks, so the byte order is the same on any
 * host.
 */
#include "platform/registry/registry_text_bytes.h"

namespace vexnor {

std::vector<std::uint8_t> RegistryTextBytes::encode(TextView text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() * 2);
  for (char16_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return out;
}

Text RegistryTextBytes::decode(std::span<const std::uint8_t> bytes, bool dropTerminators) {
  Text out;
  out.reserve(bytes.size() / 2);
  // Testing i + 1 keeps the pair in range: 5 bytes give units at 0 and 2.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    out.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  while (dropTerminators && !out.empty() && out.back() == 0) out.pop_back();
  return out;
}

}  // namespace vexnor
