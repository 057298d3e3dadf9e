// Numbers of PDF page content: fixed point, rounded, nothing a reader could misread.
#include "platform/graphics/pdf_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vexnor {
namespace {

TEST(PdfNumbers, NumbersAreFixedPointRoundedAndTrimmed) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {0.0, 3, "0"},
      {12.0, 3, "12"},
      {-0.5, 3, "-0.5"},
      {3.14159, 3, "3.142"},
      {2.0004, 3, "2"},
      {1.9996, 3, "2"},
      {0.1 + 0.2, 3, "0.3"},
      {-0.0004, 3, "0"},  // no "-0"
      {-0.0006, 3, "-0.001"},
      {-2.5, 0, "-2"},  // half up
      {2.5, 0, "3"},
      {1e-7, 3, "0"},  // never an exponent
      {1234567.25, 2, "1234567.25"},
      {1.23456789, 8, "1.23456789"},
      {1.23456789, 12, "1.23456789"},  // at most eight decimals
      {1.6, -1, "2"},
      {1e300, 3, "1000000000"},  // capped far beyond any page
      {-1e300, 3, "-1000000000"},
      {std::nan(""), 3, "0"},
      {std::numeric_limits<double>::infinity(), 3, "0"},
      {1.05, 3, "1.05"},  // a zero inside the fraction stays
      {-1234.5678, 2, "-1234.57"},
      {999.9996, 3, "1000"},  // rounding carries into the whole part
      {0.001, 3, "0.001"},
      {-0.0005, 3, "0"},  // half up: towards zero below it
      {0.5, 0, "1"},
      {1e9, 8, "1000000000"},
      {-123456789.87654321, 8, "-123456789.8765432"},  // what the double holds
  };
  for (const Case& c : cases) {
    std::string out = "x ";
    pdf::appendNumber(out, c.value, c.decimals);
    EXPECT_EQ(out, std::string("x ") + c.text) << c.value << " to " << c.decimals;
  }
}

TEST(PdfNumbers, IntegersCoverTheWholeRange) {
  for (const auto& [value, text] : std::initializer_list<std::pair<long long, const char*>>{
           {0, "0"},
           {-7, "-7"},
           {std::numeric_limits<long long>::max(), "9223372036854775807"},
           {std::numeric_limits<long long>::min(), "-9223372036854775808"}}) {
    std::string out;
    pdf::appendInt(out, value);
    EXPECT_EQ(out, text);
  }
}

TEST(PdfNumbers, DecimalsKeepAThousandthOfAPointUnderAnyScale) {
  for (double scale : {1.0, 0.3, 0.75, 2.0, 100.0, 0.001, 1e-6, 1e7}) {
    const int decimals = pdf::decimalsForScale(scale);
    EXPECT_GE(decimals, 0);
    EXPECT_LE(decimals, pdf::kMostDecimals);
    if (decimals < pdf::kMostDecimals) {
      EXPECT_LE(std::pow(10.0, -decimals) * scale, 0.001 * (1 + 1e-9)) << scale;
    }
    // Not finer than needed: one decimal less would lose the thousandth.
    if (decimals > 0) {
      EXPECT_GT(std::pow(10.0, 1 - decimals) * scale, 0.001) << scale;
    }
  }
  EXPECT_EQ(pdf::decimalsForScale(0.0), 3);
  EXPECT_EQ(pdf::decimalsForScale(std::nan("")), 3);
}

}  // namespace
}  // namespace vexnor
