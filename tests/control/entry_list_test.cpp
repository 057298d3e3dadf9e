/*
 * Checks the entry list of the panel and the items in it. Entries come from paired name and value
 * texts, from a folder listing or from field updates, and the tests read them back through
 * entries() and the fields array. Paging depends on the height set in units of the row height, so
 * entries and height are set before pages are counted.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "control/panel/entry_list_item.h"
#include "control/panel/entry_list_panel.h"
#include "control/panel/panel_texts.h"
#include "foundation/folder_listing.h"
#include "foundation/path_text.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

struct EntryList {
  std::recursive_mutex lock;
  EntryListPanel list{lock};
  void addNumbered(int count) {
    for (int i = 0; i < count; ++i) list.addEntry(fromUtf8("e" + std::to_string(i)), u"", u"", u"");
  }
};

TEST(EntryListPaging, TenEntriesAtThreeAndAHalfRowsMakeFourPagesOfThree) {
  EntryList e;
  e.addNumbered(10);
  // Three whole rows fit into 3.5, so ten entries need 10 / 3 rounded up, 4 pages, numbered 0 to
  // 3.
  e.list.setHeight(3.5f * e.list.rowHeight());
  EXPECT_EQ(e.list.rowsPerPage(), 3);
  EXPECT_EQ(e.list.pageCount(), 4);
  // Five steps are more than the list has pages, so this also checks that paging stops at 3 and,
  // on the way back, at 0.
  for (int i = 0; i < 5; ++i) e.list.nextPage();
  EXPECT_EQ(e.list.page(), 3);
  for (int i = 0; i < 5; ++i) e.list.previousPage();
  EXPECT_EQ(e.list.page(), 0);
}

TEST(EntryListPaging, AListLowerThanOneRowHasNoPage) {
  EntryList e;
  e.addNumbered(4);
  e.list.setHeight(0.5f * e.list.rowHeight());
  EXPECT_EQ(e.list.rowsPerPage(), 0);
  EXPECT_EQ(e.list.pageCount(), 0);
  e.list.nextPage();
  EXPECT_EQ(e.list.page(), 0);
  EXPECT_EQ(e.list.hitEntry(1, 1, true), -1);  // never painted: no list box
}

TEST(EntryListEntries, SetEntriesWithResetRebuildsAndWithoutOnlyUpdatesValues) {
  EntryList e;
  e.list.setEntriesFromText(u"user|mail|", u"ann|ann@example.org", true);
  // Without reset, mail is found by name and takes its new value, while the unknown title adds no
  // entry.
  e.list.setEntriesFromText(u"mail|title", u"new@example.org|ignored", false);
  const auto entries = e.list.entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].value(), u"ann");
  EXPECT_EQ(entries[1].value(), u"new@example.org");

  const std::vector<Text> fewer = {u"only"};
  e.list.setEntries(u"a|b", fewer, true);
  EXPECT_EQ(e.list.entries()[1].value(), u"");
  EXPECT_EQ(e.list.selected(), -1);
}

TEST(EntryListEntries, LoadEntriesDecodesTheListingAndSkipsShortRecords) {
  EntryList e;
  // In the first record %2B becomes a plus and + a space, but the path stays as written. The
  // second has two fields and is skipped.
  e.list.loadEntries(u"a%2Bb+c\t2024-01-02+03%3A04\t/x/a+b c.vxa\nshort\tonly\n\n");
  const auto entries = e.list.entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name(), texts::kLoadedEntryName);
  EXPECT_EQ(entries[0].value(), u"a+b c");
  EXPECT_EQ(entries[0].detail(), u"2024-01-02 03:04");
  EXPECT_EQ(entries[0].fields[3], u"/x/a+b c.vxa");
}

TEST(EntryListEntries, AFileNameWithAPlusReadsBackFromTheFolderListing) {
  test_support::TestFolder folder("vexnor-entry-list");
  std::ofstream(folder / "one+two.vxa") << "x";
  EntryList e;
  e.list.loadEntries(FolderListing::list(folder.path()));
  ASSERT_EQ(e.list.entries().size(), 1u);
  EXPECT_EQ(e.list.entries()[0].value(), u"one+two");
}

TEST(EntryListItemFields, UpdateSetsKnownNonEmptyFields) {
  EntryListItem item;
  item.update(u"name=n|value=v|detail=|unknown=x|path=p=q");
  EXPECT_EQ(item.fields[0], u"n");
  EXPECT_EQ(item.fields[1], u"v");
  EXPECT_EQ(item.fields[2], u"");
  EXPECT_EQ(item.fields[3], u"p=q");
}

TEST(EntryListItemFields, GetFieldsWritesAtMostItsSlots) {
  EntryListItem item;
  item.fields = {u"n", u"v", u"d", u"p"};
  std::array<Text, 2> out;
  // The unknown name takes no slot, so value lands in out[1], and name and detail find none left.
  EXPECT_EQ(item.getFields(u"path|bogus|value|name|detail", out), u"p");
  EXPECT_EQ(out[1], u"v");
  std::array<Text, 1> one;
  EXPECT_EQ(item.getFields(u"detail|name", one), u"d");
}

}  // namespace
}  // namespace vexnor
