// Element insertion on the engine's small score: row 0 holds three quarter
// events in every bar but bar 1, which four fill; row 1 is empty.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/document_difference.h"
#include "engine/engine_fixture.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/numbers.h"
#include "layout/connector_painter.h"
#include "layout/element_group.h"
#include "layout/element_painter.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

using test_support::EngineTest;

constexpr int kFullBar = 1;
constexpr int kUnset = PositionRecord::kUnset;

// The insert-element value of the fields.
Text value(std::vector<Text> fields) {
  // The separator goes between fields only, so seven fields give six separators and an empty list
  // gives an empty value.
  Text out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += texts::kPropertyFieldSeparator;
    out += fields[i];
  }
  return out;
}

// A quarter of the class at the kind with the text.
Text element(int elementClass, int kind, TextView text) {
  // The class comes first, the text sixth and the kind last, with four zeros between. For example,
  // element(1, 0, u"b") gives the fields 1, 0, 0, 0, 0, b, 0.
  return value(
      {numbers::formatInt(elementClass), u"0", u"0", u"0", u"0", Text(text), numbers::formatInt(kind)});
}

// Outside bar 1 each bar has room for exactly one more quarter, so a single insertion is enough to
// fill it and trigger the move to the next bar. Bar 1 shows what happens when there is no room at
// all.
class ElementInsertTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine_->change([](ScoreDocument& doc) {
      for (int bar = 0; bar < kBarCount; ++bar) {
        ElementOps& target = *doc.root.getPart(bar);
        for (int i = 0; i < (bar == kFullBar ? 4 : 3); ++i) {
          // All events carry the same text, so an inserted "b" or "q" stands out by its text and
          // its place by its index.
          target.addNodeDefault(0, ElementOps::kAppend, 0, 0, 0, 0, 0, u"a", Text(), doc.rows);
        }
        target.layout(doc.rows);
      }
    });
    layOut();
  }
  // The engine thread does not run here: the cell stays the test's alone
  // while it looks.
  ElementRecord& cell(int bar, int row) {
    // Without the written return type the lambda would return a copy of the record instead of a
    // reference into the document.
    return engine_->change(
        [&](ScoreDocument& doc) -> ElementRecord& { return *doc.root.getPart(bar)->getRecord(row); });
  }
  LayoutNode& event(int bar, int index) { return *cell(bar, 0).getNode(index); }
  int events(int bar) { return cell(bar, 0).eventCount(); }
  void expectSelected(int bar, int row, int eventIndex) {
    // If the count is wrong the assertion leaves this helper before entry 0 is read, so an empty
    // selection is not indexed. It returns from the helper only, and the calling test goes on.
    ASSERT_EQ(selectionSize(), 1);
    engine_->read([&](const ScoreDocument& doc) {
      EXPECT_EQ(doc.selection.get(0)->barIndex, bar);
      EXPECT_EQ(doc.selection.get(0)->rowIndex, row);
      EXPECT_EQ(doc.selection.get(0)->eventIndex, eventIndex);
    });
  }
  // Kinds of the event's parts in order.
  std::vector<int> kinds(int bar, int index) {
    return engine_->read([&](const ScoreDocument& doc) {
      std::vector<int> out;
      for (const auto& part : doc.root.getPart(bar)->getRecord(0)->getNode(index)->parts) {
        out.push_back(part->kind);
      }
      return out;
    });
  }
};

// The class in the value decides where the new element goes: for instance 1 is at the selected
// event, 2 after it, 3, 4, 9 and 10 add parts to it, 5 and 6 add zero-duration events and 7 and 8
// add sub-list items. Each case checks the result of one insertion and then that one undo takes it
// all back.
TEST_F(ElementInsertTest, EachClassIsUndoneByOneUndo) {
  struct Case {
    const char* name;
    std::function<void()> selectIt;
    Text value;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"an event filling the bar moves on to the next bar", [this] { select(0, 0, 2); }, element(2, 0, u"b"),
       [this] {
         EXPECT_EQ(events(0), 4);
         EXPECT_EQ(event(0, 3).mainPart->nameText, u"b");
         // The fourth quarter fills bar 0, so the selection goes on to bar 1 as a cell without an
         // event index, ready for the next entry.
         expectSelected(1, 0, kUnset);
       }},
      {"an event filling the last bar appends one", [this] { select(kBarCount - 1, 0, 2); },
       element(2, 0, u"b"),
       [this] {
         // There is no next bar to move to, so one is appended. Its index equals the old bar
         // count, and the undo must remove it again.
         EXPECT_EQ(barCount(), kBarCount + 1);
         expectSelected(kBarCount, 0, kUnset);
       }},
      {"after the last event of a full bar nothing goes in", [this] { select(kFullBar, 0, 3); },
       element(2, 0, u"b"),
       [this] {
         EXPECT_EQ(events(kFullBar), 4);
         // Nothing is inserted, yet the selection moves on as it does after an insertion that
         // fills the bar.
         expectSelected(kFullBar + 1, 0, kUnset);
       }},
      {"at the last event of a full bar nothing goes in", [this] { select(kFullBar, 0, 3); },
       element(1, 0, u"b"),
       [this] {
         EXPECT_EQ(events(kFullBar), 4);
         expectSelected(kFullBar + 1, 0, kUnset);
       }},
      {"at an earlier event of a full bar the selection stays", [this] { select(kFullBar, 0, 1); },
       element(1, 0, u"b"),
       [this] {
         EXPECT_EQ(events(kFullBar), 4);
         // Only the last event of a full bar sends the selection onward. From event 1 it stays
         // where it was.
         expectSelected(kFullBar, 0, 1);
       }},
      {"an event at the selected one", [this] { select(0, 0, 1); }, element(1, 0, u"b"),
       [this] {
         EXPECT_EQ(event(0, 1).mainPart->nameText, u"b");
         EXPECT_EQ(events(0), 4);
       }},
      {"a part next to the main part", [this] { select(0, 0, 0); }, element(3, 4, u"t"),
       [this] {
         // Class 3 puts the new part directly before the main part, while class 4 in the next case
         // puts it behind.
         EXPECT_EQ(kinds(0, 0), (std::vector<int>{4, LayoutNode::kMainKind}));
       }},
      {"a part after the main part goes to the end", [this] { select(0, 0, 0); }, element(4, 4, u"t"),
       [this] { EXPECT_EQ(kinds(0, 0).back(), 4); }},
      {"a part in front once per event index",
       [this] {
         select(0, 0, 0);
         select(2, 0, 0);
         select(3, 0, 0);
       },
       element(9, 4, u"t"),
       [this] {
         // All three entries have event index 0. The first entry uses that index up, so bar 0 gets
         // the part and bars 2 and 3 are passed over.
         EXPECT_EQ(kinds(0, 0).front(), 4);
         EXPECT_EQ(kinds(2, 0), std::vector<int>{LayoutNode::kMainKind});
         EXPECT_EQ(kinds(3, 0), std::vector<int>{LayoutNode::kMainKind});
       }},
      {"a diagram part goes in front", [this] { select(0, 0, 0); }, element(3, 10, u"x"),
       [this] { EXPECT_EQ(kinds(0, 0).front(), 10); }},
      {"a zero-duration event at the selected one", [this] { select(kFullBar, 0, 1); }, element(5, 0, u"g"),
       [this] {
         // A zero-duration event takes no room, so even the full bar accepts a fifth one. Its flag
         // is 1 when it goes in at the selected event and 2 when it goes in after it.
         EXPECT_EQ(events(kFullBar), 5);
         EXPECT_EQ(event(kFullBar, 1).zeroDuration, 1);
       }},
      {"a zero-duration event after the selected one", [this] { select(kFullBar, 0, 1); },
       element(6, 0, u"g"), [this] { EXPECT_EQ(event(kFullBar, 2).zeroDuration, 2); }},
      {"an item of the third sub-list is appended", [this] { select(0, 0, 0); }, element(7, 0, u"i"),
       [this] { EXPECT_EQ(event(0, 0).mainPart->links(2).size(), 1); }},
      {"an item of the fourth sub-list", [this] { select(0, 0, 0); }, element(8, 0, u"i"),
       [this] { EXPECT_EQ(event(0, 0).mainPart->links(3).size(), 1); }},
      {"kind 4 turns an event into a sub-list item", [this] { select(0, 0, 0); }, element(2, 4, u"i"),
       [this] {
         // Kind 4 overrides the class here: class 2 would add an event, but the count stays at
         // three and the fourth sub-list gets the item.
         EXPECT_EQ(events(0), 3);
         EXPECT_EQ(event(0, 0).mainPart->links(3).size(), 1);
       }},
      {"a text in the bar's opening group", [this] { select(2, PositionRecord::kOpeningGroup, kUnset); },
       element(0, 0, u"Fine"),
       [this] {
         engine_->read([](const ScoreDocument& doc) {
           const ElementGroup& group = doc.root.getPart(2)->openingGroup;
           // The assertion returns from the enclosing function, which works here because the
           // lambda returns nothing. It keeps the index below from becoming -1.
           ASSERT_GT(group.partCount(), 0);
           EXPECT_EQ(group.part(group.partCount() - 1)->nameText, u"Fine");
         });
       }},
      {"a part's text, then the next event", [this] { select(0, 0, 0, 0); }, element(0, 0, u"q"),
       [this] {
         // With a part selected, class 0 replaces the part's text instead of adding an event, and
         // the selection steps from event 0 to event 1.
         EXPECT_EQ(event(0, 0).mainPart->nameText, u"q");
         expectSelected(0, 0, 1);
       }},
      {"digits on a tablature row join the part's digits",
       [this] {
         engine_->change([](ScoreDocument& doc) {
           doc.rows.getItem(1)->type = -1;
           doc.root.getPart(0)->addNodeDefault(1, 0, 0, 0, 0, 0, 0, u"1", Text(), doc.rows);
           doc.root.getPart(0)->layout(doc.rows);
         });
         select(0, 1, 0, 0);
       },
       element(0, 0, u"3"), [this] { EXPECT_EQ(cell(0, 1).getNode(0)->mainPart->nameText, u"13"); }},
      {"the split prefix halves the anchor's event", [this] { select(0, 0, 0); }, element(2, 0, u"split-"),
       [this] {
         // The selected quarter becomes two events of half its length, so the count goes from
         // three to four and both halves carry value code 1.
         EXPECT_EQ(events(0), 4);
         EXPECT_EQ(event(0, 0).valueCode, 1);
         EXPECT_EQ(event(0, 1).valueCode, 1);
       }},
      {"a part appended once per event index",
       [this] {
         select(0, 0, 1, 0);
         select(2, 0, 1, 0);
       },
       element(10, 4, u"t"),
       [this] {
         // Both entries have event index 1, so only the first, in bar 0, gets the part. This is
         // the rule of class 9 applied at the end of the event.
         EXPECT_EQ(kinds(0, 1).back(), 4);
         EXPECT_EQ(kinds(2, 1), std::vector<int>{LayoutNode::kMainKind});
       }},
      {"grace entry makes a filled cell's new event zero-duration",
       [this] {
         engine_->setGraceEntry(1);
         select(kFullBar, 0, 1);
       },
       element(2, 0, u"g"),
       [this] {
         // The same class 2 adds nothing to a full bar without grace entry. With it the event goes
         // in after the selected one, at index 2, because it takes no room.
         EXPECT_EQ(events(kFullBar), 5);
         EXPECT_EQ(event(kFullBar, 2).zeroDuration, 2);
       }},
      {"a negative row takes the event kind of its type",
       [this] {
         engine_->change([](ScoreDocument& doc) {
           doc.rows.getItem(1)->type = -2;
           // The cell's header takes the row type's form, as a bar read back does.
           doc.root.getPart(0)->layout(doc.rows);
         });
         select(0, 1, kUnset);
       },
       element(1, 0, u"5"),
       [this] {
         ASSERT_EQ(cell(0, 1).eventCount(), 1);
         // The value asks for nothing special, so the event kind 4 comes from the row's type of
         // -2.
         EXPECT_EQ(cell(0, 1).getNode(0)->eventKind, 4);
       }},
      {"the paired-mark word marks both halves", [this] { select(0, 0, 0); },
       element(2, 0, Text(texts::kSplitPrefix) + u"-" + texts::kPairedMarkWord),
       [this] {
         // The selected event is halved as with the plain split prefix. The first half then gets a
         // part of kind 1 at its end and the second one of kind -1, the two ends of one pair.
         EXPECT_EQ(kinds(0, 0).back(), 1);
         EXPECT_EQ(kinds(0, 1).back(), -1);
       }},
      {"an event in an empty cell", [this] { select(0, 1, kUnset); }, element(0, 0, u"c"),
       [this] { EXPECT_EQ(cell(0, 1).eventCount(), 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    clearSelection();
    c.selectIt();
    const Text before = engine_->serialiseState();
    // Counted after the setup, so that only records made by the insertion are compared.
    const int records = engine_->read([&](const ScoreDocument& doc) { return doc.history.size(); });
    engine_->applyProperty(texts::kInsertElementKey, c.value);
    c.check();
    // The number of new records is left open, but there must be at least one, also where nothing
    // goes in and only the selection moves. The single undo below has to restore the document
    // either way.
    EXPECT_GT(historySize(), records);
    EXPECT_TRUE(engine_->isModified());
    undo();
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  }
}

TEST_F(ElementInsertTest, ASecondPartOfTheSameKindGoesInFrontOfTheFirst) {
  // The selection stays on part 0, which is the first new part then.
  select(0, 0, 0, 0);
  engine_->applyProperty(texts::kInsertElementKey, element(3, 4, u"first"));
  engine_->applyProperty(texts::kInsertElementKey, element(3, 4, u"second"));
  // After the first insertion the parts are "first" and the main part. The second goes to index 0
  // as well, giving "second", "first" and the main part.
  ASSERT_EQ(event(0, 0).partCount(), 3);
  EXPECT_EQ(event(0, 0).parts[0]->nameText, u"second");
  EXPECT_EQ(event(0, 0).parts[1]->nameText, u"first");
}

TEST_F(ElementInsertTest, ThirdSubListTakesItsItemAtTheSubPartIndex) {
  select(0, 0, 0);
  engine_->applyProperty(texts::kInsertElementKey, element(7, 0, u"x"));
  engine_->applyProperty(texts::kInsertElementKey, element(7, 0, u"y"));
  clearSelection();
  // Code 2000 points into the third sub-list. The two insertions above had no such code in the
  // selection and appended their items.
  select(0, 0, 0, 0, 2000);
  engine_->applyProperty(texts::kInsertElementKey, element(7, 0, u"z"));
  const ConnectorPainter& items = event(0, 0).mainPart->links(2);
  ASSERT_EQ(items.size(), 3);
  // The insertion leaves the selection's code as it was.
  engine_->read([&](const ScoreDocument& doc) { EXPECT_EQ(doc.selection.get(0)->subPartCode, 2000); });
}

// With row 0 turned into a negative type, the four classes that add parts to an event must skip a
// head part, wherever they would have placed it. Comparing the full list of kinds catches an extra
// part at either end.
TEST_F(ElementInsertTest, HeadPartsOnNegativeRowsArePassedOver) {
  engine_->change([](ScoreDocument& doc) { doc.rows.getItem(0)->type = -1; });
  select(0, 0, 0);
  const std::vector<int> before = kinds(0, 0);
  for (int elementClass : {3, 4, 9, 10}) {
    engine_->applyProperty(texts::kInsertElementKey, element(elementClass, LayoutNode::kHeadKind, u"h"));
  }
  EXPECT_EQ(kinds(0, 0), before);
}

// The first value has six fields and so lacks the kind, the second has a class that is no number
// and the third a kind that is no number. The last step sends a well-formed value with nothing
// selected, which must change nothing either.
TEST_F(ElementInsertTest, ValuesThatDoNotReadChangeNothing) {
  const std::vector<Text> values = {
      value({u"1", u"0", u"0", u"0", u"0", u"b"}),
      value({u"x", u"0", u"0", u"0", u"0", u"b", u"0"}),
      value({u"1", u"0", u"0", u"0", u"0", u"b", u"k"}),
  };
  select(0, 0, 1);
  const Text before = engine_->serialiseState();
  engine_->setModified(false);
  for (const Text& v : values) engine_->applyProperty(texts::kInsertElementKey, v);
  clearSelection();
  engine_->applyProperty(texts::kInsertElementKey, element(1, 0, u"b"));
  EXPECT_EQ(historySize(), 0);
  // The state was saved with an event selected and is compared after the selection is cleared, so
  // the comparison also relies on the serialised state leaving the selection out.
  EXPECT_EQ(engine_->serialiseState(), before);
}

}  // namespace
}  // namespace vexnor
