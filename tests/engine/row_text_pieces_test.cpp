// The row text the text bar keeps between refreshes: after any edit, before, inside or after the
// shown bars, and after its undo, it is the text a fresh read of every cell gives, and a refresh
// reads again only the cells of the bars the edit changed.
#include "engine/row_text_pieces.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/engine_texts.h"
#include "model/element_ops.h"

namespace vexnor::test_support {
namespace {

constexpr int kBars = 6;
// Where the text bar's anchor stands: the second event of the third bar.
constexpr int kAnchorBar = 2;
constexpr int kAnchorEvent = 1;

class RowTextPiecesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine_->change([](ScoreDocument& doc) {
      while (doc.root.getPartCount() < kBars) doc.root.insertPart(ElementReader::kAppend, u"4/4");
      for (int b = 0; b < kBars; ++b) {
        ElementOps& bar = *doc.root.getPart(b);
        for (const char16_t syllable : {u'a', u'b', u'c'}) {
          const Text name = Text(1, syllable) + static_cast<char16_t>(u'0' + b);
          bar.addNodeDefault(0, ElementOps::kAppend, 0, 0, 0, 0, 0, name, Text(), doc.rows);
        }
        bar.layout(doc.rows);
      }
    });
    layOut();
  }
  void selectOnly(int bar, int row, int event) {
    clearSelection();
    select(bar, row, event);
  }
  void selectAnchor() { selectOnly(kAnchorBar, 0, kAnchorEvent); }
  // What the text bar shows, from the kept pieces.
  Text shown() { return engine_->rowTextOfSelection(kept_); }
  // The same text read from every cell.
  Text fresh() { return engine_->collectRowTextAt(0, 1, nullptr); }
  // Sets the row's tokens of one bar, as a commit of the bar alone does.
  void retype(int bar, TextView text) {
    selectOnly(bar, 0, 0);
    engine_->distributeRowText(nullptr, 0, text, 0);
  }

  RowTextPieces kept_;
};

TEST_F(RowTextPiecesTest, KeptTextIsTheFreshTextAfterEditsAnywhereAndTheirUndo) {
  struct Case {
    const char* what;
    std::function<void()> edit;
    // The cells the refresh after the edit reads, the anchor's own among them.
    int cellsRead;
  };
  const std::vector<Case> cases = {
      {"nothing changed", [] {}, 1},
      {"tokens of a bar after the anchor's", [this] { retype(4, u"x y z"); }, 2},
      {"tokens of the anchor's bar", [this] { retype(kAnchorBar, u"x y z"); }, 1},
      {"tokens of a bar before the anchor's", [this] { retype(1, u"x y z"); }, 1},
      {"fewer tokens than events leave blanks",
       [this] {
         retype(4, u"x");
         retype(5, u"x");
       },
       3},
      {"a text spread from the anchor to the end",
       [this] {
         selectAnchor();
         engine_->distributeRowText(nullptr, 1, u"p q r s t u v w x y z", 0);
       },
       kBars - kAnchorBar},
      {"an event deleted after the anchor",
       [this] {
         selectOnly(4, 0, 1);
         engine_->deleteSelectedElements(0, texts::kDeleteForwardKey);
       },
       2},
      {"a bar inserted after the anchor's: the bars from it on are read",
       [this] {
         selectOnly(3, 0, 0);
         engine_->insertBar(1);
       },
       1 + kBars - 4 + 1},
      {"a bar inserted before the anchor's",
       [this] {
         selectOnly(0, 0, 0);
         engine_->insertBar(0);
       },
       kBars + 1 - kAnchorBar},
      {"an empty row inserted above the shown one takes its index",
       [this] {
         selectOnly(0, 0, 0);
         engine_->applyProperty(texts::kInsertRowKey, u"2");
       },
       kBars - kAnchorBar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    // The bars from the first on are kept from an earlier refresh, then the anchor's.
    selectOnly(0, 0, 0);
    ASSERT_EQ(shown(), fresh());
    selectAnchor();
    ASSERT_EQ(shown(), fresh());

    c.edit();
    layOut();
    selectAnchor();
    EXPECT_EQ(toUtf8(shown()), toUtf8(fresh()));
    EXPECT_EQ(kept_.cellsRead(), c.cellsRead);
    // Bars before the anchor's, changed while they were not shown.
    selectOnly(0, 0, 0);
    EXPECT_EQ(toUtf8(shown()), toUtf8(fresh()));

    undo();
    selectAnchor();
    EXPECT_EQ(toUtf8(shown()), toUtf8(fresh()));
    selectOnly(0, 0, 0);
    EXPECT_EQ(toUtf8(shown()), toUtf8(fresh()));
  }
}

// The anchor decides what is read again: another event of its bar, or another row.
TEST_F(RowTextPiecesTest, AnotherAnchorReadsOnlyWhatItsTextNeeds) {
  selectAnchor();
  ASSERT_EQ(shown(), fresh());
  struct Case {
    const char* what;
    int bar;
    int row;
    int event;
    int cellsRead;
  };
  const std::vector<Case> cases = {
      {"another event of the same bar", kAnchorBar, 0, 2, 1},
      {"a later bar: its pieces are kept", 4, 0, 0, 1},
      {"an earlier bar: the bars up to the kept ones", 0, 0, 1, 1 + kAnchorBar},
      {"another row: every bar from the anchor's", 1, 1, -1, kBars - 1},
      {"back to the first row", 0, 0, 0, kBars},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    selectOnly(c.bar, c.row, c.event);
    EXPECT_EQ(toUtf8(shown()), toUtf8(fresh()));
    EXPECT_EQ(kept_.cellsRead(), c.cellsRead);
  }
}

}  // namespace
}  // namespace vexnor::test_support
