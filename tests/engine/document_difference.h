// Compares two document texts line by line, for failures that name the
// first differing line instead of printing two whole documents.
#pragma once

#include <string>

#include "foundation/text.h"

namespace vexnor::test_support {

// The first line where the documents differ (both versions), "lengths
// differ" when one ends early, or the empty string when they are equal.
inline std::string firstDifference(const Text& a, const Text& b) {
  std::size_t start = 0;
  while (true) {
    const std::size_t endA = a.find(u'\n', start);
    const std::size_t endB = b.find(u'\n', start);
    const Text lineA = a.substr(start, endA == Text::npos ? Text::npos : endA - start);
    const Text lineB = b.substr(start, endB == Text::npos ? Text::npos : endB - start);
    if (lineA != lineB) return toUtf8(lineA) + "\n  against\n" + toUtf8(lineB);
    if (endA == Text::npos || endB == Text::npos) return endA == endB ? "" : "lengths differ";
    start = endA + 1;
  }
}

}  // namespace vexnor::test_support

#define EXPECT_SAME_DOCUMENT(a, b) EXPECT_EQ(::vexnor::test_support::firstDifference(a, b), "")
