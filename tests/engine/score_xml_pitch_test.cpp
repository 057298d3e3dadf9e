// Score XML files imported through the engine's import step and exported as
// MIDI sound the pitches that an independent reader of the same file (a
// Python ElementTree script, run as a process) finds in them: scales in all
// fifteen major keys on two staves, transposing parts beside a piano at
// concert pitch, and a measure that mixes accidentals and ties.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/document_fixture.h"
#include "engine/midi_csv_records.h"
#include "foundation/path_text.h"
#include "support/external_tool.h"
#include "support/prerequisites.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;
using namespace test_support::midi_csv;

// The notes the reader script prints (onset, length, key a line), in onset and key order.
std::vector<Note> sourceNotes(const fs::path& file) {
  const std::string script = std::string(VEXNOR_TEST_DATA) + "/../tools/read_score_pitches.py";
  const test_support::ToolRun run = test_support::runTool({"python3", script, file.string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::vector<Note> notes;
  std::istringstream lines(run.output);
  for (Note n{}; lines >> n.onset >> n.length >> n.key;) notes.push_back(n);
  std::sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) {
    return a.onset != b.onset ? a.onset < b.onset : a.key < b.key;
  });
  return notes;
}

class ScoreXmlPitchTest : public test_support::DocumentTest {
 protected:
  std::vector<Note> importedAndExported(const fs::path& file) {
    engine_->postMessage(ScoreEngine::kImportCode, u"XML", fromPath(file));
    turns(3);
    EXPECT_TRUE(overlay_.texts().empty());
    const fs::path midi = folder_.path() / "score.mid";
    EXPECT_TRUE(engine_->exportMidi(fromUtf8(midi.string())));
    return notesOfAllChannels(readBack(midi));
  }
};

TEST_F(ScoreXmlPitchTest, ImportedScoresSoundWhatTheFileWrites) {
  REQUIRE_TOOL("midicsv", "midicsv");
  REQUIRE_TOOL("python3", "python3");
  for (const char* name :
       {"scales-in-fifteen-keys.xml", "transposing-parts.xml", "accidentals-and-ties.xml"}) {
    SCOPED_TRACE(name);
    restart();
    const fs::path file = fs::path(VEXNOR_TEST_DATA) / "musicxml" / name;
    const std::vector<Note> expected = sourceNotes(file);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(importedAndExported(file), expected);
  }
}

}  // namespace
}  // namespace vexnor
