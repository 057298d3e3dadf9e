#include "foundation/unit_search.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace vexnor {
namespace {

// The search looks for the unit's low byte: units that share that byte, or whose other byte
// is it, must not be taken for the unit.
TEST(FindUnit, FindsTheUnitNotUnitsSharingAByte) {
  struct Case {
    const char16_t* text;
    char16_t wanted;
    std::size_t from;
    std::size_t expected;
  } cases[] = {
      {u"ab\rc", u'\r', 0, 2},
      {u"\u010D\u0D00\r", u'\r', 0, 2},  // low byte 0x0D, then high byte 0x0D
      {u"\u010D\u0D00", u'\r', 0, TextView::npos},
      {u"<a><b>", u'<', 1, 3},
      {u"<a>", u'<', 0, 0},
      {u"<a>", u'<', 3, TextView::npos},
      {u"<a>", u'<', 9, TextView::npos},
      {u"", u'<', 0, TextView::npos},
      {u"\u3C3C<", u'<', 0, 1},  // both bytes are '<' bytes
      {u"x\u203C", u'\u203C', 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(findUnit(c.text, c.wanted, c.from), c.expected) << toUtf8(c.text) << " from " << c.from;
  }
}

}  // namespace
}  // namespace vexnor
