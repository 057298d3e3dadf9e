/*
 * Checks a table that finds a pattern of step counts by name and group number, and the group
 * boundaries read from it. A lookup tries the stored name, then a wildcard such as X/8, then a
 * default entry. A step is 64 units; after the pattern's last step a boundary follows every
 * quarter of 128. Entries come from constants, addEntries or a settings text, and may be added
 * while other threads read.
 */
#include "foundation/name_group_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "foundation/foundation_texts.h"

namespace vexnor {
namespace {

constexpr int kConstantEntries = 14 * 4;

// 3,3,2 ends groups at 3 * 64 = 192, 6 * 64 = 384 and 8 * 64 = 512, then at 640, 768 and so on.
// Positions are first rounded to tenths of a step, 6.4 units each.
TEST(NameGroupTableTest, BoundariesFollowThePatternThenEveryQuarter) {
  NameGroupTable table;
  table.addEntries(u"7/8", u"3,3,2", 1);
  struct Case {
    int position;
    bool boundary;
  } cases[] = {
      {0, false},
      {64, false},
      {192, true},
      {384, true},
      {512, true},
      {576, false},
      {640, true},
      {768, true},
      {896, true},
      {960, false},
      {-64, false},
      {191, true},   // 29.84 tenths round to 30,
                     // snapped to 192
      {188, false},  // 29.375 rounds to 29, snapped to 185
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(table.isGroupBoundary(u"7/8", c.position, 1), c.boundary);
  }
}

TEST(NameGroupTableTest, LeadingZeroOrNonIntegerPieceMakesTheStartABoundary) {
  NameGroupTable table;
  table.addEntries(u"a", u"0,4", 1);
  table.addEntries(u"b", u"2,x", 1);  // stored as "2," : one step piece, then quarters
  // A first piece of 0 ends a group after 0 steps, at the start itself; the 4 then gives 4 * 64 =
  // 256.
  EXPECT_TRUE(table.isGroupBoundary(u"a", 0, 1));
  EXPECT_TRUE(table.isGroupBoundary(u"a", 256, 1));
  EXPECT_FALSE(table.isGroupBoundary(u"b", 0, 1));
  EXPECT_TRUE(table.isGroupBoundary(u"b", 128, 1));
  EXPECT_TRUE(table.isGroupBoundary(u"b", 256, 1));
}

TEST(NameGroupTableTest, HugeStepCountsNeitherOverflowNorLoopLong) {
  NameGroupTable table;
  table.addEntries(u"h", u"-2000000000", 1);
  // -2000000000 * 64 is far outside int, and 512 lies about a billion quarters beyond it, so the
  // answer has to come from 64-bit arithmetic and not from stepping quarter by quarter.
  EXPECT_TRUE(table.isGroupBoundary(u"h", 512, 1));
  EXPECT_FALSE(table.isGroupBoundary(u"h", 500, 1));
  table.addEntries(u"big", u"99999999999", 1);  // beyond int: counts 0 steps
  EXPECT_TRUE(table.isGroupBoundary(u"big", 0, 1));
  EXPECT_TRUE(table.isGroupBoundary(u"big", 2147483647, 1));  // snapped to 2^31 in 64 bits
}

TEST(NameGroupTableTest, LookupFallsBackToTheDefaultEntryThenToFourFour) {
  NameGroupTable table;
  // No entry and no wildcard in group 5: the default entry (group -3) rules,
  // with boundaries every quarter.
  EXPECT_TRUE(table.isGroupBoundary(u"zzz", 128, 5));
  // Added for group 7, this default entry still rules group 5, so the default is found without
  // regard to the group asked for. Its 3 steps move the first boundary from 128 to 192.
  table.addEntries(texts::kNameGroupDefaultName, u"3", 7);
  EXPECT_FALSE(table.isGroupBoundary(u"zzz", 128, 5));
  EXPECT_TRUE(table.isGroupBoundary(u"zzz", 192, 5));
}

// The pattern handed out is the one the boundaries are read from: stored, by wildcard, or
// the default entry's.
TEST(NameGroupTableTest, GroupPatternIsTheOneBoundariesAreReadFrom) {
  NameGroupTable table;
  table.addEntries(u"7/8", u"3,3,2", 1);
  table.addEntries(u"X/8", u"2,1", 1);
  struct Case {
    const char16_t* name;
    int group;
  };
  for (const Case& c : {Case{u"7/8", 1}, Case{u"5/8", 1}, Case{u"7/8", 9}, Case{u"zzz", 5}}) {
    const Text pattern = table.groupPattern(c.name, c.group);
    // Half steps of 32, from below the start to twice the length of 3,3,2, cover positions between
    // steps and the quarters after the pattern's end.
    for (int position = -64; position <= 1024; position += 32) {
      SCOPED_TRACE(testing::Message() << toUtf8(c.name) << " " << c.group << " at " << position);
      EXPECT_EQ(NameGroupTable::endsGroup(pattern, position),
                table.isGroupBoundary(c.name, position, c.group));
    }
  }
  EXPECT_EQ(table.groupPattern(u"7/8", 1), u"3,3,2");
  EXPECT_EQ(table.groupPattern(u"5/8", 1), u"2,1");
}

TEST(NameGroupTableTest, FindsByAliasAndWildcard) {
  NameGroupTable table;
  struct Case {
    const char16_t* name;
    bool wildcard;
    const char16_t* found;  // nullptr: none
  } cases[] = {
      {u"4/4", false, u"4/4"},
      {texts::kCommonTimeForm, false, u"4/4"},
      {texts::kCutTimeForm, false, u"2/2"},
      {u"7/8", true, u"X/8"},
      {u"7/8", false, nullptr},
      {u"11/16", true, u"X/16"},
      {u"7/32", true, nullptr},
      {u"7", true, nullptr},
      {u"/4", true, u"X/4"},
      // The wildcard takes the piece after the first '/'; empty pieces at the end do not count.
      {u"7/8/9", true, u"X/8"},
      {u"7/8/", true, u"X/8"},
      {u"7/", true, nullptr},
      {u"7//", true, nullptr},
      {u"3//8", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.name));
    // The entry found carries the name it is stored under, X/8 for 7/8, not the name asked for.
    const auto entry = table.findEntry(c.name, -2, c.wildcard);
    if (c.found == nullptr) {
      EXPECT_FALSE(entry.has_value());
    } else {
      ASSERT_TRUE(entry.has_value());
      EXPECT_EQ(entry->name, c.found);
      EXPECT_EQ(entry->group, -2);
    }
  }
}

TEST(NameGroupTableTest, AddEntriesCleansPatternsAndReplacesByNameAndGroup) {
  NameGroupTable table;
  table.addEntries(u"a", u"b=1,2,x", 3);
  EXPECT_FALSE(table.findEntry(u"a", 3, false).has_value());
  ASSERT_TRUE(table.findEntry(u"b", 3, false).has_value());
  EXPECT_EQ(table.findEntry(u"b", 3, false)->pattern, u"1,2,");

  table.addEntries(u"b", u"x,1,-2", 3);
  // A dropped piece takes along only the comma after it: x,1,-2 becomes 1,-2, while 1,2,x above
  // keeps the comma that follows its 2.
  EXPECT_EQ(table.findEntry(u"b", 3, false)->pattern, u"1,-2");
  table.addEntries(u"b", u"", 3);  // an empty pattern stores nothing
  EXPECT_EQ(table.findEntry(u"b", 3, false)->pattern, u"1,-2");
  table.addEntries(u"c", u"=5", 3);  // '=' at the start names nothing: kept as a piece, dropped
  EXPECT_EQ(table.findEntry(u"c", 3, false)->pattern, u"");

  // b and c are the two additions; storing b again in group 3 replaced its pattern and added no
  // entry.
  EXPECT_EQ(table.entries().size(), kConstantEntries + 2u);
  EXPECT_EQ(table.joinNames(3), u"b;c;");
  EXPECT_EQ(table.joinValues(3), u"1,-2;;");
}

TEST(NameGroupTableTest, ConstantGroupsFillFourGroupsInOrder) {
  NameGroupTable table;
  const std::vector<NameGroupEntry> entries = table.entries();
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(kConstantEntries));
  EXPECT_EQ(entries.front().group, 0);
  EXPECT_EQ(entries.back().group, -3);
  EXPECT_EQ(entries.back().name, texts::kNameGroupDefaultName);
  EXPECT_EQ(table.joinNames(0), table.joinNames(-3));
  EXPECT_EQ(table.joinNames(0).rfind(u"2/4;2/2;3/4;", 0), 0u);
}

TEST(NameGroupTableTest, LoadsTheDocumentSettingsText) {
  NameGroupTable table;
  table.loadGroupsText(u"7/8=2,2,3:1~5/4=3,2~9/16=1,2:x~bad~=3:1~a=:2~b=:~c==1~");
  ASSERT_TRUE(table.findEntry(u"7/8", 1, false).has_value());
  EXPECT_EQ(table.findEntry(u"7/8", 1, false)->pattern, u"2,2,3");
  EXPECT_EQ(table.findEntry(u"9/16", 0, false)->pattern, u"1,2");  // a non-integer group counts as 0
  // 5/4 is not constant: appended to group 0.
  EXPECT_EQ(table.findEntry(u"5/4", 0, false)->pattern, u"3,2");
  // Three entries are stored. The five from bad onward add nothing, among them one without '=',
  // one without a name and one without a pattern.
  EXPECT_EQ(table.entries().size(), kConstantEntries + 3u);

  for (const char16_t* unusable : {u"", u"~~", u"=1:2~x~", u"a=~"}) {
    NameGroupTable other;
    other.loadGroupsText(unusable);
    EXPECT_EQ(other.entries().size(), static_cast<std::size_t>(kConstantEntries));
  }
}

TEST(NameGroupTableTest, ServesReadersWhileEntriesAreAdded) {
  NameGroupTable table;
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r) {
    readers.emplace_back([&] {
      while (!stop) {
        EXPECT_TRUE(table.isGroupBoundary(u"4/4", 256, 0));
        EXPECT_FALSE(table.joinNames(0).empty());
      }
    });
  }
  // The letters repeat every 26 rounds, but each i has its own group, so no call replaces an
  // earlier entry. Groups from 100 up leave the 4/4 of group 0, which the readers check,
  // untouched.
  for (int i = 0; i < 2000; ++i) table.addEntries(u"n" + std::u16string(1, u'a' + i % 26), u"1,2", 100 + i);
  stop = true;
  // The readers hold table and stop by reference and must end before either goes out of scope.
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(table.entries().size(), kConstantEntries + 2000u);
}

}  // namespace
}  // namespace vexnor
