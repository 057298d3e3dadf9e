/*
 * Joins the byte cipher to the program's texts: encrypting goes from text to UTF-8 to sealed bytes
 * to Base64, and decrypting takes the same path backwards. Both build their key through makeKey,
 * so they accept the same key texts. convertText adds the environment's key and the reports around
 * decryptText, which itself fails silently with the empty text.
 */
#include "platform/crypto/encoding_helper.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "foundation/diagnostics.h"
#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"
#include "platform/crypto/crypto_texts.h"

namespace vexnor {
namespace {

// The value of the installation setting, or the empty text when it is unset.
Text installedDocumentKey() {
  const char* value = std::getenv(texts::kDocumentKeyVariable);
  return value != nullptr ? fromUtf8(value) : Text();
}

}  // namespace

std::optional<CipherKey> EncodingHelper::makeKey(TextView keyText) {
  std::string bytes = toUtf8(keyText);
  // Bytes count, not characters: sixteen characters of which one is "é" make 17 bytes and are
  // refused.
  if (!AesGcmCipher::acceptsKeyLength(bytes.size())) return std::nullopt;
  return CipherKey{std::move(bytes), Text(texts::kCipherAlgorithm)};
}

std::optional<Text> EncodingHelper::encryptText(TextView keyText, TextView plainText) {
  const std::optional<CipherKey> key = makeKey(keyText);
  if (!key) return std::nullopt;
  const std::optional<std::string> sealed = AesGcmCipher::seal(*key, toUtf8(plainText));
  if (!sealed) return std::nullopt;
  return TextCodec::encodeToString(*sealed);
}

Text EncodingHelper::decryptText(TextView keyText, TextView cipherText) {
  const std::optional<CipherKey> key = makeKey(keyText);
  if (!key) return Text();
  const std::optional<std::string> sealed = TextCodec::decode(cipherText);
  if (!sealed) return Text();
  const std::optional<std::string> plain = AesGcmCipher::open(*key, *sealed);
  if (!plain) return Text();
  // A plain text of nothing but spaces is trimmed to the empty text, which callers cannot tell
  // from a failure.
  return Text(TextHelpers::trim(fromUtf8(*plain)));
}

Text EncodingHelper::convertText(TextView mode, TextView body) {
  if (mode != texts::kDocumentConversionMode) {
    diagnostics::report(texts::kUnknownConversionMode + toUtf8(mode));
    return Text();
  }
  const Text keyText = installedDocumentKey();
  if (keyText.empty()) {
    diagnostics::report(texts::kDocumentKeyMissing + std::string(texts::kDocumentKeyVariable));
    return Text();
  }
  // The key made here is dropped; decryptText makes it again. This check lets an unusable key be
  // reported apart from a body that does not open.
  if (!makeKey(keyText)) {
    diagnostics::report(texts::kDocumentKeyUnusable + std::string(texts::kDocumentKeyVariable));
    return Text();
  }
  Text document = decryptText(keyText, body);
  // The empty text is the only sign of failure that decryptText gives, so the report cannot say
  // which step failed.
  if (document.empty()) diagnostics::report(texts::kDocumentNotOpened);
  return document;
}

}  // namespace vexnor
