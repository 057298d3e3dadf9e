// Number parsing, number text and guarded arithmetic.
//
// Parses never throw: a malformed or overflowing text gives no value. Decimal
// digits of any script (Unicode Nd) are accepted, as the number tests accept
// them. Float-to-int conversions and integer divisions go through the guarded
// helpers below, since NaN, overflow and zero divisors are undefined in C++;
// the guards give the results the stored formats were written with (NaN to 0,
// out-of-range values clamped, x / 0 as 0).
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/text.h"

namespace vexnor::numbers {

// An optional '+' or '-', then one or more decimal digits.
std::optional<std::int32_t> parseInt(TextView text);
std::optional<std::int64_t> parseLong(TextView text);

// Surrounding spaces and control characters are ignored; an optional sign,
// digits with at most one '.', an optional exponent (e or E, optional sign,
// digits) and an optional f, F, d or D suffix. Values beyond the type's range
// give no value; values too small for it give zero.
std::optional<float> parseFloat(TextView text);
std::optional<double> parseDouble(TextView text);

// Shortest decimal text that reads back to the same value: "36.0", "0.25",
// "-0.5"; outside 0.001 <= |x| < 1e7 the exponent form "1.0E-4", "1.5E7".
// NaN, "Infinity" and "-Infinity" for the special values.
Text formatFloat(float value);
Text formatDouble(double value);
// formatFloat's text appended to `out`, for texts made of many numbers.
void appendFloat(Text& out, float value);

// Decimal text of an integer: a minus sign for negatives, no leading zeros.
Text formatInt(std::int64_t value);
// formatInt's text appended to `out`.
void appendInt(Text& out, std::int64_t value);

// Conversions with clamping to the target range; NaN gives 0.
std::int32_t toInt(double value);
std::int64_t toLong(double value);

// Half-up rounding, floor(x + 0.5) computed in the argument's precision.
std::int32_t roundToInt(float value);
std::int64_t roundToLong(double value);

// Truncating division and remainder; a zero divisor gives 0, and the one
// overflowing case (minimum / -1) gives the minimum (remainder 0).
std::int32_t divide(std::int32_t a, std::int32_t b);
std::int64_t divide(std::int64_t a, std::int64_t b);
std::int32_t remainder(std::int32_t a, std::int32_t b);
std::int64_t remainder(std::int64_t a, std::int64_t b);
// a x b / c with the product held in 128 bits, so that it cannot overflow; truncating, a zero
// divisor gives 0, and a quotient beyond 64 bits is clamped to the range.
std::int64_t multiplyDivide(std::int64_t a, std::int64_t b, std::int64_t c);
// a / b in float; a zero or non-finite divisor gives 0 rather than an infinity
// or NaN that would spread through every length scaled by it.
float divideFloat(float a, float b);

}  // namespace vexnor::numbers
