/*
 * Checks how integers and decimals are read from text and written to it, and integer arithmetic
 * that has a defined result where plain C++ has none. Reading has a quick path for short plain
 * digits and a general one for the rest, and the tests hold both to the same answers. A text that
 * cannot be read gives an empty optional, not 0. Writing gives the shortest digits that read back
 * to the same value, and the append functions must add what the format functions return.
 */
#include "foundation/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "foundation/plain_integer.h"

namespace vexnor::numbers {
namespace {

// The plain reading answers only for a sign and a few ASCII digits, and leaves every other
// text to the general reading rather than refusing it.
TEST(ParseInt, PlainReadingOnlyOfShortAsciiDigits) {
  struct Case {
    const char16_t* text;
    PlusSign plus;
    std::optional<std::int32_t> expected;
  } cases[] = {
      {u"5", PlusSign::kRefused, 5},
      {u"-5", PlusSign::kRefused, -5},
      {u"+5", PlusSign::kAccepted, 5},
      {u"+5", PlusSign::kRefused, std::nullopt},
      {u"999999999", PlusSign::kAccepted, 999999999},
      {u"-999999999", PlusSign::kAccepted, -999999999},
      {u"1000000000", PlusSign::kAccepted, std::nullopt},  // ten digits may overflow
      {u"\uFF11", PlusSign::kAccepted, std::nullopt},
      {u"", PlusSign::kAccepted, std::nullopt},
      {u"-", PlusSign::kAccepted, std::nullopt},
      {u"1 ", PlusSign::kAccepted, std::nullopt},
      {u"1/", PlusSign::kAccepted, std::nullopt},
      {u"1:", PlusSign::kAccepted, std::nullopt},
  };
  // In 1/ and 1: the second character is the ASCII neighbour just below '0' or just above '9', so
  // a digit check that is one off at either end fails here.
  for (const auto& c : cases) {
    EXPECT_EQ(plainInteger<std::int32_t>(c.text, c.plus), c.expected) << toUtf8(c.text);
    // Whatever the plain reading gives, the number parse gives too.
    if (c.expected) {
      // An empty answer is not compared, since it only means that the plain reading does not
      // apply: 1000000000 is turned down there for its ten digits, yet it fits an int.
      EXPECT_EQ(parseInt(c.text), c.expected) << toUtf8(c.text);
    }
  }
  // For 64 bits the plain limit is 18 digits: every 18-digit number is below 2^63, about 9.2 *
  // 10^18, while 19 digits can pass it, so even 10^18, which fits, is handed on.
  EXPECT_EQ(plainInteger<std::int64_t>(u"-999999999999999999", PlusSign::kAccepted), -999999999999999999LL);
  EXPECT_EQ(plainInteger<std::int64_t>(u"1000000000000000000", PlusSign::kAccepted), std::nullopt);
}

TEST(ParseInt, AcceptsSignsAndAnyScriptDigits) {
  struct Case {
    const char16_t* text;
    std::optional<std::int32_t> expected;
  } cases[] = {
      {u"12", 12},
      {u"-12", -12},
      {u"+12", 12},
      {u"\uFF11\uFF12", 12},  // full-width
      {u"\u0661\u0662", 12},  // Arabic-Indic
      {u"2147483647", 2147483647},
      {u"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {u"2147483648", std::nullopt},
      {u"99999999999999999999", std::nullopt},
      {u"", std::nullopt},
      {u"-", std::nullopt},
      {u"1.5", std::nullopt},
      {u" 1", std::nullopt},
      // Around the short plain-digit reading: nine digits, ten, a digit of another script
      // after plain ones, and a stray character.
      {u"999999999", 999999999},
      {u"-999999999", -999999999},
      {u"000000012", 12},
      {u"1234567890", 1234567890},
      {u"-2147483649", std::nullopt},
      {u"1\uFF12", 12},
      {u"12a", std::nullopt},
      {u"+", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseInt(c.text), c.expected) << toUtf8(c.text);
  EXPECT_EQ(parseLong(u"-999999999999999999"), -999999999999999999LL);
  EXPECT_EQ(parseLong(u"+999999999999999999"), 999999999999999999LL);
  EXPECT_EQ(parseLong(u"1000000000000000000"), 1000000000000000000LL);
  EXPECT_EQ(parseLong(u"9223372036854775807"), std::numeric_limits<std::int64_t>::max());
  // The magnitude 2^63 is one more than the greatest int64, so this text cannot be read as a
  // positive number and negated afterwards.
  EXPECT_EQ(parseLong(u"-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(parseLong(u"9223372036854775808"), std::nullopt);
}

// More is allowed than for integers: spaces around the number, where parseInt refuses a leading
// one, and a closing f. A value too large for float gives nothing, one too small gives 0. NaN is
// refused although formatFloat writes it, so that text does not read back.
TEST(ParseFloat, ReadsWhatFormatWrites) {
  struct Case {
    const char16_t* text;
    std::optional<float> expected;
  } cases[] = {
      {u"36.0", 36.0f},       {u"0.25", 0.25f},         {u".5", 0.5f},         {u"-1.5", -1.5f},
      {u"1.0E-4", 1e-4f},     {u"2e3", 2000.0f},        {u" 7 ", 7.0f},        {u"3f", 3.0f},
      {u"\uFF11.5", 1.5f},    {u"1e40", std::nullopt},  {u"1e-60", 0.0f},      {u"", std::nullopt},
      {u".", std::nullopt},   {u"1.2.3", std::nullopt}, {u"1e", std::nullopt}, {u"abc", std::nullopt},
      {u"NaN", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseFloat(c.text), c.expected) << toUtf8(c.text);
  EXPECT_EQ(parseDouble(u"1e300"), 1e300);
}

// Plain decimals take a quick reading; it must give what the general reading
// of the same text gives, at the edges of its mantissa and of its powers of ten
// and for texts it must hand on.
template <typename Real>
std::optional<Real> generalReading(const std::string& ascii) {
  Real value{};
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // from_chars succeeds on a readable beginning, so 12a would pass as 12 without the check that
  // all characters were used.
  if (error != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
  return value;
}

// Bit for bit, so that -0.0 is not taken for 0.0.
template <typename Real>
std::optional<std::uint64_t> bitsOf(std::optional<Real> value) {
  if (!value) return std::nullopt;
  if constexpr (sizeof(Real) == 4)
    return std::bit_cast<std::uint32_t>(*value);
  else
    return std::bit_cast<std::uint64_t>(*value);
}

// The fixed texts sit at the limits of exact arithmetic. 16777217 is 2^24 + 1, the first whole
// number a float cannot hold, and 9007199254740993 is 2^53 + 1, the same for a double. 10^10 and
// 10^22 are the greatest powers of ten the two types hold exactly, which the long runs of zeros
// after the point put to the test.
TEST(ParseFloat, PlainDecimalsReadAsTheGeneralReadingDoes) {
  std::vector<std::string> texts = {
      "0",
      "-0",
      "-0.0",
      "007.50",
      "16777215",
      "16777216",
      "16777217",
      "1677721.7",
      "1677721.5",
      "0.1",
      "0.3",
      "123456.789",
      "9.999999999",
      "1.0000000001",
      "0.00000000001",
      "3.4028235",
      "9007199254740991",
      "9007199254740993",
      "0.1234567890123456789012",
      "2.2250738585072014",
      "5.",
      "1..2",
      "-",
      "12a",
      "0.00000000003",
      "0.00000000007",
      "0.00000000000000000000003",
      "0.00000000000000000000007",
      "0.00000000000000000000009",
      "1.00000000000000000000001",
  };
  // Random digits with a point anywhere, across both mantissa limits.
  std::mt19937 random(7);
  for (int n = 0; n < 20000; ++n) {
    std::string text = random() % 5 == 0 ? "-" : "";
    // With 1 to 19 digits, 2^24 can be passed from 8 digits on and 2^53 from 16.
    const int length = 1 + static_cast<int>(random() % 19);
    const int point = static_cast<int>(random() % static_cast<unsigned>(length + 1));
    for (int i = 0; i < length; ++i) {
      // A point equal to 0 or to length never takes effect and leaves a whole number, so integers
      // are in the mix too.
      if (i == point && i > 0) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const Text wide = fromAscii(text);
    EXPECT_EQ(bitsOf(parseFloat(wide)), bitsOf(generalReading<float>(text))) << text;
    EXPECT_EQ(bitsOf(parseDouble(wide)), bitsOf(generalReading<double>(text))) << text;
  }
}

// Magnitudes from 0.001 up to but not including 10^7 are written plainly, others with an exponent:
// 9999999 gives 9999999.0, 10^7 gives 1.0E7. Zero stays plain, and at least one digit follows the
// point.
TEST(FormatFloat, ShortestTextInBothForms) {
  struct Case {
    float value;
    const char16_t* expected;
  } cases[] = {
      {36.0f, u"36.0"},
      {0.25f, u"0.25"},
      {-0.5f, u"-0.5"},
      {0.0f, u"0.0"},
      {-0.0f, u"-0.0"},
      {1e-4f, u"1.0E-4"},
      {0.001f, u"0.001"},
      {1e7f, u"1.0E7"},
      {9999999.0f, u"9999999.0"},
      {1.5e10f, u"1.5E10"},
      {0.1f, u"0.1"},
      {100.0f, u"100.0"},
      {3.14159274f, u"3.1415927"},
      {-7.25e12f, u"-7.25E12"},
      {-0.001f, u"-0.001"},
      {0.00123f, u"0.00123"},
      {1234.5f, u"1234.5"},
      {1e-45f, u"1.0E-45"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatFloat(c.value), c.expected) << c.value;
  EXPECT_EQ(formatDouble(0.1), u"0.1");
  EXPECT_EQ(formatDouble(1234567.125), u"1234567.125");
  EXPECT_EQ(formatDouble(1e-300), u"1.0E-300");
  EXPECT_EQ(formatDouble(-2.5e100), u"-2.5E100");
  EXPECT_EQ(formatDouble(0.1 + 0.2), u"0.30000000000000004");
  EXPECT_EQ(formatFloat(std::numeric_limits<float>::quiet_NaN()), u"NaN");
}

TEST(FormatFloat, AppendedTextFollowsWhatIsThere) {
  for (float v : {0.25f, -0.0f, 1e-4f, 3.14159274f, -7.25e12f, std::numeric_limits<float>::infinity()}) {
    Text out = u"x;";
    appendFloat(out, v);
    appendFloat(out, v);
    EXPECT_EQ(out, u"x;" + formatFloat(v) + formatFloat(v)) << v;
  }
}

TEST(FormatInt, AppendedTextFollowsWhatIsThere) {
  const struct {
    std::int64_t value;
    Text expected;
  } cases[] = {
      {0, u"0"},
      {-1, u"-1"},
      {1234567, u"1234567"},
      {std::numeric_limits<std::int64_t>::max(), u"9223372036854775807"},
      {std::numeric_limits<std::int64_t>::min(), u"-9223372036854775808"},
  };
  for (const auto& c : cases) {
    Text out = u"x=";
    // The lowest int64 has no positive counterpart, so its digits cannot come from simply negating
    // the value.
    appendInt(out, c.value);
    EXPECT_EQ(out, u"x=" + c.expected);
    EXPECT_EQ(formatInt(c.value), c.expected);
  }
}

TEST(FormatFloat, EveryTextReadsBack) {
  for (float v : {1e-4f, 0.3f, 123456.79f, 3.0e-38f, 3.4e38f, -7.25e12f})
    EXPECT_EQ(parseFloat(formatFloat(v)), v) << v;
}

TEST(GuardedArithmetic, ConversionsClampAndNaNIsZero) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(toInt(std::nan("")), 0);
  // Converting an out-of-range floating value to an integer is undefined in C++, so the value has
  // to be clamped to the nearer limit.
  EXPECT_EQ(toInt(1e20), kMax);
  EXPECT_EQ(toInt(-1e20), kMin);
  EXPECT_EQ(toInt(-2.7), -2);
  EXPECT_EQ(toLong(1e30), std::numeric_limits<std::int64_t>::max());
  // Halves round toward positive infinity, so 2.5 gives 3 and -2.5 gives -2, unlike std::round,
  // which gives -3.
  EXPECT_EQ(roundToInt(2.5f), 3);
  EXPECT_EQ(roundToInt(-2.5f), -2);
  EXPECT_EQ(roundToInt(std::numeric_limits<float>::infinity()), kMax);
  EXPECT_EQ(roundToLong(-0.5), 0);
}

TEST(GuardedArithmetic, DivisionByZeroAndOverflow) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(divide(7, 2), 3);
  EXPECT_EQ(divide(-7, 2), -3);
  EXPECT_EQ(divide(7, 0), 0);
  // The true quotient 2^31 does not fit, and the plain C++ division is undefined; the guarded one
  // gives the lowest value back.
  EXPECT_EQ(divide(kMin, -1), kMin);
  EXPECT_EQ(remainder(-7, 2), -1);
  EXPECT_EQ(remainder(kMin, -1), 0);
  EXPECT_EQ(remainder(std::int64_t{5}, std::int64_t{0}), 0);
}

// The product is kept at full width: 2^62 * 10000 is beyond 64 bits, yet divided by 2^62 it gives
// 10000. A quotient that does not fit goes to the limit on its own side, so kMin * -1 = 2^63 gives
// kMax, and a divisor of 0 gives 0.
TEST(GuardedArithmetic, MultiplyDivideKeepsTheWholeProduct) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  struct Case {
    std::int64_t a, b, c, expected;
  };
  const Case cases[] = {
      {3840, 2500, 10000, 960},
      {-7, 3, 2, -10},  // truncates toward zero
      {5, 7, 0, 0},
      // The product is beyond 64 bits, the quotient is not.
      {kMax, 10000, 20000, kMax / 2},
      {std::int64_t{1} << 62, 10000, std::int64_t{1} << 62, 10000},
      // The quotient itself is beyond 64 bits.
      {kMax, 4, 2, kMax},
      {kMin, 4, 2, kMin},
      {kMin, -1, 1, kMax},
  };
  for (const Case& c : cases)
    EXPECT_EQ(multiplyDivide(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

}  // namespace
}  // namespace vexnor::numbers
