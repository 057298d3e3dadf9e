/*
 * Checks ordering, equality, hashing and text of two small value types, along with the conversion
 * of epoch milliseconds into calendar fields. The conversion yields the same eight fields, in the
 * same order, that the time type is built from.
 */
#include <gtest/gtest.h>

#include <climits>

#include "registry/reg_int_pair.h"
#include "registry/reg_key_native.h"
#include "registry/reg_last_write_time.h"

namespace vexnor {
namespace {

// Day of week counts from Sunday as 0; seconds and milliseconds are fixed at zero.
RegLastWriteTime at(int year, int month, int dayOfWeek, int day, int hour, int minute) {
  return RegLastWriteTime({year, month, dayOfWeek, day, hour, minute, 0, 0});
}

TEST(RegLastWriteTimeTest, ComparesChronologically) {
  // The weekday comes before the day in the field order, and Saturday's 6 exceeds Monday's 1
  // although the 25th is earlier. Comparing the fields strictly in order would reverse these two.
  const RegLastWriteTime saturday = at(2024, 5, 6, 25, 10, 0);
  const RegLastWriteTime monday = at(2024, 5, 1, 27, 10, 0);
  EXPECT_LT(saturday.compareTo(monday), 0);
  EXPECT_GT(monday.compareTo(saturday), 0);
  EXPECT_LT(at(2023, 12, 0, 31, 23, 59).compareTo(at(2024, 1, 1, 1, 0, 0)), 0);
  EXPECT_EQ(saturday.compareTo(at(2024, 5, 6, 25, 10, 0)), 0);
}

TEST(RegLastWriteTimeTest, EqualityHashAndText) {
  EXPECT_TRUE(at(2024, 5, 6, 25, 10, 0).equals(at(2024, 5, 6, 25, 10, 0)));
  EXPECT_EQ(at(2024, 5, 6, 25, 10, 0).hashCode(), at(2024, 5, 6, 25, 10, 0).hashCode());
  EXPECT_FALSE(at(2024, 5, 6, 25, 10, 0).equals(at(2024, 5, 6, 25, 10, 1)));
  EXPECT_EQ(at(0, 0, 0, 0, 0, 0).hashCode(), 31);

  // Hours 0 and 12 both show as 12, and minutes are padded to two digits while hours are not.
  struct Case {
    int hour;
    int minute;
    const char16_t* text;
  } cases[] = {
      {0, 5, u"5/25/2024 12:05 AM"},  {11, 59, u"5/25/2024 11:59 AM"}, {12, 0, u"5/25/2024 12:00 PM"},
      {13, 10, u"5/25/2024 1:10 PM"}, {23, 9, u"5/25/2024 11:09 PM"},
  };
  for (const Case& c : cases) EXPECT_EQ(at(2024, 5, 6, 25, c.hour, c.minute).toString(), c.text);
}

TEST(RegLastWriteTimeTest, CalendarFieldsOfMilliseconds) {
  EXPECT_EQ(RegKeyNative::calendarFields(0), (std::array<int, 8>{1970, 1, 4, 1, 0, 0, 0, 0}));
  EXPECT_EQ(RegKeyNative::calendarFields(1716595200123 + 13 * 3600000 + 61000),
            (std::array<int, 8>{2024, 5, 6, 25, 13, 1, 1, 123}));
  // Times before 1970 round down, so -1 is the last millisecond of 1969.
  EXPECT_EQ(RegKeyNative::calendarFields(-1), (std::array<int, 8>{1969, 12, 3, 31, 23, 59, 59, 999}));
}

TEST(RegIntPairTest, ComparesWithoutOverflow) {
  const RegIntPair pair(1, 2);
  EXPECT_LT(pair.compareTo(RegIntPair(1, 3)), 0);
  EXPECT_LT(pair.compareTo(RegIntPair(2, 0)), 0);
  EXPECT_EQ(pair.compareTo(RegIntPair(1, 2)), 0);
  EXPECT_EQ(pair.hashCode(), 3);
  EXPECT_TRUE(pair.equals(RegIntPair(1, 2)));
  EXPECT_FALSE(pair.equals(RegIntPair(2, 1)));
  // Subtracting would wrap: INT_MIN - INT_MAX comes out as 1 and would give the wrong sign.
  EXPECT_LT(RegIntPair(INT_MIN, 0).compareTo(RegIntPair(INT_MAX, 0)), 0);
  EXPECT_GT(RegIntPair(0, INT_MAX).compareTo(RegIntPair(0, -1)), 0);
  EXPECT_EQ(RegIntPair(-3, 40).toString(), u"(-3, 40)");
}

}  // namespace
}  // namespace vexnor
