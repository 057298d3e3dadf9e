// The text cipher: round trips, key lengths, every kind of damage, the sealed layout (checked
// against Python's cryptography package in both directions) and the document conversion.
#include "platform/crypto/encoding_helper.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/text_codec.h"
#include "platform/crypto/crypto_texts.h"
#include "support/diagnostic_capture.h"
#include "support/external_tool.h"
#include "support/prerequisites.h"
#include "support/scoped_environment.h"

namespace vexnor {
namespace {

using test_support::DiagnosticCapture;
using test_support::runTool;
using test_support::ScopedEnvironment;

// These three keys have the 128, 192 and 256 bits AES accepts. All are ASCII, so characters and
// bytes count the same.
constexpr char16_t kKey16[] = u"0123456789abcdef";
constexpr char16_t kKey24[] = u"0123456789abcdefghijklmn";
constexpr char16_t kKey32[] = u"0123456789abcdefghijklmnopqrstuv";
// Differs from kKey16 in its last character only and has the same length, so it is a valid key and
// decryption with it can fail only at the authentication tag.
constexpr char16_t kOtherKey16[] = u"0123456789abcdeg";

// A count of zero gives the empty text.
Text repeated(TextView piece, int count) {
  Text text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// The sealed bytes behind an encrypted text.
std::string sealedBytes(TextView cipherText) { return TextCodec::decode(cipherText).value_or(std::string()); }

// The check does not end the test, since a fatal assertion cannot be used in a function that
// returns a value. After a failure the caller goes on with an empty text, so later failures in the
// same test may only be consequences.
Text encryptOrFail(TextView key, TextView plain) {
  const std::optional<Text> cipherText = EncodingHelper::encryptText(key, plain);
  EXPECT_TRUE(cipherText.has_value());
  return cipherText.value_or(Text());
}

TEST(EncodingHelper, KeyIsTheKeyTextsUtf8BytesAtAnAcceptedLength) {
  struct Case {
    Text keyText;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {u"", false},
      {u"0123456789abcde", false},  // 15 bytes
      {kKey16, true},
      {u"0123456789abcdefg", false},  // 17 bytes: never cut to 16
      {kKey24, true},
      {u"0123456789abcdefghijklmnopqrstu", false},  // 31 bytes: never padded to 32
      {kKey32, true},
      {u"0123456789abcdefghijklmnopqrstuvw", false},
      // Lengths count UTF-8 bytes, not characters: eight two-byte letters are a 16-byte key,
      // sixteen are 32 bytes, while 15 ASCII letters and one of them make 17.
      {repeated(u"\u00e9", 8), true},
      {repeated(u"\u00e9", 16), true},
      {u"0123456789abcde\u00e9", false},
      {repeated(u"\u00e9", 4) + u"\U0001D11E\U0001D11E", true},  // 8 + 4 + 4 bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.keyText));
    const std::optional<CipherKey> key = EncodingHelper::makeKey(c.keyText);
    // Fatal, so a wrong verdict stops the test here, before the key's contents are compared.
    ASSERT_EQ(key.has_value(), c.accepted);
    if (key) {
      EXPECT_EQ(key->bytes, toUtf8(c.keyText));
      EXPECT_EQ(key->algorithm, texts::kCipherAlgorithm);
    }
    // Encryption has to accept and refuse the same key texts as makeKey does.
    EXPECT_EQ(EncodingHelper::encryptText(c.keyText, u"score").has_value(), c.accepted);
  }
}

// The text comes back without blanks at either end, while those inside stay. Control characters
// count as blanks too: the third case loses a trailing U+0001 along with its spaces, tabs and line
// breaks.
TEST(EncodingHelper, RoundTripGivesTheTextWithoutBlanksAtItsEnds) {
  struct Case {
    Text key;
    Text plain;
    Text expected;
  };
  // 5000 lines of 20 UTF-16 units, 100000 in all. Only the final line feed is lost in the round
  // trip; the 4999 between the lines must survive.
  const Text longText = repeated(u"<bar id=\"7\">\u266f</bar>\n", 5000);
  const std::vector<Case> cases = {
      {kKey16, u"score", u"score"},
      {kKey24, u"Gr\u00fc\u00dfe \U0001D11E \u97f3\u697d", u"Gr\u00fc\u00dfe \U0001D11E \u97f3\u697d"},
      {kKey32, u" \t\r\n text inside \n\u0001", u"text inside"},
      {repeated(u"\u00e9", 8), u"a=1;b=2", u"a=1;b=2"},
      {kKey16, u"", u""},
      {kKey32, longText, longText.substr(0, longText.size() - 1)},  // its last line feed goes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.plain.substr(0, 40)));
    EXPECT_EQ(EncodingHelper::decryptText(c.key, encryptOrFail(c.key, c.plain)), c.expected);
  }
}

// The text takes 2 + 1 + 2 + 1 + 4 = 10 bytes in UTF-8. With a 12-byte nonce and a 16-byte tag
// that makes 38 sealed bytes, which Base64 writes as 13 groups, or 52 characters. The plain text
// has no blanks at its ends, so trimming does not change the count.
TEST(EncodingHelper, EncryptedTextIsStandardBase64OfNonceCipherBytesAndTag) {
  const Text plain = u"\u00e9t\u00e9 \U0001D11E";
  const Text cipherText = encryptOrFail(kKey16, plain);
  for (char16_t c : cipherText) {
    const bool base64 = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                        c == u'+' || c == u'/' || c == u'=';
    ASSERT_TRUE(base64) << "character " << static_cast<int>(c);
  }
  EXPECT_EQ(cipherText.size() % 4, 0u);
  EXPECT_EQ(sealedBytes(cipherText).size(),
            AesGcmCipher::kNonceBytes + toUtf8(plain).size() + AesGcmCipher::kTagBytes);
}

// Reusing a nonce under the same GCM key exposes relations between the texts and lets tags be
// forged, so every encryption needs a new one. Key and text stay the same here, which leaves the
// nonce as the only source of difference. The sets drop duplicates, so a size of 8 means that all
// eight differ.
TEST(EncodingHelper, EachEncryptionDrawsAFreshNonce) {
  std::set<Text> cipherTexts;
  std::set<std::string> nonces;
  for (int i = 0; i < 8; ++i) {
    const Text cipherText = encryptOrFail(kKey16, u"the same text");
    cipherTexts.insert(cipherText);
    nonces.insert(sealedBytes(cipherText).substr(0, AesGcmCipher::kNonceBytes));
    EXPECT_EQ(EncodingHelper::decryptText(kKey16, cipherText), u"the same text");
  }
  EXPECT_EQ(cipherTexts.size(), 8u);
  EXPECT_EQ(nonces.size(), 8u);
}

// Every failure gives the same empty text, whatever its cause. An encrypted empty text also
// decrypts to it, so a caller cannot tell the two apart from the result.
TEST(EncodingHelper, AnyDamageOrWrongKeyGivesTheEmptyText) {
  const Text plain = u"a document worth keeping";
  const Text cipherText = encryptOrFail(kKey16, plain);
  const std::string sealed = sealedBytes(cipherText);
  // Shows that the undamaged text opens. Without this, the empty results below could come from a
  // decryption that never works.
  ASSERT_EQ(EncodingHelper::decryptText(kKey16, cipherText), plain);

  // Changes the lowest bit of one sealed byte and encodes the result again. The Base64 stays
  // valid, so the damage is found by the cipher and not by the decoder.
  const auto flipped = [&](std::size_t at) {
    std::string bytes = sealed;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    return TextCodec::encodeToString(bytes);
  };
  struct Case {
    const char* what;
    Text key;
    Text cipherText;
  };
  // The sealed text is 12 + 24 + 16 = 52 bytes: the nonce at 0 to 11, the cipher bytes from 12,
  // the tag from 36. In Base64 that is 18 groups, the last holding a single byte, so cutting that
  // group shortens the tag by one byte, while cutting one character leaves an incomplete group.
  // Nonce and tag alone have the length of a sealed empty text, but the tag belongs to other
  // contents.
  const std::size_t bodyAt = AesGcmCipher::kNonceBytes;
  const std::vector<Case> cases = {
      {"another key", kOtherKey16, cipherText},
      {"a key of another length", kKey32, cipherText},
      {"an empty key", u"", cipherText},
      {"a flipped nonce byte", kKey16, flipped(0)},
      {"a flipped cipher byte", kKey16, flipped(bodyAt + 3)},
      {"a flipped tag byte", kKey16, flipped(sealed.size() - 1)},
      {"the last Base64 group cut", kKey16, cipherText.substr(0, cipherText.size() - 4)},
      {"one character cut", kKey16, cipherText.substr(0, cipherText.size() - 1)},
      {"the tag cut", kKey16, TextCodec::encodeToString(sealed.substr(0, sealed.size() - 16))},
      {"a byte added", kKey16, TextCodec::encodeToString(sealed + "x")},
      {"nonce and tag alone", kKey16,
       TextCodec::encodeToString(sealed.substr(0, bodyAt) + sealed.substr(sealed.size() - 16))},
      {"an empty text", kKey16, u""},
      {"no Base64 at all", kKey16, u"%%%% ####"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(EncodingHelper::decryptText(c.key, c.cipherText), u"");
  }
}

TEST(EncodingHelper, LineBreaksInsideTheBase64AreSkipped) {
  const Text plain = repeated(u"line of a longer text; ", 10);
  const Text cipherText = encryptOrFail(kKey24, plain);
  for (const TextView lineBreak : {TextView(u"\n"), TextView(u"\r\n"), TextView(u" \r\n\t")}) {
    Text wrapped;
    // 19 is not a multiple of 4, so the breaks fall inside Base64 groups and not just between
    // them. One more break follows the last piece.
    for (std::size_t at = 0; at < cipherText.size(); at += 19) {
      wrapped += cipherText.substr(at, 19);
      wrapped += lineBreak;
    }
    EXPECT_EQ(EncodingHelper::decryptText(kKey24, wrapped),
              plain.substr(0, plain.size() - 1));  // its last blank goes
  }
}

// ---- Cross-checks with an independent implementation ----

// Seals or opens texts with Python's cryptography package, in one run since starting Python is
// slow. The arguments are triples of action, key and text, travelling as the arguments' bytes;
// each result is one line of standard output in hexadecimal ("-" when opening fails). Exits
// with 3 when the package is missing.
constexpr char kPythonAesGcm[] = R"(
import base64, os, sys
try:
    from cryptography.exceptions import InvalidTag
    from cryptography.hazmat.primitives.ciphers.aead import AESGCM
except ImportError:
    sys.exit(3)
words = [os.fsencode(word) for word in sys.argv[1:]]
for action, key, text in zip(words[0::3], words[1::3], words[2::3]):
    if action == b"seal":
        nonce = os.urandom(12)
        print(base64.b64encode(nonce + AESGCM(key).encrypt(nonce, text, None)).hex())
    else:
        raw = base64.b64decode(text)
        try:
            print(AESGCM(key).decrypt(raw[:12], raw[12:], None).hex())
        except InvalidTag:
            print("-")
)";
// Must equal the script's sys.exit value. An uncaught Python exception ends with 1, so a missing
// package is not mistaken for a script that broke.
constexpr int kPythonPackageMissing = 3;

// Turns each line of hexadecimal digits into bytes, two digits to a byte, so "c3a9" gives the two
// bytes of one accented letter. Because the script prints hexadecimal, line breaks within a text
// cannot split a result. A last line without a line feed is still read.
std::vector<std::string> hexLinesToBytes(const std::string& output) {
  std::vector<std::string> results;
  std::size_t from = 0;
  while (from < output.size()) {
    std::size_t end = output.find('\n', from);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(from, end - from);
    std::string bytes;
    for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
      bytes.push_back(static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16)));
    }
    // The failure mark has just one character, so the loop above yields no bytes for it, and the
    // mark itself is kept. The results thus stay one per line, and their positions still match the
    // requests.
    results.push_back(line == "-" ? line : bytes);
    from = end + 1;
  }
  return results;
}

// A round trip through our own code would also pass if sealing and opening shared the same
// mistake. Here Python opens what we sealed and we open what Python sealed, which fixes the key
// bytes, the nonce length, the order of the parts and the absence of associated data. None of the
// plain texts has blanks at its ends, so they can be compared unchanged.
TEST(EncodingHelperPython, TextsDecryptOnTheOtherSideBothWays) {
  struct Case {
    Text key;
    Text plain;
  };
  const std::vector<Case> cases = {
      {kKey16, u"<document version=\"1\"/>"},
      {kKey24, u"Gr\u00fc\u00dfe \U0001D11E \u97f3\u697d"},
      {kKey32, repeated(u"bar;", 300)},
      {repeated(u"\u00e9", 8), u"key of two-byte letters"},
  };
  // Per case: Python opens our text, opens our text under another key, and seals the plain text.
  std::vector<std::string> words = {"python3", "-c", kPythonAesGcm};
  for (const Case& c : cases) {
    const std::string ours = toUtf8(encryptOrFail(c.key, c.plain));
    // Three triples per case, in the order in which the results are read below. The script answers
    // in the order of its arguments, so a change here needs the same change to the indexes there.
    words.insert(words.end(), {"open", toUtf8(c.key), ours, "open", toUtf8(kOtherKey16), ours, "seal",
                               toUtf8(c.key), toUtf8(c.plain)});
  }
  const test_support::ToolRun run = runTool(words);
  // This comes before the check of the exit code, so a machine without Python or the package is
  // reported as lacking a prerequisite and not as a cipher failure.
  if (run.exitCode == kPythonPackageMissing || !test_support::findProgram("python3")) {
    VEXNOR_MISSING_PREREQUISITE(
        "python3 with the cryptography package (Debian python3-cryptography) "
        "is needed to cross-check the cipher");
  }
  // A text that does not open is not an error to the script: it prints the mark and still exits
  // with 0.
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> results = hexLinesToBytes(run.output);
  // Four cases give twelve lines. The check is fatal because the loop below indexes the results
  // without testing their bounds.
  ASSERT_EQ(results.size(), 3 * cases.size()) << run.output;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(toUtf8(c.plain.substr(0, 40)));
    EXPECT_EQ(results[3 * i], toUtf8(c.plain));
    EXPECT_EQ(results[3 * i + 1], "-");
    // What Python sealed was Base64 before it was printed in hexadecimal, so undoing the
    // hexadecimal gives a cipher text ready for decryptText.
    const Text theirs = fromUtf8(results[3 * i + 2]);
    EXPECT_EQ(EncodingHelper::decryptText(c.key, theirs), c.plain);
    EXPECT_EQ(EncodingHelper::decryptText(kOtherKey16, theirs), u"");
  }
}

// ---- Wrapped documents ----

TEST(EncodingHelperConvertText, DocumentModeDecryptsWithTheInstalledKey) {
  const Text document = u"<vexnor version=\"1\">\n<bars/>\n</vexnor>";
  const Text body = encryptOrFail(kKey32, document);
  Text bodyWithBreaks;
  // Wraps the body at 64 characters with CR LF, after the last line too.
  for (std::size_t at = 0; at < body.size(); at += 64) bodyWithBreaks += body.substr(at, 64) + u"\r\n";

  struct Case {
    const char* what;
    std::optional<Text> installedKey;  // none: the setting is unset
    Text mode;
    Text body;
    Text expected;
    const char* reported;  // a fragment of the report, or none
  };
  // Each failure gives the empty text, and only the report tells the causes apart. An unset key
  // and an empty one both name the variable, a wrong length names the accepted sizes, and another
  // key reads the same as a cut body, since a failed tag does not reveal which of them was wrong.
  const std::vector<Case> cases = {
      {"the key is set", kKey32, texts::kDocumentConversionMode, body, document, nullptr},
      {"line breaks in the body", kKey32, texts::kDocumentConversionMode, bodyWithBreaks, document, nullptr},
      {"no key is set", std::nullopt, texts::kDocumentConversionMode, body, u"", texts::kDocumentKeyVariable},
      {"the key is set empty", Text(), texts::kDocumentConversionMode, body, u"",
       texts::kDocumentKeyVariable},
      {"the key has a wrong length", Text(kKey32) + u"x", texts::kDocumentConversionMode, body, u"",
       "16, 24 or 32"},
      {"the key is another", kOtherKey16, texts::kDocumentConversionMode, body, u"", "damaged"},
      {"the body is cut", kKey32, texts::kDocumentConversionMode, body.substr(0, body.size() / 2), u"",
       "damaged"},
      {"another mode", kKey32, u"other", body, u"", "mode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case either sets or unsets the variable, so neither the shell's own value nor the case
    // before decides the outcome.
    ScopedEnvironment environment;
    if (c.installedKey) {
      environment.set(texts::kDocumentKeyVariable, toUtf8(*c.installedKey));
    } else {
      environment.unset(texts::kDocumentKeyVariable);
    }
    // Has to exist before the conversion runs in order to catch its reports.
    DiagnosticCapture reports;
    EXPECT_EQ(EncodingHelper::convertText(c.mode, c.body), c.expected);
    if (c.reported == nullptr) {
      // A successful conversion must be silent.
      EXPECT_TRUE(reports.empty());
    } else {
      EXPECT_TRUE(reports.contains(c.reported)) << (reports.empty() ? "" : reports[0]);
    }
    // A key or a document text never reaches the reports.
    for (const std::string& message : reports.messages()) {
      // An empty key is left out because searching for an empty string succeeds at position 0 in
      // any message, which would fail the check for no reason.
      if (c.installedKey && !c.installedKey->empty()) {
        EXPECT_EQ(message.find(toUtf8(*c.installedKey)), std::string::npos);
      }
      // The document begins with this tag, so finding it in a message would mean that decrypted
      // text had leaked into a report.
      EXPECT_EQ(message.find("<vexnor"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace vexnor
