#include "foundation/text_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/diagnostics.h"
#include "foundation/foundation_texts.h"
#include "support/diagnostic_capture.h"

namespace vexnor {
namespace {

constexpr const char16_t* kUtf8 = texts::kCharsetUtf8;

// Collects what the codec reports, and restores standard error afterwards.
class TextCodecReports : public ::testing::Test {
 protected:
  test_support::DiagnosticCapture reports;
};

TEST(TextCodecStandard, Rfc4648Vectors) {
  const struct {
    std::string bytes;
    std::string encoded;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextCodec::encode(c.bytes), c.encoded) << c.bytes;
    EXPECT_EQ(TextCodec::encodeToString(c.bytes), fromAscii(c.encoded));
    if (!c.bytes.empty()) {
      EXPECT_EQ(TextCodec::decode(fromAscii(c.encoded)), c.bytes) << c.encoded;
    }
  }
}

TEST(TextCodecStandard, EveryByteValueAndLengthRoundTrips) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  for (std::size_t length = 1; length <= bytes.size(); ++length) {
    const std::string input = bytes.substr(bytes.size() - length);
    const std::string encoded = TextCodec::encode(input);
    ASSERT_EQ(encoded.size(), 4 * ((length + 2) / 3));
    EXPECT_EQ(TextCodec::decode(fromAscii(encoded)), input) << length;
  }
}

TEST(TextCodecStandard, TextsInNamedCharsets) {
  const Text text = u"Gr\u00fc\u00dfe \u4e2d \U0001D11E";
  for (const char16_t* name : {u"UTF-8", u"UTF-16LE", u"UTF-16BE"}) {
    const std::optional<Text> encoded = TextCodec::encodeText(text, name);
    ASSERT_TRUE(encoded) << toUtf8(name);
    EXPECT_EQ(TextCodec::decodeToString(*encoded, name), text);
  }
  EXPECT_EQ(TextCodec::encodeText(u"\u00e9", u"UTF-8"), u"w6k=");
  EXPECT_EQ(TextCodec::encodeText(u"", u"UTF-8"), u"");
  EXPECT_EQ(TextCodec::decodeToString(u"", u"UTF-8"), u"");
  EXPECT_FALSE(TextCodec::encodeText(u"x", u"NO-SUCH-CHARSET"));
  EXPECT_FALSE(TextCodec::decodeToString(u"eA==", u"NO-SUCH-CHARSET"));
  EXPECT_FALSE(TextCodec::decodeToString(u"eA=", u"UTF-8"));
}

TEST(TextCodecStandard, DecodingCleansAndChecksLength) {
  const struct {
    Text input;
    std::optional<std::string> bytes;
  } cases[] = {
      {u"Zm9v\r\nYmFy", "foobar"},        // line break ignored
      {u" Zm 9v Yg = = ", "foob"},        // spaces ignored, even inside the padding
      {u"Zm9v\u00e9Yg==\u2028", "foob"},  // characters of code 128 and above dropped
      {u"Zm-9v_", "foo"},                 // URL-safe characters are not in this alphabet
      {u"YQ=A", "a"},                     // third '=': one byte, the fourth is not read
      {u"YWI=", "ab"},
      {u"YQ==YQ==", std::string("a\0\0a", 4)},  // a '=' before the last group is zero bits
      {u"====", std::string(1, '\0')},
      {u"", std::nullopt},
      {u" \n\t", std::nullopt},  // nothing left after cleaning
      {u"YWJ", std::nullopt},    // three alphabet characters
      {u"YQ=", std::nullopt},
      {u"Zm9vY", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TextCodec::decode(c.input), c.bytes) << toUtf8(c.input);
}

// Every short mix of alphabet characters, '=', dropped and non-ASCII characters
// decodes without reading outside its input, to exactly as many bytes as the
// cleaned length promises.
TEST(TextCodecStandard, AnyInputDecodesSafely) {
  const Text pieces = u"A/= \u00e9";
  Text input(6, u' ');
  std::size_t combinations = 1;
  for (std::size_t i = 0; i < input.size(); ++i) combinations *= pieces.size();
  for (std::size_t n = 0; n < combinations; ++n) {
    std::size_t rest = n;
    Text cleaned;
    for (char16_t& c : input) {
      c = pieces[rest % pieces.size()];
      rest /= pieces.size();
      if (c == u'A' || c == u'/' || c == u'=') cleaned.push_back(c);
    }
    const std::optional<std::string> bytes = TextCodec::decode(input);
    if (cleaned.empty() || cleaned.size() % 4 != 0) {
      EXPECT_FALSE(bytes) << toUtf8(input);
      continue;
    }
    ASSERT_TRUE(bytes) << toUtf8(input);
    const std::size_t tail = cleaned[cleaned.size() - 2] == u'=' ? 2 : cleaned.back() == u'=' ? 1 : 0;
    EXPECT_EQ(bytes->size(), cleaned.size() / 4 * 3 - tail) << toUtf8(input);
  }
}

TEST_F(TextCodecReports, UrlSafeForm) {
  EXPECT_EQ(TextCodec::encodeUrlSafe(u"a", kUtf8), u"YQ");  // YQ== without padding
  EXPECT_EQ(TextCodec::decodeUrlSafe(u"YQ", kUtf8), u"a");
  // 0xFB 0xFF is "+/8=" in the standard form.
  EXPECT_EQ(TextCodec::encodeUrlSafe(u"\u00fb\u00ff", u"ISO-8859-1"), u"-_8");
  EXPECT_EQ(TextCodec::decodeUrlSafe(u"-_8", u"ISO-8859-1"), u"\u00fb\u00ff");
  EXPECT_EQ(TextCodec::decodeUrlSafe(u"YQ==", kUtf8), u"a");  // padding given is accepted
  EXPECT_EQ(TextCodec::encodeUrlSafe(u"", kUtf8), u"");
  EXPECT_EQ(TextCodec::decodeUrlSafe(u"", kUtf8), u"");
  EXPECT_TRUE(reports.empty());

  // Decoding failures are silent and give the empty text.
  EXPECT_EQ(TextCodec::decodeUrlSafe(u"YQ!", kUtf8), u"");  // padded before cleaning: 3 left
  EXPECT_EQ(TextCodec::decodeUrlSafe(u"YQ", u"NO-SUCH-CHARSET"), u"");
  EXPECT_TRUE(reports.empty());

  EXPECT_EQ(TextCodec::encodeUrlSafe(u"a", u"NO-SUCH-CHARSET"), u"");
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(TextCodecReports, UrlSafeFormAppendsAfterWhatIsThere) {
  const struct {
    Text text;
    Text expected;
  } cases[] = {
      {u"", u""},
      {u"f", u"Zg"},
      {u"fo", u"Zm8"},
      {u"foo", u"Zm9v"},
      {u"foob", u"Zm9vYg"},
      {u"\u00e9", u"w6k"},
      {u"\u00fb\u00ff", u"w7vDvw"},  // two bytes each
      {u"\U0001D11E", u"8J2Eng"},
  };
  for (const auto& c : cases) {
    Text out = u"k=\"";
    TextCodec::appendUrlSafe(out, c.text, kUtf8);
    EXPECT_EQ(out, u"k=\"" + c.expected) << toUtf8(c.text);
    EXPECT_EQ(TextCodec::decodeUrlSafe(c.expected, kUtf8), c.text);
  }
  Text out = u"k";
  TextCodec::appendUrlSafe(out, u"\u00fb\u00ff", u"ISO-8859-1");
  EXPECT_EQ(out, u"k-_8");
  EXPECT_TRUE(reports.empty());
  TextCodec::appendUrlSafe(out, u"a", u"NO-SUCH-CHARSET");
  EXPECT_EQ(out, u"k-_8");
  EXPECT_EQ(reports.size(), 1u);
}

TEST(TextCodecUrlSafe, ArbitraryTextsRoundTrip) {
  Text everyLatin1Character;
  for (char16_t c = 0; c < 256; ++c) everyLatin1Character.push_back(c);
  const Text texts[] = {
      u"x",
      u"xy",
      u"xyz",
      u"a+b/c=d",
      u"\u00fc\u00df\u00e9",
      u"\u65e5\u672c\u8a9e",
      u"\U0001D11E\U0001F3B5",
      u"line\nbreak\ttab\r",
      Text(1, u'\0'),
  };
  for (const Text& text : texts) {
    for (const char16_t* name : {u"UTF-8", u"UTF-16LE"}) {
      const Text encoded = TextCodec::encodeUrlSafe(text, name);
      EXPECT_EQ(encoded.find_first_of(u"+/="), Text::npos) << toUtf8(encoded);
      EXPECT_NE(encoded.size() % 4, 1u);
      EXPECT_EQ(TextCodec::decodeUrlSafe(encoded, name), text) << toUtf8(text);
    }
  }
  const Text encoded = TextCodec::encodeUrlSafe(everyLatin1Character, u"ISO-8859-1");
  EXPECT_EQ(TextCodec::decodeUrlSafe(encoded, u"ISO-8859-1"), everyLatin1Character);
}

TEST(TextCodecUrlSafe, AssignedInPlaceAsDecodedAnew) {
  // Whatever out held before, assigning gives what decoding gives: ASCII straight, anything
  // else (wider characters, padding, characters of the standard form, stray ones) the long way.
  const Text encoded[] = {
      u"",
      u"YQ",
      u"YWI",
      u"YWJj",
      u"bGluZQpicmVhawl0YWI",
      TextCodec::encodeUrlSafe(u"\u00fc\u00df", u"UTF-8"),
      TextCodec::encodeUrlSafe(u"\U0001D11E", u"UTF-8"),
      TextCodec::encodeUrlSafe(Text(1, u'\0'), u"UTF-8"),
      u"YQ==",
      u"a+b/",
      u"Y Q",
      u"Y",
      u"-_-_",
      u"\u00e9Q",
  };
  for (const Text& text : encoded) {
    for (const char16_t* name : {u"UTF-8", u"ISO-8859-1"}) {
      for (const Text& before : {Text(), Text(u"held before, longer than the value")}) {
        Text out = before;
        TextCodec::assignUrlSafe(out, text, name);
        EXPECT_EQ(out, TextCodec::decodeUrlSafe(text, name)) << toUtf8(text) << " " << toUtf8(name);
      }
    }
  }
}

TEST_F(TextCodecReports, PaddingSubstitutedForm) {
  const Text pad = texts::kCodecPaddingSubstitute;
  EXPECT_EQ(TextCodec::encodePadSubstituted(u"a"), u"YQ" + pad + pad);
  EXPECT_EQ(TextCodec::encodePadSubstituted(u"ab?"), u"YWI/");  // '+' and '/' stay
  EXPECT_EQ(TextCodec::encodePadSubstituted(u""), u"");
  for (const Text& text : {Text(u"a"), Text(u"ab"), Text(u"abc"), Text(u"\u00e9\u4e2d\U0001D11E")}) {
    const Text encoded = TextCodec::encodePadSubstituted(text);
    EXPECT_EQ(encoded.find(u'='), Text::npos);
    EXPECT_EQ(TextCodec::decodePadSubstituted(encoded), text);
  }
  EXPECT_EQ(TextCodec::decodePadSubstituted(u""), u"");
  EXPECT_TRUE(reports.empty());

  // A malformed value is reported and comes back with its padding restored.
  EXPECT_EQ(TextCodec::decodePadSubstituted(u"YQ" + pad), u"YQ=");
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(TextCodecReports, MarkedForm) {
  const Text marker = texts::kCodecMarker;
  ASSERT_EQ(marker.size(), 3u);

  // Texts without a special text stay as they are, even one that begins with
  // the marker.
  for (const Text& text : {Text(u""), Text(u"plain text"), marker + u"YQ", Text(u"a=b")}) {
    EXPECT_EQ(TextCodec::encodeIfSpecial(text, kUtf8), text) << toUtf8(text);
  }

  // Each special text makes the value marked, and the marked value holds none.
  for (const char16_t* special : texts::kCodecSpecialTexts) {
    const Text text = u"\u00e9 " + Text(special) + u" \u4e2d";
    const Text encoded = TextCodec::encodeIfSpecial(text, kUtf8);
    EXPECT_TRUE(encoded.starts_with(marker)) << toUtf8(text);
    EXPECT_FALSE(TextCodec::holdsSpecialText(encoded)) << toUtf8(encoded);
    EXPECT_EQ(encoded.substr(3), TextCodec::encodeUrlSafe(text, kUtf8));
    EXPECT_EQ(TextCodec::decodeIfMarked(encoded, kUtf8), text);
  }
  EXPECT_EQ(TextCodec::encodeIfSpecial(u"a;b", kUtf8), marker + u"YTti");

  EXPECT_EQ(TextCodec::decodeIfMarked(marker, kUtf8), u"");
  EXPECT_EQ(TextCodec::decodeIfMarked(u"x" + marker + u"YQ", kUtf8), u"x" + marker + u"YQ");
  EXPECT_EQ(TextCodec::decodeIfMarked(u"plain", kUtf8), u"plain");
  EXPECT_EQ(TextCodec::decodeIfMarked(marker + u"YQ!", kUtf8), u"");  // malformed: silent
  EXPECT_TRUE(reports.empty());

  EXPECT_EQ(TextCodec::encodeIfSpecial(u"a;b", u"NO-SUCH-CHARSET"), marker);
  EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
}  // namespace vexnor
