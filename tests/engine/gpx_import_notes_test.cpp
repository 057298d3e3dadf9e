// Every note of a Guitar Pro 6 file arrives and sounds where its string and
// fret put it: the score document of each fixture is read by an independent
// reader (Python's ElementTree, run as a process), which lists the keys each
// voice of each track should sound; the imported score is exported as MIDI
// and read back by midicsv.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/gp6/gpx_importer.h"
#include "engine/gpx_score_xml.h"
#include "engine/midi_csv_records.h"
#include "engine/score_engine.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "support/external_tool.h"
#include "support/prerequisites.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

namespace g = gp6_test;
namespace csv = test_support::midi_csv;

// The tunings the import documents, as MIDI keys, lowest string first.
constexpr char kSixStrings[] = "40,45,50,55,59,64";
constexpr char kFourStrings[] = "40,45,50,55";
constexpr int kRowsPerTrack = 8;
constexpr int kVoiceSlots = 4;
constexpr int kDrumChannel = 9;
constexpr int kChannels = 16;

using Chord = std::vector<int>;
// Track and voice.
using VoiceKey = std::pair<int, int>;

struct Expected {
  std::map<VoiceKey, std::vector<Chord>> chords;
  // Tracks with notes that have no pitch to read, and how many.
  std::map<int, int> silent;
};

std::string dataPath(const std::string& name) { return std::string(VEXNOR_TEST_DATA) + "/gp6/" + name; }

Expected readExpected(const std::string& gpif) {
  const test_support::ToolRun run =
      test_support::runTool({"python3", std::string(VEXNOR_TEST_DATA) + "/../tools/read_gpif_notes.py", gpif,
                             kSixStrings, kFourStrings});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  Expected out;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string tag;
    int track = 0;
    in >> tag >> track;
    if (tag == "S") {
      in >> out.silent[track];
      continue;
    }
    int voice = 0;
    in >> voice;
    Chord chord;
    for (int key = 0; in >> key;) chord.push_back(key);
    out.chords[{track, voice}].push_back(chord);
  }
  return out;
}

// The notes of a channel grouped by onset, each group's keys sorted.
std::vector<Chord> chordsOn(const std::vector<csv::CsvRecord>& records, int channel) {
  std::map<int, Chord> byOnset;
  for (const csv::Note& note : csv::notesOn(records, channel)) byOnset[note.onset].push_back(note.key);
  std::vector<Chord> out;
  for (auto& [onset, keys] : byOnset) {
    std::sort(keys.begin(), keys.end());
    out.push_back(keys);
  }
  return out;
}

std::string text(const std::vector<Chord>& chords) {
  std::string out;
  for (const Chord& chord : chords) {
    out += out.empty() ? "" : " | ";
    for (std::size_t i = 0; i < chord.size(); ++i) out += (i == 0 ? "" : " ") + std::to_string(chord[i]);
  }
  return out;
}

std::vector<Chord> shifted(std::vector<Chord> chords, int by) {
  for (Chord& chord : chords)
    for (int& key : chord) key += by;
  return chords;
}

class GpxImportNotesTest : public test_support::EngineTest {
 protected:
  GpxImportStatus importFixture(const std::string& name) {
    std::ifstream in(dataPath(name), std::ios::binary);
    const g::Bytes score{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::filesystem::path file = folder_.path() / "score.gpx";
    const g::Bytes bytes = g::compress(g::storedContainer({{"score.gpif", score}}));
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    GpxImporter importer(*engine_);
    const GpxImportStatus status =
        importer.importFile(fromUtf8(file.string()), [this] { engine_->applyDocumentSettings(); });
    silentTracks_ = importer.silentTracks();
    engine_->applyFonts();
    engine_->relayoutAllBars();
    layOut();
    return status;
  }

  // The channel each playable row plays on, as the export hands them out:
  // rows in order, the drum channel left free.
  std::map<int, int> channelsOfRows() {
    return engine_->read([](const ScoreDocument& doc) {
      std::map<int, int> out;
      int channel = 0;
      for (int r = 0; r < doc.rows.itemCount(); ++r) {
        const ItemRecord& row = *doc.rows.getItem(r);
        if (ItemRecord::isTypeOneOrThree(row.type)) continue;
        bool playable = false;
        for (int b = 0; b < doc.root.getPartCount(); ++b) {
          const ElementRecord* cell = doc.root.getPart(b)->getRecord(r);
          playable = playable || (cell != nullptr && !cell->isEmpty);
        }
        if (!playable) continue;
        if (++channel == kDrumChannel) ++channel;
        if (channel >= kChannels) break;
        out[r] = channel;
      }
      return out;
    });
  }

  std::vector<csv::CsvRecord> exported() {
    const std::filesystem::path midi = folder_.path() / "score.mid";
    EXPECT_TRUE(engine_->exportMidi(fromUtf8(midi.string())));
    return csv::readBack(midi);
  }

  // A middle C on a numbered row of the fixture's score: the key the export
  // gives it, less 60. The notation rows of an import sound their pitches
  // through the same key formula, which the import does not own.
  int numberedOffset() {
    engine_->change([](ScoreDocument& doc) {
      doc.root.getPart(0)->addNodeDefault(0, ElementOps::kAppend, 0, 0, 0, 0, 0, u"1", Text(), doc.rows);
    });
    engine_->relayoutAllBars();
    const std::filesystem::path midi = folder_.path() / "middle-c.mid";
    EXPECT_TRUE(engine_->exportMidi(fromUtf8(midi.string())));
    const std::vector<csv::Note> notes = csv::notesOn(csv::readBack(midi), 1);
    return notes.empty() ? 0 : notes.front().key - 60;
  }

  test_support::TestFolder folder_{"vexnor-gpx-notes"};
  std::vector<Text> silentTracks_;
};

TEST_F(GpxImportNotesTest, EveryNoteArrivesOnBothRowsOfItsVoice) {
  REQUIRE_TOOL("midicsv", "midicsv");
  REQUIRE_TOOL("python3", "python3");
  struct Case {
    const char* file;
    std::vector<std::string> silent;
  };
  const std::vector<Case> cases = {
      {"import.gpif", {}},
      {"voices.gpif", {}},
      {"silent.gpif", {"Voice"}},
      {"slots.gpif", {}},
  };
  const int numbered = numberedOffset();
  // The tablature rows' key base, measured the same way on the first case's
  // low E string: every string and fret must then follow it.
  std::optional<int> tablature;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SetUp();
    const Expected expected = readExpected(dataPath(c.file));
    ASSERT_EQ(importFixture(c.file), GpxImportStatus::imported);
    const std::vector<csv::CsvRecord> records = exported();
    const std::map<int, int> channels = channelsOfRows();

    std::map<VoiceKey, std::vector<Chord>> tablatureChords;
    std::map<VoiceKey, std::vector<Chord>> notationChords;
    for (const auto& [row, channel] : channels) {
      const VoiceKey key{row / kRowsPerTrack, row % kVoiceSlots};
      auto& into = row % kRowsPerTrack < kVoiceSlots ? tablatureChords : notationChords;
      into[key] = chordsOn(records, channel);
    }
    for (const auto& [voice, chords] : expected.chords) {
      SCOPED_TRACE("track " + std::to_string(voice.first) + " voice " + std::to_string(voice.second));
      EXPECT_EQ(text(notationChords[voice]), text(shifted(chords, numbered)));
      const std::vector<Chord>& played = tablatureChords[voice];
      if (!tablature && !played.empty() && !played.front().empty())
        tablature = played.front().front() - chords.front().front();
      EXPECT_EQ(text(played), text(shifted(chords, tablature.value_or(0))));
    }
    // No row sounds what the file does not hold.
    for (const auto& [voice, chords] : notationChords) {
      if (!expected.chords.contains(voice)) {
        EXPECT_EQ(text(chords), "") << voice.first << " " << voice.second;
      }
    }
    std::vector<std::string> silent;
    for (const Text& name : silentTracks_) silent.push_back(toUtf8(name));
    EXPECT_EQ(silent, c.silent);
    EXPECT_EQ(expected.silent.size(), c.silent.size());
  }
}

}  // namespace
}  // namespace vexnor
