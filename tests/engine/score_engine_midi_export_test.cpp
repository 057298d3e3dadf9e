// The score written as a MIDI file, read back by midicsv (a parser that
// shares no code with ours): tracks and channels, notes with their onsets and
// lengths, tempo events, the playback file's freshness and its start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/document_counts.h"
#include "engine/document_file_names.h"
#include "engine/engine_fixture.h"
#include "engine/engine_texts.h"
#include "engine/midi_csv_records.h"
#include "foundation/common_util.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "support/external_tool.h"
#include "support/prerequisites.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;
using test_support::findProgram;
using test_support::runTool;
using namespace test_support::midi_csv;

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MidiExportTest : public test_support::EngineTest {
 protected:
  // A quarter note ("1" to "7", "0" a rest) appended to the row's cell.
  // The event is read only through the engine's doors.
  const LayoutNode* addNote(int bar, int row, TextView text, int valueCode = 0, int zeroKind = 0) {
    return engine_->change([&](ScoreDocument& doc) {
      return doc.root.getPart(bar)->addNodeDefault(row, ElementOps::kAppend, valueCode, 0, 0, 0, zeroKind,
                                                   text, Text(), doc.rows);
    });
  }
  // The same note with a part of the kind and text added (a tie's end, a text mark).
  void addNoteWithPart(int bar, int row, TextView text, int partKind, TextView partText, int valueCode = 0) {
    engine_->change([&](ScoreDocument& doc) {
      doc.root.getPart(bar)
          ->addNodeDefault(row, ElementOps::kAppend, valueCode, 0, 0, 0, 0, text, Text(), doc.rows)
          ->addPart(LayoutNode::kAppend, partKind, 0, 0, partText);
    });
  }
  // Rows until the score has count rows, each with one note in bar 0.
  void makePlayableRows(int count) {
    while (test_support::documentRowCount(*engine_) < count)
      engine_->insertRowWithCells(test_support::documentRowCount(*engine_), 0, 0, u"", u"", u"", 0, 0, u"");
    for (int row = 0; row < count; ++row) addNote(0, row, u"1");
    layOut();
  }
  // Every bar measured again, as the edits that add events do.
  void layOut() {
    engine_->relayoutAllBars();
    EngineTest::layOut();
  }
  fs::path exported() {
    const fs::path file = folder_ / "score.mid";
    EXPECT_TRUE(engine_->exportMidi(fromUtf8(file.string())));
    return file;
  }

  test_support::TestFolder folder_{"vexnor-midi-export"};
};

TEST_F(MidiExportTest, RowsTakeChannelsAroundTheDrumChannelInSixteenTracks) {
  REQUIRE_TOOL("midicsv", "midicsv");
  struct Case {
    int rows;
    std::set<int> channels;
  };
  const Case cases[] = {
      {3, {1, 2, 3}},
      {9, {1, 2, 3, 4, 5, 6, 7, 8, 10}},
      // The fifteenth playable row finds no channel left.
      {15, {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    SetUp();
    makePlayableRows(c.rows);
    const std::vector<CsvRecord> records = readBack(exported());
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front(), (CsvRecord{"0", "0", "Header", "1", "16", "480"}));
    EXPECT_EQ(std::count_if(records.begin(), records.end(),
                            [](const CsvRecord& r) { return r.size() > 2 && r[2] == "Start_track"; }),
              16);
    EXPECT_EQ(std::count_if(records.begin(), records.end(),
                            [](const CsvRecord& r) { return r.size() > 2 && r[2] == "End_track"; }),
              16);
    EXPECT_EQ(channelsWithNotes(records), c.channels);
  }
}

TEST_F(MidiExportTest, AnEmptyRowSharesItsTrackWithTheNextRow) {
  REQUIRE_TOOL("midicsv", "midicsv");
  // Row 0 stays empty; row 1 plays on the channel row 0 opened.
  addNote(0, 1, u"1");
  layOut();
  const std::vector<CsvRecord> records = readBack(exported());
  EXPECT_EQ(channelsWithNotes(records), (std::set<int>{1}));
}

TEST_F(MidiExportTest, NotesKeepTheirOnsetsAndLengthsWithTiesAndGraceNotes) {
  REQUIRE_TOOL("midicsv", "midicsv");
  // Bar 0: C, D tied to D, E. Bar 1: a grace G before G (a half), then A (a
  // half) followed by a grace B that sounds after it.
  addNote(0, 0, u"1");
  addNoteWithPart(0, 0, u"2", 1, u"");
  addNoteWithPart(0, 0, u"2", -1, u"");
  addNote(0, 0, u"3");
  const LayoutNode* before = addNote(1, 0, u"5", 1, 1);
  addNote(1, 0, u"5", -1);
  addNote(1, 0, u"6", -1);
  const LayoutNode* after = addNote(1, 0, u"7", 2, 2);
  layOut();
  const std::vector<Note> notes = notesOn(readBack(exported()), 1);
  const int c = notes.empty() ? 0 : notes.front().key;
  // Grace notes take their plain length from their neighbours.
  const auto [beforeCode, afterCode] = engine_->read([&](const ScoreDocument&) {
    return std::pair{before->valueCode, after->valueCode};
  });
  const int graceBefore = LayoutNode::baseLength(beforeCode) * 480 / 128;
  const int graceAfter = LayoutNode::baseLength(afterCode) * 480 / 128;
  const std::vector<Note> expected = {
      {c, 0, 480},
      {c + 2, 480, 960},
      {c + 4, 1440, 480},
      {c + 7, 1920, graceBefore},
      {c + 7, 1920 + graceBefore, 960 - graceBefore},
      {c + 9, 2880, 960 - graceAfter},
      {c + 11, 3840 - graceAfter, graceAfter},
  };
  EXPECT_EQ(notes, expected);
}

TEST_F(MidiExportTest, ATieOntoAnotherNoteWritesBoth) {
  REQUIRE_TOOL("midicsv", "midicsv");
  addNoteWithPart(0, 0, u"1", 1, u"");
  addNoteWithPart(0, 0, u"2", -1, u"");
  layOut();
  const std::vector<Note> notes = notesOn(readBack(exported()), 1);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].length, 480);
  EXPECT_EQ(notes[1].onset, 480);
}

TEST_F(MidiExportTest, TempoTextOpensEveryTrackAndMarksComeBeforeTheirNotes) {
  REQUIRE_TOOL("midicsv", "midicsv");
  engine_->change([](ScoreDocument& doc) { doc.docTexts[texts::kTempoTextIndex] = u"4=90"; });
  addNote(0, 0, u"1");
  addNoteWithPart(0, 0, u"2", LayoutNode::kTextKind, u"tempo:4=60");
  // The row's last note: its mark would change nothing that follows.
  addNoteWithPart(kBarCount - 1, 0, u"3", LayoutNode::kTextKind, u"tempo:4=30", -2);
  layOut();
  const std::vector<CsvRecord> records = readBack(exported());
  std::map<int, std::vector<std::pair<int, int>>> tempos;  // track -> (time, microseconds)
  for (const CsvRecord& r : records)
    if (r.size() >= 4 && r[2] == "Tempo") tempos[numberAt(r, 0)].push_back({numberAt(r, 1), numberAt(r, 3)});
  ASSERT_EQ(tempos.size(), 16u);
  EXPECT_EQ(tempos[1], (std::vector<std::pair<int, int>>{{0, 666666}, {480, 1000000}}));
  for (int track = 2; track <= 16; ++track)
    EXPECT_EQ(tempos[track], (std::vector<std::pair<int, int>>{{0, 666666}})) << track;
}

TEST_F(MidiExportTest, TheRowKeyAndTranspositionRaiseEveryPitch) {
  REQUIRE_TOOL("midicsv", "midicsv");
  addNote(0, 0, u"1");
  addNote(1, 0, u"1");
  engine_->change([](ScoreDocument& doc) { doc.root.getPart(1)->getRecord(0)->numberText = u"2"; });
  layOut();
  const std::vector<Note> notes = notesOn(readBack(exported()), 1);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[1].key - notes[0].key, 2);
}

TEST_F(MidiExportTest, FluidSynthPlaysTheFile) {
  REQUIRE_TOOL("fluidsynth", "fluidsynth");
  const fs::path font = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  if (!fs::exists(font)) VEXNOR_MISSING_PREREQUISITE("the sound font of Debian package timgm6mb-soundfont");
  addNote(0, 0, u"1");
  addNote(0, 0, u"5", -1);
  layOut();
  const fs::path wave = folder_ / "score.wav";
  const test_support::ToolRun run =
      runTool({"fluidsynth", "-ni", "-q", "-F", wave.string(), font.string(), exported().string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::error_code error;
  // A header alone is 44 bytes; three quarters at 120 a minute are far more.
  EXPECT_GT(fs::file_size(wave, error), 44'000u);
}

// ---- The playback file ----------------------------------------------------------

class PlaybackFileTest : public MidiExportTest {
 protected:
  Text playbackPath() const { return fromUtf8((folder_ / "playback.mid").string()); }
  void spoil() { std::ofstream(toUtf8(playbackPath()), std::ios::binary) << "old"; }
  std::string content() const { return readFile(toUtf8(playbackPath())); }
};

TEST_F(PlaybackFileTest, IsReusedOnlyWhileNoEditCameAfterIt) {
  addNote(0, 0, u"1");
  layOut();
  ASSERT_TRUE(engine_->writePlaybackFile(playbackPath()));
  EXPECT_TRUE(content().starts_with("MThd"));
  spoil();
  ASSERT_TRUE(engine_->writePlaybackFile(playbackPath()));
  EXPECT_EQ(content(), "old") << "fresh: reused";
  engine_->markChanged();
  ASSERT_TRUE(engine_->writePlaybackFile(playbackPath()));
  EXPECT_TRUE(content().starts_with("MThd"));
}

TEST_F(PlaybackFileTest, AUserExportElsewhereLeavesItStale) {
  engine_->markChanged();
  ASSERT_TRUE(engine_->exportMidi(fromUtf8((folder_ / "mine.mid").string())));
  spoil();
  ASSERT_TRUE(engine_->writePlaybackFile(playbackPath()));
  EXPECT_TRUE(content().starts_with("MThd"));
}

TEST_F(PlaybackFileTest, NewAndOpenMakeItStale) {
  const Text document = fromUtf8((folder_ / "doc.vxn").string());
  ASSERT_TRUE(engine_->saveDocument(document));
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(engine_->writePlaybackFile(playbackPath()));
    spoil();
    if (step == 0) {
      engine_->newDocument();
    } else {
      engine_->loadDocument(document);
    }
    ASSERT_TRUE(engine_->writePlaybackFile(playbackPath()));
    EXPECT_TRUE(content().starts_with("MThd"));
  }
}

TEST_F(PlaybackFileTest, PlayAndSaveEachWriteTheirOwnFile) {
  addNote(0, 0, u"1");
  layOut();
  const fs::path document = folder_ / "doc.vxn";
  for (const bool playFirst : {true, false}) {
    SCOPED_TRACE(playFirst);
    engine_->markChanged();
    if (playFirst) {
      engine_->postMessage(ScoreEngine::kPlaybackCode, playbackPath(), Text());
      turns(1);
    }
    ASSERT_TRUE(engine_->saveDocument(fromUtf8(document.string())));
    if (!playFirst) {
      engine_->postMessage(ScoreEngine::kPlaybackCode, playbackPath(), Text());
      turns(1);
    }
    EXPECT_TRUE(readFile(document).starts_with("<document")) << readFile(document).substr(0, 20);
    EXPECT_TRUE(content().starts_with("MThd"));
    EXPECT_EQ(engine_->playbackFile().path, playbackPath());
    EXPECT_EQ(engine_->documentPath(), fromUtf8(document.string()));
  }
  const std::vector<int> events = window_.events();
  EXPECT_EQ(std::count(events.begin(), events.end(), ScoreEngine::kPlaybackNotification), 2);
}

TEST_F(PlaybackFileTest, AnEmptyPathMeansTheFileInTheUserDataFolder) {
  engine_->postCode(ScoreEngine::kPlaybackCode);
  turns(1);
  const Text expected = DocumentFileNames::playbackPath(state_->userDataDir);
  EXPECT_EQ(engine_->playbackFile().path, expected);
  EXPECT_TRUE(readFile(toUtf8(expected)).starts_with("MThd"));
}

TEST_F(PlaybackFileTest, StartsAtTheAnchorsShareOfThePiece) {
  for (int bar = 0; bar < kBarCount; ++bar)
    for (int i = 0; i < 4; ++i) addNote(bar, 0, u"1");
  layOut();
  const std::int64_t total = engine_->read([](const ScoreDocument& doc) { return doc.totalLength; });
  ASSERT_GT(total, 0);
  const std::int64_t barLength =
      engine_->read([](const ScoreDocument& doc) { return doc.root.getPart(0)->contentLength; });
  struct Case {
    int bar;
    int row;
    int event;
    std::int64_t start;
  };
  const Case cases[] = {
      {-1, -1, -1, 0},
      {0, 0, 0, 0},
      {2, 0, 0, 2 * barLength * 10000 / total},
      {2, 0, 3, (2 * barLength + 3 * 128) * 10000 / total},
      // A bar alone: the events of no cell count.
      {1, -1, -1, barLength * 10000 / total},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bar * 100 + c.event);
    engine_->change([](ScoreDocument& doc) { doc.selection.clear(); });
    if (c.bar >= 0) engine_->selectPosition(c.bar, c.row, c.event, -1, -1);
    EXPECT_EQ(engine_->playbackStartOfSelection(), c.start);
  }
  engine_->change([](ScoreDocument& doc) { doc.totalLength = 0; });
  EXPECT_EQ(engine_->playbackStartOfSelection(), 0) << "no length: the start";
}

// A text-notation file imported through the import step, then played: the
// steps from the tonic and the lengths written beside the fixture.
TEST_F(MidiExportTest, AnImportedTextNotationFilePlaysItsNotesInOrder) {
  REQUIRE_TOOL("midicsv", "midicsv");
  const fs::path source = folder_ / "scale.abc";
  // C D E F in quarters, G a half, then a half rest; an octave up, a' a half.
  std::ofstream(source) << "X:1\nL:1/4\nV:1 clef=treble\n[V:1] C D E F | G2 z2 | c2 c'2 |\n";
  ASSERT_TRUE(engine_->runImport(u"Text", fromUtf8(source.string())));
  layOut();
  const std::vector<Note> notes = notesOn(readBack(exported()), 1);
  ASSERT_EQ(notes.size(), 7u);
  // The file gives no key, so the score's C holds: its C is middle C.
  EXPECT_EQ(notes.front().key, 60);
  const int tonic = notes.front().key;
  std::vector<Note> relative;
  for (const Note& n : notes) relative.push_back({n.key - tonic, n.onset, n.length});
  EXPECT_EQ(relative, (std::vector<Note>{{0, 0, 480},
                                         {2, 480, 480},
                                         {4, 960, 480},
                                         {5, 1440, 480},
                                         {7, 1920, 960},
                                         {12, 3840, 960},
                                         {24, 4800, 960}}));
}

}  // namespace
}  // namespace vexnor
