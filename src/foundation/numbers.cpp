#include "foundation/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "foundation/plain_integer.h"
#include "foundation/unicode.h"

namespace vexnor::numbers {
namespace {

// Every integer text the short plain reading leaves: other scripts' digits, long texts, signs
// alone, stray characters.
template <typename Int>
std::optional<Int> parseInteger(TextView text) {
  if (text.empty()) return std::nullopt;
  std::size_t i = 0;
  bool negative = false;
  if (text[0] == u'-' || text[0] == u'+') {
    negative = text[0] == u'-';
    i = 1;
  }
  if (i == text.size()) return std::nullopt;
  // Accumulate negatively so that the minimum value parses too.
  Int value = 0;
  constexpr Int kMin = std::numeric_limits<Int>::min();
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    // ASCII digits, nearly every number read, without the table of other scripts.
    const int digit = c >= u'0' && c <= u'9' ? c - u'0' : unicode::decimalDigitValue(c);
    if (digit < 0) return std::nullopt;
    if (value < (kMin + digit) / 10) return std::nullopt;
    value = static_cast<Int>(value * 10 - digit);
  }
  if (!negative) {
    if (value == kMin) return std::nullopt;
    value = static_cast<Int>(-value);
  }
  return value;
}

// The ASCII form of a float text, or empty when it is not of the accepted shape.
std::string asciiFloatText(TextView text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && text[begin] <= u' ') ++begin;
  while (end > begin && text[end - 1] <= u' ') --end;
  if (end > begin) {
    const char16_t last = text[end - 1];
    if (last == u'f' || last == u'F' || last == u'd' || last == u'D') --end;
  }
  std::string out;
  std::size_t i = begin;
  if (i < end && (text[i] == u'-' || text[i] == u'+')) {
    if (text[i] == u'-') out.push_back('-');
    ++i;
  }
  bool digits = false;
  bool dot = false;
  for (; i < end; ++i) {
    const char16_t c = text[i];
    const int d = unicode::decimalDigitValue(c);
    if (d >= 0) {
      out.push_back(static_cast<char>('0' + d));
      digits = true;
    } else if (c == u'.' && !dot) {
      out.push_back('.');
      dot = true;
    } else {
      break;
    }
  }
  if (!digits) return {};
  if (i < end && (text[i] == u'e' || text[i] == u'E')) {
    out.push_back('e');
    ++i;
    if (i < end && (text[i] == u'-' || text[i] == u'+')) out.push_back(static_cast<char>(text[i++]));
    bool expDigits = false;
    for (; i < end; ++i) {
      const int d = unicode::decimalDigitValue(text[i]);
      if (d < 0) break;
      out.push_back(static_cast<char>('0' + d));
      expDigits = true;
    }
    if (!expDigits) return {};
  }
  if (i != end) return {};
  return out;
}

// The exact limits of the quick reading below: a mantissa below 2^digits and a
// power of ten that the type holds exactly.
template <typename Real>
struct QuickLimits;
template <>
struct QuickLimits<float> {
  static constexpr std::uint64_t kMantissa = std::uint64_t{1} << 24;
  static constexpr int kDecimals = 10;
};
template <>
struct QuickLimits<double> {
  static constexpr std::uint64_t kMantissa = std::uint64_t{1} << 53;
  static constexpr int kDecimals = 22;
};

// A plain ASCII decimal, [-]digits[.digits] and nothing else, whose digits
// fit the type's mantissa, read without the general parser. Both the mantissa
// and the power of ten are exact in Real, so their quotient is rounded once
// and equals the correctly rounded value from_chars gives. Anything else
// (blanks, exponent, suffix, other scripts, a bare '.', many digits) gives
// no value here and takes the general path.
template <typename Real>
std::optional<Real> quickDecimal(TextView text) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == u'-';
  if (negative) i = 1;
  std::uint64_t mantissa = 0;
  int wholeDigits = 0;
  int decimals = 0;
  bool dot = false;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - u'0');
      if (mantissa >= QuickLimits<Real>::kMantissa) return std::nullopt;
      (dot ? decimals : wholeDigits) += 1;
    } else if (c == u'.' && !dot) {
      dot = true;
    } else {
      return std::nullopt;
    }
  }
  if (wholeDigits == 0 || (dot && decimals == 0) || decimals > QuickLimits<Real>::kDecimals)
    return std::nullopt;
  Real scale = 1;
  for (int d = 0; d < decimals; ++d) scale *= 10;
  const Real value = static_cast<Real>(mantissa) / scale;
  return negative ? -value : value;
}

template <typename Real>
std::optional<Real> parseReal(TextView text) {
  if (const std::optional<Real> quick = quickDecimal<Real>(text)) return quick;
  const std::string ascii = asciiFloatText(text);
  if (ascii.empty()) return std::nullopt;
  Real value{};
  const char* first = ascii.data();
  const char* last = ascii.data() + ascii.size();
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec == std::errc() && ptr == last) return value;
  if (ec != std::errc::result_out_of_range) return std::nullopt;
  // Tell an underflow (read as zero) from an overflow (no value).
  long double wide{};
  auto [wptr, wec] = std::from_chars(first, last, wide);
  if (wec == std::errc() && std::fabs(wide) < 1.0L) return ascii[0] == '-' ? -Real(0) : Real(0);
  if (wec == std::errc::result_out_of_range) {
    const auto e = ascii.find('e');
    if (e != std::string::npos && e + 1 < ascii.size() && ascii[e + 1] == '-')
      return ascii[0] == '-' ? -Real(0) : Real(0);
  }
  return std::nullopt;
}

template <typename Real>
void appendReal(Text& out, Real value) {
  if (std::isnan(value)) {
    out += u"NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value > 0 ? u"Infinity" : u"-Infinity";
    return;
  }
  if (value == 0) {
    out += std::signbit(value) ? u"-0.0" : u"0.0";
    return;
  }
  // This runs for every number of every written document and drawing key: the text is made
  // in a buffer and appended once.
  char16_t text[64];
  std::size_t length = 0;
  if (value < 0) text[length++] = u'-';
  const Real magnitude = std::fabs(value);
  // Whole numbers below 1e7 are exact in both types and their shortest digits are their own.
  if (magnitude < Real(1e7) && magnitude == std::trunc(magnitude)) {
    char whole[16];
    const char* wholeEnd = std::to_chars(whole, whole + sizeof whole, static_cast<long>(magnitude)).ptr;
    for (const char* d = whole; d < wholeEnd; ++d) text[length++] = static_cast<char16_t>(*d);
    text[length++] = u'.';
    text[length++] = u'0';
    out.append(text, length);
    return;
  }
  // Shortest round-trip digits in scientific form, d[.ddd]e[+-]xx, rearranged.
  char sci[64];
  const char* sciEnd = std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific).ptr;
  char digits[32];
  std::size_t digitCount = 0;
  const char* p = sci;
  for (; p < sciEnd && *p != 'e'; ++p) {
    if (*p != '.') digits[digitCount++] = *p;
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), sciEnd, exponent);

  const auto put = [&](char16_t c, std::size_t count = 1) {
    for (std::size_t i = 0; i < count; ++i) text[length++] = c;
  };
  const auto putDigits = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) text[length++] = static_cast<char16_t>(digits[i]);
  };
  if (magnitude >= Real(1e-3) && magnitude < Real(1e7)) {
    if (exponent >= 0) {
      const std::size_t intLen = static_cast<std::size_t>(exponent) + 1;
      if (digitCount <= intLen) {
        putDigits(0, digitCount);
        put(u'0', intLen - digitCount);
        put(u'.');
        put(u'0');
      } else {
        putDigits(0, intLen);
        put(u'.');
        putDigits(intLen, digitCount);
      }
    } else {
      put(u'0');
      put(u'.');
      put(u'0', static_cast<std::size_t>(-exponent - 1));
      putDigits(0, digitCount);
    }
  } else {
    putDigits(0, 1);
    put(u'.');
    if (digitCount > 1) {
      putDigits(1, digitCount);
    } else {
      put(u'0');
    }
    put(u'E');
    char exponentText[8];
    const char* exponentEnd = std::to_chars(exponentText, exponentText + sizeof exponentText, exponent).ptr;
    for (const char* e = exponentText; e < exponentEnd; ++e) put(static_cast<char16_t>(*e));
  }
  out.append(text, length);
}

template <typename Real>
Text formatReal(Real value) {
  Text out;
  out.reserve(24);
  appendReal(out, value);
  return out;
}

template <typename Int, typename Real>
Int clampToInt(Real value) {
  if (std::isnan(value)) return 0;
  constexpr Int kMax = std::numeric_limits<Int>::max();
  constexpr Int kMin = std::numeric_limits<Int>::min();
  // kMax may not be representable; compare against the power of two above it.
  if (value >= static_cast<Real>(kMin) * Real(-1)) return kMax;
  if (value <= static_cast<Real>(kMin)) return kMin;
  return static_cast<Int>(value);
}

}  // namespace

// Nearly every number read is a few ASCII digits: the plain reading gives them without setting
// up the general one.
std::optional<std::int32_t> parseInt(TextView text) {
  if (const std::optional<std::int32_t> plain = plainInteger<std::int32_t>(text, PlusSign::kAccepted))
    return plain;
  return parseInteger<std::int32_t>(text);
}

std::optional<std::int64_t> parseLong(TextView text) {
  if (const std::optional<std::int64_t> plain = plainInteger<std::int64_t>(text, PlusSign::kAccepted))
    return plain;
  return parseInteger<std::int64_t>(text);
}
std::optional<float> parseFloat(TextView text) { return parseReal<float>(text); }
std::optional<double> parseDouble(TextView text) { return parseReal<double>(text); }

Text formatFloat(float value) { return formatReal(value); }
void appendFloat(Text& out, float value) { appendReal(out, value); }
Text formatDouble(double value) { return formatReal(value); }

Text formatInt(std::int64_t value) {
  Text out;
  appendInt(out, value);
  return out;
}

void appendInt(Text& out, std::int64_t value) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  char16_t text[24];
  std::size_t length = 0;
  for (const char* d = digits; d < end; ++d) text[length++] = static_cast<char16_t>(*d);
  out.append(text, length);
}

std::int32_t toInt(double value) { return clampToInt<std::int32_t>(value); }
std::int64_t toLong(double value) { return clampToInt<std::int64_t>(value); }

std::int32_t roundToInt(float value) { return clampToInt<std::int32_t>(std::floor(value + 0.5f)); }
std::int64_t roundToLong(double value) { return clampToInt<std::int64_t>(std::floor(value + 0.5)); }

float divideFloat(float a, float b) {
  if (b == 0.0f || !std::isfinite(b)) return 0.0f;
  return a / b;
}

std::int32_t divide(std::int32_t a, std::int32_t b) {
  if (b == 0) return 0;
  if (b == -1) return a == std::numeric_limits<std::int32_t>::min() ? a : -a;
  return a / b;
}

std::int64_t divide(std::int64_t a, std::int64_t b) {
  if (b == 0) return 0;
  if (b == -1) return a == std::numeric_limits<std::int64_t>::min() ? a : -a;
  return a / b;
}

std::int32_t remainder(std::int32_t a, std::int32_t b) { return b == 0 || b == -1 ? 0 : a % b; }
std::int64_t remainder(std::int64_t a, std::int64_t b) { return b == 0 || b == -1 ? 0 : a % b; }

std::int64_t multiplyDivide(std::int64_t a, std::int64_t b, std::int64_t c) {
  if (c == 0) return 0;
  // GCC's 128-bit integer; -pedantic would name it an extension.
  __extension__ using Wide = __int128;
  const Wide quotient = static_cast<Wide>(a) * b / c;
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(std::clamp<Wide>(quotient, kMin, kMax));
}

}  // namespace vexnor::numbers
