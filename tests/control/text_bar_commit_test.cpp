#include "control/commands/text_bar_commit.h"

#include <gtest/gtest.h>

#include <functional>

#include "control/command_words.h"
#include "control/controller_fixture.h"
#include "control/panel/panel_texts.h"
#include "control/panel/text_bar.h"
#include "foundation/foundation_texts.h"
#include "model/element_ops.h"

namespace vexnor::test_support {
namespace {

class TextBarCommitTest : public ControllerTest {
 public:
  using Sent = Handled;

 protected:
  static constexpr int kApplyCode = 2;
  static constexpr int kPropertyCode = 66;
  static constexpr int kZoomCode = 72;

  void SetUp() override {
    ControllerTest::SetUp();
    panel_->textBar().setEntryArea(&entryBox);
    entryBox.mode = 0;
  }
  // Shows the layout, types the text into the bar and commits it; what the engine was sent.
  std::vector<Handled> commit(TextView layout, TextView text) {
    recordCodes({kApplyCode, kPropertyCode, kZoomCode});
    layouts_->applyLayout(layout, *panel_, PanelLayoutStore::kReplace);
    panel_->textBar().setText(text);
    controller_->dispatch(u"cmd=commitTextBar", 0);
    runEngine();
    std::lock_guard lock(handledMutex_);
    return handled_;
  }
};

}  // namespace

// Readable messages in failures.
inline void PrintTo(const TextBarCommitTest::Sent& sent, std::ostream* out) {
  *out << sent.code << " " << toUtf8(sent.value) << " " << toUtf8(sent.a);
}

TEST_F(TextBarCommitTest, EachLayoutSendsTheTextItsOwnWay) {
  struct Case {
    const char* name;
    const char16_t* layout;
    const char16_t* text;
    std::vector<Handled> expected;
  };
  const std::vector<Case> cases = {
      {"unknown layout", u"nosuchlayout", u"x", {}},
      {"bar text", u"bartext", u"4", {{kApplyCode, u"bar;", u"multirest=4"}}},
      {"bar suffix", u"barsuffix", u"3/4", {{kApplyCode, u"bar;", u"time=3/4"}}},
      {"row text", u"rowtext", u"Lead", {{kApplyCode, u"row;", u"name=Lead"}}},
      {"block text", u"blocktext2", u"Title", {{kApplyCode, u"block;", u"text=Title"}}},
      {"lyric", u"lyrics", u"la la", {{kPropertyCode, u"distribute-row-text", u"1\u001Cla la"}}},
      {"line percent needs an integer", u"linepercent", u"8.5", {}},
      {"line percent", u"linepercent", u"80", {{kApplyCode, u"lineentry;", u"width=80%"}}},
      {"zoom with a word", u"zoom", u"big", {{kZoomCode, u" ", u"100,0.0,0.0"}}},
      {"zoom of 0", u"zoom", u"0", {{kZoomCode, u" ", u"100,0.0,0.0"}}},
      {"zoom", u"zoom-2", u"150", {{kZoomCode, u" ", u"150,0.0,0.0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    EXPECT_EQ(commit(c.layout, c.text), c.expected);
  }
}

TEST_F(TextBarCommitTest, ZoomShowsTheZoomItTook) {
  commit(u"zoom", u"big");
  EXPECT_EQ(panel_->textBar().getText(), u"100");
}

TEST_F(TextBarCommitTest, LyricWaitsWhileTheBoxEditsItsOwnText) {
  entryBox.mode = 1;
  EXPECT_TRUE(commit(u"lyrics", u"la").empty());
}

TEST_F(TextBarCommitTest, TypingLayoutTakesTheTypedTextPathOnAnEvent) {
  select(1, 0, 0);
  // Typed text becomes a property edit of the row text.
  const std::vector<Handled> sent = commit(u"typing", u"la");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].code, kPropertyCode);
}

TEST_F(TextBarCommitTest, RowTextCommitEditsTheDocumentAndUndoRestoresIt) {
  ElementOps& bar = *engine_->root.getPart(1);
  for (char16_t name : {u'a', u'b', u'c', u'd'}) {
    bar.addNodeDefault(0, ElementOps::kAppend, 0, 0, 0, 0, 0, Text(1, name), Text(), engine_->rows);
  }
  bar.layout(engine_->rows);
  layOut();
  select(1, 1, -1);
  const Text original = engine_->serialiseState();
  layouts_->applyLayout(u"rowtext", *panel_, PanelLayoutStore::kReplace);
  panel_->textBar().setText(u"Lead");
  controller_->dispatch(u"cmd=commitTextBar", 0);
  runEngine();
  EXPECT_NE(engine_->serialiseState(), original);
  undo();
  EXPECT_EQ(engine_->serialiseState(), original);
}

TEST_F(TextBarCommitTest, PageSetupTakesDefaultsAndTheLandscapeItem) {
  panel_->addItem(words::kPageLandscape, texts::kUnsetMarker, u"L", u"view", 0, 0, false, u"", u"", u"", u"");
  panel_->setItemState(words::kPageLandscape, 1);
  ASSERT_EQ(panel_->getItemState(words::kPageLandscape), 1);
  controller_->applyPageSetup(0);
  EXPECT_EQ(engine_->paperWidthMm, 297);
  EXPECT_EQ(engine_->paperHeightMm, 210);
  panel_->setItemState(words::kPageLandscape, 0);
  const Text names = Text(u"pageWidth") + texts::kEntryListSeparator + u"pageHeight";
  panel_->entryList().setEntriesFromText(names, Text(u"100.4") + texts::kEntryListSeparator + u"150", true);
  controller_->applyPageSetup(0);
  EXPECT_EQ(engine_->paperWidthMm, 100);
  EXPECT_EQ(engine_->paperHeightMm, 150);
}

}  // namespace vexnor::test_support
