/*
 * Runs AttributeText through tables of inputs and expected results: attributes written plain or
 * encoded, escaping and its reverse, measure lengths, duration levels and time-based ids. The
 * level passed to formatAttribute selects how an encoded value is stored and defaults to the
 * program's own level. The ids depend on the clock and on a counter shared by the whole process,
 * so their tests check differences, bounds and the last two digits instead of complete values.
 */
#include "foundation/attribute_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

#include "foundation/foundation_texts.h"

namespace vexnor {
namespace {

constexpr const char16_t* kEncoded = texts::kAttributeModeEncoded;
constexpr const char16_t* kPlain = texts::kAttributeModePlain;

TEST(AttributeText, PlainAttribute) {
  EXPECT_EQ(AttributeText::formatAttribute(u"n", u"3", kPlain), u" n=\"3\"");
  EXPECT_EQ(AttributeText::formatAttribute(u"n", u"", kPlain), u" n=\"\"");
  // Any mode other than the encoded one writes the value plain.
  EXPECT_EQ(AttributeText::formatAttribute(u"n", u"x", u"other"), u" n=\"x\"");
}

// The stored form changes between levels 13 and 12 and between 11 and 10. The three values differ
// in length to cover the padding: one byte needs two padding characters, two bytes need one, three
// need none. "ab?" also ends in six set bits, value 63, which is "/" in the standard Base64
// alphabet and "_" in the URL-safe one.
TEST(AttributeText, EncodedValueAtEveryLevel) {
  const Text pad = texts::kCodecPaddingSubstitute;
  const struct {
    int level;
    Text a;           // stored form of "a"
    Text abQuestion;  // stored form of "ab?"
    Text eAcute;      // stored form of U+00E9 (C3 A9 in UTF-8)
  } cases[] = {
      {99, u"YQ", u"YWI_", u"w6k"},  // URL-safe, output charset
      {16, u"YQ", u"YWI_", u"w6k"},
      {15, u"YQ", u"YWI_", u"w6k"},  // URL-safe, default charset
      {13, u"YQ", u"YWI_", u"w6k"},
      {12, u"YQ" + pad + pad, u"YWI/", u"w6k" + pad},  // padding-substituted
      {11, u"YQ" + pad + pad, u"YWI/", u"w6k" + pad},
      {10, u"a", u"ab?", u"\u00e9"},  // unchanged
      {0, u"a", u"ab?", u"\u00e9"},
      {-5, u"a", u"ab?", u"\u00e9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(AttributeText::formatAttribute(u"v", u"a", kEncoded, c.level), u" v=\"" + c.a + u"\"");
    EXPECT_EQ(AttributeText::formatAttribute(u"v", u"ab?", kEncoded, c.level),
              u" v=\"" + c.abQuestion + u"\"");
    EXPECT_EQ(AttributeText::formatAttribute(u"v", u"\u00e9", kEncoded, c.level),
              u" v=\"" + c.eAcute + u"\"");
    EXPECT_EQ(AttributeText::formatAttribute(u"v", u"", kEncoded, c.level), u" v=\"\"");
  }
}

TEST(AttributeText, ProgramLevelComesFromItsVersionInSinglePrecision) {
  // The level is ten times the version with the fraction dropped, so 0.95 gives 9. Single
  // precision matters: 1.3f is slightly below 1.3, and its product taken in double would truncate
  // to 12, which selects the padding-substituted form instead of the URL-safe one. Text that is
  // not a number gives 0.
  const struct {
    Text version;
    int level;
  } cases[] = {
      {u"1.6", 16}, {u"1.3", 13},  // 1.3f x 10.0f rounds up to 13.0f
      {u"1.2", 12}, {u"1.1", 11}, {u"1.0", 10}, {u"0.95", 9}, {u"2", 20}, {u"", 0}, {u"one", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(AttributeText::versionLevel(c.version), c.level) << toUtf8(c.version);
  // Every short version reads by the same arithmetic as a longer spelling of it.
  for (char16_t whole = u'0'; whole <= u'9'; ++whole) {
    for (char16_t tenth = u'0'; tenth <= u'9'; ++tenth) {
      const Text version{whole, u'.', tenth};
      EXPECT_EQ(AttributeText::versionLevel(version), AttributeText::versionLevel(version + u"0"))
          << toUtf8(version);
    }
  }

  EXPECT_EQ(AttributeText::programLevel(), 16);
  // With the level left out, 16 applies, so the value ends in "_"; at level 11 or 12 it would end
  // in "/".
  EXPECT_EQ(AttributeText::formatAttribute(u"v", u"ab?", kEncoded), u" v=\"YWI_\"");
}

// Values written as they stand cannot end their attribute or open markup, and
// the reader gets them back exactly.
TEST(AttributeText, RawValuesAreEscapedAndReadBack) {
  EXPECT_EQ(AttributeText::formatAttribute(u"n", u"say \"hi\" <b> & more", kPlain),
            u" n=\"say &quot;hi&quot; &lt;b&gt; &amp; more\"");
  // At level 10 the encoded mode stores the value unchanged, so it needs the same escaping as a
  // plain one.
  EXPECT_EQ(AttributeText::formatAttribute(u"n", u"<\"&>", kEncoded, 10), u" n=\"&lt;&quot;&amp;&gt;\"");

  // Several values already look like references. Their ampersand has to be escaped too, or
  // "a&quot;" would read back as a followed by a bare quote.
  const Text values[] = {
      u"",     u"plain",        u"a&quot;",  u"&amp;lt;",      u"&&;&",   u"&unknown; & &amp",
      u"\"\"", u"<x y=\"1\"/>", u"'single'", u"\u00e9&\u4e2d", u"a&quot",
  };
  for (const Text& value : values) {
    const Text escaped = AttributeText::escapeValue(value);
    // The ampersand is not searched for, because the escaped text contains it by design.
    EXPECT_EQ(escaped.find_first_of(u"\"<>"), Text::npos) << toUtf8(escaped);
    EXPECT_EQ(AttributeText::unescapeValue(escaped), value) << toUtf8(value);
  }
  EXPECT_EQ(AttributeText::escapeValue(u"a&quot;"), u"a&amp;quot;");
}

TEST(AttributeText, UnescapeReadsTheFiveEntitiesInOnePass) {
  // An ampersand produced by a replacement is not looked at again: "&amp;lt;" becomes "&lt;",
  // where a second pass would give "<". A reference without its semicolon stays as it is.
  const struct {
    Text input;
    Text expected;
  } cases[] = {
      {u"&lt;&gt;&amp;&quot;&apos;", u"<>&\"'"},
      {u"&amp;lt;", u"&lt;"},  // not read twice
      {u"&amp;amp;", u"&amp;"},
      {u"a & b &c; &", u"a & b &c; &"},  // other ampersands stay
      {u"&quot", u"&quot"},
      {u"plain", u"plain"},
      {u"x&&lt;y&gt", u"x&<y&gt"},  // a stray '&' just before a reference
      {u"&amp;", u"&"},
      {u"ab&lt;", u"ab<"},
  };
  for (const auto& c : cases) EXPECT_EQ(AttributeText::unescapeValue(c.input), c.expected) << toUtf8(c.input);
}

TEST(AttributeText, MeasureLength) {
  // The division comes first and drops its remainder: 5/3 is 512 / 3 = 170, times 5 = 850, whereas
  // multiplying first would give 853. For the same reason 1/1024 gives 0. A zero denominator also
  // gives 0.
  const struct {
    int numerator, denominator, length;
  } cases[] = {
      {3, 4, 384},
      {6, 8, 384},
      {4, 4, 512},
      {5, 3, 850},
      {7, 8, 448},
      {1, 1024, 0},
      {0, 4, 0},
      {4, 0, 0},
      {-3, 4, -384},
      {3, -4, -384},
      {2000000000, 1, 2147483647},  // clamped, not overflowed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AttributeText::measureLength(c.numerator, c.denominator), c.length)
        << c.numerator << "/" << c.denominator;
  }
}

TEST(AttributeText, DurationLevel) {
  // Each doubling of the duration lowers the level by one, with 128 to 255 at level 0. The rows
  // sit on both edges of these ranges. Durations of 3 or less, negative ones included, give 6, and
  // from 2048 on the level falls back to 0 instead of reaching -4.
  const struct {
    int duration, level;
  } cases[] = {
      {-100, 6},  {0, 6},     {3, 6},    {4, 5},       {7, 5},    {8, 4},     {15, 4},
      {16, 3},    {31, 3},    {32, 2},   {63, 2},      {64, 1},   {127, 1},   {128, 0},
      {192, 0},   {255, 0},   {256, -1}, {511, -1},    {512, -2}, {1023, -2}, {1024, -3},
      {1536, -3}, {2047, -3}, {2048, 0}, {1 << 30, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(AttributeText::durationLevel(c.duration), c.level) << c.duration;
}

TEST(TimeBasedId, KindCodes) {
  const struct {
    const char16_t* kind;
    int code;
  } cases[] = {
      {texts::kIdKindRow, 11},   {texts::kIdKindSecond, 12},
      {texts::kIdKindThird, 22}, {texts::kIdKindFourth, 32},
      {texts::kIdKindFifth, 42}, {texts::kIdKindDocument, 13},
      {u"unknown", 0},           {u"", 0},
  };
  for (const auto& c : cases) {
    const std::int64_t before = AttributeText::currentTimeMillis();
    const std::int64_t id = AttributeText::newTimeId(c.kind);
    EXPECT_EQ(id % 100, c.code) << toUtf8(c.kind);
    // Ending the id in the kind's code may put it up to 99 below the clock reading, as with a
    // reading ending in 99 and code 0.
    EXPECT_GT(id, before - 100);
  }
}

TEST(TimeBasedId, IdKindReadsTheLastTwoDigits) {
  // This is not a full reverse of the kind codes: 12, 22, 32 and 42 read as an empty kind, while
  // 01, 21 and 31 read as a row just like 11. For negative ids the remainder in C++ is negative,
  // -13 or -11, and the expected kind is empty.
  const struct {
    std::int64_t id;
    Text kind;
  } cases[] = {
      {1700000000011, texts::kIdKindRow},
      {1700000000021, texts::kIdKindRow},
      {1700000000031, texts::kIdKindRow},
      {1700000000001, texts::kIdKindRow},
      {1700000000013, texts::kIdKindDocument},
      {1700000000012, u""},
      {1700000000022, u""},
      {1700000000032, u""},
      {1700000000042, u""},
      {1700000000000, u""},
      {1700000000023, u""},
      {-1700000000013, u""},
      {-1700000000011, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(AttributeText::idKind(c.id), c.kind) << c.id;
  EXPECT_EQ(AttributeText::idKind(AttributeText::newTimeId(texts::kIdKindDocument)), texts::kIdKindDocument);
}

TEST(TimeBasedId, ConsecutiveIdsStepByAtLeastOneHundred) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    const std::int64_t before = AttributeText::currentTimeMillis();
    const std::int64_t first = AttributeText::newTimeId(texts::kIdKindDocument);
    const std::int64_t second = AttributeText::newTimeId(texts::kIdKindDocument);
    const std::int64_t after = AttributeText::currentTimeMillis();
    EXPECT_EQ(first % 100, 13);
    EXPECT_EQ(second % 100, 13);
    EXPECT_GE(second - first, 100);
    // The two readings enclose both calls, so equal readings mean that both ids were made in one
    // millisecond and the step is exact. Otherwise just the lower bound can be checked.
    if (before == after) {
      EXPECT_EQ(second - first, 100);  // same millisecond: the counter term alone
    }
  }
}

TEST(TimeBasedId, SharedCounter) {
  const std::int64_t first = AttributeText::nextIdCounter();
  AttributeText::newTimeId(texts::kIdKindRow);
  // newTimeId takes one value from the same counter, so the next direct call is two ahead of the
  // first.
  EXPECT_EQ(AttributeText::nextIdCounter(), first + 2);
}

TEST(TimeBasedId, IdsFromManyThreadsAreDistinctAndIncreasing) {
  constexpr int kThreads = 8;
  constexpr int kIdsPerThread = 5000;
  std::vector<std::vector<std::int64_t>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The vector made has its full size before the threads start, so these references stay valid,
    // and each thread writes to its own element without a lock.
    threads.emplace_back([&ids = made[t]] {
      ids.reserve(kIdsPerThread);
      for (int i = 0; i < kIdsPerThread; ++i) ids.push_back(AttributeText::newTimeId(texts::kIdKindRow));
    });
  }
  for (std::thread& thread : threads) thread.join();

  std::vector<std::int64_t> all;
  for (const auto& ids : made) {
    // No id is followed by a smaller or equal one.
    EXPECT_EQ(std::ranges::adjacent_find(ids, std::greater_equal<>{}), ids.end());
    all.insert(all.end(), ids.begin(), ids.end());
  }
  std::ranges::sort(all);
  // A gap of 100 across threads is stronger than being distinct: since the codes have two digits,
  // ids this far apart differ even without their last two digits.
  for (std::size_t i = 1; i < all.size(); ++i) ASSERT_GE(all[i] - all[i - 1], 100) << i;
  for (std::int64_t id : all) ASSERT_EQ(id % 100, 11);
}

}  // namespace
}  // namespace vexnor
