// Every note sounds the pitch its row shows: numbered, staff and tablature
// rows in every major key, exported as MIDI and read back by midicsv, against
// keys worked out from note names the way a musician names them (kept apart
// from the program's own tables); and the synthesizer plays middle C at its
// frequency.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/midi_csv_records.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "support/external_tool.h"
#include "support/prerequisites.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;
using test_support::runTool;
using namespace test_support::midi_csv;

// ---- Note names ---------------------------------------------------------------

// Major keys from seven flats to seven sharps.
constexpr int kFewestFifths = -7;
constexpr const char16_t* kKeyNames[] = {u"Cb", u"Gb", u"Db", u"Ab", u"Eb", u"Bb", u"F", u"C",
                                         u"G",  u"D",  u"A",  u"E",  u"B",  u"F#", u"C#"};
const char16_t* keyName(int fifths) { return kKeyNames[fifths - kFewestFifths]; }

constexpr char kLetters[] = "CDEFGAB";
constexpr int kNaturals[] = {0, 2, 4, 5, 7, 9, 11};

// What the key signature does to a letter (0 C to 6 B): sharps are added in
// the order F C G D A E B, flats in the order B E A D G C F.
int signature(int fifths, int letter) {
  const std::string sharps = "FCGDAEB";
  const std::string flats = "BEADGCF";
  const char name = kLetters[letter];
  if (fifths > 0 && sharps.substr(0, static_cast<std::size_t>(fifths)).find(name) != std::string::npos)
    return 1;
  if (fifths < 0 && flats.substr(0, static_cast<std::size_t>(-fifths)).find(name) != std::string::npos)
    return -1;
  return 0;
}

// The MIDI key of a letter in a (scientific) octave, altered: C4 is 60.
int midiKey(int letter, int octave, int alteration) {
  return 12 * (octave + 1) + kNaturals[letter] + alteration;
}

// The MIDI key of a note name such as "E2" or "Bb3".
int midiKeyOf(const std::string& name) {
  const int letter = static_cast<int>(std::string(kLetters).find(name[0]));
  const int alteration = name[1] == '#' ? 1 : (name[1] == 'b' ? -1 : 0);
  return midiKey(letter, name.back() - '0', alteration);
}

// A numbered note: a scale degree (1 to 7) of the major key, its octave dots
// (0 the octave whose letters start at the tonic's in the octave of middle C)
// and its own raise (1) or lowering (2).
int numberedKey(int fifths, int degree, int dots, int accidental) {
  const int tonic = ((fifths * 4) % 7 + 7) % 7;  // each fifth up is four letters up
  const int letters = tonic + degree - 1;
  const int letter = letters % 7;
  const int alteration = signature(fifths, letter) + (accidental == 1 ? 1 : 0) - (accidental == 2 ? 1 : 0);
  return midiKey(letter, 4 + dots + letters / 7, alteration);
}

// A note on a staff: its line or space (a letter in an octave) and the sign
// drawn before its head (0 none, 1 sharp, 2 flat, 3 natural); without a sign
// the key's sharp or flat holds.
int staffKey(int fifths, int letter, int octave, int sign) {
  const int alteration = sign == 1 ? 1 : sign == 2 ? -1 : sign == 3 ? 0 : signature(fifths, letter);
  return midiKey(letter, octave, alteration);
}

// ---- The score --------------------------------------------------------------------

class MidiPitchTest : public test_support::EngineTest {
 protected:
  static constexpr int kThirtySecond = 3;

  void editRow0(const std::function<void(ItemRecord&)>& edit) {
    engine_->change([&](ScoreDocument& doc) { edit(*doc.rows.getItem(0)); });
  }
  // A thirty-second note of the text on row 0, its main part found, then shaped.
  void addNote(int bar, TextView text, int headCount = 1,
               const std::function<void(LayoutNode&)>& shape = {}) {
    engine_->change([&](ScoreDocument& doc) {
      LayoutNode* event = doc.root.getPart(bar)->addNode(0, ElementOps::kAppend, kThirtySecond, 0, 0, 0, 0,
                                                         text, Text(), doc.rows, headCount);
      ASSERT_NE(event, nullptr);
      event->findMainPart();
      if (shape) shape(*event);
    });
  }
  void ensureBars(int count) {
    engine_->change([count](ScoreDocument& doc) {
      while (doc.root.getPartCount() < count) doc.root.insertPart(ElementReader::kAppend, u"4/4");
    });
  }
  // The key as the bar's key property sets it, from the bar's start.
  void setKey(int bar, TextView key) {
    engine_->change([&](ScoreDocument& doc) {
      doc.root.applyBarPropertiesText(
          bar, 0, Text(texts::kBarKeyLabel) + texts::kListKeySeparator + u"0," + Text(key));
    });
  }
  void layOut() {
    engine_->relayoutAllBars();
    EngineTest::layOut();
  }
  // Row 0's notes as midicsv reads them from the exported file.
  std::vector<int> exportedKeys() {
    const fs::path file = folder_ / "pitches.mid";
    EXPECT_TRUE(engine_->exportMidi(fromUtf8(file.string())));
    std::vector<int> keys;
    for (const Note& note : notesOn(readBack(file), 1)) keys.push_back(note.key);
    return keys;
  }

  test_support::TestFolder folder_{"vexnor-midi-pitch"};
};

TEST_F(MidiPitchTest, NumberedRowsSoundTheirDegreesInEveryKeyOctaveAndAccidental) {
  REQUIRE_TOOL("midicsv", "midicsv");
  for (int fifths = -7; fifths <= 7; ++fifths) {
    SCOPED_TRACE(toUtf8(keyName(fifths)));
    SetUp();
    // A bar for each octave from two dots below to two above; in each, every
    // degree plain, raised and lowered.
    ensureBars(5);
    std::vector<int> expected;
    for (int bar = 0; bar < 5; ++bar) {
      const int dots = bar - 2;
      setKey(bar, keyName(fifths));
      for (int degree = 1; degree <= 7; ++degree) {
        for (int accidental = 0; accidental <= 2; ++accidental) {
          addNote(bar, numbers::formatInt(degree), 1, [&](LayoutNode& event) {
            event.mainPart->level = dots;
            event.mainPart->accidental = accidental;
          });
          expected.push_back(numberedKey(fifths, degree, dots, accidental));
        }
      }
    }
    layOut();
    EXPECT_EQ(exportedKeys(), expected);
  }
}

TEST_F(MidiPitchTest, StaffRowsSoundTheLineTheKeyAndTheSignThePageDraws) {
  REQUIRE_TOOL("midicsv", "midicsv");
  for (const char16_t* clef : {texts::kClefTreble, texts::kClefBass}) {
    for (int fifths = -7; fifths <= 7; ++fifths) {
      SCOPED_TRACE(toUtf8(clef) + " " + toUtf8(keyName(fifths)));
      SetUp();
      editRow0([clef](ItemRecord& row) {
        row.type = ItemRecord::kStaffType;
        row.clef = clef;
      });
      // A bar for each accidental code a head can carry (none, raise, lower);
      // in each, the seven letters in three octaves, each once so that no
      // sign carries on within the bar.
      ensureBars(3);
      struct Written {
        int letter;
        int octave;
      };
      std::vector<Written> written;
      for (int code = 0; code <= 2; ++code) {
        setKey(code, keyName(fifths));
        // The cell's clef, as a stored document holds it.
        engine_->change([&](ScoreDocument& doc) { doc.root.getPart(code)->getRecord(0)->headerText = clef; });
        for (int octave = 3; octave <= 5; ++octave) {
          for (int letter = 0; letter < 7; ++letter) {
            addNote(code, numbers::formatInt(letter + 1), 1, [&](LayoutNode& event) {
              event.mainPart->level = octave - 4;
              event.mainPart->accidental = code;
              event.rebuildAsPositions(clef, u"", u"", 36.0f);
            });
            written.push_back({letter, octave});
          }
        }
      }
      layOut();
      std::vector<int> expected;
      std::size_t next = 0;
      engine_->read([&](const ScoreDocument& doc) {
        for (int bar = 0; bar < 3; ++bar) {
          for (const auto& event : doc.root.getPart(bar)->getRecord(0)->events) {
            for (const auto& part : event->parts) {
              if (part->nameText != texts::kNoteHeadText || next >= written.size()) continue;
              const Written& w = written[next++];
              expected.push_back(staffKey(fifths, w.letter, w.octave, part->accidentalShown));
            }
          }
        }
      });
      ASSERT_EQ(next, written.size());
      EXPECT_EQ(exportedKeys(), expected);
    }
  }
}

TEST_F(MidiPitchTest, TablatureRowsSoundTheFretOnItsString) {
  REQUIRE_TOOL("midicsv", "midicsv");
  // Dropped D, lowest string first as the tuning text lists them.
  const std::vector<std::string> strings = {"D2", "A2", "D3", "G3", "B3", "E4"};
  editRow0([](ItemRecord& row) {
    row.type = -2;
    row.tuning = u"D2 A2 D3 G3 B3 E4";
  });
  std::vector<int> expected;
  int bar = 0;
  int inBar = 0;
  for (std::size_t string = 0; string < strings.size(); ++string) {
    for (const int fret : {0, 1, 5, 12}) {
      // One head per string, lowest string first; only this string is played.
      Text heads;
      for (std::size_t s = 0; s < strings.size(); ++s) {
        if (s > 0) heads += texts::kPitchListSeparator;
        heads += s == string ? numbers::formatInt(fret) : Text(texts::kPlaceholderHeadText);
      }
      if (inBar == 16) {
        ++bar;
        inBar = 0;
      }
      addNote(bar, heads, static_cast<int>(strings.size()));
      ++inBar;
      expected.push_back(midiKeyOf(strings[string]) + fret);
    }
  }
  layOut();
  EXPECT_EQ(exportedKeys(), expected);
}

// ---- Playback ------------------------------------------------------------------------

// The frequency of the strongest spectrum line that sox finds in the file
// (`stat -freq` prints one "frequency level" line per bin of each window).
double dominantFrequency(const fs::path& wave) {
  const test_support::ToolRun run = runTool({"sox", wave.string(), "-n", "stat", "-freq"});
  EXPECT_EQ(run.exitCode, 0) << run.output.substr(0, 500);
  std::istringstream lines(run.output);
  double best = 0.0;
  double strongest = -1.0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    double frequency = 0.0;
    double level = 0.0;
    std::string rest;
    if (!(fields >> frequency >> level) || (fields >> rest)) continue;
    if (level > strongest) {
      strongest = level;
      best = frequency;
    }
  }
  return best;
}

TEST_F(MidiPitchTest, FluidSynthPlaysMiddleCAtItsFrequency) {
  REQUIRE_TOOL("fluidsynth", "fluidsynth");
  REQUIRE_TOOL("sox", "sox");
  const fs::path font = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  if (!fs::exists(font)) VEXNOR_MISSING_PREREQUISITE("the sound font of Debian package timgm6mb-soundfont");
  setKey(0, u"C");
  // A flute, whose fundamental is its strongest line; the sound font's piano
  // is strongest an octave off.
  editRow0([](ItemRecord& row) { row.program = u"73"; });
  const bool added = engine_->change([](ScoreDocument& doc) {
    return doc.root.getPart(0)->addNodeDefault(0, ElementOps::kAppend, -2, 0, 0, 0, 0, u"1", Text(),
                                               doc.rows) != nullptr;
  });
  ASSERT_TRUE(added);
  layOut();
  const fs::path midi = folder_ / "middle-c.mid";
  ASSERT_TRUE(engine_->exportMidi(fromUtf8(midi.string())));
  const std::vector<Note> notes = notesOn(readBack(midi), 1);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes.front().key, 60);
  const fs::path wave = folder_ / "middle-c.wav";
  const test_support::ToolRun run = runTool({"fluidsynth", "-ni", "-q", "-g", "1", "-r", "22050", "-F",
                                             wave.string(), font.string(), midi.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const double frequency = dominantFrequency(wave);
  // Within a semitone of 261.6 Hz: a fault of a few semitones or an octave shows.
  EXPECT_GT(frequency, 261.6 / std::pow(2.0, 1.0 / 12.0));
  EXPECT_LT(frequency, 261.6 * std::pow(2.0, 1.0 / 12.0));
}

}  // namespace
}  // namespace vexnor
