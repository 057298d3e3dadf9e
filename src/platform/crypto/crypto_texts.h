// Fixed texts of the text cipher, each spelled once.
#pragma once

namespace vexnor::texts {

// The algorithm of every cipher key; AesGcmCipher is the one transformation run with it.
inline constexpr char16_t kCipherAlgorithm[] = u"AES";

// The conversion mode under which the document loader hands over a wrapped document body.
inline constexpr char16_t kDocumentConversionMode[] = u"document";

// The installation setting (an environment variable, like the folder overrides) that holds the
// key text of wrapped documents. There is no built-in key: when it is unset or empty, a
// wrapped document cannot be read.
inline constexpr char kDocumentKeyVariable[] = "VEXNOR_DOCUMENT_KEY";

// Reported when a wrapped document cannot be read; the first two are followed by the setting's
// name. No report holds a key or a text.
inline constexpr char kDocumentKeyMissing[] = "a wrapped document cannot be read: no document key is set in ";
inline constexpr char kDocumentKeyUnusable[] =
    "a wrapped document cannot be read: the document key is not 16, 24 or 32 bytes long in ";
inline constexpr char kDocumentNotOpened[] =
    "a wrapped document cannot be read: it is damaged or was wrapped under another key";
inline constexpr char kUnknownConversionMode[] = "unknown text conversion mode: ";

}  // namespace vexnor::texts
