/*
 * Tests a table of entries that belong to a page size and are looked up by a line key. Adding an
 * entry makes its page size the current group, and the tests then read and edit entries through
 * that group. Keys may repeat: value lookups and edits go to the first match, while findOrAdd
 * answers with the last. The later tests write an entry as an element, read it back by its
 * position, and check what unreadable input leaves unchanged.
 */
#include "model/index_table.h"

#include <gtest/gtest.h>

#include "foundation/attribute_text.h"
#include "model/model_texts.h"
#include "model/xml_node.h"

namespace vexnor {
namespace {

constexpr int kWidth = 210;
constexpr int kHeight = 297;

// A table with entries of the A4 group selected.
class IndexTableTest : public ::testing::Test {
 protected:
  // Adds an entry even when the key is already there, which findOrAdd alone would not do. For key
  // 5 it asks for 100005, which matches nothing, and then writes 5 over the new key, so a second
  // call gets a second entry with key 5.
  IndexEntry& add(int key, int count = 0, TextView pieces = u"", TextView number = u"") {
    table.findOrAdd(kWidth, kHeight, 0, key + 100000);  // a fresh entry; key set below
    // The new entry is the last one of the group that findOrAdd has just made current.
    IndexEntry& entry = *table.currentGroup().back();
    entry.lineKey = key;
    entry.count = count;
    entry.setPieceText(pieces);
    entry.numberText = number;
    return entry;
  }

  IndexTable table;
};

// The two entries with key 5 differ in count, pieces and number, so an answer from the second
// would show: 20 for the first piece and 8 for the number.
TEST_F(IndexTableTest, LookupsTakeTheFirstEntryOfTheKey) {
  add(-13, 4);
  add(2, 0);
  add(5, 7, u"50,x,,", u"2.5");
  add(5, 9, u"10,", u"8");
  // The value is the count less one, so count 4 gives 3. Page 4 has no entry, and that gives -1
  // just as an unset count does.
  EXPECT_EQ(table.lookupValue(3, texts::kIndexPageKey), 3);  // per-page key -13
  EXPECT_EQ(table.lookupValue(4, texts::kIndexPageKey), -1);
  EXPECT_EQ(table.lookupValue(0, 2), -1);  // count 0 is unset
  EXPECT_EQ(table.lookupValue(0, 5), 6);
  EXPECT_EQ(table.lookupValue(0, 99), -1);

  // A piece is a percentage of the length passed in: 50 percent of 200 is 100.
  EXPECT_FLOAT_EQ(table.pieceValue(5, 200.0f, 0), 100.0f);
  EXPECT_FLOAT_EQ(table.pieceValue(5, 200.0f, 1), 0.0f);  // not a number
  EXPECT_FLOAT_EQ(table.pieceValue(5, 200.0f, 2), 0.0f);  // empty piece
  EXPECT_FLOAT_EQ(table.pieceValue(5, 200.0f, 9), 0.0f);  // out of range
  EXPECT_FLOAT_EQ(table.pieceValue(5, 200.0f, -1), 0.0f);
  EXPECT_FLOAT_EQ(table.pieceValue(2, 200.0f, 0), 0.0f);  // no pieces
  EXPECT_FLOAT_EQ(table.numberValue(5), 2.5f);
  EXPECT_FLOAT_EQ(table.numberValue(2), 0.0f);
  EXPECT_FLOAT_EQ(table.numberValue(99), 0.0f);
}

TEST_F(IndexTableTest, FindOrAddTakesTheLastEntryOfTheKey) {
  add(5, 1);
  add(5, 2);
  // The result is a position in the whole table. The second entry with key 5 is at 1, and the
  // missing key 6 is appended at 2.
  EXPECT_EQ(table.findOrAdd(kWidth, kHeight, 0, 5), 1);
  EXPECT_EQ(table.findOrAdd(kWidth, kHeight, 3, 6), 2);
  ASSERT_EQ(table.allEntries().size(), 3u);
  EXPECT_EQ(table.allEntries()[2]->groupValue, 3);
  EXPECT_EQ(table.allEntries()[2]->lineKey, 6);

  // The edit and the read go to the earlier one.
  table.setEntryAttributes(kWidth, kHeight, 0, 5, -1, u"count=8");
  EXPECT_EQ(table.currentGroup()[0]->count, 8);
  EXPECT_EQ(table.currentGroup()[1]->count, 2);
  EXPECT_EQ(table.getValues(kWidth, kHeight, 0, 5, 0, u"count"), std::vector<Text>{u"8"});
}

TEST_F(IndexTableTest, SelectGroupKeepsThePageSizesEntriesInOrder) {
  add(1);
  // An entry of another page size between the two shows that the group is picked by size and not
  // by position.
  table.findOrAdd(100, 200, 0, 2);
  add(3);
  table.selectGroup(kWidth, kHeight);
  ASSERT_EQ(table.currentGroup().size(), 2u);
  EXPECT_EQ(table.currentGroup()[0]->lineKey, 1);
  EXPECT_EQ(table.currentGroup()[1]->lineKey, 3);
  table.selectGroup(100, 200);
  ASSERT_EQ(table.currentGroup().size(), 1u);
  EXPECT_EQ(table.currentGroup()[0]->lineKey, 2);
}

TEST_F(IndexTableTest, RemovingAnEntryTakesItOutOfTheCurrentGroupToo) {
  add(1);
  add(2);
  add(3);
  // Takes a position, not a key: position 1 holds key 2. Two entries remain, so 3 is out of range
  // below.
  table.removeEntry(1);
  table.removeEntry(3);   // past the table: nothing
  table.removeEntry(-1);  // likewise
  ASSERT_EQ(table.allEntries().size(), 2u);
  ASSERT_EQ(table.currentGroup().size(), 2u);
  EXPECT_EQ(table.currentGroup()[0]->lineKey, 1);
  EXPECT_EQ(table.currentGroup()[1]->lineKey, 3);
  // The group lookups no longer find the removed entry.
  EXPECT_EQ(table.findOrAdd(kWidth, kHeight, 0, 2), 2);
}

// Covers how one piece is replaced. Index 4 on two pieces pads positions 2 and 3 with empty ones,
// a leading plus adds to the old number (20 and 5 give 25.0), and an unreadable number on either
// side counts as 0.
TEST_F(IndexTableTest, SetsPieces) {
  const struct {
    Text oldPieces;
    int index;
    Text property;
    Text pieceText;
  } cases[] = {
      {u"a,b,", 4, u"piece=v", u"a,b,,,v,"},
      {u"", 1, u"piece=7", u",7,"},
      {u"20,", 0, u"piece=+5", u"25.0,"},
      {u"x,", 0, u"piece=+5", u"5.0,"},
      {u"20,", 0, u"piece=+y", u"20.0,"},
      {u"1,2,3,", 1, u"piece=50%", u"1,50,3,"},
      // A separator in the value would shift the later pieces.
      {u"1,2,3,", 0, u"piece=4,5", u"45,2,3,"},
      {u"1,", 0, u"piece=", u"1,"},    // an empty value is skipped
      {u"1,", -1, u"piece=9", u"1,"},  // no index
      {u"1,", 2147483647, u"piece=9", u"1,"},
  };
  for (const auto& c : cases) {
    // A new table for each case keeps the pieces of one case out of the next.
    IndexTable fresh;
    fresh.findOrAdd(kWidth, kHeight, 0, 1);
    fresh.currentGroup()[0]->setPieceText(c.oldPieces);
    fresh.setEntryAttributes(kWidth, kHeight, 0, 1, c.index, c.property);
    EXPECT_EQ(fresh.currentGroup()[0]->pieceText, c.pieceText) << toUtf8(c.property);
  }
}

TEST_F(IndexTableTest, SetsNumberAndCount) {
  IndexEntry& entry = add(1, 3, u"", u"1.5");
  // The plus adds 2 to the stored 1.5. The unreadable count, the unknown name, the empty part and
  // the name without a value are passed over without stopping the rest.
  table.setEntryAttributes(kWidth, kHeight, 0, 1, -1, u"number=+2;count=x;unknown=4;;lines");
  EXPECT_EQ(entry.numberText, u"3.5");
  EXPECT_EQ(entry.count, 3);
  // The name "lines" also sets the count. A number without a plus is stored as it stands, even
  // when it is no number.
  table.setEntryAttributes(kWidth, kHeight, 0, 1, -1, u"lines=6;number=abc");
  EXPECT_EQ(entry.count, 6);
  EXPECT_EQ(entry.numberText, u"abc");
  table.setEntryAttributes(kWidth, kHeight, 0, 1, -1, u"count=99999999999");  // does not fit
  EXPECT_EQ(entry.count, 6);

  // A missing key makes its entry.
  table.setEntryAttributes(kWidth, kHeight, 4, 7, -1, u"count=2");
  EXPECT_EQ(table.lookupValue(0, 7), 1);
}

TEST_F(IndexTableTest, GetValuesFillsOneSlotPerKnownName) {
  add(1, 4, u"10,,30,", u"2");
  // The index applies to "piece" alone, and "other" takes no slot, so three values come back for
  // four names.
  EXPECT_EQ(table.getValues(kWidth, kHeight, 0, 1, 2, u"piece;other;number;count"),
            (std::vector<Text>{u"30", u"2", u"4"}));
  EXPECT_EQ(table.getValues(kWidth, kHeight, 0, 1, 1, u"piece"), std::vector<Text>{u""});
  EXPECT_EQ(table.getValues(kWidth, kHeight, 0, 1, 7, u"piece"), std::vector<Text>{u""});
}

TEST_F(IndexTableTest, EntryElementRoundTrip) {
  IndexEntry written(kWidth, kHeight, 3, -12);
  written.count = 5;
  written.setPieceText(u"50,,12.5,");
  written.numberText = u"1.25";
  const Text element = written.toAttributeText();

  // Reading needs an entry to fill, so an unread one is appended first and its position is passed
  // on.
  const int index = table.appendUnreadEntry();
  EXPECT_EQ(table.allEntries()[0]->lineKey, -1);
  ASSERT_TRUE(table.loadEntryFromText(index, element, texts::kProgramVersion));
  const IndexEntry& read = *table.allEntries()[0];
  EXPECT_EQ(read.pageWidth, kWidth);
  EXPECT_EQ(read.pageHeight, kHeight);
  EXPECT_EQ(read.groupValue, 3);
  EXPECT_EQ(read.lineKey, -12);
  EXPECT_EQ(read.count, 5);
  EXPECT_EQ(read.pieceText, u"50,,12.5,");
  // The separator at the end closes the third piece and does not start a fourth, while the empty
  // piece in the middle is kept.
  EXPECT_EQ(read.pieces, (std::vector<Text>{u"50", u"", u"12.5"}));
  EXPECT_EQ(read.numberText, u"1.25");
  // The piece text is stored encoded, not as it reads.
  EXPECT_EQ(element.find(u"50,,"), Text::npos);
}

TEST_F(IndexTableTest, ReadingEntriesIsSafe) {
  const int index = table.appendUnreadEntry();
  const XmlNode good(u"<lineindex width=\"1\" height=\"2\" group=\"3\" line=\"4\" count=\"5\"/>",
                     texts::kIndexEntryTag);
  // Out of range: nothing changes.
  EXPECT_FALSE(table.readEntryXml(1, good, u"1.6"));
  EXPECT_FALSE(table.readEntryXml(-1, good, u"1.6"));
  EXPECT_FALSE(table.loadEntryFromText(index, u"<a>", u"1.6"));
  EXPECT_EQ(table.allEntries()[0]->pageWidth, -1);

  // A malformed int keeps its field; the others are read; missing attributes
  // read as the filler text.
  const XmlNode bad(u"<lineindex width=\"wide\" height=\"2\" line=\"4\"/>", texts::kIndexEntryTag);
  // False reports the malformed width, although the height and line were still taken over.
  EXPECT_FALSE(table.readEntryXml(index, bad, u"1.6"));
  const IndexEntry& entry = *table.allEntries()[0];
  EXPECT_EQ(entry.pageWidth, -1);
  EXPECT_EQ(entry.pageHeight, 2);
  EXPECT_EQ(entry.groupValue, 0);
  EXPECT_EQ(entry.lineKey, 4);
  EXPECT_EQ(entry.pieceText, u"");
  // Without piece text the list is absent, not empty.
  EXPECT_FALSE(entry.pieces.has_value());
  EXPECT_EQ(entry.numberText, texts::kFillerText);
  EXPECT_TRUE(table.readEntryXml(index, good, u"1.6"));
  EXPECT_EQ(entry.pageWidth, 1);

  // Reading filled in the page size, so selecting 1 by 2 now finds the entry.
  table.selectGroup(1, 2);
  EXPECT_EQ(table.currentGroup().size(), 1u);
  table.clear();
  EXPECT_TRUE(table.allEntries().empty());
  EXPECT_TRUE(table.currentGroup().empty());
}

}  // namespace
}  // namespace vexnor
