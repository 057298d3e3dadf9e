/*
 * Checks that page margins kept per paper size survive the trip through their text form. Records
 * are made on request from a width and height, edited in place, written with toText and read into
 * a second list that must match the first. Hand-written strings given to readText and parseSubArea
 * settle which malformed input is dropped and which is used in part. The lookup by page number
 * runs on a list that was read back, so it relies on the text format as well.
 */
#include "layout/area_list.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "foundation/numbers.h"
#include "layout/area_record.h"
#include "model/row_list_fixture.h"

namespace vexnor {
namespace {

struct Expected {
  float width, height, left, right, top, bottom;
};

void expectMargins(const AreaRecord& record, const Expected& e) {
  EXPECT_FLOAT_EQ(record.width, e.width);
  EXPECT_FLOAT_EQ(record.height, e.height);
  EXPECT_FLOAT_EQ(record.left, e.left);
  EXPECT_FLOAT_EQ(record.right, e.right);
  EXPECT_FLOAT_EQ(record.top, e.top);
  EXPECT_FLOAT_EQ(record.bottom, e.bottom);
}

// The size check is fatal because the loop indexes both vectors by the size of one. ASSERT_EQ
// leaves this helper only, so the calling test goes on to its next record.
void expectSameRecord(const AreaRecord& read, const AreaRecord& written) {
  expectMargins(read,
                {written.width, written.height, written.left, written.right, written.top, written.bottom});
  EXPECT_EQ(read.rowList, written.rowList);
  ASSERT_EQ(read.subAreas.size(), written.subAreas.size());
  for (std::size_t i = 0; i < read.subAreas.size(); ++i) {
    EXPECT_EQ(read.subAreas[i].name, written.subAreas[i].name);
    EXPECT_FLOAT_EQ(read.subAreas[i].left, written.subAreas[i].left);
    EXPECT_FLOAT_EQ(read.subAreas[i].right, written.subAreas[i].right);
    EXPECT_FLOAT_EQ(read.subAreas[i].top, written.subAreas[i].top);
    EXPECT_FLOAT_EQ(read.subAreas[i].bottom, written.subAreas[i].bottom);
  }
}

// The side margins follow the width and the top and bottom ones the height: for 297 x 210, 297 x
// 0.095 = 28.215 becomes 28 and 210 x 0.067 = 14.07 becomes 14.
TEST(AreaListTest, NewRecordsTakeMarginsFromTheirPaperRoundedHalfUp) {
  struct Case {
    int width, height;
    Expected margins;
  };
  const std::vector<Case> cases = {
      {210, 297, {210, 297, 20, 20, 20, 20}},
      {297, 210, {297, 210, 28, 28, 14, 14}},
      // 100 x 0.095 = 9.5 and 150 x 0.067 = 10.05: the half goes up.
      {100, 150, {100, 150, 10, 10, 10, 10}},
      {216, 279, {216, 279, 21, 21, 19, 19}},
  };
  AreaList list;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    expectMargins(list.getOrCreateArea(c.width, c.height), c.margins);
  }
  EXPECT_EQ(list.size(), 4);
  // Asking again for a known size must hand back the stored record itself, hence the comparison of
  // addresses, and must not add a fifth.
  AreaRecord& first = list.getOrCreateArea(210, 297);
  EXPECT_EQ(&first, &list.at(0));
  EXPECT_EQ(list.size(), 4);
}

TEST(AreaListTest, RecordsReadBackAsWritten) {
  AreaList list;
  list.getOrCreateArea(210, 297);  // empty row list, no sub-areas
  AreaRecord& busy = list.getOrCreateArea(297, 210);
  // These margins have one decimal at most, which is what the text form shows (20.0), so they can
  // come back equal.
  busy.left = 12.5f;
  busy.bottom = 0.1f;
  // Row values holding every separator of the text must not break it.
  busy.rowList = u"a@b,c:d=e;f|g~h!";
  busy.setSubArea(u"3", 1.0f, 2.0f, 3.0f, 4.0f);
  busy.setSubArea(u"2-4", 5.5f, -1.0f, 6.0f, 7.0f);
  busy.setSubArea(u"even", 0.0f, 8.0f, 9.0f, 10.0f);
  AreaRecord& third = list.getOrCreateArea(100, 100);
  third.rowList = u"1!2!";

  AreaList read;
  read.readText(list.toText());
  ASSERT_EQ(read.size(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    expectSameRecord(read.at(i), list.at(i));
  }
  // Writing the read list again must give the same text, which also covers the order of the
  // records.
  EXPECT_EQ(read.toText(), list.toText());
  // The two commas at the end close the sixth number and the empty row list; the sub-area field
  // after them is empty too.
  EXPECT_EQ(list.at(0).writeText(), u"210.0,297.0,20.0,20.0,20.0,20.0,,");
}

TEST(AreaListTest, ReadingSkipsShortAndUnreadableRecords) {
  AreaList list;
  // '@' ends a record and ',' parts its fields: six numbers, the row list, then sub-areas as
  // name=left:right:top:bottom:; entries. Seven fields are enough and a ninth is ignored, while
  // six are too few. The empty records made by "@@" are skipped, so the sizes 210 x 297, 297 x 210
  // and 100 x 200 remain.
  list.readText(
      u"210.0,297.0,1.0,2.0,3.0,4.0,,3=1.0:2.0:3.0:4.0:;=9.0:9.0:9.0:9.0:;@"  // sub-areas; one without name
      u"297.0,210.0,5.0,6.0,7.0,8.0,rows@"                                    // seven fields
      u"1.0,2.0,3.0,4.0,5.0,6.0@"                                             // too short
      u"x,2.0,3.0,4.0,5.0,6.0,,@"                                             // no number
      u"@@100.0,200.0,1.0,1.0,1.0,1.0,,,extra@");
  ASSERT_EQ(list.size(), 3);
  ASSERT_EQ(list.at(0).subAreas.size(), 1u);
  EXPECT_EQ(list.at(0).subAreas[0].name, u"3");
  EXPECT_FLOAT_EQ(list.at(0).subAreas[0].bottom, 4.0f);
  expectMargins(list.at(1), {297, 210, 5, 6, 7, 8});
  EXPECT_TRUE(list.at(1).subAreas.empty());
  EXPECT_EQ(list.at(1).rowList, u"rows");
  EXPECT_FLOAT_EQ(list.at(2).height, 200.0f);

  // Reading replaces what the list held, so empty text leaves it empty.
  list.readText(u"");
  EXPECT_EQ(list.size(), 0);
  EXPECT_EQ(list.toText(), u"");
}

TEST(AreaListTest, PagesTakeTheirSubAreaAfterAReadBack) {
  AreaList written;
  AreaRecord& record = written.getOrCreateArea(210, 297);
  record.setSubArea(u"3", 1.0f, 1.0f, 1.0f, 1.0f);
  record.setSubArea(u"2-4", 2.0f, 2.0f, 2.0f, 2.0f);
  record.setSubArea(u"even", 3.0f, 3.0f, 3.0f, 3.0f);
  AreaList list;
  list.readText(written.toText());
  ASSERT_EQ(list.size(), 1);
  struct Case {
    int page;
    float leftMm;
  };
  // At 254 dots per inch a millimetre is 10 dots, so the 1 mm margin reads as 10. Page 3 also lies
  // in 2-4 but takes its own entry, page 4 is even but takes the range, page 6 falls to "even",
  // and page 5 matches none and gets the record's own 20 mm.
  for (const Case c : {Case{3, 1.0f}, Case{4, 2.0f}, Case{6, 3.0f}, Case{5, 20.0f}}) {
    EXPECT_FLOAT_EQ(list.at(0).findSubArea(c.page, 254)[0], c.leftMm * 10.0f) << c.page;
  }
  AreaRecord inch(210.0f, 297.0f, 25.4f, 25.4f, 25.4f, 25.4f);
  EXPECT_FLOAT_EQ(inch.findSubArea(1, 240)[0], 240.0f);
}

TEST(AreaRecordTextTest, TypedSubAreasSetOnlyTheNumbersGiven) {
  struct Case {
    const char16_t* defaultName;
    const char16_t* text;
    bool created;
    const char16_t* name;          // nullptr: nothing stored
    std::array<float, 4> margins;  // left, right, top, bottom
  };
  // Numbers fill left, right, top and bottom by position, and one that is empty, negative or
  // unreadable still uses up its place: in "x,,-3,8" only the bottom changes, to 8. A fifth number
  // is ignored. A name before '=' is used instead of the default, and without any name nothing is
  // stored.
  const std::vector<Case> cases = {
      {u"", u"odd=5,6", true, u"odd", {5, 6, 20, 20}},
      {u"7", u"1,2,3,4,99", true, u"7", {1, 2, 3, 4}},
      {u"7", u"x,,-3,8", true, u"7", {20, 20, 20, 8}},
      // A lone '.' passes the number test but is no number: that margin stays.
      {u"7", u".,.5", true, u"7", {20, 0.5f, 20, 20}},
      {u"", u"1,2,3,4", false, nullptr, {}},
      {u"", u"=1,2", false, nullptr, {}},
      // Names holding a separator of the stored text are refused.
      {u"", u"a@b=1", false, nullptr, {}},
      {u"a,b", u"1", false, nullptr, {}},
      {u"a:b", u"1", false, nullptr, {}},
      {u"a;b", u"1", false, nullptr, {}},
      {u"a|b", u"1", false, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << toUtf8(c.text));
    // The margins of 20 are what a new sub-area shows wherever the text gave no usable number.
    AreaRecord record(210.0f, 297.0f, 20.0f, 20.0f, 20.0f, 20.0f);
    EXPECT_EQ(record.parseSubArea(c.defaultName, c.text), c.created);
    if (c.name == nullptr) {
      EXPECT_TRUE(record.subAreas.empty());
      continue;
    }
    ASSERT_EQ(record.subAreas.size(), 1u);
    const AreaRecord::SubArea& area = record.subAreas[0];
    EXPECT_EQ(area.name, c.name);
    EXPECT_FLOAT_EQ(area.left, c.margins[0]);
    EXPECT_FLOAT_EQ(area.right, c.margins[1]);
    EXPECT_FLOAT_EQ(area.top, c.margins[2]);
    EXPECT_FLOAT_EQ(area.bottom, c.margins[3]);
  }
}

TEST(AreaRecordTextTest, EntryListOperations) {
  AreaRecord record(210.0f, 297.0f, 11.0f, 12.0f, 13.0f, 14.0f);
  record.storeSizesAs(u"1");
  EXPECT_TRUE(record.parseSubArea(u"", u"2-3=5,5,5,5"));
  // False here means that no entry was created: "1" exists already, yet its left margin still
  // changes from 11 to 9, as the sizes below show.
  EXPECT_FALSE(record.parseSubArea(u"1", u"9"));
  EXPECT_EQ(record.subAreaNames(), u"1;2-3;");
  EXPECT_EQ(record.subAreaSizes(), u"9.0,12.0,13.0,14.0|5.0,5.0,5.0,5.0|");
  // Removing an unknown name must leave the other entries alone.
  record.removeSubArea(u"missing");
  record.removeSubArea(u"1");
  EXPECT_EQ(record.subAreaNames(), u"2-3;");
  record.removeSubArea(u"2-3");
  EXPECT_EQ(record.subAreaNames(), u"");
  EXPECT_EQ(record.subAreaSizes(), u"");
}

TEST(AreaListTest, PageOrientation) {
  struct Case {
    int width, height, orientation;
  };
  // Only a page wider than it is high gives 2; a square one counts as upright and gives 1.
  for (const Case c : {Case{297, 210, 2}, Case{210, 297, 1}, Case{200, 200, 1}}) {
    EXPECT_EQ(pageOrientation(c.width, c.height), c.orientation) << c.width << "x" << c.height;
  }
}

class AreaRowListTest : public test_support::RowListTest {};

TEST_F(AreaRowListTest, TheRowListKeepsTheRowIdsOfThePaperSize) {
  appendRows({0, 0});
  AreaList list;
  // A paper size with a zero side must not create a record.
  list.storeRowList(0, 297, rows_);
  list.storeRowList(210, 0, rows_);
  EXPECT_EQ(list.size(), 0);
  list.storeRowList(210, 297, rows_);
  ASSERT_EQ(list.size(), 1);
  // Each row id is followed by '!', the last one included, and the ids must come through the text
  // form unchanged.
  const Text expected =
      numbers::formatInt(rows_.getItem(0)->id) + u"!" + numbers::formatInt(rows_.getItem(1)->id) + u"!";
  EXPECT_EQ(list.at(0).rowList, expected);
  AreaList read;
  read.readText(list.toText());
  EXPECT_EQ(read.at(0).rowList, expected);
}

}  // namespace
}  // namespace vexnor
