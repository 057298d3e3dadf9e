// Authenticated encryption of byte strings with AES-GCM (OpenSSL's libcrypto).
//
// A sealed text is the 12-byte nonce, the cipher bytes (as long as the plain bytes) and the
// 16-byte tag, in this order. Each seal draws a fresh random nonce, so sealing one text twice
// gives two different results. Opening checks the tag: a wrong key or any changed, missing or
// added byte gives no value. Every operation is safe to call from any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/text.h"

namespace vexnor {

struct CipherKey {
  std::string bytes;  // used as they are: no hashing or stretching
  Text algorithm;     // texts::kCipherAlgorithm
};

class AesGcmCipher {
 public:
  AesGcmCipher() = delete;

  static constexpr std::size_t kNonceBytes = 12;
  static constexpr std::size_t kTagBytes = 16;

  // Whether AES takes a key of this many bytes (16, 24 or 32).
  static bool acceptsKeyLength(std::size_t length);

  // No value when the key length is not accepted or the library fails.
  static std::optional<std::string> seal(const CipherKey& key, std::string_view plain);
  // No value when the key length is not accepted, the text is too short to hold a nonce and a
  // tag, or the tag does not match.
  static std::optional<std::string> open(const CipherKey& key, std::string_view sealed);
};

}  // namespace vexnor
