/*
 * Pins the edge behaviour of the TextHelpers functions, largely through tables that pair an input
 * with its exact result. Missing or malformed input has a defined answer for each helper checked
 * here: an empty optional, a default text, a zero, or the input unchanged, so callers depend on
 * which one it is. Two tests also count the diagnostics raised while a DiagnosticCapture is alive.
 * The list tests build their inputs with entry(), and what setListParam writes is read back
 * through getListParam.
 */
#include "foundation/text_helpers.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "foundation/diagnostics.h"
#include "foundation/foundation_texts.h"
#include "support/diagnostic_capture.h"

namespace vexnor {
namespace {

// Cutting happens first, then empty pieces go from the end until a filled one is met. "a,,b,," is
// cut into a, empty, b, empty, empty and keeps the first three, while ",,," loses everything. The
// empty text holds no separator and stays one empty piece, and an empty separator leaves the text
// whole.
TEST(TextHelpersSplit, DropsTrailingEmptyPiecesOnly) {
  struct Case {
    Text text;
    Text separator;
    std::vector<Text> expected;
  } cases[] = {
      {u"a,b", u",", {u"a", u"b"}},         {u"", u",", {u""}},         {u",,,", u",", {}},
      {u"a,,b,,", u",", {u"a", u"", u"b"}}, {u",a", u",", {u"", u"a"}}, {u"abc", u",", {u"abc"}},
      {u"a::b:c::", u"::", {u"a", u"b:c"}}, {u"a=b", u"", {u"a=b"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextHelpers::split(c.text, c.separator), c.expected) << toUtf8(c.text);
    // The overload taking a single character must agree with the one taking a text. The rows with
    // "::" and with the empty separator have no single-character form, so they are left out.
    if (c.separator.size() == 1) {
      EXPECT_EQ(TextHelpers::split(c.text, c.separator[0]), c.expected);
    }
  }
}

// The result is an optional, so comparing it with a number also fails when nothing was read.
TEST(TextHelpersNumbers, IntegerValueOnlyOfIntegersThatFit) {
  EXPECT_EQ(TextHelpers::integerValue(u"-42"), -42);
  EXPECT_EQ(TextHelpers::integerValue(u"2147483647"), 2147483647);
  for (const char16_t* text : {u"", u"+3", u"4.0", u"2147483648", u" 5"}) {
    EXPECT_FALSE(TextHelpers::integerValue(text).has_value()) << toUtf8(text);
  }
}

// The plain ASCII reading and the general one give one answer for every kind of text.
TEST(TextHelpersNumbers, IntegerValueAlikeForPlainAndOtherTexts) {
  // The rows crowd around nine digits because 999999999 always fits an int and ten digits may not:
  // 1000000000 fits, 2147483648 does not. The smallest int has a magnitude one above the largest,
  // so a reader that builds the positive value first and negates it afterwards would lose it. In
  // the mixed row the 1 already read must carry over to the full-width 2, giving 1 x 10 + 2 = 12.
  struct Case {
    const char16_t* text;
    std::optional<int> expected;
  } cases[] = {
      {u"0", 0},
      {u"-0", 0},
      {u"7", 7},
      {u"007", 7},
      {u"-42", -42},
      {u"999999999", 999999999},
      {u"-999999999", -999999999},
      {u"1000000000", 1000000000},
      {u"2147483647", 2147483647},
      {u"-2147483648", std::numeric_limits<int>::min()},
      {u"2147483648", std::nullopt},
      {u"-2147483649", std::nullopt},
      {u"\u0663", 3},    // another script's digit
      {u"1\uFF12", 12},  // plain digits then a full-width one
      {u"-\u0661\u0662", -12},
      {u"", std::nullopt},
      {u"-", std::nullopt},
      {u"+", std::nullopt},
      {u"+3", std::nullopt},  // only a minus is a sign here
      {u"--1", std::nullopt},
      {u"-+1", std::nullopt},
      {u"1-", std::nullopt},
      {u" 5", std::nullopt},
      {u"5 ", std::nullopt},
      {u"12a", std::nullopt},
      {u"4.0", std::nullopt},
      {u"/", std::nullopt},  // just below '0'
      {u":", std::nullopt},  // just above '9'
  };
  for (const auto& c : cases) EXPECT_EQ(TextHelpers::integerValue(c.text), c.expected) << toUtf8(c.text);
}

TEST(TextHelpersTrim, TakesControlsAndBlanksOffBothEnds) {
  // Blanks inside the text stay, and so does the no-break space U+00A0, which is not among the
  // characters taken off.
  for (const auto& [text, expected] : std::vector<std::pair<Text, Text>>{
           {u"  7 ", u"7"}, {u"\t\n a b\r", u"a b"}, {u"   ", u""}, {u"", u""}, {u"\u00A0x", u"\u00A0x"}}) {
    EXPECT_EQ(TextHelpers::trim(text), expected) << toUtf8(text);
  }
}

// The returned count is the number of pieces found, not of slots filled: "a,b,,c" gives 4 with
// three slots, and the "c" is stored nowhere. A caller must therefore bound its reading by the
// size of its own array. Unlike split, trailing empty pieces count here and the empty text has
// none. With onlyFirst the cut is made at the first separator alone, and the rest stays together
// as "b,,c".
TEST(TextHelpersSplitOnChar, CountsEveryPieceAndStoresWhatFits) {
  struct Case {
    Text text;
    bool onlyFirst;
    int count;
    std::array<Text, 3> slots;  // slots not reached keep "old"
  } cases[] = {
      {u"a,b,,c", false, 4, {u"a", u"b", u""}}, {u"a,b,,c", true, 2, {u"a", u"b,,c", u"old"}},
      {u"a,", false, 2, {u"a", u"", u"old"}},   {u"", false, 0, {u"old", u"old", u"old"}},
      {u",,", false, 3, {u"", u"", u""}},       {u"abc", true, 1, {u"abc", u"old", u"old"}},
  };
  for (const auto& c : cases) {
    // Filled afresh for every row, so a slot left alone can be told from one that was set to the
    // empty text.
    std::array<Text, 3> out = {u"old", u"old", u"old"};
    EXPECT_EQ(TextHelpers::splitOnChar(c.text, u',', out, c.onlyFirst), c.count) << toUtf8(c.text);
    EXPECT_EQ(out, c.slots) << toUtf8(c.text) << " onlyFirst " << c.onlyFirst;
  }
}

// Both accept a leading minus but no plus, and digits of other scripts count as digits. isNumber
// allows one dot anywhere after the sign and asks for no digit beside it, so "." and "-." pass. A
// true answer is about the form and does not promise that a value can be read.
TEST(TextHelpersNumbers, IntegerAndNumberTests) {
  struct Case {
    Text text;
    bool integer;
    bool number;
  } cases[] = {
      {u"12", true, true},
      {u"-12", true, true},
      {u"+12", false, false},
      {u"1.5", false, true},
      {u"", false, false},
      {u"-", false, false},
      {u".", false, true},
      {u"-.", false, true},
      {u".5", false, true},
      {u"5.", false, true},
      {u"1.5.2", false, false},
      {u"--1", false, false},
      {u"1-2", false, false},
      {u"12a", false, false},
      {u" 12", false, false},
      {u"\uFF11\uFF12", true, true},     // full-width 12
      {u"-\uFF11.\uFF15", false, true},  // full-width -1.5
      {u"\u0663\u0664", true, true},     // Arabic-Indic 34
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextHelpers::isInteger(c.text), c.integer) << toUtf8(c.text);
    EXPECT_EQ(TextHelpers::isNumber(c.text), c.number) << toUtf8(c.text);
  }
}

// The marker must be the whole text, since one more character makes it a set value. A single blank
// counts as set too, so nothing is trimmed before the comparison.
TEST(TextHelpersNumbers, IsUnset) {
  EXPECT_TRUE(TextHelpers::isUnset(texts::kUnsetMarker));
  EXPECT_TRUE(TextHelpers::isUnset(u""));
  EXPECT_FALSE(TextHelpers::isUnset(u" "));
  EXPECT_FALSE(TextHelpers::isUnset(Text(texts::kUnsetMarker) + u"x"));
}

// The number before the last colon is added to a thousand times the one after it: "3:2" gives 3 +
// 2 x 1000 = 2003, and "1:2:3" gives 2 + 3 x 1000 = 3002. A zero in front leaves the second number
// unscaled, so "0:5" is 5 and not 5000. Reading ends at a foreign character, which is why "5x:3"
// keeps only the 5. A second number that is too long adds nothing.
TEST(TextHelpersNumbers, ParseIndexPair) {
  struct Case {
    Text text;
    int expected;
  } cases[] = {
      {u"12", 12},
      {u"3:2", 2003},
      {u"0:5", 5},
      {u"7:", 7},
      {u"x", 0},
      {u"", 0},
      {u"1:2:3", 3002},
      {u"5x:3", 5},
      {u"\uFF13:\uFF12", 2003},  // full-width digits
      {u"99999999999", 0},       // too long: no number
      {u"3:99999999999", 3},
      {u"2147483647:9", std::numeric_limits<int>::max()},  // clamped, never wraps
  };
  for (const auto& c : cases) EXPECT_EQ(TextHelpers::parseIndexPair(c.text), c.expected) << toUtf8(c.text);
}

// Only the form is normalized, not the value: 6/8 is not reduced. Text after the fraction is cut
// off and a doubled slash becomes one, but a blank in front or a missing side gives the default.
TEST(TextHelpersNumbers, NormalizeFraction) {
  const Text fallback = texts::kDefaultFraction;
  struct Case {
    Text text;
    Text expected;
  } cases[] = {
      {u"3/4 and more", u"3/4"}, {u"3//4", u"3/4"}, {u"6/8", u"6/8"}, {u"3", fallback},    {u"a/4", fallback},
      {u"3/", fallback},         {u"/4", fallback}, {u"", fallback},  {u" 3/4", fallback},
  };
  for (const auto& c : cases) EXPECT_EQ(TextHelpers::normalizeFraction(c.text), c.expected) << toUtf8(c.text);
}

// The value is the second piece between equals signs, so "a=b=c" gives b. The two empty cases
// differ in the way split's pieces do: "k=" loses its trailing empty piece and falls back to the
// default, while in "a==b" the empty piece stands in the middle and is returned as it is.
TEST(TextHelpersLists, ValuePartAndRepeatJoined) {
  const Text fallback = texts::kDefaultValueText;
  struct Case {
    Text text;
    Text expected;
  } cases[] = {
      {u"k=v", u"v"}, {u"a=b=c", u"b"}, {u"=v", u"v"}, {u"k", fallback}, {u"k=", fallback}, {u"a==b", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(TextHelpers::valuePart(c.text), c.expected) << toUtf8(c.text);

  // The separator follows every copy, the last one included, and what is repeated is the value
  // part of the text, not the whole "k=v".
  const Text item = Text(u"v") + texts::kRepeatSeparator;
  EXPECT_EQ(TextHelpers::repeatJoined(u"k=v", 3), item + item + item);
  EXPECT_EQ(TextHelpers::repeatJoined(u"k=v", 0), u"");
}

// Builds one list entry from the shared separator constants, so the tables stay right if those
// change. Each entry ends with the entry separator, which lets entries be joined by plain
// concatenation.
Text entry(TextView key, TextView value) {
  return Text(key) + texts::kListKeySeparator + Text(value) + texts::kListEntrySeparator;
}

// A missing key gives the empty text, the same as an entry with an empty value would. In the rows
// with "kk", the search for "k" plus the separator also succeeds inside the entry of "kk", so the
// order of the entries decides between 1 and 2.
TEST(TextHelpersLists, GetListParam) {
  struct Case {
    Text list;
    Text key;
    Text expected;
  } cases[] = {
      {u"", u"k", u""},
      {entry(u"a", u"1"), u"k", u""},
      {entry(u"a", u"1") + entry(u"k", u"2"), u"k", u"2"},
      // Every entry holding key + separator matches and the last one wins.
      {entry(u"kk", u"1") + entry(u"k", u"2"), u"k", u"2"},
      {entry(u"k", u"2") + entry(u"kk", u"1"), u"k", u"1"},
      {entry(u"210.0x297.0", u"4"), u"210.0x297.0", u"4"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextHelpers::getListParam(c.list, c.key), c.expected)
        << toUtf8(c.list) << " / " << toUtf8(c.key);
  }
}

// A matching entry is rewritten in its place and a missing key is appended at the end. Matching
// works as in getListParam, so setting "k" also turns the entry of "kk" into one for "k", and the
// list then holds it twice. Keys sharing a list must not end with one another.
TEST(TextHelpersLists, SetListParam) {
  struct Case {
    Text list;
    Text expected;
  } cases[] = {
      {u"", entry(u"k", u"v")},
      {entry(u"a", u"1"), entry(u"a", u"1") + entry(u"k", u"v")},
      {entry(u"a", u"1") + entry(u"k", u"2"), entry(u"a", u"1") + entry(u"k", u"v")},
      {entry(u"k", u"1") + entry(u"kk", u"2"), entry(u"k", u"v") + entry(u"k", u"v")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextHelpers::setListParam(c.list, u"k", u"v"), c.expected) << toUtf8(c.list);
  // What was set reads back.
  const Text list = TextHelpers::setListParam(entry(u"a", u"1"), u"b", u"7");
  EXPECT_EQ(TextHelpers::getListParam(list, u"b"), u"7");
  EXPECT_EQ(TextHelpers::getListParam(list, u"a"), u"1");
}

// The number is looked for as its decimal text, sign included: "a-5" holds "-5", but "5" does not.
// An alias has to match in full, and an unknown name comes back unchanged, so the result can be
// used without a check.
TEST(TextHelpersLists, ContainsAndAlias) {
  EXPECT_TRUE(TextHelpers::contains(u"x2y", 2));
  EXPECT_TRUE(TextHelpers::contains(u"a-5", -5));
  EXPECT_FALSE(TextHelpers::contains(u"5", -5));
  EXPECT_FALSE(TextHelpers::contains(u"", 0));

  EXPECT_EQ(TextHelpers::lookupAlias(u"user"), u"User");
  EXPECT_EQ(TextHelpers::lookupAlias(u"use"), u"use");
  EXPECT_EQ(TextHelpers::lookupAlias(u"nobody"), u"nobody");
  EXPECT_EQ(TextHelpers::lookupAlias(u""), u"");
}

// The prefix may use up the whole text, as "((" shows, but the suffix stops while one character is
// left: "?!" gives up only its "!" and keeps "?" as the middle. Several marks keep their order
// from the text, so "(word)." has the suffix ")." and not ".)".
TEST(TextHelpersTokens, SplitAffixes) {
  const Text leading = u"([\u201C";
  const Text trailing = u".,!?)\u201D";
  struct Case {
    Text text;
    std::array<Text, 3> expected;  // middle, prefix, suffix
  } cases[] = {
      {u"(word).", {u"word", u"(", u")."}},
      {u"\u201Cword\u201D", {u"word", u"\u201C", u"\u201D"}},
      {u".", {u".", u"", u""}},  // a lone trailing mark is the middle
      {u"?!", {u"?", u"", u"!"}},
      {u"((", {u"", u"((", u""}},
      {u"(.)", {u".", u"(", u")"}},
      {u"", {u"", u"", u""}},
      {u"word", {u"word", u"", u""}},
  };
  for (const auto& c : cases) {
    std::array<Text, 3> out = {u"old", u"old", u"old"};
    TextHelpers::splitAffixes(leading, trailing, c.text, out);
    EXPECT_EQ(out, c.expected) << toUtf8(c.text);
  }

  // With fewer than three slots nothing is stored and one diagnostic is raised. The capture has to
  // exist before the call to see it.
  test_support::DiagnosticCapture diagnostics;
  std::array<Text, 2> tooFew = {u"old", u"old"};
  TextHelpers::splitAffixes(leading, trailing, u"(a)", tooFew);
  EXPECT_EQ(tooFew[0], u"old");
  EXPECT_EQ(diagnostics.size(), 1u);
}

// Two counted characters, wide ones or those in extra, bring on the brackets, and so does a blank.
// One counted character stays bare, and exempt ones do not count, so a wide character followed by
// a full stop has a count of one. keepBare decides only about words without special characters:
// when false, "word" gains a blank at its end, but a single wide character does not.
TEST(TextHelpersTokens, MarkupToken) {
  const Text exempt = u"\u3002\uFF0C";  // ideographic full stop and comma
  const Text extra = u"x";
  struct Case {
    Text token;
    bool keepBare;
    Text expected;
  } cases[] = {
      {u"\u4E2D", false, u"\u4E2D"},                // one wide character
      {u"\u4E2D\u6587", false, u"[\u4E2D\u6587]"},  // two
      {u"\u3002\uFF0C", false, u"\u3002\uFF0C"},    // only exempt wide characters
      {u"\u4E2D\u3002", false, u"\u4E2D\u3002"},    // one counted, one exempt
      {u"\u4E2D \u6587", false, u"[\u4E2D \u6587]"},
      {u"x", false, u"x"},  // extra special
      {u"xx", true, u"[xx]"},
      {texts::kPlaceholderToken, false, texts::kPlaceholderReplacement},
      {u"a b", true, u"[a b]"},
      {u"word", true, u"word"},
      {u"word", false, u"word "},
      {u"", true, u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextHelpers::markupToken(c.token, extra, exempt, c.keepBare), c.expected) << toUtf8(c.token);
  }
}

// An escape is "UC$" and exactly four hexadecimal digits in either case, and anything else stays
// as written. A sign is no digit, so "-041" must not be read as a number. In "UCUC$0041" the first
// "UC" is kept and the search still finds the escape right behind it.
TEST(TextHelpersTokens, DecodeUcEscapes) {
  struct Case {
    Text text;
    Text expected;
  } cases[] = {
      {u"xUC$0041y", u"xAy"},
      {u"UC$004", u"UC$004"},    // too short
      {u"UC$00G1", u"UC$00G1"},  // not hexadecimal: kept
      {u"UC$-041", u"UC$-041"},
      {u"", u""},
      {u"UC$4e2dUC$6587", u"\u4E2D\u6587"},
      {u"UCUC$0041", u"UCA"},
      {u"UC$E050UC$0041", u"\uE050A"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextHelpers::decodeUcEscapes(c.text), c.expected) << toUtf8(c.text);
}

TEST(TextHelpersTokens, ReplaceAll) {
  struct Case {
    const char16_t* text;
    const char16_t* from;
    const char16_t* to;
    const char16_t* expected;
  };
  // In "aaa" the first two letters become "b" and the search goes on behind them, leaving one "a".
  // Searching the inserted text again would never end for "a" to "aa". An empty search text
  // changes nothing.
  const Case cases[] = {
      {u"Db7/Db", u"Db", u"C#", u"C#7/C#"},
      // Left to right, without overlaps, and never inside what was put in.
      {u"aaa", u"aa", u"b", u"ba"},
      {u"ab", u"a", u"aa", u"aab"},
      {u"abc", u"x", u"y", u"abc"},
      {u"abc", u"", u"y", u"abc"},
      {u"", u"a", u"b", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextHelpers::replaceAll(c.text, c.from, c.to), c.expected)
        << toUtf8(c.text) << " " << toUtf8(c.from);
  }
}

// The kind picks the alphabet and the digit counts from 1 within it: for kind 0 a 3 gives U+E083,
// two above the symbol for 1. Mode 1 appends "#" and mode 2 appends "$", even to the default
// symbol; modes 0 and 3 append nothing. An unknown kind, a zero, a negative or an unreadable
// number gives the default.
TEST(TextHelpersTokens, SymbolForDigit) {
  const Text fallback = texts::kDefaultSymbol;
  struct Case {
    int kind;
    int mode;
    Text text;
    Text expected;
  } cases[] = {
      {0, 0, u"1", u"\uE081"},          {0, 0, u"\uFF13", u"\uE083"},  // full-width 3
      {-3, 0, u"9", u"\u277E"},         {3, 1, u"2", u"\u2781#"},     {5, 0, u"1", fallback},
      {-4, 0, u"1", fallback},          {0, 0, u"0", fallback},       {0, 0, u"-1", fallback},
      {0, 0, u"10", fallback},  // beyond the alphabet
      {0, 0, u"99999999999", fallback}, {0, 0, u"x", fallback},       {0, 2, u"x", fallback + u"$"},
      {0, 3, u"1", u"\uE081"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextHelpers::symbolForDigit(c.kind, c.mode, c.text), c.expected)
        << c.kind << " " << c.mode << " " << toUtf8(c.text);
  }
}

TEST(TextHelpersForm, EncodesInTheNamedCharset) {
  struct Case {
    Text text;
    Text charsetName;
    Text expected;
  } cases[] = {
      {u"a b", u"UTF-8", u"a+b"},
      {u"A.-*_z09", u"UTF-8", u"A.-*_z09"},
      {u"+/=~", u"UTF-8", u"%2B%2F%3D%7E"},
      {u"\u00E9", u"UTF-8", u"%C3%A9"},
      {u"\u4E2D", u"UTF-8", u"%E4%B8%AD"},
      {u"\U0001D11E", u"UTF-8", u"%F0%9D%84%9E"},
      {u"\u00E9 \u00E9", u"ISO-8859-1", u"%E9+%E9"},
      {u"\u4E2D", u"ISO-8859-1", u"%3F"},  // not in the charset
      {u"", u"UTF-8", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextHelpers::encodeRequestValue(c.text, c.charsetName), c.expected) << toUtf8(c.text);
  }
}

TEST(TextHelpersForm, RoundTrips) {
  const Text latin = u"Caf\u00E9 & cr\u00E8me: 100% +1/2=?";
  const Text wide = latin + u" \u4E2D\u6587 \U0001D11E";
  // The wide text is not paired with ISO-8859-1, where its characters would become question marks
  // and could not come back.
  for (const auto& [text, charsetName] :
       {std::pair{latin, u"ISO-8859-1"}, std::pair{latin, u"UTF-8"}, std::pair{wide, u"UTF-8"}}) {
    const auto encoded = TextHelpers::encodeRequestValue(text, charsetName);
    // Stops here on an empty optional, because the next line dereferences it.
    ASSERT_TRUE(encoded);
    EXPECT_EQ(TextHelpers::decodeRequestValue(*encoded, charsetName), text) << toUtf8(text);
  }
}

// A malformed escape stays as text, while well-formed escapes whose bytes make no whole character
// give U+FFFD: E4 B8 is two bytes of a three-byte sequence. An escaped plus must stay a plus, so
// only plus signs written as such become blanks.
TEST(TextHelpersForm, DecodesAndKeepsMalformedEscapes) {
  struct Case {
    Text text;
    Text expected;
  } cases[] = {
      {u"a+b%2B", u"a b+"}, {u"%c3%a9", u"\u00E9"},   {u"%zz", u"%zz"},       {u"100%", u"100%"},
      {u"%4", u"%4"},       {u"%C3%A9%", u"\u00E9%"}, {u"%E4%B8", u"\uFFFD"},  // cut-off character
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextHelpers::decodeRequestValue(c.text, u"UTF-8"), c.expected) << toUtf8(c.text);
}

// Encoding answers with an empty optional but decoding with an empty text, which an empty input
// gives as well. Only the diagnostic, one for each call, tells the failure apart there.
TEST(TextHelpersForm, UnknownCharsetIsReported) {
  test_support::DiagnosticCapture diagnostics;
  EXPECT_EQ(TextHelpers::encodeRequestValue(u"a b", u"NO-SUCH-CHARSET"), std::nullopt);
  EXPECT_EQ(TextHelpers::decodeRequestValue(u"a+b", u"NO-SUCH-CHARSET"), u"");
  EXPECT_EQ(diagnostics.size(), 2u);
}

}  // namespace
}  // namespace vexnor
