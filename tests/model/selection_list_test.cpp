/*
 * Checks how a SelectionList gathers entries, answers questions about them and carries parts from
 * one document to another. Toggles fill the entries and set an anchor, which can outlive the entry
 * it came from; the queries, paths and descriptions read these two. The mode text decides whether
 * a toggle can also remove, so tests that need several parts of one event set it first. The copy
 * tests turn the entries of one list into text and paste it through a second list on another
 * reader.
 */
#include "model/selection_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "layout/element_painter.h"
#include "model/bar_edit_recorder.h"
#include "model/bar_layout_fixture.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "model/position_record.h"
#include "model/span_shape_list.h"

namespace vexnor {
namespace {

constexpr int kQuarter = 0;
constexpr int U = PositionRecord::kUnset;
// A criteria text long enough to leave the plain mode but naming no criterion:
// every toggle adds.
constexpr char16_t kAddingMode[] = u"adding";

Text sep() { return Text(texts::kPropertyItemSeparator); }

// Keeps the arguments of each call in order, so a test can check how many changes were reported,
// for which bar and by which list. The text view is copied into a Text, because the test compares
// it after the call has ended.
class FakeRecorder : public BarEditRecorder {
 public:
  void recordBarChange(const SelectionList& selection, int barIndex, TextView barText) override {
    from = &selection;
    bars.push_back(barIndex);
    texts.emplace_back(barText);
  }
  const SelectionList* from = nullptr;
  std::vector<int> bars;
  std::vector<Text> texts;
};

PositionRecord at(int bar, int row, int event = U, int part = U, int subPart = U, int shape = U,
                  int block = U) {
  PositionRecord p;
  const std::array<int, PositionRecord::kLevelCount> levels = {bar, row, event, part, subPart, shape, block};
  p.fromArray(levels);
  return p;
}

// Holds two documents, source and target, as separate readers over the same state, rows and text
// blocks. Only the selection on the source gets the span shapes; the one used for pasting has
// none.
class SelectionListTest : public test_support::BarLayoutTest {
 protected:
  void SetUp() override {
    BarLayoutTest::SetUp();
    // Both documents use these two default rows, and a bar appended later has a cell for each: row
    // 0 takes the events, and row 1 stays without any.
    rows_.insertDefaultItem(ElementBuilder::kAppend, blocks_);
    rows_.insertDefaultItem(ElementBuilder::kAppend, blocks_);
    source_ = std::make_unique<ElementReader>(*state_, rows_, *hub_);
    target_ = std::make_unique<ElementReader>(*state_, rows_, *hub_);
    selection_ = std::make_unique<SelectionList>(*source_, &spans_, blocks_);
    pasting_ = std::make_unique<SelectionList>(*target_, nullptr, blocks_);
  }
  void TearDown() override {
    // The selections go before the readers they were built on, and the readers before the base
    // class takes down the state and rows they were given.
    selection_.reset();
    pasting_.reset();
    source_.reset();
    target_.reset();
    BarLayoutTest::TearDown();
  }

  // A 4/4 bar in the document with `count` quarter events in row 0.
  ElementOps& appendBar(ElementReader& root, int count) {
    ElementOps& bar = *root.getPart(root.insertPart(ElementReader::kAppend, u"4/4"));
    for (int i = 0; i < count; ++i) {
      EXPECT_NE(bar.addNodeDefault(0, ElementOps::kAppend, kQuarter, 0, 0, 0, 0, u"5", Text(), rows_),
                nullptr);
    }
    bar.layout(rows_);
    return bar;
  }

  static LayoutNode& eventOf(ElementReader& root, int bar, int index) {
    return *root.getPart(bar)->getRecord(0)->events[static_cast<std::size_t>(index)];
  }

  // The row-0 events of the document's first bar, as document text.
  static Text eventsText(ElementReader& root) {
    Text out;
    for (const auto& event : root.getPart(0)->getRecord(0)->events) out += event->toPropertyText();
    return out;
  }

  SpanShapeList spans_;
  std::unique_ptr<ElementReader> source_;
  std::unique_ptr<ElementReader> target_;
  std::unique_ptr<SelectionList> selection_;
  std::unique_ptr<SelectionList> pasting_;
};

// ---- Entries ----

TEST_F(SelectionListTest, DisabledSelectionOnlyEmpties) {
  SelectionList& s = *selection_;
  s.toggle(0, 0, 0, 0, U, U, U);
  s.selectionEnabled = false;
  s.toggle(0, 0, 1, 0, U, U, U);
  EXPECT_EQ(s.size(), 0);
  EXPECT_EQ(s.getAnchor(), nullptr);
  EXPECT_EQ(s.entryCounter, 0);
}

TEST_F(SelectionListTest, PlainToggleRemovesAndAddsBackAtTheEnd) {
  SelectionList& s = *selection_;
  s.toggle(0, 0, 0, 1, U, U, U);
  s.toggle(0, 0, 1, 1, U, U, U);
  s.toggle(0, 0, 0, 2, U, U, U);  // the same event: removes the first entry
  ASSERT_EQ(s.size(), 1);
  EXPECT_EQ(s.get(0)->eventIndex, 1);
  s.toggle(0, 0, 0, 2, U, U, U);
  ASSERT_EQ(s.size(), 2);
  EXPECT_EQ(s.get(1)->eventIndex, 0);
  EXPECT_EQ(s.get(1)->partIndex, 2);
  // The anchor is still event 0 with part 1, although that entry was removed and the event came
  // back with part 2.
  const PositionRecord firstAdded = at(0, 0, 0, 1);
  EXPECT_TRUE(SelectionList::samePosition(s.getAnchor(), &firstAdded));
  EXPECT_FALSE(SelectionList::samePosition(s.getAnchor(), nullptr));
  // Three toggles added an entry and one removed one. The count does not go down on removal, so it
  // can exceed the size, here 2.
  EXPECT_EQ(s.entryCounter, 3);
  EXPECT_EQ(s.get(2), nullptr);
  EXPECT_EQ(s.get(-1), nullptr);
}

// Passing false empties the list but keeps the anchor and the first box. From then on additions
// are not counted: the toggle of bar 4 leaves the count at 1, the anchor on bar 3 and the second
// box unset.
TEST_F(SelectionListTest, ClearEntriesWithoutResetKeepsTheAnchorAndStopsCounting) {
  SelectionList& s = *selection_;
  s.toggle(3, 0, 0, 0, U, U, U);
  s.modeText = kAddingMode;
  s.clearEntries(false);
  EXPECT_EQ(s.size(), 0);
  ASSERT_NE(s.getAnchor(), nullptr);
  EXPECT_EQ(s.entryCounter, 1);
  EXPECT_TRUE(s.modeText.empty());
  s.toggle(4, 0, 0, 0, U, U, U);
  EXPECT_EQ(s.entryCounter, 1);
  EXPECT_EQ(s.getAnchor()->barIndex, 3);
  EXPECT_EQ(s.secondBox.x1, BoxValue::kUnsetEdge);
  EXPECT_TRUE(s.firstBox.isSet);
}

// A failed search tells how far the last entry with a matching bar got. For {1, 2, 9} entry 0
// matches bar and row and differs at the event, but entry 1 matches the bar too and differs at row
// 5, so the answer is kRowDiffers. {1, 5, 9} ends on entry 1 at the event instead. An event of -1
// is a wildcard, while -2 is compared like a number.
TEST_F(SelectionListTest, IndexOfCodes) {
  SelectionList& s = *selection_;
  s.toggle(1, 2, 3, 0, U, U, U);
  s.toggle(1, 5, 6, 0, U, U, U);
  s.toggle(7, 0, 0, U, U, 4, U);
  struct Case {
    std::array<int, 5> query;  // bar, row, event, shape, text block
    int expected;
  };
  const Case cases[] = {
      {{1, 2, 9, U, U}, SelectionList::kRowDiffers},  // the last bar match differed at the row
      {{1, 5, 9, U, U}, SelectionList::kEventDiffers},
      {{2, 2, 3, U, U}, SelectionList::kNoBarMatch},
      {{1, 5, 6, U, U}, 1},
      {{1, U, 9, U, U}, 0},   // row -1 is a wildcard
      {{-5, 5, U, U, U}, 1},  // a negative bar matches every entry
      {{9, 9, 9, 4, U}, 2},   // by shape
      {{1, 2, -2, U, U}, SelectionList::kRowDiffers},
  };
  for (const Case& c : cases) {
    const auto& q = c.query;
    EXPECT_EQ(s.indexOf(q[0], q[1], q[2], q[3], q[4]), c.expected)
        << q[0] << "," << q[1] << "," << q[2] << "," << q[3] << "," << q[4];
  }
  EXPECT_EQ(SelectionList(*source_, nullptr, blocks_).indexOf(1, 2, 3, U, U), SelectionList::kNoBarMatch);
}

TEST_F(SelectionListTest, SingleEventHoldsWhileEntriesArePartsOfTheAnchorsEvent) {
  struct Case {
    std::vector<std::array<int, 7>> toggles;
    bool single;
  };
  const Case cases[] = {
      {{{0, 0, 1, U, U, U, U}}, true},  // the first entry never clears it
      {{{0, 0, 1, 0, U, U, U}, {0, 0, 1, 2, U, U, U}}, true},
      {{{0, 0, 1, 0, U, U, U}, {0, 0, 2, 0, U, U, U}}, false},
      {{{0, 0, 1, 0, U, U, U}, {0, 0, 1, U, U, U, U}}, false},  // a whole event
      {{{0, 0, 1, 0, U, U, U}, {U, U, U, U, U, 3, U}}, true},   // a span shape
      {{{0, 0, 1, 0, U, U, U}, {U, U, U, U, U, U, 2}}, false},  // a text block
  };
  for (const Case& c : cases) {
    SelectionList s(*source_, nullptr, blocks_);
    // In the plain mode a second toggle on the same event would remove the first entry, and the
    // case would have no pair of entries to judge.
    s.modeText = kAddingMode;
    for (const auto& t : c.toggles) s.toggle(t[0], t[1], t[2], t[3], t[4], t[5], t[6]);
    EXPECT_EQ(s.singleEvent, c.single) << c.toggles.size() << " " << c.toggles.back()[2];
  }
}

TEST_F(SelectionListTest, FirstAndLastBarIgnoreEntriesWithoutABar) {
  struct Case {
    std::vector<int> bars;  // -1: a span-shape entry
    int first;
    int last;
  };
  const Case cases[] = {
      {{4, 2, 9}, 2, 9}, {{4, -1, 6}, 4, 6},  // a shape between bar entries does not reset the smallest
      {{-1, 5}, 5, 5},   {{-1}, -1, -1},     {{}, -1, -1},
  };
  for (const Case& c : cases) {
    SelectionList s(*source_, nullptr, blocks_);
    s.modeText = kAddingMode;
    int shape = 0;
    for (int bar : c.bars) {
      if (bar < 0) {
        s.toggle(U, U, U, U, U, shape++, U);
      } else {
        s.toggle(bar, 0, 0, 0, U, U, U);
      }
    }
    std::array<int, 2> out = {7, 7};
    s.findFirstAndLast(out);
    EXPECT_EQ(out[0], c.first) << c.bars.size();
    EXPECT_EQ(out[1], c.last) << c.bars.size();
  }
}

// ---- Paths and descriptions ----

TEST_F(SelectionListTest, PathsCountTheLeadingSetLevels) {
  // The count and the array are separate answers. The anchor's count stops at 2, at the
  // header-node code, although the array still receives that code and part 3 after it, so a caller
  // that needs those levels cannot go by the count. A missing anchor or entry gives 0 and leaves
  // the array untouched.
  SelectionList& s = *selection_;
  std::array<int, 5> out = {9, 9, 9, 9, 9};
  EXPECT_EQ(s.getAnchorPath(out), 0);
  EXPECT_EQ(out[0], 9);
  s.modeText = kAddingMode;
  s.toggle(2, 1, PositionRecord::kHeaderNode, 3, U, U, U);
  s.toggle(2, 1, 4, 0, 1000, U, U);
  EXPECT_EQ(s.getAnchorPath(out), 2);
  EXPECT_EQ(out, (std::array<int, 5>{2, 1, PositionRecord::kHeaderNode, 3, U}));
  EXPECT_EQ(s.getEntryPath(1, out), 5);
  EXPECT_EQ(out, (std::array<int, 5>{2, 1, 4, 0, 1000}));
  out.fill(9);
  EXPECT_EQ(s.getEntryPath(2, out), 0);
  EXPECT_EQ(out[0], 9);
}

TEST_F(SelectionListTest, DescriptionsNameTheSelectedKinds) {
  // A description begins with a separator and has one after each word, so a word can be searched
  // for with separators on both sides, and a description of nothing is a single separator rather
  // than empty text.
  auto words = [](std::initializer_list<const char16_t*> list) {
    Text out = sep();
    for (const char16_t* w : list) out += Text(w) + sep();
    return out;
  };
  using namespace texts;
  struct Case {
    PositionRecord position;
    Text anchor;
    Text entry;
  };
  const Case cases[] = {
      {at(0, 1, 2, 3), words({kSelectedBar, kSelectedRow, kSelectedEvent, kSelectedPart}),
       words({kSelectedBar, kSelectedRow, kSelectedEvent, kSelectedPart})},
      {at(0, 1, 2, 3, 2001), words({kSelectedBar, kSelectedRow, kSelectedEvent, kSelectedPart}),
       words({kSelectedBar, kSelectedRow, kSelectedEvent, kSelectedSubPart, kSelectedPart})},
      {at(0, PositionRecord::kOpeningGroup, 1), words({kSelectedBar, kSelectedGroup}),
       words({kSelectedBar, kSelectedGroup})},
      {at(0, 1, PositionRecord::kHeaderNode, 4),
       words({kSelectedBar, kSelectedGroup, kSelectedRow, kSelectedEvent, kSelectedPart}),
       words({kSelectedBar, kSelectedGroup, kSelectedRow, kSelectedEvent, kSelectedPart})},
      // Codes below -1 count for the anchor's tests of "not -1" only.
      {at(0, PositionRecord::kWholeBar), words({kSelectedBar, kSelectedRow}),
       words({kSelectedBar, kSelectedWholeBar})},
      {at(U, U, U, U, U, 2), words({kSelectedShape}), words({kSelectedShape})},
      {at(U, U, U, U, U, U, 5), words({kSelectedTextBlock}), words({kSelectedTextBlock})},
  };
  // One toggle makes the same position both anchor and entry 0, so the differences come from the
  // two describers: only the entry names a sub-part, and it puts it before the part. For the
  // whole-bar row code the anchor says row where the entry says whole bar.
  for (const Case& c : cases) {
    SelectionList s(*source_, nullptr, blocks_);
    const PositionRecord& p = c.position;
    s.toggle(p.barIndex, p.rowIndex, p.eventIndex, p.partIndex, p.subPartCode, p.shapeIndex,
             p.textBlockIndex);
    EXPECT_EQ(toUtf8(s.describeAnchor()), toUtf8(c.anchor)) << toUtf8(p.toText());
    EXPECT_EQ(toUtf8(s.describeEntry(0)), toUtf8(c.entry)) << toUtf8(p.toText());
    EXPECT_EQ(s.describeEntry(1), sep());
  }
  EXPECT_EQ(selection_->describeAnchor(), sep());
}

// ---- Handles ----

TEST_F(SelectionListTest, HandleUnderThePoint) {
  appendBar(*source_, 1);
  LayoutNode& event = eventOf(*source_, 0, 0);
  const int main = event.findMainPart();
  ElementPainter& part = *event.mainPart;
  part.bounds.set(0.0f, 0.0f, 10.0f, 10.0f);
  part.size = 0.1f;  // a side handle counts from inside the box only within 0.4 (squared)
  part.setSizeRatio(1.0f);
  const PositionRecord partAt = at(0, 0, 0, main);
  struct Case {
    PositionRecord position;
    float x;
    float y;
    int expected;
  };
  const Case cases[] = {
      {at(0, 0, 0, main, 2005), 0.0f, 0.0f, 7},
      {at(0, 0, 0, main, 3001), 0.0f, 0.0f, 8},
      {at(0, 0, 0, main, 4000), 0.0f, 0.0f, 0},
      {at(0, PositionRecord::kClosingGroup), 0.0f, 0.0f, 2},
      {at(0, PositionRecord::kClosingGroup, 1), 0.0f, 0.0f, 0},
      {at(3, 0, 0, 0), 0.0f, 0.0f, -1},
      {partAt, 0.5f, 5.0f, 1},   // inside, near enough to the left middle
      {partAt, 1.0f, 5.0f, 0},   // inside, the left middle too far: the centre
      {partAt, 9.0f, 1.0f, 3},   // inside: the top middle has no threshold
      {partAt, -1.0f, 5.0f, 1},  // outside: the nearest of all five
      {partAt, 11.0f, 5.0f, 2},
      {partAt, -5.0f, -5.0f, 3},  // top and left at the same distance: the earlier
      {partAt, 5.0f, 12.0f, 4},
  };
  // The rows at (0, 0) are decided by the address: sub-part codes 2005 and 3001 give 7 and 8, the
  // closing group gives 2 unless an event is named, and a bar that does not exist gives -1.
  for (const Case& c : cases) {
    EXPECT_EQ(selection_->hitPart(&c.position, c.x, c.y), c.expected)
        << toUtf8(c.position.toText()) << " " << c.position.subPartCode << " at " << c.x << "," << c.y;
  }
  // A null position gives 0, the same number as the centre, so 0 alone does not prove a hit.
  EXPECT_EQ(selection_->hitPart(nullptr, 0.0f, 0.0f), 0);
}

// ---- Likeness ----

TEST_F(SelectionListTest, KindCriterionSelectsLikePartsInTheWholeScoreHeadersIncluded) {
  appendBar(*source_, 2);
  appendBar(*source_, 1);
  LayoutNode& first = eventOf(*source_, 0, 0);
  first.addPart(LayoutNode::kAppend, LayoutNode::kTextKind, 0, 0, u"words");
  SelectionList& s = *selection_;
  s.toggle(0, 0, 0, first.findMainPart(), U, U, U);
  s.setMode(texts::kCriterionKind);

  EXPECT_EQ(s.modeText, texts::kCriterionKind);
  ASSERT_NE(s.getAnchor(), nullptr);
  // The reselection replaces the entries without counting them: the count stays at the one toggle
  // made by hand.
  EXPECT_EQ(s.entryCounter, 1);
  std::vector<Text> selected;
  for (const PositionRecord& e : s.entries) {
    const ElementPainter* part = source_->resolveElement(&e);
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->kind == LayoutNode::kHeadKind || part->kind == LayoutNode::kMainKind) << part->kind;
    selected.push_back(e.toText());
  }
  auto has = [&](const PositionRecord& p) {
    return std::find(selected.begin(), selected.end(), p.toText()) != selected.end();
  };
  // Row 1 has no events, so its headers are found only if the search visits each cell of both bars
  // and not just the cells with events.
  for (int bar = 0; bar < 2; ++bar) {
    for (int row = 0; row < 2; ++row) {
      LayoutNode& header = source_->getPart(bar)->getRecord(row)->ensureHeaderNode();
      EXPECT_TRUE(has(at(bar, row, PositionRecord::kHeaderNode, header.findMainPart())));
    }
  }
  EXPECT_TRUE(has(at(0, 0, 0, first.findMainPart())));
  EXPECT_TRUE(has(at(0, 0, 1, eventOf(*source_, 0, 1).findMainPart())));
  EXPECT_TRUE(has(at(1, 0, 0, eventOf(*source_, 1, 0).findMainPart())));
}

TEST_F(SelectionListTest, CriteriaThatCannotAllMatchSelectNothingAndKeepTheAnchor) {
  appendBar(*source_, 2);
  const int main = eventOf(*source_, 0, 0).findMainPart();
  const Text twice = Text(texts::kCriterionKind) + sep() + texts::kCriterionKind;
  const Text unknown = Text(texts::kCriterionKind) + sep() + u"nonsense";
  // A criterion named twice, an unknown one beside a known one, and a text with no criterion in it
  // each select nothing, rather than falling back to the part that is valid. The anchor survives,
  // and counting is switched off.
  for (const Text& criteria : {twice, unknown, Text(u";;;;;")}) {
    SelectionList s(*source_, nullptr, blocks_);
    s.toggle(0, 0, 0, main, U, U, U);
    s.setMode(criteria);
    EXPECT_EQ(s.size(), 0) << toUtf8(criteria);
    ASSERT_NE(s.getAnchor(), nullptr);
    EXPECT_FALSE(s.countEntries);
  }
  // Row and bar together: only the like parts of the anchor's own cell.
  SelectionList s(*source_, nullptr, blocks_);
  s.toggle(0, 0, 1, eventOf(*source_, 0, 1).findMainPart(), U, U, U);
  s.setMode(Text(texts::kCriterionRow) + sep() + texts::kCriterionBar + sep() + texts::kCriterionKind);
  for (const PositionRecord& e : s.entries) {
    EXPECT_EQ(e.barIndex, 0);
    EXPECT_EQ(e.rowIndex, 0);
  }
  // Row 1's header in the same bar has a like main part too; a size of 3 shows that the row
  // criterion kept it out.
  EXPECT_EQ(s.size(), 3);  // the header's main part and both events'
}

// ---- Copy and paste ----

TEST_F(SelectionListTest, CopyWritesThePartsOfOneEventOnly) {
  appendBar(*source_, 2);
  LayoutNode& first = eventOf(*source_, 0, 0);
  first.addPart(LayoutNode::kAppend, LayoutNode::kTextKind, 0, 0, u"words");
  SelectionList& s = *selection_;
  s.modeText = kAddingMode;
  s.toggle(0, 0, 0, first.findMainPart(), U, U, U);
  s.toggle(0, 0, 0, first.partCount() - 1, U, U, U);
  // A separator follows the last part too, so a clip of one part still ends with one; pasting
  // refuses text without any.
  const Text expected = first.mainPart->toAttributeText() + texts::kCopySeparator +
                        first.getPart(first.partCount() - 1)->toAttributeText() + texts::kCopySeparator;
  EXPECT_EQ(toUtf8(s.toAttributeText()), toUtf8(expected));

  // A span shape writes the parts at both its ends.
  ASSERT_NE(spans_.addShape(*source_, 1, at(0, 0, 0, first.findMainPart()), at(0, 0, 1, -1), 0.0f, 0.0f, 5.0f,
                            5.0f),
            nullptr);
  s.toggle(U, U, U, U, U, 0, U);
  s.toggle(U, U, U, U, U, 1, U);  // no such shape: nothing
  // The shape's second end names event 1 with part -1, and the main part of that event is written
  // for it. A shape may reach into a second event without ending the single-event state, unlike
  // the entry toggled next.
  EXPECT_EQ(toUtf8(s.toAttributeText()),
            toUtf8(expected + first.mainPart->toAttributeText() + texts::kCopySeparator +
                   eventOf(*source_, 0, 1).mainPart->toAttributeText() + texts::kCopySeparator));

  // A part entry of event 1 ends the single-event state, and the copy then gives empty text rather
  // than the parts of one of the events.
  s.toggle(0, 0, 1, 0, U, U, U);
  EXPECT_EQ(s.toAttributeText(), Text());
}

// Copying parts of a source event and pasting them into an empty document
// gives back the source's document text, in each paste mode.
TEST_F(SelectionListTest, CopyThenPasteIntoAnEmptyDocumentGivesTheSourceBack) {
  struct Case {
    int mode;
    bool copyMain;     // the event modes copy the main part (a head)
    bool partsBefore;  // where the copied extra parts sit around the main part
    int targetEvents;  // events the empty document's bar starts with
  };
  const Case cases[] = {
      {SelectionList::kEventBefore, true, false, 0},
      {SelectionList::kEventAfter, true, false, 0},
      {SelectionList::kPartBefore, false, true, 1},
      {SelectionList::kPartAfter, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The cases share the fixture, so both documents are emptied first; otherwise a case would
    // paste beside the result of the one before.
    source_->clearParts();
    target_->clearParts();
    appendBar(*source_, 1);
    appendBar(*target_, c.targetEvents);
    LayoutNode& event = eventOf(*source_, 0, 0);
    std::vector<int> copied;
    if (c.copyMain) {
      event.mainPart->applyAttributes(-1, u"size=30;accidental=1;extra=x y");
    } else {
      // The extra parts go on the side of the main part where the paste mode will put them, so
      // that source and target can end up in the same order.
      const int position = c.partsBefore ? LayoutNode::kFront : LayoutNode::kAppend;
      event.addPart(position, LayoutNode::kTextKind, 2, 0, u"first words").applyAttributes(-1, u"size=20");
      event.addPart(position, LayoutNode::kTextKind, 5, 0, u"second").applyAttributes(-1, u"style=1");
      event.mainPart = nullptr;
      event.findMainPart();
    }
    // The source is laid out again after the edits, because layout may reorder parts and the two
    // documents are compared as text.
    source_->getPart(0)->layout(rows_);
    const int main = event.findMainPart();
    for (int i = 0; i < event.partCount(); ++i) {
      // Takes the main part alone when copyMain is set, and otherwise each part but the main one.
      if ((i == main) == c.copyMain) copied.push_back(i);
    }
    SelectionList& s = *selection_;
    s.clear();
    s.modeText = kAddingMode;
    for (int i : copied) s.toggle(0, 0, 0, i, U, U, U);
    const Text clip = s.toAttributeText();
    ASSERT_FALSE(clip.empty());

    FakeRecorder recorder;
    // Taken before the paste, as the recorder must receive the bar as it was and not as it became.
    const Text barBefore = target_->getPart(0)->toPropertyText();
    std::array<int, 4> out = {9, 9, 9, 9};
    // Names event 0 even when the target bar is empty: the event modes accept it as a place to
    // insert, while the part modes get a bar that has this event.
    const PositionRecord where = at(0, 0, 0, U);
    ASSERT_TRUE(pasting_->insertTextAt(rows_, &recorder, c.mode, &where, clip, out));
    EXPECT_EQ(toUtf8(eventsText(*target_)), toUtf8(eventsText(*source_)));
    // One report covers the whole paste, also when two parts were pasted, and it comes from the
    // list that pastes rather than the one that copied.
    ASSERT_EQ(recorder.bars, std::vector<int>{0});
    EXPECT_EQ(recorder.texts[0], barBefore);
    EXPECT_EQ(recorder.from, pasting_.get());
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
  }
}

TEST_F(SelectionListTest, PasteRefusesWhatItCannotPlace) {
  appendBar(*source_, 1);
  appendBar(*target_, 1);
  SelectionList& s = *selection_;
  s.toggle(0, 0, 0, eventOf(*source_, 0, 0).findMainPart(), U, U, U);
  // The clip is taken before the text part below is added, so it holds a single part with a single
  // separator at its end. Cutting two characters off breaks that separator.
  const Text clip = s.toAttributeText();
  const Text textPart = eventOf(*source_, 0, 0)
                            .addPart(LayoutNode::kAppend, LayoutNode::kTextKind, 0, 0, u"t")
                            .toAttributeText() +
                        texts::kCopySeparator;
  struct Case {
    const char* name;
    int mode;
    PositionRecord position;
    Text text;
  };
  const Case cases[] = {
      {"no separator", SelectionList::kPartAfter, at(0, 0, 0), clip.substr(0, clip.size() - 2)},
      {"separator first", SelectionList::kPartAfter, at(0, 0, 0), Text(texts::kCopySeparator) + clip},
      {"exclusion marker", SelectionList::kPartAfter, at(0, 0, 0), clip + texts::kPasteExclusionMarker},
      {"header node", SelectionList::kPartAfter, at(0, 0, PositionRecord::kHeaderNode), clip},
      {"no bar", SelectionList::kPartAfter, at(4, 0, 0), clip},
      {"no event", SelectionList::kPartAfter, at(0, 0, 3), clip},
      {"no mode", 5, at(0, 0, 0), clip},
      {"not a head as an event", SelectionList::kEventAfter, at(0, 0, 0), textPart},
      {"no part element", SelectionList::kEventAfter, at(0, 0, 0), Text(u"<event>") + texts::kCopySeparator},
  };
  // One snapshot serves all the cases: a refusal must leave the bar's text as it was, report
  // nothing to the recorder and not touch the output.
  const Text before = target_->getPart(0)->toPropertyText();
  for (const Case& c : cases) {
    FakeRecorder recorder;
    std::array<int, 4> out = {9, 9, 9, 9};
    EXPECT_FALSE(pasting_->insertTextAt(rows_, &recorder, c.mode, &c.position, c.text, out)) << c.name;
    EXPECT_TRUE(recorder.bars.empty()) << c.name;
    EXPECT_EQ(out[0], 9) << c.name;
  }
  EXPECT_EQ(target_->getPart(0)->toPropertyText(), before);
  std::array<int, 4> out{};
  EXPECT_FALSE(pasting_->insertTextAt(rows_, nullptr, SelectionList::kPartAfter, nullptr, clip, out));
}

TEST_F(SelectionListTest, PastedPartsKeepTheirCopiedOrderAndTheMainPartIsFoundAgain) {
  appendBar(*source_, 1);
  appendBar(*target_, 1);
  LayoutNode& event = eventOf(*source_, 0, 0);
  event.addPart(LayoutNode::kAppend, LayoutNode::kTextKind, 1, 0, u"one");
  event.addPart(LayoutNode::kAppend, LayoutNode::kTextKind, 2, 0, u"two");
  SelectionList& s = *selection_;
  s.modeText = kAddingMode;
  s.toggle(0, 0, 0, event.partCount() - 2, U, U, U);
  s.toggle(0, 0, 0, event.partCount() - 1, U, U, U);
  const Text clip = s.toAttributeText();

  // The reference is read again after the paste, so the parts must go into the existing event and
  // not into a new one in its place.
  LayoutNode& pasted = eventOf(*target_, 0, 0);
  const int main = pasted.findMainPart();
  std::array<int, 4> out{};
  const PositionRecord where = at(0, 0, 0, main);
  // Inserting each part in turn at the same index would give two, one; the order of the clip must
  // survive. The recorder may be null.
  ASSERT_TRUE(pasting_->insertTextAt(rows_, nullptr, SelectionList::kPartBefore, &where, clip, out));
  ASSERT_EQ(pasted.partCount(), 3);
  // Layout may order the parts again; the two keep theirs relative to each other.
  std::vector<Text> names;
  for (int i = 0; i < pasted.partCount(); ++i) {
    if (pasted.getPart(i)->kind == LayoutNode::kTextKind) names.push_back(pasted.getPart(i)->nameText);
  }
  EXPECT_EQ(names, (std::vector<Text>{u"one", u"two"}));
  EXPECT_EQ(pasted.getPart(pasted.findMainPart())->kind, LayoutNode::kMainKind);
  // The two parts went in before the main part, which moves it to index 2, so the index found
  // before the paste no longer holds.
  EXPECT_EQ(pasted.findMainPart(), 2);
}

TEST_F(SelectionListTest, HeadsPastedAsEventsKeepTheirCopiedOrder) {
  appendBar(*source_, 1);
  appendBar(*target_, 0);
  LayoutNode& chord = eventOf(*source_, 0, 0);
  // Makes the event hold two heads, the main one and one named 7, which the paste turns into two
  // events.
  chord.addPart(LayoutNode::kAppend, LayoutNode::kHeadKind, 0, 0, u"7");
  SelectionList& s = *selection_;
  s.modeText = kAddingMode;
  s.toggle(0, 0, 0, chord.findMainPart(), U, U, U);
  s.toggle(0, 0, 0, chord.partCount() - 1, U, U, U);
  const Text clip = s.toAttributeText();
  const Text firstText = chord.mainPart->nameText;

  std::array<int, 4> out{};
  const PositionRecord where = at(0, 0, 0);
  ASSERT_TRUE(pasting_->insertTextAt(rows_, nullptr, SelectionList::kEventBefore, &where, clip, out));
  const ElementRecord& cell = *target_->getPart(0)->getRecord(0);
  ASSERT_EQ(cell.eventCount(), 2);
  EXPECT_EQ(cell.getNode(0)->mainPart->nameText, firstText);
  EXPECT_EQ(cell.getNode(1)->mainPart->nameText, u"7");
  // This part was copied as kHeadKind. As the main part of its own event it must change kind on
  // the way.
  EXPECT_EQ(cell.getNode(1)->mainPart->kind, LayoutNode::kMainKind);
  // Slot 2 gives an event index, here 1, that of the second pasted event.
  EXPECT_EQ(out[2], 1);
}

}  // namespace
}  // namespace vexnor
