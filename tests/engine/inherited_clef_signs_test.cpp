// A staff cell without a clef of its own reads its heads under the clef it
// takes over from the bar before (or, in the first bar, the row's clef). The
// signs of its heads must follow that clef after one layout: heads below the
// staff lost their sharps until a second layout when a new cell was measured
// before it took the clef over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/document_counts.h"
#include "engine/engine_fixture.h"
#include "foundation/numbers.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

class InheritedClefSignsTest : public test_support::EngineTest {
 protected:
  static constexpr int kThirtySecond = 3;
  static constexpr int kSharp = 1;

  // Row 0 made a staff row of the clef.
  void makeStaffRow0(TextView clef) {
    engine_->change([clef](ScoreDocument& doc) {
      ItemRecord& row = *doc.rows.getItem(0);
      row.type = ItemRecord::kStaffType;
      row.clef = Text(clef);
    });
  }

  // A bar appended after the score was laid out: its cells are new.
  int appendBar() {
    return engine_->change([](ScoreDocument& doc) {
      doc.root.insertPart(ElementReader::kAppend, u"4/4");
      return doc.root.getPartCount() - 1;
    });
  }
  void setOwnClef(int barIndex, TextView clef) {
    engine_->change([&](ScoreDocument& doc) {
      doc.root.getPart(barIndex)->getRecord(0)->applyAttributes(
          Text(texts::kCellKeyHeaderText1) + texts::kListKeySeparator + Text(clef), doc.rows.getItem(0),
          false);
    });
  }
  // Sharp heads on the first letters from C of the octave, each once (so that
  // no sign carries on within the bar), placed as the clef in force reads them.
  void addSharps(int barIndex, TextView clef, int octave, int letters) {
    engine_->change([&](ScoreDocument& doc) {
      for (int letter = 1; letter <= letters; ++letter) {
        LayoutNode* event =
            doc.root.getPart(barIndex)->addNode(0, ElementOps::kAppend, kThirtySecond, 0, 0, 0, 0,
                                                numbers::formatInt(letter), Text(), doc.rows, 1);
        ASSERT_NE(event, nullptr);
        event->findMainPart();
        event->mainPart->level = octave - 4;
        event->mainPart->accidental = kSharp;
        event->rebuildAsPositions(clef, u"", u"", 36.0f);
      }
    });
  }
  // The key as the bar's key property sets it, from the bar's start.
  void setKey(int barIndex, TextView key) {
    engine_->change([&](ScoreDocument& doc) {
      doc.root.applyBarPropertiesText(
          barIndex, 0, Text(texts::kBarKeyLabel) + texts::kListKeySeparator + u"0," + Text(key));
    });
  }
  // One layout as an edit makes it: the given bars measured, then the pages.
  void layOutBars(const std::vector<int>& bars) {
    engine_->change([&bars](ScoreDocument& doc) {
      for (const int b : bars) doc.root.getPart(b)->layout(doc.rows);
    });
    EngineTest::layOut();
  }
  void layOutAll() {
    engine_->relayoutAllBars();
    EngineTest::layOut();
  }
  // The sign each head of row 0 in the bar shows (0 none, 1 sharp, 2 flat, 3 natural).
  std::vector<int> signsOf(int barIndex) {
    return engine_->read([barIndex](const ScoreDocument& doc) {
      std::vector<int> signs;
      for (const auto& event : doc.root.getPart(barIndex)->getRecord(0)->events) {
        for (const auto& part : event->parts) {
          if (part->nameText == texts::kNoteHeadText) signs.push_back(part->accidentalShown);
        }
      }
      return signs;
    });
  }
};

const std::vector<int> kFourSharps = {1, 1, 1, 1};

TEST_F(InheritedClefSignsTest, ANewCellShowsTheSignsOfTheClefItTakesOverAfterOneLayout) {
  struct Case {
    const char* name;
    const char16_t* rowClef;
    const char16_t* firstBarClef;  // empty: the first bar shows the row's clef
    const char16_t* inForce;       // the clef the new bar takes over
    int octave;                    // below the staff under that clef
  };
  const Case cases[] = {
      {"treble row", texts::kClefTreble, u"", texts::kClefTreble, 3},
      {"bass row", texts::kClefBass, u"", texts::kClefBass, 2},
      {"bass cell on a treble row", texts::kClefTreble, texts::kClefBass, texts::kClefBass, 2},
      {"treble cell on a bass row", texts::kClefBass, texts::kClefTreble, texts::kClefTreble, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    makeStaffRow0(c.rowClef);
    if (!Text(c.firstBarClef).empty()) setOwnClef(0, c.firstBarClef);
    layOutAll();

    const int added = appendBar();
    addSharps(added, c.inForce, c.octave, 4);
    layOutBars({added});
    const std::vector<int> once = signsOf(added);
    EXPECT_EQ(once, kFourSharps);

    layOutAll();
    EXPECT_EQ(signsOf(added), once) << "a second layout changed the signs";
  }
}

TEST_F(InheritedClefSignsTest, ACellFollowsANewClefInTheBarBeforeAfterOneLayout) {
  makeStaffRow0(texts::kClefTreble);
  // In F major a sharp on a B shows as a natural. Bar 1 takes its clef over
  // from bar 0; its heads are C to B of the bass clef's lowest octave, which
  // the treble clef reads as A to G: the B moves from the second to the last.
  for (int b = 0; b <= 1; ++b) setKey(b, u"F");
  addSharps(1, texts::kClefBass, 2, 7);
  layOutAll();
  EXPECT_EQ(signsOf(1), (std::vector<int>{1, 3, 1, 1, 1, 1, 1})) << "under the treble clef";

  // Bar 0 changes to the bass clef and is measured again, as the edit does.
  setOwnClef(0, texts::kClefBass);
  layOutBars({0});
  const std::vector<int> once = signsOf(1);
  EXPECT_EQ(once, (std::vector<int>{1, 1, 1, 1, 1, 1, 3})) << "under the bass clef";

  layOutAll();
  EXPECT_EQ(signsOf(1), once) << "a second layout changed the signs";
}

TEST_F(InheritedClefSignsTest, ANewCellShowsTheSignsOfTheKeyItTakesOverAfterOneLayout) {
  makeStaffRow0(texts::kClefBass);
  for (int b = 0; b < test_support::documentBarCount(*engine_); ++b) setKey(b, u"F");
  layOutAll();

  // The new bar keeps F major: a sharp on its B (the last head) shows as a natural.
  const int added = appendBar();
  addSharps(added, texts::kClefBass, 2, 7);
  layOutBars({added});
  const std::vector<int> once = signsOf(added);
  EXPECT_EQ(once, (std::vector<int>{1, 1, 1, 1, 1, 1, 3}));

  layOutAll();
  EXPECT_EQ(signsOf(added), once) << "a second layout changed the signs";
}

}  // namespace
}  // namespace vexnor
