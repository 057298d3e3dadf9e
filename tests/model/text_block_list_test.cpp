/*
 * Exercises the ordered list of text blocks: filling it with defaults, inserting and removing,
 * looking up by name, anchor or point, and writing it out as a section and reading it back. Two
 * special blocks for page numbers live in the same list and are tracked by index, so inserts and
 * removals must keep those indexes in step. The list reaches the document settings through the
 * shared state, which is why the fixture attaches settings before most tests run and detaches them
 * at the end. Loading only fills blocks that exist, so a reader must insert them first.
 */
#include "model/text_block_list.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "foundation/app_state_fixture.h"
#include "foundation/diagnostics.h"
#include "layout/layout_texts.h"
#include "model/document_settings.h"
#include "model/model_texts.h"
#include "model/xml_node.h"
#include "support/diagnostic_capture.h"

namespace vexnor {
namespace {

class TextBlockListTest : public test_support::AppStateTest {
 protected:
  void SetUp() override {
    AppStateTest::SetUp();
    settings_ = std::make_unique<DocumentSettings>(*state_);
    settings_->documentId = 1765861234513;
    // The state holds a plain pointer while the fixture owns the settings, so TearDown has to take
    // the pointer back before the state goes.
    state_->documentSettings = settings_.get();
    list_.setContext(state_.get(), nullptr);
  }
  void TearDown() override {
    // The blocks go first, while the state and the settings they were made with are still there.
    list_.clearBlocks();
    state_->documentSettings = nullptr;
    AppStateTest::TearDown();
  }

  // Blocks named "b0", "b1", ... with the default settings.
  void addNamedBlocks(int count) {
    for (int i = 0; i < count; ++i) {
      list_.insertBlock(list_.size(), 0, u"b" + numbersText(i), texts::kDefaultBlockSettings);
    }
  }
  static Text numbersText(int i) { return fromAscii(std::to_string(i)); }

  std::unique_ptr<DocumentSettings> settings_;
  TextBlockList list_;
};

TEST_F(TextBlockListTest, DefaultBlocksThenSpecialBlocks) {
  list_.createDefaultBlocks();
  ASSERT_EQ(list_.size(), 14);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(list_.at(i)->name, texts::kDefaultBlocks[i].name) << i;
  }
  // Names need not be unique, so a lookup by name cannot reach the later of these two blocks.
  EXPECT_EQ(list_.at(5)->name, list_.at(11)->name);
  EXPECT_EQ(list_.firstSpecialIndex(), 12);
  EXPECT_EQ(list_.secondSpecialIndex(), 13);
  EXPECT_EQ(list_.firstSpecial(), list_.at(12));
  EXPECT_EQ(list_.secondSpecial(), list_.at(13));
  EXPECT_EQ(list_.at(12)->name, texts::kFirstSpecialBlockName);
  EXPECT_EQ(list_.at(13)->name, texts::kSecondSpecialBlockName);

  // 11 points as layout units, from the settings text.
  EXPECT_EQ(list_.at(0)->fontSize, 11.0f * 240.0f / 72.0f);
  // With 240 units to 72 points, 80 units are 24 points, and the 11 points of block 0 come to
  // about 36.7 units.
  EXPECT_EQ(list_.at(1)->fontSize, 80.0f);
  EXPECT_EQ(list_.at(1)->alignment, 1);
  EXPECT_EQ(list_.at(4)->rowEnd, 1);
  EXPECT_EQ(list_.at(1)->mainText, u"title");
  // The page-number blocks are anchored to the document.
  EXPECT_EQ(list_.at(12)->anchorId, 1765861234513);
  EXPECT_EQ(list_.at(12)->fontSize, 30.0f);
  EXPECT_EQ(list_.at(12)->alignment, 2);
  EXPECT_EQ(list_.at(13)->alignment, 0);
  EXPECT_EQ(list_.at(12)->mainText, texts::kPageNumberPlaceholder);
}

// The program makes its engine, and so the list, before it attaches its document settings to
// the state: the page-number blocks must still be anchored to the document, or the layout
// would show them as header rows with their raw placeholder.
TEST_F(TextBlockListTest, PageNumberBlocksTakeTheIdOfSettingsAttachedAfterTheContext) {
  state_->documentSettings = nullptr;
  TextBlockList early;
  early.setContext(state_.get(), nullptr);
  state_->documentSettings = settings_.get();
  // The id must be read from the state at this moment. A copy taken in setContext would have found
  // no settings.
  early.createDefaultBlocks();
  ASSERT_NE(early.firstSpecial(), nullptr);
  ASSERT_NE(early.secondSpecial(), nullptr);
  EXPECT_EQ(early.firstSpecial()->anchorId, 1765861234513);
  EXPECT_EQ(early.secondSpecial()->anchorId, 1765861234513);
  early.clearBlocks();
}

TEST_F(TextBlockListTest, InsertPositions) {
  struct Case {
    int position;
    int afterFlag;
    int expected;
  };
  // The flag puts the new block after the given position instead of at it: position 1 gives index
  // 2 with the flag and 1 without. Positions outside the list are brought to its ends, so 5 gives
  // 3 and -3 gives 0, even with the flag set.
  for (const Case& c : {Case{5, 1, 3}, Case{-3, 1, 0}, Case{1, 1, 2}, Case{1, 0, 1}, Case{3, 0, 3}}) {
    list_.clearBlocks();
    addNamedBlocks(3);
    EXPECT_EQ(list_.insertBlock(c.position, c.afterFlag, u"new", u"size=20"), c.expected) << c.position;
    EXPECT_EQ(list_.at(c.expected)->name, u"new");
    EXPECT_EQ(list_.at(c.expected)->fontSize, 20.0f);
  }
  // insertDefaultBlock takes no flag, so the position is the index of the new block itself. Here
  // too 99 ends up at 3 and -7 at 0, next to the named positions for the end and the front.
  for (const Case& c : {Case{TextBlockList::kAppend, 0, 3}, Case{TextBlockList::kFront, 0, 0}, Case{99, 0, 3},
                        Case{-7, 0, 0}, Case{2, 0, 2}}) {
    list_.clearBlocks();
    addNamedBlocks(3);
    EXPECT_EQ(list_.insertDefaultBlock(c.position), c.expected) << c.position;
    EXPECT_TRUE(list_.at(c.expected)->name.empty());
  }
}

TEST_F(TextBlockListTest, RemovingABlockKeepsThePageNumberBlocksFound) {
  struct Case {
    int index;
    std::vector<Text> left;
    int firstSpecialIndex;  // -1: no longer known
    int secondSpecialIndex;
  };
  const std::vector<Case> cases = {
      {0, {u"b1", texts::kFirstSpecialBlockName, texts::kSecondSpecialBlockName}, 1, 2},
      {2, {u"b0", u"b1", texts::kSecondSpecialBlockName}, -1, 2},
      {3, {u"b0", u"b1", texts::kFirstSpecialBlockName}, 2, -1},
      {4, {u"b0", u"b1", texts::kFirstSpecialBlockName, texts::kSecondSpecialBlockName}, 2, 3},
      {-1, {u"b0", u"b1", texts::kFirstSpecialBlockName, texts::kSecondSpecialBlockName}, 2, 3},
  };
  for (const Case& c : cases) {
    list_.clearBlocks();
    addNamedBlocks(2);
    // Neither special block exists yet, so this adds them at 2 and 3, behind b0 and b1.
    list_.indexSpecialBlocks();
    // Removing a block below the special ones moves both indexes down by one: taking out 0 turns 2
    // and 3 into 1 and 2. Removing a special block itself sets its index to -1, and an index
    // outside the list leaves everything as it was.
    list_.removeBlock(c.index);
    std::vector<Text> left;
    for (int i = 0; i < list_.size(); ++i) left.push_back(list_.at(i)->name);
    EXPECT_EQ(left, c.left) << c.index;
    EXPECT_EQ(list_.firstSpecialIndex(), c.firstSpecialIndex) << c.index;
    EXPECT_EQ(list_.secondSpecialIndex(), c.secondSpecialIndex) << c.index;
    EXPECT_EQ(list_.firstSpecial(), c.firstSpecialIndex < 0 ? nullptr : list_.at(c.firstSpecialIndex));
    EXPECT_EQ(list_.secondSpecial(), c.secondSpecialIndex < 0 ? nullptr : list_.at(c.secondSpecialIndex));
  }
}

TEST_F(TextBlockListTest, MissingSpecialBlockGoesAfterTheLastNamedBlock) {
  addNamedBlocks(1);
  list_.insertBlock(list_.size(), 0, texts::kSecondSpecialBlockName, u"");
  list_.insertBlock(list_.size(), 0, u"b1", u"");
  // The unnamed block at the end shows that a missing special block goes behind the last block
  // with a name, not simply at the end of the list.
  list_.insertDefaultBlock(TextBlockList::kAppend);
  list_.indexSpecialBlocks();
  // b0, page-even, b1, page-odd (new), unnamed
  ASSERT_EQ(list_.size(), 5);
  EXPECT_EQ(list_.at(3)->name, texts::kFirstSpecialBlockName);
  EXPECT_EQ(list_.firstSpecialIndex(), 3);
  EXPECT_EQ(list_.firstSpecial(), list_.at(3));
  // The special block that was already there keeps its place, so the second one may come before
  // the first.
  EXPECT_EQ(list_.secondSpecialIndex(), 1);
  EXPECT_EQ(list_.secondSpecial(), list_.at(1));
  // Running it again finds both and adds nothing; clearing keeps the indexes.
  list_.indexSpecialBlocks();
  EXPECT_EQ(list_.size(), 5);
  list_.clearBlocks();
  // After clearing, an index of 3 no longer means that a block is there. The pointer is what
  // tells.
  EXPECT_EQ(list_.firstSpecial(), nullptr);
  EXPECT_EQ(list_.firstSpecialIndex(), 3);
  // On an empty list both go to the front, the second after the first.
  list_.indexSpecialBlocks();
  EXPECT_EQ(list_.firstSpecialIndex(), 0);
  EXPECT_EQ(list_.secondSpecialIndex(), 1);
}

// The first of two blocks with the same name wins. An empty name and the reserved name find
// nothing, even though a block with the reserved name is in the list.
TEST_F(TextBlockListTest, FindByName) {
  addNamedBlocks(2);
  list_.insertBlock(list_.size(), 0, texts::kReservedBlockName, u"");
  list_.insertBlock(list_.size(), 0, u"b1", u"align=2");
  EXPECT_EQ(list_.findByName(u"b1"), list_.at(1));
  EXPECT_EQ(list_.findByName(u"b9"), nullptr);
  EXPECT_EQ(list_.findByName(u""), nullptr);
  EXPECT_EQ(list_.findByName(texts::kReservedBlockName), nullptr);
  list_.clearBlocks();
  EXPECT_EQ(list_.findByName(u"b1"), nullptr);
}

TEST_F(TextBlockListTest, FindByAnchorAndFillValues) {
  addNamedBlocks(3);
  list_.applyToBlock(0, u"anchor=77");
  std::array<Text, 2> out{u"-", u"-"};
  // Only block 0 carries the id: its index comes back, nothing is filled.
  EXPECT_EQ(list_.fillBlockValuesAt(77, u"name;anchor", out), 0);
  EXPECT_EQ(out[0], u"-");
  list_.applyToBlock(2, u"anchor=77");
  // Blocks 0 and 2 both carry 77 now. The later index comes back, and the values are taken from
  // that block.
  EXPECT_EQ(list_.fillBlockValuesAt(77, u"name;anchor", out), 2);
  EXPECT_EQ(out[0], u"b2");
  EXPECT_EQ(out[1], u"77");
  EXPECT_EQ(list_.findBlockIndex(-1), -1);
  EXPECT_EQ(list_.findBlockIndex(5), -1);
  // Block 1 is free (anchor 0).
  EXPECT_EQ(list_.findBlockIndex(0), 1);

  list_.getBlockValues(1, u"name", out);
  EXPECT_EQ(out[0], u"b1");
  // An index of -1 leaves the output alone, so the name from the call before is still there.
  list_.getBlockValues(-1, u"anchor", out);
  EXPECT_EQ(out[0], u"b1");
  // A negative index reports success although no block has it, whereas 3, just past the end,
  // reports failure. A value that is not a number fails too, so the result alone does not prove
  // that a block was changed.
  EXPECT_TRUE(list_.applyToBlock(-1, u"align=2"));
  EXPECT_FALSE(list_.applyToBlock(3, u"align=2"));
  EXPECT_FALSE(list_.applyToBlock(0, u"align=right"));
}

TEST_F(TextBlockListTest, HitTestSkipsBoxesWithTheSetMark) {
  addNamedBlocks(3);
  BoxValue& first = list_.at(0)->box;
  first.set(0.0f, 0.0f, 100.0f, 100.0f);
  // The coordinates are assigned one by one because set() would also mark the box, as it does for
  // the first block. The point (10, 10) lies in both boxes and finds the unmarked one, and (70,
  // 70) lies only in the marked box and finds nothing.
  BoxValue& second = list_.at(1)->box;
  second.x1 = 0.0f;
  second.y1 = 0.0f;
  second.x2 = 50.0f;
  second.y2 = 50.0f;
  const std::optional<PositionRecord> hit = list_.hitTest(10.0f, 10.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->textBlockIndex, 1);
  // A hit on a text block fills in no bar level, and it leaves distance and priority at -1.
  EXPECT_EQ(hit->barIndex, PositionRecord::kUnset);
  EXPECT_EQ(hit->distance, -1.0f);
  EXPECT_EQ(hit->priority, -1);
  EXPECT_FALSE(list_.hitTest(70.0f, 70.0f).has_value());
  PositionRecord position;
  position.textBlockIndex = 1;
  EXPECT_EQ(list_.blockAt(position), list_.at(1));
  position.textBlockIndex = 3;
  EXPECT_EQ(list_.blockAt(position), nullptr);
}

TEST_F(TextBlockListTest, SectionRoundTrip) {
  list_.createDefaultBlocks();
  // Texts that a joined settings text or a plain attribute would break.
  list_.applyToBlock(1, u"align=4;aux=9;rowend=toggle;spacing=-150%;dx=#2.5;dy=#-0.25;fontspec=Serif:bold");
  // Quotes, a line break, angle brackets and an ampersand all have to be escaped in an attribute.
  // The fields are assigned directly because the semicolon and equals sign in the template would
  // be taken for separators in a settings text.
  list_.at(1)->name = u"say \"hi\"\n<now> & then";
  list_.at(1)->templateText = u"a;b=c|%title%/x<y>";
  list_.at(1)->anchorId = 41;
  list_.at(1)->applyDefaultSettings();
  const Text section = list_.toText();
  EXPECT_TRUE(section.starts_with(texts::kBlockSectionOpening));
  EXPECT_TRUE(section.ends_with(texts::kBlockSectionClosing));

  TextBlockList copy;
  copy.setContext(state_.get(), nullptr);
  // Loading writes into the block at an index and adds none, so the copy needs as many blocks as
  // the section has elements.
  for (int i = 0; i < list_.size(); ++i) copy.insertDefaultBlock(TextBlockList::kAppend);
  XmlNode node(section, texts::kBlockSectionTag);
  int index = 0;
  while (const std::optional<Text> element = node.nextChild(texts::kBlockTag)) {
    copy.loadBlockFromText(index++, *element, texts::kProgramVersion);
  }
  // Stops here if an element was lost, since the comparisons below would then look at blocks that
  // were never loaded.
  ASSERT_EQ(index, list_.size());
  for (int i = 0; i < list_.size(); ++i) {
    SCOPED_TRACE(i);
    const TextBlock& a = *list_.at(i);
    const TextBlock& b = *copy.at(i);
    EXPECT_EQ(b.name, a.name);
    // Empty texts read back empty, not blank.
    EXPECT_EQ(b.templateText, a.templateText);
    EXPECT_EQ(b.fontSpec, a.fontSpec);
    EXPECT_EQ(b.fontSize, a.fontSize);
    EXPECT_EQ(b.alignment, a.alignment);
    EXPECT_EQ(b.auxValue, a.auxValue);
    EXPECT_EQ(b.rowEnd, a.rowEnd);
    EXPECT_EQ(b.spacingSpec, a.spacingSpec);
    EXPECT_EQ(b.anchorId, a.anchorId);
    EXPECT_EQ(b.xNudge, a.xNudge);
    EXPECT_EQ(b.yNudge, a.yNudge);
    EXPECT_EQ(b.mainText, a.mainText);
  }
  // Writing the copy out again must give the same text to the letter, which also covers attributes
  // not compared one by one above.
  EXPECT_EQ(copy.toText(), section);
  // Anchor 41 ends in 1: the slash split the template.
  EXPECT_EQ(copy.at(1)->mainText, u"a;b=c|title");
  EXPECT_EQ(copy.at(1)->secondText, u"x<y>");
}

TEST_F(TextBlockListTest, ReadingIgnoresShortTextsAndBadIndexes) {
  addNamedBlocks(1);
  // A valid element, so that in the calls with 1 and -1 the index is the only reason to ignore it.
  const Text element = list_.at(0)->toAttributeText();
  list_.loadBlockFromText(0, u"<t>", texts::kProgramVersion);
  list_.loadBlockFromText(1, element, texts::kProgramVersion);
  list_.loadBlockFromText(-1, element, texts::kProgramVersion);
  EXPECT_EQ(list_.at(0)->name, u"b0");

  const XmlNode bad(u"<textblock size=\"huge\" align=\"3\" name=\"\"/>", texts::kBlockTag);
  {
    // The capture lives in its own block, so the single report counted belongs to this one read.
    test_support::DiagnosticCapture reports;
    EXPECT_FALSE(list_.readBlockXml(0, bad, texts::kProgramVersion));
    EXPECT_EQ(reports.size(), 1u);
  }
  EXPECT_EQ(list_.at(0)->fontSize, 40.0f);
  // A size that cannot be read makes the call return false but does not stop it: the alignment in
  // the same element is still taken over.
  EXPECT_EQ(list_.at(0)->alignment, 3);
  EXPECT_FALSE(list_.readBlockXml(1, bad, texts::kProgramVersion));
}

}  // namespace
}  // namespace vexnor
