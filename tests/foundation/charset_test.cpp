/*
 * Checks the conversions between UTF-16 Text and UTF-8 or named charsets against literal bytes.
 * One group drives fromUtf8, toUtf8 and appendUtf8 with well-formed, malformed and very long
 * input. The other drives charset::encode, decode, appendEncoded and isKnown by charset name.
 * Malformed or unpaired input must turn into U+FFFD, while an unknown charset name must give no
 * value and leave the output as it was.
 */
#include "foundation/charset.h"

#include <gtest/gtest.h>

#include "foundation/text.h"

namespace vexnor {
namespace {

TEST(Utf8Conversion, RoundTripsAllPlanes) {
  // Four characters in five UTF-16 units. They take 1, 2, 3 and 4 bytes in UTF-8, so each encoded
  // length occurs once.
  const Text text = u"a\u00e9\u4e2d\U0001D11E";  // includes a surrogate pair
  EXPECT_EQ(fromUtf8(toUtf8(text)), text);
  EXPECT_EQ(toUtf8(text), "a\xC3\xA9\xE4\xB8\xAD\xF0\x9D\x84\x9E");
  // Runs of ASCII between other characters.
  const Text mixed = u"<a \u00e9=\"x\">\U0001D11Etext\u4e2d.";
  EXPECT_EQ(fromUtf8(toUtf8(mixed)), mixed);
  EXPECT_EQ(toUtf8(mixed), "<a \xC3\xA9=\"x\">\xF0\x9D\x84\x9Etext\xE4\xB8\xAD.");
}

// The number of replacement characters matters, not just their presence. An ill-formed sequence
// with its continuation bytes gives one U+FFFD, so the four bytes F4 90 80 80 yield one, while the
// unrelated FF and C3 yield two.
TEST(Utf8Conversion, MalformedInputBecomesReplacement) {
  struct Case {
    std::string bytes;
    Text expected;
  } cases[] = {
      {"\xFF", u"\uFFFD"},
      {"a\xC3", u"a\uFFFD"},            // truncated
      {"\xC0\x80", u"\uFFFD"},          // overlong
      {"\xED\xA0\x80", u"\uFFFD"},      // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD"},  // beyond U+10FFFF
      {"ab\xFF\xC3"
       "cd",
       u"ab\uFFFD\uFFFDcd"},
  };
  for (const auto& c : cases) EXPECT_EQ(fromUtf8(c.bytes), c.expected) << c.bytes;
  // In the other direction, a lone high surrogate has no UTF-8 form and is written as the three
  // bytes of U+FFFD.
  EXPECT_EQ(toUtf8(Text(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

// Long ASCII runs are widened in blocks: a run of any length, ending anywhere in a block,
// keeps every unit and its place before and after a wider character.
TEST(Utf8Conversion, LongAsciiRunsKeepEveryUnit) {
  // The lengths sit just below, on and just above 8 and 512, where an off-by-one at a block edge
  // would show.
  for (const std::size_t length : {1u, 7u, 8u, 9u, 511u, 512u, 513u, 1024u, 1500u}) {
    std::string ascii;
    Text expected;
    for (std::size_t i = 0; i < length; ++i) {
      // Cycles through the 90 printable characters from '!' to 'z'. As 90 is not a multiple or
      // divisor of 8 or 512, a block that is skipped or written twice changes the text.
      const char c = static_cast<char>('!' + i % 90);
      ascii += c;
      expected += static_cast<char16_t>(c);
    }
    EXPECT_EQ(fromUtf8(ascii), expected) << length;
    // The second run starts at byte length + 2, so it meets the blocks at another offset than the
    // first.
    EXPECT_EQ(fromUtf8(ascii + "\xC3\xA9" + ascii), expected + u"\u00e9" + expected) << length;
    EXPECT_EQ(fromUtf8("\xE4\xB8\xAD" + ascii + "\xFF"), u"\u4e2d" + expected + u"\uFFFD") << length;
  }
}

// The bytes are appended after what the buffer holds, and the room made for
// an ASCII text grows past wide characters wherever they stand.
TEST(Utf8Conversion, AppendsAfterWhatIsThere) {
  // 1000 units become 3000 bytes, far more than the one byte per unit that would do for ASCII.
  const Text wideRun(1000, u'\u4e2d');
  std::string wideBytes;
  for (int i = 0; i < 1000; ++i) wideBytes += "\xE4\xB8\xAD";
  const struct {
    Text text;
    std::string expected;
  } cases[] = {
      {u"", ""},
      {u"plain", "plain"},
      {u"\u00e9", "\xC3\xA9"},
      {u"a\U0001D11E", "a\xF0\x9D\x84\x9E"},
      {Text(u"a") + char16_t(0xD800), "a\xEF\xBF\xBD"},  // unpaired at the end
      {Text(1, char16_t(0xDC00)) + u"b",
       "\xEF\xBF\xBD"
       "b"},                                  // a low half alone
      {wideRun + u"end", wideBytes + "end"},  // grows many times
      {u"x" + wideRun, "x" + wideBytes},
  };
  for (const auto& c : cases) {
    std::string out = "head:";
    appendUtf8(out, c.text);
    // Prints the size because the long cases hold about 3000 bytes.
    EXPECT_EQ(out, "head:" + c.expected) << c.expected.size();
    EXPECT_EQ(toUtf8(c.text), c.expected);
  }
  std::string out;
  EXPECT_TRUE(charset::appendEncoded(out, u"A\u00e9", u"UTF-16BE"));
  EXPECT_TRUE(charset::appendEncoded(out, u"!", u"utf-8"));
  // The literal is split after \x00 because 'A' is a hex digit and would join the escape. The
  // length 5 is given because a plain C string would end at the first zero byte: 00 41 00 E9 from
  // UTF-16BE, then 21.
  EXPECT_EQ(out, std::string("\x00"
                             "A\x00\xE9!",
                             5));
  // An unknown charset must append nothing, so the five bytes from before remain.
  EXPECT_FALSE(charset::appendEncoded(out, u"lost", u"NO-SUCH-CHARSET"));
  EXPECT_EQ(out.size(), 5u);
}

TEST(Charset, EncodesAndDecodesEachNamedCharset) {
  const Text text = u"A\u00e9";
  EXPECT_EQ(charset::encode(text, u"UTF-16BE"), std::string("\x00"
                                                            "A"
                                                            "\x00\xE9",
                                                            4));
  EXPECT_EQ(charset::encode(text, u"utf-16le"), std::string("A\x00\xE9\x00", 4));
  EXPECT_EQ(charset::encode(text, u"ISO-8859-1"), std::string("A\xE9"));
  // A character the charset can't express becomes '?', and encoding still succeeds.
  EXPECT_EQ(charset::encode(u"A\u4e2d", u"US-ASCII"), std::string("A?"));
  for (const char16_t* name : {u"UTF-8", u"UTF-16BE", u"UTF-16LE", u"UTF-16", u"ISO-8859-1"}) {
    auto bytes = charset::encode(text, name);
    // Stops the test before an absent value is dereferenced.
    ASSERT_TRUE(bytes);
    EXPECT_EQ(charset::decode(*bytes, name), text);
  }
}

TEST(Charset, UnknownNameGivesNoValue) {
  EXPECT_FALSE(charset::isKnown(u"EBCDIC-XYZ"));
  EXPECT_FALSE(charset::encode(u"x", u"EBCDIC-XYZ"));
  // An empty name is unknown as well, and it gives no value rather than an empty text.
  EXPECT_FALSE(charset::decode("x", u""));
}

TEST(Charset, Utf16WithMarkAndOddByte) {
  // The mark FF FE selects little-endian and is not part of the result, so 41 00 reads as 'A'.
  EXPECT_EQ(charset::decode(std::string("\xFF\xFE"
                                        "A\x00",
                                        4),
                            u"UTF-16"),
            u"A");
  // 00 41 is 'A'. The third byte is half a unit and becomes one U+FFFD.
  EXPECT_EQ(charset::decode(std::string("\x00"
                                        "A"
                                        "\x00",
                                        3),
                            u"UTF-16BE"),
            u"A\uFFFD");
  // D800 is a high surrogate, but 0041 can't complete it. Only the first unit is replaced, and 'A'
  // must not be swallowed with it.
  EXPECT_EQ(charset::decode(std::string("\xD8\x00\x00"
                                        "A",
                                        4),
                            u"UTF-16BE"),
            u"\uFFFDA");
}

}  // namespace
}  // namespace vexnor
