// The text cipher: a text is encrypted under a key given as text and carried as standard
// Base64, and read back the same way. The web-service exchange and the document loader use it.
//
// Key and plain text travel as UTF-8 bytes; the key text's bytes are the AES key as they are,
// so it must be 16, 24 or 32 bytes long. The encrypted form is AesGcmCipher's sealed text
// (nonce, cipher bytes, tag) in standard Base64 with padding. The operations keep no state
// and may run on any thread at once; they never report or log a key or a text.
#pragma once

#include <optional>

#include "foundation/text.h"
#include "platform/crypto/aes_gcm_cipher.h"

namespace vexnor {

class EncodingHelper {
 public:
  EncodingHelper() = delete;

  // No value when the key text is empty or its UTF-8 bytes are not a key length AES takes;
  // a key is never padded or cut to fit.
  static std::optional<CipherKey> makeKey(TextView keyText);

  // The Base64 text of the sealed plain text; no value on any failure. Two calls with the
  // same texts give different results (each draws a fresh nonce).
  static std::optional<Text> encryptText(TextView keyText, TextView plainText);

  // The plain text without the characters up to the space at either end. Characters outside
  // the Base64 alphabet (line breaks) are skipped. Any failure (a wrong or unusable key, a
  // damaged or cut text) gives the empty text.
  static Text decryptText(TextView keyText, TextView cipherText);

  // The document text that a wrapped document body stands for, under the conversion mode
  // texts::kDocumentConversionMode: the body decrypted with the key of the installation
  // setting texts::kDocumentKeyVariable. The empty text (not a document) for another mode,
  // when no key is set, or when the body does not decrypt; each of these is reported.
  static Text convertText(TextView mode, TextView body);
};

}  // namespace vexnor
