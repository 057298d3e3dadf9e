// Element deletion on the engine's small score: row 0 holds three quarter
// events in every bar but bar 1, which four fill; each event's text names its
// bar and index ("1.3").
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
#include "layout/glyph_box.h"
#include "layout/glyph_painter.h"
#include "layout/shape_text_painter.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

using test_support::EngineTest;

constexpr int kFullBar = 1;
constexpr int kUnset = PositionRecord::kUnset;
constexpr int kTextKind = LayoutNode::kTextKind;

// The fixture reaches the document through engine_->change or engine_->read, even where it only
// looks. Each helper takes indices and looks the object up again on every call, so a test gets the
// present cell or event after a deletion or an undo, and not one kept from before.
class ElementDeleteTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Events are appended bar by bar, and a bar is laid out only once its row is complete. The
    // whole score is laid out after the last bar.
    engine_->change([](ScoreDocument& doc) {
      for (int bar = 0; bar < kBarCount; ++bar) {
        ElementOps& target = *doc.root.getPart(bar);
        for (int i = 0; i < (bar == kFullBar ? 4 : 3); ++i) {
          // A text unique to each event lets a check see which event went and not just how many.
          // After 0.1 is deleted the row reads "0.0 0.2", although 0.2 now sits at index 1.
          const Text name = numbers::formatInt(bar) + u"." + numbers::formatInt(i);
          target.addNodeDefault(0, ElementOps::kAppend, 0, 0, 0, 0, 0, name, Text(), doc.rows);
        }
        target.layout(doc.rows);
      }
    });
    layOut();
  }
  // The engine thread does not run here: the cell stays the test's alone
  // while it looks or sets it up.
  ElementRecord& cell(int bar, int row = 0) {
    // The return type is spelled out because a lambda without one would deduce a plain
    // ElementRecord and hand back a copy. A test that wrote to that copy would leave the document
    // as it was.
    return engine_->change(
        [&](ScoreDocument& doc) -> ElementRecord& { return *doc.root.getPart(bar)->getRecord(row); });
  }
  LayoutNode& event(int bar, int index) { return *cell(bar).getNode(index); }
  // The texts of the bar's events on row 0, joined by spaces.
  std::string texts(int bar) {
    // Reads the main parts from the document itself, so the result does not depend on what was
    // drawn. A cell without events gives an empty string.
    return engine_->read([&](const ScoreDocument& doc) {
      const ElementRecord& events = *doc.root.getPart(bar)->getRecord(0);
      std::string out;
      for (int i = 0; i < events.eventCount(); ++i) {
        if (i > 0) out += ' ';
        out += toUtf8(events.getNode(i)->mainPart->nameText);
      }
      return out;
    });
  }
  // Bar, row and event of the single selection.
  std::vector<int> selected() {
    // The return type must be written here, since the empty braces of the early return give the
    // compiler nothing to deduce from.
    return engine_->read([](const ScoreDocument& doc) -> std::vector<int> {
      // No entry and several entries both come back as an empty list. Comparing with three
      // expected numbers therefore also checks that exactly one entry is selected.
      if (doc.selection.size() != 1) return {};
      const PositionRecord& at = *doc.selection.get(0);
      return {at.barIndex, at.rowIndex, at.eventIndex};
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
  // Two text marks after the main part of bar 0's event 1.
  void addTextMarks() {
    // The event starts with its main part alone, so the marks land at part indices 1 and 2: t1 is
    // part 1 and t2 is part 2. The cases that select a part of this event rely on these indices.
    engine_->change([](ScoreDocument& doc) {
      LayoutNode& marked = *doc.root.getPart(0)->getRecord(0)->getNode(1);
      marked.addPart(LayoutNode::kAppend, kTextKind, 0, 0, u"t1");
      marked.addPart(LayoutNode::kAppend, kTextKind, 0, 0, u"t2");
      doc.root.getPart(0)->layout(doc.rows);
    });
  }
  // Collects only the text parts, so the main part's own text does not show up and the list holds
  // just the marks that survived.
  std::vector<Text> markTexts(int bar, int index) {
    return engine_->read([&](const ScoreDocument& doc) {
      std::vector<Text> out;
      for (const auto& part : doc.root.getPart(bar)->getRecord(0)->getNode(index)->parts) {
        if (part->kind == kTextKind) out.push_back(part->nameText);
      }
      return out;
    });
  }
};

const Text kForward = texts::kDeleteForwardKey;
const Text kBackward = texts::kDeleteBackwardKey;

// The mode says where the caret stands relative to the selection: 0 is on the element, 1 before an
// event, 2 after an event and 3 before a part. Together with the key it settles which element
// goes. Each case pairs a selection with a mode and a key, and the check looks at the survivors
// and, where it matters, at the selection left behind.
TEST_F(ElementDeleteTest, CaretModesAgainstBothKeysAreUndoneByOneUndo) {
  struct Case {
    const char* name;
    std::function<void()> selectIt;
    int mode;
    Text key;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"after an event, backward: that event", [this] { select(0, 0, 1); }, 2, kBackward,
       [this] {
         EXPECT_EQ(texts(0), "0.0 0.2");
         // With 0.1 gone the selection steps back to the event before it, index 0, so the caret
         // still stands after the same neighbour.
         EXPECT_EQ(selected(), (std::vector<int>{0, 0, 0}));
       }},
      {"after a bar's first event, backward: the previous bar's last is selected",
       [this] { select(2, 0, 0); }, 2, kBackward,
       [this] {
         EXPECT_EQ(texts(2), "2.1 2.2");
         // Event 2.0 has no predecessor in its own bar, so the selection moves into bar 1. That
         // bar holds four events, which makes its last index 3.
         EXPECT_EQ(selected(), (std::vector<int>{1, 0, 3}));
       }},
      {"after the score's first event, backward: the cell is selected", [this] { select(0, 0, 0); }, 2,
       kBackward,
       [this] {
         EXPECT_EQ(texts(0), "0.1 0.2");
         // Nothing comes before the score's first event, so the row and bar stay selected with no
         // event index.
         EXPECT_EQ(selected(), (std::vector<int>{0, 0, kUnset}));
       }},
      {"before an event, backward: the one before it", [this] { select(0, 0, 2); }, 1, kBackward,
       [this] {
         EXPECT_EQ(texts(0), "0.0 0.2");
         // Removing 0.1 shifts 0.2 from index 2 to index 1. The selection follows it, so the caret
         // is still in front of the same event.
         EXPECT_EQ(selected(), (std::vector<int>{0, 0, 1}));
       }},
      {"after a bar's last event, forward: the next bar's first", [this] { select(0, 0, 2); }, 2, kForward,
       [this] {
         // The deletion crosses the bar line: bar 0 keeps its three events and bar 1 loses 1.0.
         // The selection stays in bar 0 because the caret itself has not moved.
         EXPECT_EQ(texts(0), "0.0 0.1 0.2");
         EXPECT_EQ(texts(1), "1.1 1.2 1.3");
         EXPECT_EQ(selected(), (std::vector<int>{0, 0, 2}));
       }},
      {"after the score's last event, forward: that event", [this] { select(kBarCount - 1, 0, 2); }, 2,
       kForward,
       [this] {
         // There is no next bar to take an event from, so the forward key falls back to the event
         // the caret stands after, and the selection steps back from index 2 to 1.
         EXPECT_EQ(texts(kBarCount - 1), "3.0 3.1");
         EXPECT_EQ(selected(), (std::vector<int>{kBarCount - 1, 0, 1}));
       }},
      {"after an event, forward: the next one", [this] { select(0, 0, 0); }, 2, kForward,
       [this] { EXPECT_EQ(texts(0), "0.0 0.2"); }},
      {"before an event, forward: that event", [this] { select(0, 0, 1); }, 1, kForward,
       [this] { EXPECT_EQ(texts(0), "0.0 0.2"); }},
      {"on an event, backward", [this] { select(0, 0, 1); }, 0, kBackward,
       [this] { EXPECT_EQ(texts(0), "0.0 0.2"); }},
      {"on an event, forward", [this] { select(0, 0, 1); }, 0, kForward,
       [this] { EXPECT_EQ(texts(0), "0.0 0.2"); }},
      {"on an event selected with its main part", [this] { select(0, 0, 1, 0); }, 0, kBackward,
       [this] { EXPECT_EQ(texts(0), "0.0 0.2"); }},
      {"a mode past the known ones deletes on the element", [this] { select(0, 0, 1); }, 4, kForward,
       [this] { EXPECT_EQ(texts(0), "0.0 0.2"); }},
      {"on a text mark: that mark",
       [this] {
         addTextMarks();
         select(0, 0, 1, 1);
       },
       0, kBackward, [this] { EXPECT_EQ(markTexts(0, 1), std::vector<Text>{u"t2"}); }},
      {"before a part, backward: the part before it",
       [this] {
         addTextMarks();
         select(0, 0, 1, 2);
       },
       3, kBackward, [this] { EXPECT_EQ(markTexts(0, 1), std::vector<Text>{u"t2"}); }},
      {"before a part, forward: that part",
       [this] {
         addTextMarks();
         select(0, 0, 1, 2);
       },
       3, kForward, [this] { EXPECT_EQ(markTexts(0, 1), std::vector<Text>{u"t1"}); }},
      {"several entries ignore the mode, each bar recorded once",
       [this] {
         // The selections add up to three entries. Events 0 and 2 share a cell, so removing one
         // can shift the other; that 0.1 alone survives in bar 0 shows that each entry still hit
         // its own event.
         select(0, 0, 0);
         select(0, 0, 2);
         select(2, 0, 1);
       },
       1, kBackward,
       [this] {
         EXPECT_EQ(texts(0), "0.1");
         EXPECT_EQ(texts(2), "2.0 2.2");
       }},
      {"a sub-list item",
       [this] {
         event(0, 0).mainPart->editLinks(2).insertItem(LayoutNode::kAppend, 0, 0, 0, u"i", u"", u"");
         // The last argument addresses an item inside the part: sub-list 2 times the slot span,
         // plus nothing, is the first item of that list. The item inserted above is the only one
         // there, and the event itself must survive.
         select(0, 0, 0, 0, 2 * PositionRecord::kConnectorSlotSpan);
       },
       0, kBackward,
       [this] {
         EXPECT_EQ(event(0, 0).mainPart->links(2).size(), 0);
         EXPECT_EQ(texts(0), "0.0 0.1 0.2");
       }},
      {"an element of the bar's closing group",
       [this] {
         // The index is worked out after appending, because the closing group may already hold
         // elements of its own. The new element is the last one.
         const int last = engine_->change([](ScoreDocument& doc) {
           ElementGroup& group = doc.root.getPart(2)->closingGroup;
           group.appendElement().nameText = u"Fine";
           return group.partCount() - 1;
         });
         select(2, PositionRecord::kClosingGroup, last);
       },
       0, kBackward,
       [this] {
         engine_->read([](const ScoreDocument& doc) {
           const ElementGroup& group = doc.root.getPart(2)->closingGroup;
           // Searches the whole group for the text, so the check holds however many other elements
           // the group has.
           for (int i = 0; i < group.partCount(); ++i) EXPECT_NE(group.part(i)->nameText, u"Fine");
         });
       }},
      {"the bar's break code",
       [this] {
         engine_->change([](ScoreDocument& doc) { doc.root.getPart(2)->setKeyedNumber(3); });
         select(2, PositionRecord::kWholeBar, kUnset);
       },
       0, kBackward,
       [this] {
         // Deleting with the whole bar selected puts the number back to 0, and the bar itself
         // stays in the score.
         EXPECT_EQ(
             engine_->read([](const ScoreDocument& doc) { return doc.root.getPart(2)->getKeyedNumber(); }),
             0);
       }},
  };
  // Each case starts again from the built score with an empty selection. The setup inside selectIt
  // runs before the state is saved, so marks or items it adds belong to the state that undo must
  // bring back.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    clearSelection();
    c.selectIt();
    const Text before = engine_->serialiseState();
    engine_->deleteSelectedElements(c.mode, c.key);
    c.check();
    // One deletion makes one history record, even where it touches two bars. That is why the
    // single undo below is enough to restore everything.
    EXPECT_EQ(historySize(), 1);
    EXPECT_TRUE(engine_->isModified());
    undo();
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  }
}

// A span is selected as a shape of its own, and neither end is selected. The test checks that the
// deletion finds both ends by itself: for a curve the marks on the two events, for a group span
// the kinds stored in the two bars' groups.
TEST_F(ElementDeleteTest, ASpanTakesBothItsEndsAndAGroupSpanClearsItsGroups) {
  struct Case {
    const char* name;
    bool group;
  };
  for (const Case& c : {Case{"a slur between two events", false}, Case{"a span over bar groups", true}}) {
    SCOPED_TRACE(c.name);
    restart();
    PositionRecord start;
    PositionRecord end;
    start.barIndex = 0;
    end.barIndex = c.group ? 1 : 0;
    if (c.group) {
      start.rowIndex = PositionRecord::kOpeningGroup;
      end.rowIndex = PositionRecord::kClosingGroup;
      engine_->change([](ScoreDocument& doc) {
        // The kind is not 0, so the check below can tell a cleared element from an untouched one.
        // Deletion leaves the element in its group and sets only its kind to 0.
        doc.root.getPart(0)->openingGroup.getOrAppendElement(0)->kind = 7;
        doc.root.getPart(1)->closingGroup.getOrAppendElement(0)->kind = 7;
      });
    } else {
      start.rowIndex = end.rowIndex = 0;
      start.eventIndex = 0;
      end.eventIndex = 2;
      // Part 1 is the mark added just below: both events hold only a main part at index 0 until
      // then. The positions must match the order in which the parts are added.
      start.partIndex = end.partIndex = 1;
      event(0, 0).addPart(LayoutNode::kAppend, ShapeTextPainter::kCurveKind, 0, 0, u"");
      // The end event carries the negative of the kind on the start event, which is how the two
      // halves of the pair are told apart.
      event(0, 2).addPart(LayoutNode::kAppend, -ShapeTextPainter::kCurveKind, 0, 0, u"");
    }
    const bool added = engine_->change([&](ScoreDocument& doc) {
      // Emptying the list first makes the added shape the only one, so that index 0 in the
      // selection below is sure to mean it.
      doc.spanShapes.clear();
      return doc.spanShapes.addShape(doc.root, ShapeTextPainter::kCurveKind, start, end, 1, 1, 9, 9) !=
             nullptr;
    });
    ASSERT_TRUE(added);
    engine_->change([](ScoreDocument& doc) {
      doc.selection.clear();
      // Every position field is unset except the sixth, which holds the index of the shape.
      doc.selection.toggle(kUnset, kUnset, kUnset, kUnset, kUnset, 0, kUnset);
    });
    const Text before = engine_->serialiseState();
    engine_->deleteSelectedElements(0, kBackward);
    if (c.group) {
      engine_->read([&](const ScoreDocument& doc) {
        EXPECT_EQ(doc.root.getPart(0)->openingGroup.part(0)->kind, 0);
        EXPECT_EQ(doc.root.getPart(1)->closingGroup.part(0)->kind, 0);
      });
    } else {
      // Each event is back to its main part alone, so both marks went with the one shape.
      EXPECT_EQ(kinds(0, 0), std::vector<int>{LayoutNode::kMainKind});
      EXPECT_EQ(kinds(0, 2), std::vector<int>{LayoutNode::kMainKind});
    }
    EXPECT_EQ(historySize(), 1);
    undo();
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  }
}

// Bar 0 has room for three tokens, so its cell shows the first three characters and the fourth
// starts in bar 1. Token 1 is the second character. Deleting after it pulls the later ones back,
// and bar 0 then reads first, third, fourth. Deleting on it only resets its text, and bar 0 keeps
// first and third around the gap.
TEST_F(ElementDeleteTest, ALoneTextRowTokenReflowsTheRowOrIsReset) {
  struct Case {
    const char* name;
    int mode;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"after the token: the later tokens move back", 2, "\u4F60 \u4E16 \u754C"},
      {"on the token: its text is reset", 0, "\u4F60 \u4E16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    const int textRow = engine_->buildTextElements(u"words", u"[0]\u4F60\u597D\u4E16\u754C\u548C\u5E73", 0);
    ASSERT_GT(textRow, 0);
    ASSERT_TRUE(ItemRecord::isTypeOneOrThree(
        engine_->read([&](const ScoreDocument& doc) { return doc.rows.getItem(textRow)->type; })));
    layOut();
    clearSelection();
    select(0, textRow, 1);
    const Text before = engine_->serialiseState();
    // Building the text row may leave history records of its own, so the test counts from here and
    // expects exactly one more.
    const int records = engine_->read([&](const ScoreDocument& doc) { return doc.history.size(); });
    engine_->deleteSelectedElements(c.mode, kBackward);
    // The cell keeps three events in both cases: the reflow moves texts between events, and the
    // reset empties one in place.
    ASSERT_EQ(cell(0, textRow).eventCount(), 3);
    engine_->read([&](const ScoreDocument& doc) {
      const ElementRecord& words = *doc.root.getPart(0)->getRecord(textRow);
      // The string shares its name with the texts namespace. In front of :: the compiler looks
      // only for namespaces and types, so texts::kBlankText still finds the constant.
      std::string texts;
      for (int i = 0; i < words.eventCount(); ++i) {
        const std::string text = toUtf8(words.getNode(i)->mainPart->nameText);
        if (text != toUtf8(texts::kPlaceholderPartText) && text != toUtf8(texts::kBlankText))
          texts += (texts.empty() ? "" : " ") + text;
      }
      EXPECT_EQ(texts, c.expected);
    });
    EXPECT_EQ(historySize(), records + 1);
    undo();
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  }
}

TEST_F(ElementDeleteTest, AGlyphMarkLeavesTheRowsThatMadeItAndOneUndoPutsItBack) {
  // A bracket opened by row 0 and closed by row 1, as the bar's drawing
  // records it.
  const int mark = engine_->change([](ScoreDocument& doc) {
    // The codes on the rows are the source of the bracket, and the mark in the group's glyphs is
    // only what comes out of them. Deleting the mark must therefore change the rows, and undo must
    // restore them as well as the bar.
    doc.rows.getItem(0)->layoutCodeA = GlyphPainter::kBracketKind;
    doc.rows.getItem(1)->layoutCodeA = -GlyphPainter::kBracketKind;
    GlyphPainter& glyphs = doc.root.getPart(0)->openingGroup.glyphs;
    glyphs.clear();
    glyphs.openOrCloseMark(0, GlyphPainter::kStartSide, GlyphPainter::kBracketKind, 0, 0, 1, 1, true);
    glyphs.openOrCloseMark(1, GlyphPainter::kStartSide, -GlyphPainter::kBracketKind, 0, 1, 1, 2, true);
    int found = -1;
    for (int i = 0; i < glyphs.getMarkCount(); ++i) {
      // Looks the mark up by the rows it spans instead of assuming its index. If none spans rows 0
      // to 1 the result is -1 and the assertion below stops the test.
      if (glyphs.getMark(i)->startRow == 0 && glyphs.getMark(i)->endRow == 1) found = i;
    }
    return found;
  });
  ASSERT_GE(mark, 0);
  // For a glyph mark the event field holds a marker value and the part field the index of the
  // mark.
  select(0, PositionRecord::kOpeningGroup, PositionRecord::kGlyphBoxes, mark);
  const Text before = engine_->serialiseState();
  engine_->deleteSelectedElements(0, kBackward);
  engine_->read([&](const ScoreDocument& doc) {
    EXPECT_EQ(doc.rows.getItem(0)->layoutCodeA, 0);
    EXPECT_EQ(doc.rows.getItem(1)->layoutCodeA, 0);
  });
  undo();
  engine_->read([&](const ScoreDocument& doc) {
    EXPECT_EQ(doc.rows.getItem(0)->layoutCodeA, GlyphPainter::kBracketKind);
  });
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
}

// Mode 1 with the backward key looks for the event before the selected one. At a bar's first event
// it does not reach into the previous bar, so 1.3 stays, and so does the selection. Mode 2 at the
// same event would remove 2.0.
TEST_F(ElementDeleteTest, BeforeTheFirstEventNothingIsRemoved) {
  select(2, 0, 0);
  const Text before = engine_->serialiseState();
  engine_->deleteSelectedElements(1, kBackward);
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  EXPECT_EQ(selected(), (std::vector<int>{2, 0, 0}));
}

TEST_F(ElementDeleteTest, AnEmptySelectionRecordsNothingAndSelectsTheFirstCell) {
  const Text before = engine_->serialiseState();
  engine_->deleteSelectedElements(2, kBackward);
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  EXPECT_EQ(historySize(), 0);
  // The first cell is selected without an event index, although it holds three events.
  EXPECT_EQ(selected(), (std::vector<int>{0, 0, kUnset}));
}

// On row 0 deleting an event through its main part removes the event. On this row type the same
// action only resets the part's text, and the event stays in the cell.
TEST_F(ElementDeleteTest, AFretIsResetBeforeItsEventGoes) {
  engine_->change([](ScoreDocument& doc) {
    doc.rows.getItem(1)->type = -1;
    // Laying out the bar right after the type changes lets the cell take the new row type before
    // an event is added to it.
    doc.root.getPart(0)->layout(doc.rows);
    doc.root.getPart(0)->addNodeDefault(1, 0, 0, 0, 0, 0, 0, u"5", Text(), doc.rows);
    doc.root.getPart(0)->layout(doc.rows);
  });
  select(0, 1, 0, cell(0, 1).getNode(0)->findMainPart());
  engine_->deleteSelectedElements(0, kBackward);
  ASSERT_EQ(cell(0, 1).eventCount(), 1);
  EXPECT_EQ(cell(0, 1).getNode(0)->mainPart->nameText, texts::kPartResetValue);
}

}  // namespace
}  // namespace vexnor
