// Numbers as PDF page content writes them: fixed point, no exponent, no trailing zeros,
// appended to a buffer without allocating. Every coordinate of every page goes through here.
#pragma once

#include <initializer_list>
#include <string>

namespace vexnor::pdf {

// The most decimals a number is written with.
inline constexpr int kMostDecimals = 8;

// `value` rounded half up to `decimals` (0..kMostDecimals) places: "12", "-0.5", "3.142".
// Values that are not finite write 0; magnitudes are capped at 1e9, far beyond any page.
void appendNumber(std::string& out, double value, int decimals);
void appendInt(std::string& out, long long value);
// The values, each as appendNumber writes it, with one space between them (a matrix, a colour,
// a box's size): no space before the first or after the last.
void appendNumbers(std::string& out, std::initializer_list<double> values, int decimals);

// Decimals that keep a coordinate drawn under `scale` (device points per user unit) within
// a thousandth of a point.
int decimalsForScale(double scale);

}  // namespace vexnor::pdf
