#include "platform/graphics/pdf_numbers.h"

#include <cmath>

#include "foundation/numbers.h"

namespace vexnor::pdf {
namespace {

constexpr double kLargest = 1e9;
constexpr double kPowers[kMostDecimals + 1] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

unsigned long long magnitudeOf(long long value) {
  return value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
}

// The decimal digits of `magnitude` put before `end`; where they start. Numbers are made in a
// buffer and appended at once: every coordinate of every page is written here.
char* putDigits(char* end, unsigned long long magnitude) {
  do {
    *--end = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  return end;
}

}  // namespace

void appendNumbers(std::string& out, std::initializer_list<double> values, int decimals) {
  bool first = true;
  for (const double value : values) {
    if (!first) out += ' ';
    first = false;
    appendNumber(out, value, decimals);
  }
}

void appendInt(std::string& out, long long value) {
  char text[24];
  char* const end = text + sizeof text;
  // Negated as unsigned, so the smallest value has a magnitude too.
  char* first = putDigits(end, magnitudeOf(value));
  if (value < 0) *--first = '-';
  out.append(first, end);
}

void appendNumber(std::string& out, double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > kMostDecimals) decimals = kMostDecimals;
  if (!std::isfinite(value)) value = 0.0;
  if (value > kLargest) value = kLargest;
  if (value < -kLargest) value = -kLargest;
  const long long scaled = numbers::roundToLong(value * kPowers[decimals]);
  const unsigned long long unit = static_cast<unsigned long long>(kPowers[decimals]);
  const unsigned long long magnitude = magnitudeOf(scaled);
  unsigned long long fraction = magnitude % unit;
  // Made from the end: the fraction without its trailing zeros, the whole part, the sign.
  char text[48];
  char* const end = text + sizeof text;
  char* first = end;
  if (fraction != 0) {
    int places = decimals;
    while (fraction % 10 == 0) {
      fraction /= 10;
      --places;
    }
    for (; places > 0; --places) {
      *--first = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    *--first = '.';
  }
  first = putDigits(first, magnitude / unit);
  if (scaled < 0) *--first = '-';
  out.append(first, end);
}

int decimalsForScale(double scale) {
  if (!std::isfinite(scale) || scale <= 0.0) return 3;
  const int decimals = numbers::toInt(std::ceil(std::log10(scale) + 3.0 - 1e-9));
  return decimals < 0 ? 0 : (decimals > kMostDecimals ? kMostDecimals : decimals);
}

}  // namespace vexnor::pdf
