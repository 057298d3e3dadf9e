// A walk through the real program as a user takes it, under a private X server: notes typed on
// an empty document, undo, a bar inserted, a note length set, the row turned into numbered
// notation and back, a save through the dialog, a quit and a fresh start on the saved file, a
// score XML import through File > Open, a PDF export and playback into a WAV file. The script leaves the
// saved document of each step and a picture of the screen; the written files are read back with independent
// tools (pdfinfo, pdftotext, sox).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/external_tool.h"
#include "support/prerequisites.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

using test_support::fileText;
using test_support::runTool;

// The text between the first opening tag and its closing tag at or after from; empty when
// either is missing.
std::string firstBlock(const std::string& text, const std::string& open, const std::string& close) {
  const std::size_t start = text.find(open);
  if (start == std::string::npos) return {};
  const std::size_t end = text.find(close, start);
  if (end == std::string::npos) return {};
  return text.substr(start, end - start);
}

int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A note event of the first row's cell in the document's first bar: its start tag and its main
// text (the last stored text of the event; texts stay encoded, "IA" is a blank).
struct NoteEvent {
  std::string tag;
  std::string mainText;
};

// The note events of that cell, without the row's own start event.
std::vector<NoteEvent> firstCellEvents(const std::string& document) {
  const std::string bars = document.substr(std::min(document.find("</rowlist>"), document.size()));
  const std::string cell = firstBlock(bars, "<cell", "</cell>");
  std::vector<NoteEvent> events;
  for (std::size_t at = cell.find("<event"); at != std::string::npos; at = cell.find("<event", at + 1)) {
    const std::string event = cell.substr(at, cell.find("</event>", at) - at);
    const std::string tag = event.substr(0, event.find('>') + 1);
    if (tag.find("eventkind=\"5\"") != std::string::npos) continue;
    const std::size_t text = event.rfind("text=\"");
    std::string mainText;
    if (text != std::string::npos) mainText = event.substr(text + 6, event.find('"', text + 6) - text - 6);
    events.push_back({tag, mainText});
  }
  return events;
}

// How many of the first cell's note events hold a typed note (neither empty nor blank).
int typedNotes(const std::string& document) {
  int count = 0;
  for (const NoteEvent& event : firstCellEvents(document)) {
    if (!event.mainText.empty() && event.mainText != "IA") ++count;
  }
  return count;
}

// The document's rows, and how many of them are five-line staves (row type -3).
std::pair<int, int> rowsAndStaves(const std::string& document) {
  const std::string rows = firstBlock(document, "<rowlist>", "</rowlist>");
  return {occurrences(rows, "<row "), occurrences(rows, "type=\"-3\"")};
}

class WalkUnderXvfb : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    toolsMissing_ = std::system(
                        "command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && "
                        "command -v pdfinfo >/dev/null 2>&1 && command -v sox >/dev/null 2>&1") != 0;
    if (toolsMissing_) return;
    // GTK's own allocations outlive main; leak checking is for our code. No session bus here.
    const std::string command =
        std::string("ASAN_OPTIONS=detect_leaks=0 GSETTINGS_BACKEND=memory GDK_SCALE=1 ") +
        "NO_AT_BRIDGE=1 timeout 240 xvfb-run -a -n 310 -s '-screen 0 1024x768x24' '" + VEXNOR_RUN_WALK +
        "' '" + VEXNOR_PROGRAM + "' '" + VEXNOR_ROOT_GRAB + "' '" + VEXNOR_SHIPPED_BASE_DIR + "' '" +
        out().string() + "'";
    status_ = std::system(command.c_str());
  }

  static const test_support::TestFolder& out() {
    static const test_support::TestFolder folder("vexnor-walk");
    return folder;
  }

  void SetUp() override {
    if (toolsMissing_) {
      VEXNOR_MISSING_PREREQUISITE(
          "xvfb-run, xdotool, pdfinfo or sox is not installed (Debian packages xvfb, xauth, xdotool, "
          "poppler-utils and sox); the walk through the real program is not taken");
    }
    ASSERT_TRUE(WIFEXITED(status_));
    ASSERT_EQ(WEXITSTATUS(status_), 0) << fileText(out() / "failure.txt") << "\n"
                                       << fileText(out() / "program.log");
  }

  static std::string step(const std::string& name) { return fileText(out() / name); }

  static bool toolsMissing_;
  static int status_;
};

bool WalkUnderXvfb::toolsMissing_ = false;
int WalkUnderXvfb::status_ = -1;

// Four notes typed on the rhythm's four beats; each undo takes back the last typed note and
// leaves the beats; an inserted bar adds a bar and keeps the notes; the note length menu makes the
// first note an eighth (value code 1); the row group turns into numbered rows and back into
// five-line staves with its four events and the eighth kept.
TEST_F(WalkUnderXvfb, EditsFromKeysAndMenusReachTheSavedDocument) {
  const struct {
    const char* document;
    int typed;  // -1: not checked (a conversion rewrites the events' texts)
    int bars;
    bool eighthFirst;
    bool staves;
  } steps[] = {
      {"03-notes.vxa", 4, 2, false, true},      {"04-undo-once.vxa", 3, 2, false, true},
      {"05-undo-twice.vxa", 2, 2, false, true}, {"06-bar.vxa", 2, 3, false, true},
      {"07-length.vxa", 2, 3, true, true},      {"08-numbered.vxa", -1, 3, true, false},
      {"09-staff.vxa", -1, 3, true, true},
  };
  for (const auto& expected : steps) {
    SCOPED_TRACE(expected.document);
    const std::string document = step(expected.document);
    ASSERT_FALSE(document.empty());
    const std::vector<NoteEvent> events = firstCellEvents(document);
    ASSERT_EQ(events.size(), 4u);
    if (expected.typed >= 0) {
      EXPECT_EQ(typedNotes(document), expected.typed);
    }
    EXPECT_EQ(occurrences(document, "<bar "), expected.bars);
    EXPECT_EQ(events[0].tag.find("link=\"1\"") != std::string::npos, expected.eighthFirst) << events[0].tag;
    EXPECT_EQ(events[1].tag.find("link="), std::string::npos) << events[1].tag;
    const auto [rows, staves] = rowsAndStaves(document);
    EXPECT_GT(rows, 0);
    EXPECT_EQ(staves, expected.staves ? rows : 0);
  }
  // The first two notes stay as typed through both undos.
  const std::vector<NoteEvent> typed = firstCellEvents(step("03-notes.vxa"));
  const std::vector<NoteEvent> kept = firstCellEvents(step("05-undo-twice.vxa"));
  ASSERT_EQ(typed.size(), 4u);
  ASSERT_EQ(kept.size(), 4u);
  EXPECT_EQ(kept[0].mainText, typed[0].mainText);
  EXPECT_EQ(kept[1].mainText, typed[1].mainText);
}

// The quit key ends the program on a saved document without asking, and the next start on the
// saved file shows it under its name.
TEST_F(WalkUnderXvfb, TheSavedFileOpensAgainAfterQuitting) {
  EXPECT_EQ(step("status-first.txt"), "0\n");
  EXPECT_EQ(step("walk.vxa"), step("09-staff.vxa"));
  EXPECT_NE(step("title-reopened.txt").find("walk.vxa"), std::string::npos) << step("title-reopened.txt");
  EXPECT_EQ(step("status.txt"), "0\n") << step("program.log");
}

// The imported score is exported as an A4 PDF that holds its title, and playing it writes sound.
TEST_F(WalkUnderXvfb, TheImportedScoreExportsToPdfAndPlaysIntoTheSoundFile) {
  const std::string pdf = (out() / "walk.pdf").string();
  const auto info = runTool({"pdfinfo", pdf});
  ASSERT_EQ(info.exitCode, 0) << info.output;
  EXPECT_NE(info.output.find("(A4)"), std::string::npos) << info.output;
  EXPECT_EQ(info.output.find("Pages:           0"), std::string::npos) << info.output;
  const auto text = runTool({"pdftotext", pdf, "-"});
  EXPECT_NE(text.output.find("Walk tune"), std::string::npos) << text.output;

  const auto sound = runTool({"sox", (out() / "played.wav").string(), "-n", "stat"});
  ASSERT_EQ(sound.exitCode, 0) << sound.output;
  const std::size_t label = sound.output.find("Maximum amplitude:");
  ASSERT_NE(label, std::string::npos) << sound.output;
  EXPECT_GT(std::atof(sound.output.c_str() + label + 18), 0.01) << sound.output;
}

}  // namespace
}  // namespace vexnor
