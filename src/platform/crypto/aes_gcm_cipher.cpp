/*
 * Seals and opens byte strings through OpenSSL's EVP interface, with the same two helpers for both
 * directions: startContext prepares a context and runPieces sends the data through it. The order
 * of the EVP calls matters: cipher, nonce length, key and nonce, data, final step. The tag is read
 * after the final step when sealing, but set before it when opening. Each call has a context of
 * its own, and a failing step gives no value instead of a partial result.
 */
#include "platform/crypto/aes_gcm_cipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>

namespace vexnor {
namespace {

// EVP counts lengths in int: longer inputs go through in pieces of this size.
constexpr std::size_t kPieceBytes = std::size_t{1} << 24;

// Frees the context on every way out, the early returns included.
struct ContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

// The key length alone picks the AES variant; the null for other lengths is also what
// acceptsKeyLength tests.
const EVP_CIPHER* gcmForKeyLength(std::size_t length) {
  switch (length) {
    case 16:
      return EVP_aes_128_gcm();
    case 24:
      return EVP_aes_192_gcm();
    case 32:
      return EVP_aes_256_gcm();
    default:
      return nullptr;
  }
}

const unsigned char* unsignedBytes(std::string_view bytes) {
  return reinterpret_cast<const unsigned char*>(bytes.data());
}

// The pointer holds only until the string is next resized, so it is taken anew after each resize.
unsigned char* unsignedBytes(std::string& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }

// A context set up for one direction with the key and the nonce; none on failure.
CipherContext startContext(const CipherKey& key, std::string_view nonce, bool encrypting) {
  const EVP_CIPHER* cipher = gcmForKeyLength(key.bytes.size());
  if (cipher == nullptr || nonce.size() != AesGcmCipher::kNonceBytes) return nullptr;
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) return nullptr;
  const int direction = encrypting ? 1 : 0;
  // The first call fixes only the cipher, because the nonce length must be set before the nonce
  // itself is read; the last call then brings the key and the nonce.
  if (EVP_CipherInit_ex(context.get(), cipher, nullptr, nullptr, nullptr, direction) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()), nullptr) !=
          1 ||
      EVP_CipherInit_ex(context.get(), nullptr, nullptr, unsignedBytes(key.bytes), unsignedBytes(nonce),
                        direction) != 1) {
    return nullptr;
  }
  return context;
}

// Runs the input through the context and appends the output to `out`; false on failure.
// GCM is a stream mode: the output is exactly as long as the input.
bool runPieces(EVP_CIPHER_CTX* context, std::string_view input, std::string& out) {
  const std::size_t start = out.size();
  // Growing may move the buffer, so the input must not be a view into `out`.
  out.resize(start + input.size());
  std::size_t done = 0;
  while (done < input.size()) {
    // An input of 40 MiB goes through as 16, 16 and 8 MiB; the context carries the state from one
    // piece to the next. Empty input skips the loop.
    const std::size_t piece = std::min(kPieceBytes, input.size() - done);
    int written = 0;
    if (EVP_CipherUpdate(context, unsignedBytes(out) + start + done, &written, unsignedBytes(input) + done,
                         static_cast<int>(piece)) != 1 ||
        static_cast<std::size_t>(written) != piece) {
      // `out` keeps its new size and partial content here, so a caller must discard it.
      return false;
    }
    done += piece;
  }
  return true;
}

}  // namespace

bool AesGcmCipher::acceptsKeyLength(std::size_t length) { return gcmForKeyLength(length) != nullptr; }

std::optional<std::string> AesGcmCipher::seal(const CipherKey& key, std::string_view plain) {
  if (!acceptsKeyLength(key.bytes.size())) return std::nullopt;
  // The result begins as the nonce alone; the cipher bytes and then the tag are appended to it.
  std::string sealed(kNonceBytes, '\0');
  if (RAND_bytes(unsignedBytes(sealed), static_cast<int>(kNonceBytes)) != 1) return std::nullopt;
  // The context copies the nonce, so `sealed` may grow afterwards.
  const CipherContext context = startContext(key, sealed, true);
  if (!context || !runPieces(context.get(), plain, sealed)) return std::nullopt;
  int finalBytes = 0;
  unsigned char unused[1];
  // The final step completes the tag and, in GCM, puts out no bytes of its own.
  if (EVP_CipherFinal_ex(context.get(), unused, &finalBytes) != 1 || finalBytes != 0) return std::nullopt;
  // For 100 plain bytes the tag starts at 12 + 100 = 112 and the result is 128 bytes long.
  const std::size_t tagAt = sealed.size();
  sealed.resize(tagAt + kTagBytes);
  if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                          unsignedBytes(sealed) + tagAt) != 1) {
    return std::nullopt;
  }
  return sealed;
}

std::optional<std::string> AesGcmCipher::open(const CipherKey& key, std::string_view sealed) {
  // The size check also keeps the subtraction below from wrapping. Exactly 28 bytes pass: they are
  // the sealed form of an empty text.
  if (!acceptsKeyLength(key.bytes.size()) || sealed.size() < kNonceBytes + kTagBytes) return std::nullopt;
  const std::string_view nonce = sealed.substr(0, kNonceBytes);
  const std::string_view cipherBytes = sealed.substr(kNonceBytes, sealed.size() - kNonceBytes - kTagBytes);
  // Copied because the control call takes a pointer to writable bytes.
  std::string tag(sealed.substr(sealed.size() - kTagBytes));
  const CipherContext context = startContext(key, nonce, false);
  std::string plain;
  if (!context || !runPieces(context.get(), cipherBytes, plain)) return std::nullopt;
  if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes),
                          unsignedBytes(tag)) != 1) {
    return std::nullopt;
  }
  int finalBytes = 0;
  unsigned char unused[1];
  // The tag is checked here; nothing decrypted is handed out before it matches.
  if (EVP_CipherFinal_ex(context.get(), unused, &finalBytes) != 1 || finalBytes != 0) return std::nullopt;
  // May be an empty string, which differs from no value: the tag matched and the plain text was
  // empty.
  return plain;
}

}  // namespace vexnor
