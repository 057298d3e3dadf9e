// A score XML file imported through the engine's import step (code 63): the
// converted score becomes the open score, its MIDI export, read back by
// midicsv, plays the notes the file holds, and a refused or hostile file
// leaves the open score as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "engine/document_counts.h"
#include "engine/document_fixture.h"
#include "engine/engine_texts.h"
#include "engine/midi_csv_records.h"
#include "foundation/path_text.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "support/hostile_xml.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;
using namespace test_support::midi_csv;
using test_support::findProgram;

// Writes small score XML texts or takes fixture files, imports them through the engine's message
// queue and checks the open score, its MIDI export and the messages shown. The string builders
// nest: pitch goes into note, notes into measure, measures into score, which importBytes writes to
// a file and imports. For playback, the exported notes are compared with hand-written lists or
// with sourceNotes, which reads the same file without the engine. The later tests import broken,
// oversized or odd files.
constexpr int kQuarter = 480;  // divisions of the fixtures, and MIDI ticks

// Puts the part list in front of the parts; each part id has to appear in both.
std::string scoreOf(const std::string& parts, const std::string& partList) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"3.1\"><part-list>" +
         partList + "</part-list>" + parts + "</score-partwise>";
}

// One part of the measures given, named Flute.
std::string score(const std::string& measures) {
  // With no measures this still gives a well-formed file, which the refusal test uses.
  return scoreOf("<part id=\"P1\">" + measures + "</part>",
                 "<score-part id=\"P1\"><part-name>Flute</part-name></score-part>");
}

// Every measure states its divisions and a 4/4 time again, so any of them can come first. A full
// one lasts 4 x 480 = 1920. The extra attributes follow the time element, so a second time given
// there comes after the usual one.
std::string measure(const std::string& content, const std::string& attributes = "") {
  return "<measure><attributes><divisions>480</divisions><time><beats>4</beats><beat-type>4</beat-type></"
         "time>" +
         attributes + "</attributes>" + content + "</measure>";
}

// The alter element is written only when it is not 0, and stands between step and octave.
std::string pitch(const std::string& step, int octave, int alter) {
  return "<pitch><step>" + step + "</step>" +
         (alter != 0 ? "<alter>" + std::to_string(alter) + "</alter>" : "") + "<octave>" +
         std::to_string(octave) + "</octave></pitch>";
}

// The extra elements come after the duration; ties, staff numbers and lyrics are passed in this
// way.
std::string note(const std::string& step, int octave, int duration, const std::string& extra = "",
                 int alter = 0) {
  return "<note>" + pitch(step, octave, alter) + "<duration>" + std::to_string(duration) + "</duration>" +
         extra + "</note>";
}

// The chord mark makes the note start together with the one written before it, so it has to follow
// an ordinary note.
std::string chordNote(const std::string& step, int octave, int duration) {
  return "<note><chord/>" + pitch(step, octave, 0) + "<duration>" + std::to_string(duration) +
         "</duration></note>";
}

std::string rest(int duration) {
  return "<note><rest/><duration>" + std::to_string(duration) + "</duration></note>";
}

// Three notes in the time of two eighths: each lasts 480 / 3 = 160, and three of them fill one
// quarter.
std::string triplet(const std::string& step, const std::string& notations = "") {
  return note(step, 4, kQuarter / 3,
              "<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes>"
              "</time-modification>" +
                  notations);
}

class ScoreXmlImportStepTest : public test_support::DocumentTest {
 protected:
  // Saving gives the open score a path and clears its modified flag; the refusal test checks that
  // both survive. The overlay is emptied so that later only texts from the import are counted.
  void SetUp() override {
    DocumentTest::SetUp();
    ASSERT_TRUE(engine_->saveDocument(pathOf("open.vxn")));
    overlay_.clear();
  }
  Text documentText() { return engine_->serialiseState(); }
  // The import message as the window posts it, and the re-layout it asks for.
  void importFile(TextView path) {
    engine_->postMessage(ScoreEngine::kImportCode, u"XML", Text(path));
    turns(3);
  }
  // The same file is overwritten for every case.
  void importBytes(const std::string& bytes) {
    writeBytes(pathOf("in.musicxml"), bytes);
    importFile(pathOf("in.musicxml"));
  }
  // Every sounding note of the exported MIDI file, in onset and key order.
  std::vector<Note> exportedNotes() {
    // Exports to the test's own folder and reads the file back with an outside program, so a test
    // has to call requireMidicsv before it comes here.
    const fs::path file = folder_.path() / "score.mid";
    EXPECT_TRUE(engine_->exportMidi(fromUtf8(file.string())));
    return notesOfAllChannels(readBack(file));
  }
  void requireMidicsv() {
    if (!findProgram("midicsv"))
      VEXNOR_MISSING_PREREQUISITE(
          "midicsv is not installed (Debian package midicsv, in scripts/packages.txt)");
  }
};

TEST_F(ScoreXmlImportStepTest, TheImportedScoreBecomesTheOpenScore) {
  const fs::path file = fs::path(VEXNOR_TEST_DATA) / "musicxml" / "synth-8.xml";
  importFile(fromPath(file));
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(overlay_.texts().empty()) << toUtf8(overlay_.texts().front());
  // Two staves, each a head row and three voice rows; eight bars.
  ASSERT_EQ(test_support::documentRowCount(*engine_), 8);
  engine_->read([](const ScoreDocument& doc) {
    EXPECT_EQ(doc.root.getPartCount(), 8);
    EXPECT_EQ(doc.rows.getItem(0)->name, u"Piano");
    EXPECT_EQ(doc.docTexts[0], u"Synthetic 8");
  });
  // The imported score does not take over the path of the score that was open, and it counts as
  // modified until it is saved.
  EXPECT_TRUE(engine_->documentPath().empty());
  EXPECT_TRUE(engine_->isModified());
  EXPECT_GT(engine_->read([](const ScoreDocument& doc) { return doc.renderer.getPageCount(); }), 0);

  // Saved and opened again, the score is the same.
  const Text imported = documentText();
  ASSERT_TRUE(engine_->saveDocument(pathOf("imported.vxn")));
  expectWellFormedFile(pathOf("imported.vxn"));
  // The new document clears the score between saving and loading, so the equal text can only come
  // from the file.
  engine_->newDocument();
  ASSERT_EQ(engine_->loadDocument(pathOf("imported.vxn")), 0);
  EXPECT_EQ(documentText(), imported);
}

// The notes as played against the notes expected, to the tick: a tuplet's
// notes are rounded to ticks where each starts and ends, not each on the
// score's 1/512 grid. Keys are the pitches the file writes: C4 is key 60.
void expectNotesPlayed(const std::vector<Note>& played, const std::vector<Note>& expected) {
  // The sizes must match before the loop indexes both lists. The next check keeps two empty lists
  // from passing as equal.
  ASSERT_EQ(played.size(), expected.size()) << ::testing::PrintToString(played);
  ASSERT_FALSE(played.empty());
  for (std::size_t i = 0; i < played.size(); ++i) {
    SCOPED_TRACE(::testing::PrintToString(played[i]));
    EXPECT_EQ(played[i].key, expected[i].key);
    EXPECT_EQ(played[i].onset, expected[i].onset);
    EXPECT_EQ(played[i].length, expected[i].length);
  }
}

// A note as the source reading and the MIDI comparison share it: key, onset
// and length in ticks.
using SourceNote = std::tuple<int, int, int>;

// Every pitched note of the file's first part, read straight from the source:
// an independent reading of steps, octaves, chords, ties, backward moves and
// divisions changed anywhere, counted in ticks.
std::vector<SourceNote> sourceNotes(const fs::path& file) {
  // Semitones above C, indexed by the letter minus 'A': C is index 2 and gives 0, A is index 0 and
  // gives 9.
  static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A to G
  pugi::xml_document document;
  EXPECT_TRUE(document.load_file(file.c_str()));
  std::vector<SourceNote> out;
  int measureStart = 0;
  // MIDI ticks for one division. It lives outside the loop because divisions hold over the
  // following measures until the file changes them.
  int ticks = kQuarter;
  for (const auto& m : document.child("score-partwise").child("part").children("measure")) {
    int at = 0;
    int longest = 0;
    int previousOnset = 0;
    for (const auto& n : m.children()) {
      const std::string name = n.name();
      // With 2 divisions to the quarter, one division is 480 / 2 = 240 ticks. The division is a
      // whole one, so the fixtures need divisions that go into 480. Attributes without the element
      // leave the value alone.
      if (const auto d = n.child("divisions"); name == "attributes" && d)
        ticks = kQuarter / d.text().as_int();
      const int duration = n.child("duration").text().as_int() * ticks;
      if (name == "backup") at -= duration;
      if (name == "forward") at += duration;
      if (name != "note") continue;
      const bool chord = static_cast<bool>(n.child("chord"));
      // A chord note starts where the note before it started and does not move the position on.
      // Its onset is remembered too, so a third chord note still finds the same start.
      const int onset = chord ? previousOnset : at;
      if (!chord) at += duration;
      // A backward move sets the position back for another voice or staff, so the length of the
      // measure is the furthest point a note or rest reached, not the last position.
      longest = std::max(longest, at);
      previousOnset = onset;
      const auto p = n.child("pitch");
      // Rests have moved the position on by now, but add no note.
      if (!p) continue;
      // C4 is 12 x (4 + 1) + 0 = 60, and F5 with an alter of 1 is 72 + 5 + 1 = 78.
      const int key = 12 * (p.child("octave").text().as_int() + 1) +
                      steps[p.child("step").text().get()[0] - 'A'] + p.child("alter").text().as_int();
      // A note continuing a tie sounds on from the note it continues.
      const bool tieEnd =
          std::any_of(n.children("tie").begin(), n.children("tie").end(),
                      [](const auto& tie) { return std::string(tie.attribute("type").value()) == "stop"; });
      // The note being continued has the same key and ends exactly where this one starts; both are
      // needed, since a key can occur many times.
      const auto tied = std::find_if(out.begin(), out.end(), [&](const SourceNote& o) {
        return std::get<0>(o) == key && std::get<1>(o) + std::get<2>(o) == measureStart + onset;
      });
      // The earlier note grows by this duration instead of a second one being added. A tie end
      // without such a note counts as a note of its own.
      if (tieEnd && tied != out.end()) {
        std::get<2>(*tied) += duration;
        continue;
      }
      out.emplace_back(key, measureStart + onset, duration);
    }
    measureStart += longest;
  }
  // By onset and then by key, the order in which exportedNotes lists its notes. The sort also
  // brings equal pairs together, which unique needs because it drops only neighbours.
  std::sort(out.begin(), out.end(), [](const SourceNote& a, const SourceNote& b) {
    return std::tie(std::get<1>(a), std::get<0>(a)) < std::tie(std::get<1>(b), std::get<0>(b));
  });
  // A key struck twice at once (a chord doubling a note) sounds as one MIDI note.
  out.erase(std::unique(out.begin(), out.end(),
                        [](const SourceNote& a, const SourceNote& b) {
                          return std::get<0>(a) == std::get<0>(b) && std::get<1>(a) == std::get<1>(b);
                        }),
            out.end());
  return out;
}

TEST_F(ScoreXmlImportStepTest, TheMidiExportPlaysTheNotesOfTheFile) {
  requireMidicsv();
  // Staves in the usual order; a staff's notes before those of the staff
  // above and a chord spread over two staves; three staves; divisions
  // changed inside a measure and a tie across its bar line.
  const fs::path cases = fs::path(VEXNOR_TEST_DATA) / "musicxml" / "cases";
  const fs::path files[] = {fs::path(VEXNOR_TEST_DATA) / "musicxml" / "synth-8.xml",
                            cases / "staff-two-first.musicxml", cases / "three-staves.musicxml",
                            cases / "divisions-change.musicxml"};
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    restart();
    importFile(fromPath(file));
    std::vector<Note> expected;
    for (const auto& [key, onset, length] : sourceNotes(file)) expected.push_back({key, onset, length});
    expectNotesPlayed(exportedNotes(), expected);
  }
}

TEST_F(ScoreXmlImportStepTest, SmallScoresPlayAsWritten) {
  requireMidicsv();
  // Handed to measure as extra attributes; the notes of the case then name their staff themselves.
  const std::string twoStaves =
      "<staves>2</staves><clef number=\"1\"><sign>G</sign><line>2</line></clef>"
      "<clef number=\"2\"><sign>F</sign><line>4</line></clef>";
  struct Case {
    const char* name;
    std::string measures;
    std::vector<Note> notes;
  };
  // Each expected note is key, onset and length. A dotted half is cut in the score but must sound
  // as one note of 3 x 480 = 1440, and two tied whole notes as one of 3840. Three bars of rest put
  // the next note at 3 x 1920 = 5760. In the last case the low C is written second but listed
  // first, because notes with the same onset go by key.
  const Case cases[] = {
      {"pitches, alterations and octaves",
       measure(note("C", 4, kQuarter) + note("F", 5, kQuarter, "", 1) + note("B", 3, kQuarter, "", -1) +
               rest(kQuarter)),
       {{60, 0, 480}, {78, 480, 480}, {58, 960, 480}}},
      {"a chord",
       measure(note("C", 4, 2 * kQuarter) + chordNote("E", 4, 2 * kQuarter) +
               chordNote("G", 4, 2 * kQuarter) + note("D", 4, 2 * kQuarter)),
       {{60, 0, 960}, {64, 0, 960}, {67, 0, 960}, {62, 960, 960}}},
      {"a dotted half cut and tied",
       measure(note("C", 4, 3 * kQuarter) + note("E", 4, kQuarter)),
       {{60, 0, 1440}, {64, 1440, 480}}},
      {"a tie across the bar line",
       measure(note("G", 4, 4 * kQuarter, "<notations><tied type=\"start\"/></notations>")) +
           measure(note("G", 4, 4 * kQuarter, "<notations><tied type=\"stop\"/></notations>")),
       {{67, 0, 3840}}},
      {"a triplet",
       measure(triplet("C", "<notations><tuplet type=\"start\"/></notations>") + triplet("D") +
               triplet("E", "<notations><tuplet type=\"stop\"/></notations>") + note("F", 4, 3 * kQuarter)),
       {{60, 0, 160}, {62, 160, 160}, {64, 320, 160}, {65, 480, 1440}}},
      {"a multi-bar rest before a note",
       measure(rest(4 * kQuarter), "<measure-style><multiple-rest>3</multiple-rest></measure-style>") +
           measure(rest(4 * kQuarter)) + measure(rest(4 * kQuarter)) + measure(note("A", 4, 4 * kQuarter)),
       {{69, 3 * 1920, 1920}}},
      {"two staves",
       measure(note("C", 5, 4 * kQuarter, "<staff>1</staff>") + "<backup><duration>1920</duration></backup>" +
                   note("C", 3, 4 * kQuarter, "<staff>2</staff>"),
               twoStaves),
       {{48, 0, 1920}, {72, 0, 1920}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    importBytes(score(c.measures));
    EXPECT_TRUE(overlay_.texts().empty());
    expectNotesPlayed(exportedNotes(), c.notes);
  }
}

TEST_F(ScoreXmlImportStepTest, AMultiBarRestStandsForItsBars) {
  importBytes(
      score(measure(rest(4 * kQuarter), "<measure-style><multiple-rest>3</multiple-rest></measure-style>") +
            measure(rest(4 * kQuarter)) + measure(rest(4 * kQuarter)) + measure(note("A", 4, 4 * kQuarter))));
  ASSERT_TRUE(overlay_.texts().empty());
  // Four measures of the file become two bars: one that stands for the three rests, and the bar
  // with the note.
  ASSERT_EQ(test_support::documentBarCount(*engine_), 2);
  engine_->change([](ScoreDocument& doc) {
    EXPECT_EQ(doc.root.getPart(0)->restCount, 3);
    const ElementRecord& cell = *doc.root.getPart(1)->getRecord(0);
    ASSERT_GE(cell.eventCount(), 1);
    cell.getNode(0)->findMainPart();
    // The score names the pitch by its place in the scale from C, so A is 6.
    EXPECT_EQ(cell.getNode(0)->mainPart->nameText, u"6");
  });
}

TEST_F(ScoreXmlImportStepTest, LyricsGoToAVerseRowUnderTheirNotes) {
  const std::string lyric1 = "<lyric number=\"1\"><syllabic>begin</syllabic><text>Hal</text></lyric>";
  const std::string lyric2 =
      "<lyric number=\"1\"><syllabic>end</syllabic><text>lo &amp; \"bye\"</text></lyric>";
  importBytes(score(measure(note("C", 4, 2 * kQuarter, lyric1) + note("D", 4, 2 * kQuarter, lyric2))));
  ASSERT_TRUE(overlay_.texts().empty());
  // Finds the attached row by its kind and not by a fixed index. The -1 for none stops the test
  // before it is used as one.
  const int verseRow = engine_->read([](const ScoreDocument& doc) {
    int found = -1;
    for (int r = 0; r < doc.rows.itemCount(); ++r) {
      if (doc.rows.getItem(r)->kind == ItemRecord::kAttachedKind) found = r;
    }
    return found;
  });
  ASSERT_GE(verseRow, 0);
  std::vector<Text> words;
  engine_->change([&](ScoreDocument& doc) {
    for (const auto& event : doc.root.getPart(0)->getRecord(verseRow)->events) {
      // The main part is looked up anew before it is read, which is why this runs in change and
      // not in read. An event without one adds no word.
      event->findMainPart();
      if (event->mainPart != nullptr) words.push_back(event->mainPart->nameText);
    }
  });
  // Each half note is cut into a quarter and its extension, which takes the
  // verse placeholder.
  EXPECT_EQ(words, (std::vector<Text>{u"Hal-", u"_", u"lo & \"bye\"", u"_"}));
}

// ---- Refused and hostile files -------------------------------------------------

TEST_F(ScoreXmlImportStepTest, ARefusedFileKeepsTheOpenScoreAndSaysWhy) {
  // A hundred thousand elements are opened and never closed. A reader that calls itself once for
  // each level could run out of stack here.
  std::string deep = "<score-partwise><part-list/><part id=\"P1\"><measure>";
  for (int i = 0; i < 100'000; ++i) deep += "<note>";
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The compressed case begins with the signature of a zip file; its length is given explicitly.
  // The last case is well formed but its part holds no measure.
  const Case cases[] = {
      {"empty", ""},
      {"not well-formed", "<score-partwise><part"},
      {"unclosed deep nesting", deep},
      {"time-wise", "<score-timewise/>"},
      {"compressed", std::string("PK\x03\x04rest", 8)},
      {"another root", "<html><body/></html>"},
      {"no part", score("")},
  };
  // Taken once for all cases, so a small change left behind by one refusal would also show in the
  // cases after it.
  const Text before = documentText();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    overlay_.clear();
    importBytes(c.bytes);
    EXPECT_EQ(documentText(), before);
    EXPECT_EQ(engine_->documentPath(), pathOf("open.vxn"));
    EXPECT_FALSE(engine_->isModified());
    ASSERT_EQ(overlay_.texts().size(), 1u);
    // One text is shown for each refusal, and it must differ from the general failure text, so it
    // names a reason.
    EXPECT_NE(overlay_.texts().front(), texts::kImportFailedStatus);
  }
  overlay_.clear();
  // This file was never written. One text is expected here too, whatever its wording.
  importFile(pathOf("missing.musicxml"));
  EXPECT_EQ(documentText(), before);
  EXPECT_EQ(overlay_.texts().size(), 1u);
}

TEST_F(ScoreXmlImportStepTest, HostileFilesEndQuicklyAndReadNothingOutside) {
  const fs::path secret = folder_.path() / "secret.txt";
  // The stream is a temporary, so it is closed at the end of this statement and the content is on
  // disk before the import runs.
  std::ofstream(secret) << "SECRET-CONTENT";
  const std::string laughsScore =
      test_support::expandingEntitiesPrologue() +
      score(measure(note("C", 4, kQuarter,
                         std::string("<lyric><text>") + test_support::kExpandingEntity + "</text></lyric>")));
  const std::string external =
      test_support::externalEntityPrologue(secret.string()) +
      score(measure(note("C", 4, kQuarter,
                         std::string("<lyric><text>") + test_support::kExternalEntity + "</text></lyric>")));
  // The numbers are chosen for their size: 2147483647 is the largest 32-bit int, so adding the
  // next note's 480 would overflow it. A beat type of 0 invites a division by zero, a lyric number
  // of a thousand million asks for as many verses, and a backward move of -5 leads forwards.
  const std::string cases[] = {
      laughsScore,
      external,
      score(measure(note("C", 4, 2147483647) + note("D", 4, kQuarter))),
      score(measure(note("C", 4, kQuarter), "<time><beats>4</beats><beat-type>0</beat-type></time>")),
      score(measure(note("C", 4, kQuarter, "<lyric number=\"1000000000\"><text>x</text></lyric>"))),
      score(measure(
          "<backup><duration>-5</duration></backup><forward><duration>1000000000</duration></forward>" +
          note("C", 4, kQuarter))),
  };
  for (const std::string& bytes : cases) {
    // A fresh score for each case, so the size and the bar count below belong to this file alone.
    restart();
    const auto start = std::chrono::steady_clock::now();
    importBytes(bytes);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    const Text text = documentText();
    // The content of the outside file must not turn up in the score, whether the import was
    // refused or not.
    EXPECT_EQ(text.find(u"SECRET-CONTENT"), Text::npos);
    // Limits how far nested entities or huge durations can blow up the document.
    EXPECT_LT(text.size(), 1'000'000u);
    // The test leaves open whether a case is imported or refused; either way a score with at least
    // one bar has to be open afterwards.
    EXPECT_GE(test_support::documentBarCount(*engine_), 1);
  }
}

}  // namespace
}  // namespace vexnor
