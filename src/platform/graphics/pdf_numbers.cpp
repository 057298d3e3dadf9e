#include "platform/graphics/pdf_numbers.h"

#include <cmath>

#include "foundation/numbers.h"

namespace vexnor::pdf {
namespace {

constexpr double kLargest = 1e9;
constexpr double kPowers[kMostDecimals + 1] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

}  // namespace

void appendInt(std::string& out, long long value) {
  char digits[24];
  int count = 0;
  // Negated as unsigned, so the smallest value has a magnitude too.
  unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) out += '-';
  while (count > 0) out += digits[--count];
}

void appendNumber(std::string& out, double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > kMostDecimals) decimals = kMostDecimals;
  if (!std::isfinite(value)) value = 0.0;
  if (value > kLargest) value = kLargest;
  if (value < -kLargest) value = -kLargest;
  const long long scaled = numbers::roundToLong(value * kPowers[decimals]);
  const unsigned long long unit = static_cast<unsigned long long>(kPowers[decimals]);
  unsigned long long magnitude =
      scaled < 0 ? 0ULL - static_cast<unsigned long long>(scaled) : static_cast<unsigned long long>(scaled);
  unsigned long long whole = magnitude / unit;
  unsigned long long fraction = magnitude % unit;
  if (scaled < 0) out += '-';
  appendInt(out, static_cast<long long>(whole));
  if (fraction == 0) return;
  // Trailing zeros of the fraction are dropped.
  int places = decimals;
  while (fraction % 10 == 0) {
    fraction /= 10;
    --places;
  }
  char digits[kMostDecimals];
  for (int i = places - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  out += '.';
  out.append(digits, static_cast<std::size_t>(places));
}

int decimalsForScale(double scale) {
  if (!std::isfinite(scale) || scale <= 0.0) return 3;
  const int decimals = numbers::toInt(std::ceil(std::log10(scale) + 3.0 - 1e-9));
  return decimals < 0 ? 0 : (decimals > kMostDecimals ? kMostDecimals : decimals);
}

}  // namespace vexnor::pdf
