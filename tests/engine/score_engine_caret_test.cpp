// Caret steps and the copy text on the engine's small score: row 0 holds
// three quarter events in every bar; each event's text names its bar and
// index ("1.2"). Bar 0's event 1 carries two text marks after its main part.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/document_difference.h"
#include "engine/document_fixture.h"
#include "engine/document_reload.h"
#include "engine/engine_fixture.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/numbers.h"
#include "layout/element_painter.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "support/prerequisites.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

using test_support::EngineTest;

constexpr int kUnset = PositionRecord::kUnset;
// The step codes for moveSelection; the cases below also use 4 for the previous part and 5 for the
// next. They are not the numbers of the cursor side, which the cases show as 1 after left, 2 after
// right, 3 after up and 4 after down, with 0 for no side.
constexpr int kUp = 0;
constexpr int kDown = 1;
constexpr int kLeft = 2;
constexpr int kRight = 3;

// Three events named after their place in every bar of row 0.
void fillBars(ScoreEngine& engine, int from) {
  engine.change([&](ScoreDocument& doc) {
    for (int bar = from; bar < doc.root.getPartCount(); ++bar) {
      ElementOps& target = *doc.root.getPart(bar);
      for (int i = 0; i < 3; ++i) {
        // Bar 1 and index 2 give "1.2", so a name still tells where an event came from after it
        // has been pasted elsewhere.
        const Text name = numbers::formatInt(bar) + u"." + numbers::formatInt(i);
        target.addNodeDefault(0, ElementOps::kAppend, 0, 0, 0, 0, 0, name, Text(), doc.rows);
      }
      target.layout(doc.rows);
    }
  });
}

// The main texts of row 0's events in the bar.
std::vector<Text> eventNames(const ScoreEngine& engine, int bar) {
  // The names are copied out while the score is held, so the caller keeps no pointer into the
  // document.
  return engine.read([&](const ScoreDocument& doc) {
    const ElementRecord& cell = *doc.root.getPart(bar)->getRecord(0);
    std::vector<Text> names;
    for (int e = 0; e < cell.eventCount(); ++e) names.push_back(cell.getNode(e)->mainPart->nameText);
    return names;
  });
}

// Selects the event of row 0 alone.
void selectAlone(ScoreEngine& engine, int bar, int event) {
  engine.change([&](ScoreDocument& doc) {
    // The clear comes first, so the toggle meets an empty selection and leaves just this event in
    // it.
    doc.selection.clear();
    doc.selection.toggle(bar, 0, event, kUnset, kUnset, kUnset, kUnset);
  });
}

// Bar 0's event 1 has three parts after SetUp: the main part at 0, t1 at 1 and t2 at 2. The steps
// up and down among parts rely on these indexes, and the other events have a lone main part to
// compare with.
class CaretTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    fillBars(*engine_, 0);
    engine_->change([](ScoreDocument& doc) {
      LayoutNode& marked = *doc.root.getPart(0)->getRecord(0)->getNode(1);
      marked.addPart(LayoutNode::kAppend, LayoutNode::kTextKind, 0, 0, u"t1");
      marked.addPart(LayoutNode::kAppend, LayoutNode::kTextKind, 0, 0, u"t2");
      doc.root.getPart(0)->layout(doc.rows);
    });
    layOut();
  }
  // Bar, row, event and part of the single selection.
  std::vector<int> selected() {
    return engine_->read([](const ScoreDocument& doc) -> std::vector<int> {
      // No selection or several give an empty list, which fails against the four numbers a test
      // expects.
      if (doc.selection.size() != 1) return {};
      const PositionRecord& at = *doc.selection.get(0);
      return {at.barIndex, at.rowIndex, at.eventIndex, at.partIndex};
    });
  }
  // The names of a bar in one line, such as "2.0 2.1 2.2". The method shares its name with the
  // namespace texts, but lookup before :: passes over functions, so texts::kCopyBarSeparator still
  // finds the namespace inside this class.
  std::string texts(int bar) {
    std::string out;
    const std::vector<Text> names = eventNames(*engine_, bar);
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) out += ' ';
      out += toUtf8(names[i]);
    }
    return out;
  }
};

// A step in another direction than the current side only turns the side; the same step again
// moves. With side 0 a step right moves at once and the side stays 0.
TEST_F(CaretTest, StepsForEveryCursorSide) {
  struct Case {
    const char* name;
    std::vector<int> from;  // bar, row, event, part
    int side;
    std::vector<int> steps;
    std::vector<int> expected;
    int sideAfter;
  };
  const int main = 0;
  // Down with side 4 visits event 1's parts from the far end, 0 to 2 to 1, and then leaves for row
  // 1, which has no events and so gives an unset event and part. Up goes the other way, 1 to 2 and
  // back to 0, and does not leave the row.
  const std::vector<Case> cases = {
      {"right with no side moves and keeps it", {0, 0, 0, kUnset}, 0, {kRight}, {0, 0, 1, main}, 0},
      {"right after up only turns", {0, 0, 0, kUnset}, 3, {kRight}, {0, 0, 0, main}, 2},
      {"right after up, twice, moves", {0, 0, 0, kUnset}, 3, {kRight, kRight}, {0, 0, 1, main}, 2},
      {"left after right only turns", {0, 0, 1, kUnset}, 2, {kLeft}, {0, 0, 1, main}, 1},
      {"down after left only turns", {0, 0, 1, main}, 1, {kDown}, {0, 0, 1, main}, 4},
      {"up after down only turns", {0, 0, 1, main}, 4, {kUp}, {0, 0, 1, main}, 3},
      {"right on a bar's last event goes to the next bar",
       {0, 0, 2, kUnset},
       2,
       {kRight},
       {1, 0, 0, main},
       2},
      {"left on event 0 selects the cell", {1, 0, 0, kUnset}, 1, {kLeft}, {1, 0, kUnset, kUnset}, 1},
      {"left twice from event 0 reaches the previous bar",
       {1, 0, 0, kUnset},
       1,
       {kLeft, kLeft},
       {0, 0, 2, main},
       1},
      {"down on the main part goes to the last part", {0, 0, 1, main}, 4, {kDown}, {0, 0, 1, 2}, 4},
      {"down walks back to the main part's neighbour", {0, 0, 1, main}, 4, {kDown, kDown}, {0, 0, 1, 1}, 4},
      {"down from the main part's neighbour leaves the row",
       {0, 0, 1, main},
       4,
       {kDown, kDown, kDown},
       {0, 1, kUnset, kUnset},
       4},
      {"down on a lone main part leaves the row", {0, 0, 0, main}, 4, {kDown}, {0, 1, kUnset, kUnset}, 4},
      {"up after the main part walks outwards", {0, 0, 1, 1}, 3, {kUp}, {0, 0, 1, 2}, 3},
      {"up past the last part returns to the main part", {0, 0, 1, 2}, 3, {kUp}, {0, 0, 1, main}, 3},
      {"up without an event keeps the cell", {0, 1, kUnset, kUnset}, 3, {kUp}, {0, 1, kUnset, kUnset}, 3},
      {"the next part", {0, 0, 1, 1}, 0, {5}, {0, 0, 1, 2}, 0},
      {"the previous part", {0, 0, 1, 2}, 0, {4}, {0, 0, 1, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearSelection();
    select(c.from[0], c.from[1], c.from[2], c.from[3]);
    // Set after the selection and right before the steps, so that each case starts from its own
    // side and not from the one the last case ended with.
    window_.side = c.side;
    for (int step : c.steps) engine_->moveSelection(step);
    EXPECT_EQ(selected(), c.expected);
    EXPECT_EQ(window_.side.load(), c.sideAfter);
  }
}

TEST_F(CaretTest, AnUnknownStepKeepsTheSelection) {
  select(0, 0, 1, 1);
  // The numbers next to the valid codes 0 to 5 on either side.
  for (int step : {-1, 6}) engine_->moveSelection(step);
  EXPECT_EQ(selected(), (std::vector<int>{0, 0, 1, 1}));
}

TEST_F(CaretTest, EventsOfTwoBarsGiveABarSeparatorForEachBarBetween) {
  select(1, 0, 0);
  select(3, 0, 2);
  const Text copied = engine_->selectionAsText();
  // Bars 1, 2 and 3 give three separators, bar 2 among them although nothing in it is selected;
  // without it the paste would bring bar 3's event one bar too early. Cells and events count only
  // where something is selected, two of each.
  EXPECT_EQ(std::count(copied.begin(), copied.end(), texts::kCopyBarSeparator[0]), 3);
  EXPECT_EQ(std::count(copied.begin(), copied.end(), texts::kCopyCellSeparator[0]), 2);
  EXPECT_EQ(std::count(copied.begin(), copied.end(), texts::kCopyEventSeparator[0]), 2);
  clearSelection();
  EXPECT_EQ(engine_->selectionAsText(), u"");
}

TEST_F(CaretTest, CopiedBarsPastedAfterAnEmptyBarGiveTheSameEventsAndOneUndoRestores) {
  engine_->change([](ScoreDocument& doc) { doc.root.insertPart(ElementReader::kAppend, u"4/4"); });
  layOut();
  // The appended bar's index, as the bars before it are numbered from 0.
  const int empty = kBarCount;
  for (int bar = 1; bar <= 3; ++bar) {
    for (int e = 0; e < 3; ++e) select(bar, 0, e);
  }
  const Text copied = engine_->selectionAsText();
  clearSelection();
  select(empty, 0, kUnset);
  const Text before = engine_->serialiseState();
  engine_->insertFromText(u"", copied);
  // The score had empty + 1 bars. The first copied bar fills the empty one and the other two are
  // added, which makes empty + 3.
  ASSERT_EQ(barCount(), empty + 3);
  for (int i = 0; i < 3; ++i) {
    // The counts are taken out of the read because ASSERT_EQ returns only from the function it
    // stands in. Checked here, it ends the test before the loop below could ask for an event that
    // was not pasted.
    const auto [sourceCount, pastedCount] = engine_->read([&](const ScoreDocument& doc) {
      return std::pair{doc.root.getPart(1 + i)->getRecord(0)->eventCount(),
                       doc.root.getPart(empty + i)->getRecord(0)->eventCount()};
    });
    ASSERT_EQ(pastedCount, sourceCount);
    engine_->read([&](const ScoreDocument& doc) {
      const ElementRecord& source = *doc.root.getPart(1 + i)->getRecord(0);
      const ElementRecord& pasted = *doc.root.getPart(empty + i)->getRecord(0);
      for (int e = 0; e < source.eventCount(); ++e) {
        // The property texts are compared rather than the names, so a lost or changed property of
        // an event shows as well.
        EXPECT_EQ(pasted.getNode(e)->toPropertyText(), source.getNode(e)->toPropertyText());
      }
    });
  }
  engine_->postCode(ScoreEngine::kUndoCode);
  turns(2);
  const Text after = engine_->serialiseState();
  EXPECT_SAME_DOCUMENT(after, before);
  test_support::DocumentReloader reloader(*state_, *registry_, clock_);
  // Both texts are also loaded again and compared, so the undone document must open as the same
  // one and not just be written alike.
  EXPECT_SAME_DOCUMENT(reloader.reloaded(after), reloader.reloaded(before));
}

// The copy text goes out through the desktop's clipboard and comes back
// whole, separators included, and pastes as it would have directly.
TEST_F(CaretTest, TheCopyTextSurvivesTheRealClipboard) {
  // The shell's command -v exits with a status other than 0 when the program is not on the path.
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
    VEXNOR_MISSING_PREREQUISITE(
        "xvfb-run is not installed (Debian packages xvfb and xauth); the copy text is not taken through the "
        "real clipboard");
  }
  for (int bar = 1; bar <= 2; ++bar) {
    for (int e = 0; e < 3; ++e) select(bar, 0, e);
  }
  const Text copied = engine_->selectionAsText();
  ASSERT_NE(copied.find(texts::kCopyBarSeparator), Text::npos);
  test_support::TestFolder folder("vexnor-clipboard");
  const std::string in = folder.file("copied.txt");
  const std::string out = folder.file("pasted.txt");
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before the relay reads it.
  std::ofstream(in, std::ios::binary) << toUtf8(copied);
  // GTK's own allocations outlive main; settings stay in memory without a
  // session bus.
  const std::string command =
      std::string("ASAN_OPTIONS=detect_leaks=0 GSETTINGS_BACKEND=memory timeout 200 ") +
      "xvfb-run -a -n 400 '" + VEXNOR_CLIPBOARD_RELAY + "' '" + in + "' '" + out + "'";
  const int status = std::system(command.c_str());
  // system() returns a wait status, whose exit code means something only after a normal exit. A
  // relay that hangs is ended by timeout, which exits with 124 and so fails the next check.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "see the relay's messages above";
  std::ifstream back(out, std::ios::binary);
  const Text pasted = fromUtf8(std::string(std::istreambuf_iterator<char>(back), {}));
  EXPECT_EQ(pasted, copied);

  clearSelection();
  // The paste goes in behind the selected event 3.2: the first copied bar's events join bar 3, and
  // the second copied bar becomes the new bar 4.
  select(3, 0, 2);
  engine_->insertFromText(u"", pasted);
  EXPECT_EQ(texts(3), "3.0 3.1 3.2 1.0 1.1 1.2");
  EXPECT_EQ(texts(4), "2.0 2.1 2.2");
}

// A save queued before a replacing paste writes the document as it was, to
// its own file only, and the paste deletes by its own mode.
class QueuedEditsTest : public test_support::DocumentTest {};

TEST_F(QueuedEditsTest, ASaveQueuedBeforeAReplacingPasteWritesOnlyTheDocument) {
  fillBars(*engine_, 0);
  layOut();
  const Text path = pathOf("score.vxd");
  // This first save gives the document its path; the queued save below carries empty texts and
  // must write to the same file.
  ASSERT_TRUE(engine_->saveDocument(path));
  selectAlone(*engine_, 0, 0);
  engine_->change([](ScoreDocument& doc) { doc.selection.toggle(0, 0, 1, kUnset, kUnset, kUnset, kUnset); });
  const Text copied = engine_->selectionAsText();
  ASSERT_FALSE(copied.empty());
  // The copy holds events 0.0 and 0.1, while the selection to be replaced is now 0.1 alone.
  selectAlone(*engine_, 0, 1);
  // Taken before either message is posted: this is the state the queued save has to write.
  const Text saved = engine_->serialiseState();

  // Both messages are in the queue before a turn runs, so the save must be handled first and must
  // not pick up the paste's mode or text.
  engine_->postMessage(ScoreEngine::kSaveCode, u"", u"");
  engine_->postMessage(ScoreEngine::kInsertFromTextCode, texts::kReplaceSelectionMode, copied);
  turns(3);

  // The saved file is the serialised state followed by one line end.
  EXPECT_EQ(readBytes(path), toUtf8(saved) + "\n");
  std::vector<std::string> files;
  // The folder is listed to catch a save that went to a file of another name, which the check of
  // score.vxd alone would miss.
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
    files.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(files, std::vector<std::string>{"score.vxd"});
  // The selected event gave way to the two copied ones, in its place.
  EXPECT_EQ(eventNames(*engine_, 0), (std::vector<Text>{u"0.0", u"0.0", u"0.1", u"0.2"}));
  EXPECT_NE(engine_->serialiseState(), saved);
  EXPECT_EQ(engine_->documentPath(), path);
}

// A save queued before a delete (code 69 with key and mode, code 70 with the
// mode alone) writes the document as it was; the mode travels in the message,
// so the document's path is left alone.
TEST_F(QueuedEditsTest, ASaveQueuedBeforeADeleteWritesTheDocumentAsItWas) {
  struct Case {
    const char* name;
    int code;
    Text a;
  };
  // Code 69 takes its key and mode joined by a separator in one text, code 70 the mode alone. Both
  // use mode 2 and must delete the same event.
  const std::vector<Case> cases = {
      {"delete the selection", ScoreEngine::kDeleteSelectionCode,
       Text(texts::kDeleteBackwardKey) + texts::kDeletionModeSeparator + u"2"},
      {"delete backward", ScoreEngine::kDeleteBackwardCode, u"2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before has deleted an event, so each case starts from a new document with its bars
    // filled again. The save below then replaces the file left by that case.
    engine_->newDocument();
    fillBars(*engine_, 0);
    layOut();
    const Text path = pathOf("score.vxd");
    ASSERT_TRUE(engine_->saveDocument(path));
    selectAlone(*engine_, 0, 1);
    const Text saved = engine_->serialiseState();

    engine_->postMessage(ScoreEngine::kSaveCode, u"", u"");
    engine_->postMessage(c.code, u"", c.a);
    turns(3);

    EXPECT_EQ(readBytes(path), toUtf8(saved) + "\n");
    // Only the selected 0.1 is gone, while the file checked above still holds it.
    EXPECT_EQ(eventNames(*engine_, 0), (std::vector<Text>{u"0.0", u"0.2"}));
    EXPECT_EQ(engine_->documentPath(), path);
  }
}

}  // namespace
}  // namespace vexnor
