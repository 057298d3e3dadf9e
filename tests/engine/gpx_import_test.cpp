// The Guitar Pro 6 import into the engine's score: rows per track, bars with
// their time signatures, events with pitches from the fixed tunings and the
// frets, and files that are refused before the open score changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/document_fixture.h"
#include "engine/engine_fixture.h"
#include "engine/gp6/gpx_importer.h"
#include "engine/gp6/gpx_score_check.h"
#include "engine/gpx_score_xml.h"
#include "engine/midi_csv_records.h"
#include "engine/score_engine.h"
#include "foundation/text.h"
#include "layout/element_painter.h"
#include "layout/text_block.h"
#include "model/document_settings.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "model/text_block_list.h"
#include "support/diagnostic_capture.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

namespace g = gp6_test;
using Status = GpxImportStatus;

// One track of one bar in 4/4: voice 0 holds the beats.
g::ScoreXml oneVoice(const std::vector<std::string>& beats, const std::vector<std::string>& notes,
                     const std::vector<std::string>& rhythms, const std::string& time = "4/4",
                     const std::string& tuning = "40 45 50 55 59 64") {
  // Lists in the score refer to one another by position: the master bar names bar 0, that bar
  // names voice 0 in its first slot and -1 for its three empty slots, and the beats name their
  // notes and rhythms by index. A caller can therefore write beat(1, "0") to mean the second
  // rhythm and the first note of the vectors it passes.
  g::ScoreXml score;
  score.tracks = {g::track("Lead", tuning)};
  score.masterBars = {g::masterBar(time, "0")};
  score.bars = {g::bar("0 -1 -1 -1")};
  std::string ids;
  // The voice plays the beats in vector order: three beats give the id list "0 1 2".
  for (std::size_t i = 0; i < beats.size(); ++i) ids += (i == 0 ? "" : " ") + std::to_string(i);
  score.voices = {g::voice(ids)};
  score.beats = beats;
  score.notes = notes;
  score.rhythms = rhythms;
  return score;
}

class GpxImportTest : public test_support::EngineTest {
 protected:
  // Goes through the packed container, so a test built on this covers unpacking and XML reading as
  // well as the import itself. No bar is laid out here; a test that needs sizes or sound has to
  // ask for the layout afterwards.
  Status run(const g::ScoreXml& score) { return runBytes(score.container()); }
  Status runBytes(const g::Bytes& bytes) {
    // A new importer per call keeps results such as the silent track names from carrying over
    // between imports. The callback is the importer's way to have the engine take over the
    // settings of the document it fills.
    GpxImporter importer(*engine_);
    return importer.importBytes(bytes, [this] { engine_->applyDocumentSettings(); });
  }
  // The events of a notation cell, each as name/code, a dot each, then what
  // is set: @octave #accidental t tuplet g(race) and the kinds of its other
  // parts in order.
  std::string notation(int bar, int row) {
    const ElementRecord* record = cellOf(bar, row);
    // A missing cell reads "none" while a cell without events reads as an empty string, so an
    // expectation can tell the two apart.
    if (record == nullptr) return "none";
    std::string out;
    for (int i = 0; i < record->eventCount(); ++i) {
      const LayoutNode& event = *record->getNode(i);
      if (!out.empty()) out += ' ';
      // Shows the main part alone, so a chord would appear as a single head; headsOf lists them
      // all. Dots follow the value code directly: a dotted quarter on low E is "3/0.@-2", its
      // octave coming last.
      out += toUtf8(event.mainPart->nameText) + "/" + std::to_string(event.valueCode);
      out += std::string(static_cast<std::size_t>(event.dots), '.');
      // Zero octave and zero accidental are left out. Key 64 is an E in the octave of middle C and
      // prints as "3/0", while key 46, the A sharp two octaves lower, prints as "6/0@-2#1".
      if (event.mainPart->level != 0) out += "@" + std::to_string(event.mainPart->level);
      if (event.mainPart->accidental != 0) out += "#" + std::to_string(event.mainPart->accidental);
      out += marks(event);
    }
    return out;
  }
  // The events of a tablature cell: the heads' texts, string 0 first, joined
  // by ':', then /code, dots and the marks as above, k for a rest.
  std::string tablature(int bar, int row) {
    const ElementRecord* record = cellOf(bar, row);
    if (record == nullptr) return "none";
    std::string out;
    for (int i = 0; i < record->eventCount(); ++i) {
      const LayoutNode& event = *record->getNode(i);
      if (!out.empty()) out += ' ';
      std::vector<std::string> heads;
      for (const auto& part : event.parts) {
        // Inserting at the front reverses the order of the parts, which hold the head of string 0
        // last. An empty string still has a head, with the text "_", so six strings give six
        // fields whatever is played.
        if (LayoutNode::isHeadKind(part->kind)) heads.insert(heads.begin(), toUtf8(part->nameText));
      }
      // The main head is the last one: it shows string 0.
      std::string joined;
      for (const std::string& head : heads) joined += (joined.empty() ? "" : ":") + head;
      out += joined + "/" + std::to_string(event.valueCode);
      out += std::string(static_cast<std::size_t>(event.dots), '.');
      // The k stands between the dots and the tuplet, so a rest inside an eighth triplet reads
      // "_:_:_:_:_:_/1kt3". The notation string needs no such letter, because a rest there has the
      // name 0.
      if (event.eventKind == LayoutNode::kRestEvent) out += "k";
      out += marks(event);
    }
    return out;
  }
  static std::string marks(const LayoutNode& event) {
    std::string out;
    // The order is fixed because the expectations compare whole strings: tuplet, then grace, then
    // the other parts in braces. A triplet's first event gives "t3{9}" and its last "t3{-9}", 9
    // and -9 being the part kinds that open and close the run.
    if (event.tupletCode != 0) out += "t" + std::to_string(event.tupletCode);
    if (event.zeroDuration != 0) out += "g";
    std::string kinds;
    for (const auto& part : event.parts) {
      // Heads are already printed by the callers, so listing their kinds here would put a brace
      // group on every plain note.
      if (LayoutNode::isHeadKind(part->kind)) continue;
      kinds += (kinds.empty() ? "" : ",") + std::to_string(part->kind);
    }
    if (!kinds.empty()) out += "{" + kinds + "}";
    return out;
  }
  // The engine thread does not run here: the cell stays as it is while the
  // test looks.
  const ElementRecord* cellOf(int bar, int row) {
    // The pointer outlives the read call and points into the open score, so use it before the next
    // import or SetUp replaces that score. A bar that does not exist gives null, like a row
    // without a cell.
    return engine_->read([&](const ScoreDocument& doc) -> const ElementRecord* {
      const ElementOps* ops = doc.root.getPart(bar);
      return ops != nullptr ? ops->getRecord(row) : nullptr;
    });
  }
};

// The heads of a notation event, each name@octave#accidental, sorted.
std::vector<std::string> headsOf(const LayoutNode& event) {
  // Unlike notation(), this writes octave and accidental even when they are zero, as in "3@-1#0".
  // Sorting makes the result independent of the order in which the import stored the chord's
  // heads.
  std::vector<std::string> out;
  for (const auto& part : event.parts) {
    if (!LayoutNode::isHeadKind(part->kind)) continue;
    out.push_back(toUtf8(part->nameText) + "@" + std::to_string(part->level) + "#" +
                  std::to_string(part->accidental));
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(GpxImportTest, NoteValueNamesGiveValueCodes) {
  // Codes rise by one each time the value halves, with the quarter at 0 and the half at -1. Names
  // are matched exactly: "eighth" in lower case, the unlisted "128th" and a missing name all fall
  // back to the quarter.
  const std::vector<std::pair<std::optional<Text>, int>> cases = {
      {u"Whole", LayoutNode::kDefaultLengthCode},
      {u"Half", -1},
      {u"Quarter", 0},
      {u"Eighth", 1},
      {u"16th", 2},
      {u"32nd", 3},
      {u"64th", 4},
      {u"128th", 0},
      {u"eighth", 0},
      {std::nullopt, 0},
  };
  for (const auto& [name, code] : cases) {
    SCOPED_TRACE(name ? toUtf8(*name) : "none");
    EXPECT_EQ(GpxImporter::noteValueCode(name), code);
  }
}

TEST_F(GpxImportTest, BeatsBecomeNotationAndTablatureEvents) {
  struct Case {
    const char* name;
    std::vector<std::string> beats;
    std::vector<std::string> notes;
    std::vector<std::string> rhythms;
    // An empty string skips the notation check; the chord case uses this, since its heads are
    // compared after the loop.
    std::string notation;
    std::string tablature;
    // Time and tuning come last with defaults, so a case names them only when it departs from 4/4
    // or from six strings.
    std::string time = "4/4";
    std::string tuning = "40 45 50 55 59 64";
  };
  // A key is the string's open key plus the fret. String 5 opens at 64, so fret 20 gives 84, two
  // octaves above middle C at 60, hence "1/0@2". The file's tuning sets only how many strings
  // there are: with "28 33 38 43", string 3 sounds 55 from the fixed tuning and reads "5/0@-1",
  // and with seven strings string 0 still sounds 40, while string 6 has no row to go to.
  const std::vector<Case> cases = {
      {"pitches from the tuning and the fret, string 0 the lowest",
       {g::beat(0, "0"), g::beat(0, "1"), g::beat(0, "2"), g::beat(0, "3")},
       {g::note(0, 0), g::note(0, 3), g::note(5, 0), g::note(1, 1)},
       {g::rhythm("Quarter")},
       "3/0@-2 5/0@-2 3/0 6/0@-2#1",
       "0:_:_:_:_:_/0 3:_:_:_:_:_/0 _:_:_:_:_:0/0 _:1:_:_:_:_/0"},
      {"a fret that crosses middle C, and a high fret",
       {g::beat(0, "0"), g::beat(0, "1")},
       {g::note(4, 1), g::note(5, 20)},
       {g::rhythm("Half")},
       "1/0 -/0 1/0@2 -/0",
       "_:_:_:_:1:_/-1 _:_:_:_:_:20/-1"},
      {"a whole note in 3/4 lasts the bar; the tablature shows a dotted half",
       {g::beat(0, "0")},
       {g::note(0, 0)},
       {g::rhythm("Whole")},
       "3/0@-2 -/0 -/0",
       "0:_:_:_:_:_/-1.",
       "3/4"},
      {"an unknown note value is a quarter, and a rest leaves every string empty",
       {g::beat(0, "0"), g::rest(0)},
       {g::note(0, 0)},
       {g::rhythm("128th")},
       "3/0@-2 0/0",
       "0:_:_:_:_:_/0 _:_:_:_:_:_/0k"},
      {"a dotted quarter",
       {g::beat(0, "0")},
       {g::note(0, 0)},
       {g::rhythm("Quarter", 0, 1)},
       "3/0.@-2",
       "0:_:_:_:_:_/0."},
      {"a triplet opens at its first event and closes at its third",
       {g::beat(0, "0"), g::beat(0, "0"), g::beat(0, "0"), g::beat(1, "0")},
       {g::note(0, 3)},
       {g::rhythm("Eighth", 3), g::rhythm("Quarter")},
       "5/1@-2t3{9} 5/1@-2t3 5/1@-2t3{-9} 5/0@-2",
       "3:_:_:_:_:_/1t3{9} 3:_:_:_:_:_/1t3 3:_:_:_:_:_/1t3{-9} 3:_:_:_:_:_/0"},
      {"a rest inside a triplet takes its share and the third event closes the run",
       {g::beat(0, "0"), g::rest(0), g::beat(0, "0"), g::beat(1, "0"), g::beat(2, "0")},
       {g::note(0, 3)},
       {g::rhythm("Eighth", 3), g::rhythm("Quarter"), g::rhythm("Half")},
       "5/1@-2t3{9} 0/1t3 5/1@-2t3{-9} 5/0@-2 5/0@-2 -/0",
       "3:_:_:_:_:_/1t3{9} _:_:_:_:_:_/1kt3 3:_:_:_:_:_/1t3{-9} 3:_:_:_:_:_/0 3:_:_:_:_:_/-1"},
      {"a run the bar ends before it adds up closes at its last event",
       {g::beat(1, "0"), g::beat(1, "0"), g::beat(1, "0"), g::beat(0, "0"), g::beat(0, "0")},
       {g::note(0, 3)},
       {g::rhythm("Eighth", 3), g::rhythm("Quarter")},
       "5/0@-2 5/0@-2 5/0@-2 5/1@-2t3{9} 5/1@-2t3{-9}",
       "3:_:_:_:_:_/0 3:_:_:_:_:_/0 3:_:_:_:_:_/0 3:_:_:_:_:_/1t3{9} 3:_:_:_:_:_/1t3{-9}"},
      {"a run of one event has no marks",
       {g::beat(1, "0"), g::beat(1, "0"), g::beat(1, "0"), g::beat(1, "0"), g::beat(0, "0")},
       {g::note(0, 3)},
       {g::rhythm("Eighth", 3), g::rhythm("Quarter")},
       "5/0@-2 5/0@-2 5/0@-2 5/0@-2 5/1@-2t3",
       "3:_:_:_:_:_/0 3:_:_:_:_:_/0 3:_:_:_:_:_/0 3:_:_:_:_:_/0 3:_:_:_:_:_/1t3"},
      {"a grace beat inside a triplet is left out of its sum, and is written shorter than its note",
       {g::beat(0, "0"), g::beat(0, "0", true), g::beat(0, "0"), g::beat(0, "0")},
       {g::note(0, 3)},
       {g::rhythm("Eighth", 3)},
       "5/1@-2t3{9} 5/2@-2t3g 5/1@-2t3 5/1@-2t3{-9}",
       "3:_:_:_:_:_/1t3{9} 3:_:_:_:_:_/2t3g 3:_:_:_:_:_/1t3 3:_:_:_:_:_/1t3{-9}"},
      {"graces that would take all of their note's time are written shorter",
       {g::beat(0, "0", true), g::beat(0, "0", true), g::beat(1, "1"), g::beat(2, "1"),
        g::beat(2, "0", true)},
       {g::note(0, 0), g::note(0, 3)},
       {g::rhythm("Eighth"), g::rhythm("Quarter"), g::rhythm("Half", 0, 1)},
       // Two eighths before a quarter become sixteenths; a dotted half after a
       // dotted half follows the notation's last piece, a quarter.
       "3/2@-2g 3/2@-2g 5/0@-2 5/0@-2 -/0 -/0 3/2.@-2g",
       "0:_:_:_:_:_/2g 0:_:_:_:_:_/2g 3:_:_:_:_:_/0 3:_:_:_:_:_/-1. 0:_:_:_:_:_/0.g"},
      {"a grace beat takes no time",
       {g::beat(0, "0", true), g::beat(1, "1")},
       {g::note(0, 0), g::note(0, 3)},
       {g::rhythm("Eighth"), g::rhythm("Quarter")},
       "3/1@-2g 5/0@-2",
       "0:_:_:_:_:_/1g 3:_:_:_:_:_/0"},
      {"a first note without a fret: no name, and every string slot empty",
       {g::beat(0, "0")},
       {g::note(0, -1)},
       {g::rhythm("Quarter")},
       "0/0",
       "_:_:_:_:_:_/0"},
      {"a note on a string the rows lack is left out",
       {g::beat(0, "0 1"), g::beat(0, "0")},
       {g::note(6, 0), g::note(0, 0)},
       {g::rhythm("Quarter")},
       "3/0@-2 0/0",
       "0:_:_:_:_:_/0 _:_:_:_:_:_/0",
       "4/4",
       "38 40 45 50 55 59 64"},
      {"four strings: string 0 is the lowest of four, and a rest leaves every string empty",
       {g::beat(0, "0"), g::beat(0, "1"), g::rest(0)},
       {g::note(0, 0), g::note(3, 0)},
       {g::rhythm("Quarter")},
       "3/0@-2 5/0@-1 0/0",
       "0:_:_:_/0 _:_:_:0/0 _:_:_:_/0k",
       "4/4",
       "28 33 38 43"},
      {"a chord: every note has its head and its fret",
       {g::beat(0, "0 1")},
       {g::note(2, 2), g::note(0, 3)},
       {g::rhythm("Quarter")},
       "",
       "3:_:2:_:_:_/0"},
  };
  // Lengths differ between the two kinds of row. Notation writes a half as a quarter and a "-"
  // that prolongs it, while tablature keeps one event of code -1. Graces are shortened only when
  // they would use up their note: one eighth before a quarter stays code 1, but two eighths equal
  // the whole quarter and become code 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Called by hand because the test framework runs it once per test, not once per case; without
    // it a case would import over the score left by the one before.
    SetUp();
    // A failed import ends the whole test here, since the cells compared below would belong to
    // some other score.
    ASSERT_EQ(run(oneVoice(c.beats, c.notes, c.rhythms, c.time, c.tuning)), Status::imported);
    if (!c.notation.empty()) {
      // A track has four tablature rows followed by four notation rows, one per voice, so voice 0
      // of the first track is on rows 0 and 4.
      EXPECT_EQ(notation(0, 4), c.notation);
    }
    EXPECT_EQ(tablature(0, 0), c.tablature);
  }
  // The chord of the last case.
  EXPECT_EQ(headsOf(*cellOf(0, 4)->getNode(0)), (std::vector<std::string>{"3@-1#0", "5@-2#0"}));
}

TEST_F(GpxImportTest, EachTrackOwnsATablatureAndANotationGroup) {
  g::ScoreXml score;
  // The three tracks cover the tuning choices: six strings, four strings, and no tuning at all,
  // which falls back to the six-string one.
  score.tracks = {g::track("Lead"), g::track("Bass", "28 33 38 43", 33), g::track("Keys", "")};
  // The bar ids are given in track order: track 0 plays bar 0, track 1 bar 1 and track 2 bar 2.
  score.masterBars = {g::masterBar("4/4", "0 1 2")};
  // Track 2 has only its second voice.
  score.bars = {g::bar("0 -1 -1 -1"), g::bar("0 -1 -1 -1"), g::bar("-1 0 -1 -1")};
  // All three bars share this one voice; what differs is the slot that names it, and the slot
  // decides the row it lands on.
  score.voices = {g::voice("0")};
  score.beats = {g::beat(0, "0")};
  score.notes = {g::note(0, 0)};
  score.rhythms = {g::rhythm("Quarter")};
  ASSERT_EQ(run(score), Status::imported);

  // Three tracks of eight rows. It must hold before the loops below, which dereference rows up to
  // index 23 without a null check.
  ASSERT_EQ(rowCount(), 24);
  // One entry per group of four rows, tablature and notation in turn. Tablature rows carry -1 with
  // six strings and -2 with four; notation rows carry 0. The keyboard track gets -1 because it
  // took the six-string fallback.
  const std::vector<int> types = {-1, 0, -2, 0, -1, 0};
  const std::vector<std::string> names = {"Lead", "Lead", "Bass", "Bass", "Keys", "Keys"};
  engine_->read([&](const ScoreDocument& doc) {
    for (int group = 0; group < 6; ++group) {
      SCOPED_TRACE(group);
      const ItemRecord& head = *doc.rows.getItem(group * 4);
      EXPECT_EQ(head.type, types[static_cast<std::size_t>(group)]);
      EXPECT_EQ(head.kind, ItemRecord::kHeadKind);
      EXPECT_EQ(toUtf8(head.name), names[static_cast<std::size_t>(group)]);
      EXPECT_EQ(head.syncName, 1);
      // The three rows after a head belong to it through its id, which ties the four voices of a
      // group together.
      for (int k = 1; k < 4; ++k) EXPECT_EQ(doc.rows.getItem(group * 4 + k)->groupId, head.id);
    }
  });
  engine_->read([&](const ScoreDocument& doc) {
    EXPECT_EQ(doc.rows.getItem(0)->program, u"program:25");
    EXPECT_EQ(doc.rows.getItem(8)->program, u"program:33");
    // The row shows the fixed four-string tuning, not the file's: keys 28 33 38 43 lie an octave
    // below the E2 A2 D3 G3 expected here.
    EXPECT_EQ(doc.rows.getItem(8)->tuning, u"E2 A2 D3 G3");
    EXPECT_EQ(doc.rows.getItem(16)->tuning, u"E2 A2 D3 G3 B3 E4");
  });
  // The tablature head opens the track's mark, the notation row of its
  // highest voice closes it; a track with a second voice places its voices.
  engine_->read([&](const ScoreDocument& doc) {
    // Track 2 starts at row 16 and its highest used voice is 1, so the mark closes at 16 + 4 + 1 =
    // 21. Track 0 uses voice 0 alone, so its row 5 carries no closing code.
    EXPECT_EQ(doc.rows.getItem(16)->layoutCodeA, 2);
    EXPECT_EQ(doc.rows.getItem(21)->layoutCodeA, -2);
    EXPECT_EQ(doc.rows.getItem(5)->layoutCodeA, 0);
  });
  // The groups share the pattern 0 1 2 1 except rows 16 to 19, the tablature group of the track
  // with a second voice, which have 1 2 1 2.
  const std::vector<int> placements = engine_->read([](const ScoreDocument& doc) {
    std::vector<int> codes;
    for (int r = 0; r < 24; ++r) codes.push_back(doc.rows.getItem(r)->subRowCode);
    return codes;
  });
  EXPECT_EQ(placements, (std::vector<int>{0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1,  //
                                          0, 1, 2, 1, 1, 2, 1, 2, 0, 1, 2, 1}));
  // Track 2's voice 1 goes to rows 17 and 21 only.
  for (int r = 16; r < 24; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(cellOf(0, r)->eventCount(), r == 17 || r == 21 ? 1 : 0);
  }
  engine_->read([&](const ScoreDocument& doc) {
    EXPECT_EQ(doc.settings.value2, 0);
    EXPECT_EQ(doc.settings.value8, 100);
    EXPECT_EQ(doc.settings.layoutPercent, 120);
  });
}

TEST_F(GpxImportTest, MoreThanSixTracksHideEmptyVoiceRows) {
  // Six and seven sit on either side of the limit, so a shift by one in the comparison would show
  // in one of the two runs.
  for (const int tracks : {6, 7}) {
    SCOPED_TRACE(tracks);
    SetUp();
    g::ScoreXml score;
    std::string barIds;
    for (int t = 0; t < tracks; ++t) {
      score.tracks.push_back(g::track("T" + std::to_string(t)));
      barIds += (t == 0 ? "" : " ") + std::string("0");
    }
    score.masterBars = {g::masterBar("4/4", barIds)};
    // One bar serves all tracks, and it lists a single voice slot instead of four; a shorter list
    // is accepted, the rest counting as unused.
    score.bars = {g::bar("0")};
    score.voices = {g::voice("0")};
    // The voice holds nothing but a rest, and the score's note list stays empty, which is no
    // reason to refuse the file.
    score.beats = {g::rest(0)};
    score.rhythms = {g::rhythm("Quarter")};
    ASSERT_EQ(run(score), Status::imported);
    engine_->read([&](const ScoreDocument& doc) {
      EXPECT_EQ(doc.rows.itemCount(), tracks * 8);
      EXPECT_EQ(doc.settings.value2, tracks > 6 ? 1 : 0);
    });
  }
}

TEST_F(GpxImportTest, EachMasterBarIsABarWithItsTimeSignature) {
  g::ScoreXml score;
  score.tracks = {g::track("Lead")};
  // The four master bars all play bar 0, so the only thing that changes from bar to bar is the
  // time signature.
  score.masterBars = {g::masterBar("3/4", "0"), g::masterBar("6/8", "0"), g::masterBar("4/4", "0"),
                      g::masterBar("2/2", "0")};
  score.bars = {g::bar("0")};
  score.voices = {g::voice("0")};
  score.beats = {g::beat(0, "0")};
  score.notes = {g::note(0, 0)};
  score.rhythms = {g::rhythm("Quarter")};
  ASSERT_EQ(run(score), Status::imported);
  ASSERT_EQ(barCount(), 4);
  // A whole note measures 512 units, and a bar is beats times 512 divided by the beat value: 3 *
  // 512 / 4 = 384 and 6 * 512 / 8 = 384. Equal lengths must still keep their own signature text.
  const std::vector<std::pair<std::string, int>> expected = {
      {"3/4", 384}, {"6/8", 384}, {"4/4", 512}, {"2/2", 512}};
  for (int b = 0; b < 4; ++b) {
    SCOPED_TRACE(b);
    engine_->read([&](const ScoreDocument& doc) {
      const ElementOps& bar = *doc.root.getPart(b);
      EXPECT_EQ(toUtf8(bar.timeSignature.text), expected[static_cast<std::size_t>(b)].first);
      EXPECT_EQ(bar.measureLength, expected[static_cast<std::size_t>(b)].second);
    });
    // The shared bar has to arrive in full in each place it is used, not just the first.
    EXPECT_EQ(tablature(b, 0), "0:_:_:_:_:_/0");
  }
}

TEST_F(GpxImportTest, TheTitleIsShownAsWrittenAndSetsNothingElse) {
  // Filling the score data directly skips the container and the XML, where a control character
  // such as U+001E could not be written.
  GpxScoreData data;
  // The title imitates a second field. The control character has to come out as a space and the
  // equals signs have to stay, while the real subtitle keeps its own text instead of the one
  // embedded here.
  data.getHeader().title = u"Song\u001Esubtitle=Not this=one";
  data.getHeader().subtitle = u"Take=2";
  // One empty track and no bars: enough for the import to accept the data, so the test depends on
  // nothing but the header.
  data.getTracks().push_back(GpxTrack{});
  GpxImporter importer(*engine_);
  ASSERT_EQ(importer.importScore(data, [this] { engine_->applyDocumentSettings(); }), Status::imported);
  engine_->read([](const ScoreDocument& doc) {
    EXPECT_EQ(doc.textBlocks.findByName(texts::kTitleBlockName)->templateText, u"Song subtitle=Not this=one");
    EXPECT_EQ(doc.textBlocks.findByName(texts::kSubtitleBlockName)->templateText, u"Take=2");
  });
}

TEST_F(GpxImportTest, BrokenFilesAreRefusedAndTheOpenScoreStays) {
  // Lets a case vary the note, the rhythm or the tuning while the rest of the score stays valid.
  const auto withBeat = [](const std::string& note, const std::string& rhythm = g::rhythm("Quarter"),
                           const std::string& tuning = "40 45 50 55 59 64") {
    return oneVoice({g::beat(0, "0")}, {note}, {rhythm}, "4/4", tuning);
  };
  // Takes the score by value, so an edit made for one case does not reach the next one through the
  // shared good score.
  const auto edited = [](g::ScoreXml score, const auto& edit) {
    edit(score);
    return score.container();
  };
  // This score imports without complaint, so a refusal in the cases that start from it comes from
  // the single edit they make.
  const g::ScoreXml good = withBeat(g::note(0, 0));
  struct Case {
    const char* name;
    g::Bytes file;
    Status status;
  };
  // The good score has one entry in each list, so 0 is the only valid id and 1 is already out of
  // range. A track's bar may not be -1, although the same number in a bar's voice list marks an
  // empty slot. String 4 is refused on four strings because the file contradicts itself, unlike a
  // seventh string the file does declare, which is just left out.
  const std::vector<Case> cases = {
      {"not a container", g::bytesOf("plain text, no magic at all"), Status::notGuitarPro6File},
      {"no score entry", g::storedContainer({{"other.xml", g::bytesOf(good.text())}}), Status::damagedFile},
      {"a score entry that is no XML", g::storedContainer({{"score.gpif", g::bytesOf("<GPIF><Tracks>")}}),
       Status::damagedFile},
      {"no tracks", edited(good, [](g::ScoreXml& s) { s.tracks.clear(); }), Status::damagedFile},
      {"a bar number out of range",
       edited(good, [](g::ScoreXml& s) { s.masterBars = {g::masterBar("4/4", "1")}; }), Status::damagedFile},
      {"a negative bar number",
       edited(good, [](g::ScoreXml& s) { s.masterBars = {g::masterBar("4/4", "-1")}; }), Status::damagedFile},
      {"a voice number out of range", edited(good, [](g::ScoreXml& s) { s.bars = {g::bar("3")}; }),
       Status::damagedFile},
      {"a beat number out of range", edited(good, [](g::ScoreXml& s) { s.voices = {g::voice("0 1")}; }),
       Status::damagedFile},
      {"a note number out of range", edited(good, [](g::ScoreXml& s) { s.beats = {g::beat(0, "0 4")}; }),
       Status::damagedFile},
      {"a rhythm number out of range", edited(good, [](g::ScoreXml& s) { s.beats = {g::beat(2, "0")}; }),
       Status::damagedFile},
      {"a time signature with one number",
       edited(good, [](g::ScoreXml& s) { s.masterBars = {g::masterBar("4", "0")}; }), Status::damagedFile},
      {"a time signature of thirds",
       edited(good, [](g::ScoreXml& s) { s.masterBars = {g::masterBar("4/3", "0")}; }), Status::damagedFile},
      {"a time signature of no beats",
       edited(good, [](g::ScoreXml& s) { s.masterBars = {g::masterBar("0/4", "0")}; }), Status::damagedFile},
      {"a string beyond the tuning", withBeat(g::note(4, 0), g::rhythm("Quarter"), "28 33 38 43").container(),
       Status::damagedFile},
      {"a negative string", withBeat(g::note(-1, 0)).container(), Status::damagedFile},
      {"a fret past the neck", withBeat(g::note(0, 99)).container(), Status::damagedFile},
      {"too many dots", withBeat(g::note(0, 0), g::rhythm("Quarter", 0, 9)).container(), Status::damagedFile},
      {"a tuplet count past three digits", withBeat(g::note(0, 0), g::rhythm("Quarter", 1000)).container(),
       Status::damagedFile},
  };
  // The reader reports a document it cannot parse or that lacks a list.
  const test_support::DiagnosticCapture diagnostics;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The whole document is compared as text, so a row, bar or setting altered before the refusal
    // would show. This is what obliges the importer to finish its checks before it touches the
    // open score.
    const Text before = engine_->serialiseState();
    EXPECT_EQ(runBytes(c.file), c.status);
    EXPECT_EQ(engine_->serialiseState(), before);
  }
}

TEST_F(GpxImportTest, AScoreWithoutAListIsRefused) {
  g::ScoreXml score = oneVoice({g::beat(0, "0")}, {g::note(0, 0)}, {g::rhythm("Quarter")});
  std::string text = score.text();
  // Cuts the text at the rhythm list and closes the root element again, so the document still
  // parses and the absent list is the one thing wrong with it.
  const std::size_t at = text.find("<Rhythms>");
  text = text.substr(0, at) + "</GPIF>";
  const test_support::DiagnosticCapture diagnostics;
  EXPECT_EQ(runBytes(g::storedContainer({{"score.gpif", g::bytesOf(text)}})), Status::damagedFile);
  // The report has to name the missing list, not merely say that reading failed.
  EXPECT_TRUE(diagnostics.contains("Rhythms"));
  // Two rows are what the fixture's own score has, so the refused file has added nothing.
  EXPECT_EQ(rowCount(), 2);
}

TEST_F(GpxImportTest, HugeScoresAreRefusedQuickly) {
  struct Case {
    const char* name;
    g::ScoreXml score;
  };
  std::vector<Case> cases;
  {
    // Every master bar plays the same long voice again.
    g::ScoreXml score;
    score.tracks = {g::track("Lead")};
    // The file is tiny but unfolds to 300 * 2000 = 600,000 beats, so a limit on file size or on
    // the length of the lists would not catch it.
    score.masterBars.assign(300, g::masterBar("4/4", "0"));
    score.bars = {g::bar("0")};
    std::string ids;
    for (int i = 0; i < 2000; ++i) ids += (i == 0 ? "" : " ") + std::string("0");
    score.voices = {g::voice(ids)};
    score.beats = {g::beat(0, "0")};
    score.notes = {g::note(0, 0)};
    score.rhythms = {g::rhythm("32nd")};
    cases.push_back({"beats walked again and again", score});
  }
  {
    // Each whole value in a long bar splits into many events.
    g::ScoreXml score = oneVoice({g::beat(0, "0")}, {g::note(0, 0)}, {g::rhythm("Whole")}, "32/1");
    std::string ids;
    for (int i = 0; i < 4000; ++i) ids += (i == 0 ? "" : " ") + std::string("0");
    score.voices = {g::voice(ids)};
    cases.push_back({"long values in a long bar", score});
  }
  {
    // Twenty tracks of eight rows over 1000 bars make 160,000 cells. The shared bar has no voice
    // at all, so the cells alone must be enough for a refusal.
    g::ScoreXml score;
    std::string barIds;
    for (int t = 0; t < 20; ++t) {
      score.tracks.push_back(g::track("T"));
      barIds += " 0";
    }
    score.masterBars.assign(1000, g::masterBar("4/4", barIds));
    score.bars = {g::bar("-1")};
    cases.push_back({"rows times bars", score});
  }
  {
    g::ScoreXml score;
    // One more than the checker's own constant, so the case follows the limit if it is changed.
    score.tracks.assign(GpxScoreCheck::kMaxTracks + 1, g::track("T"));
    cases.push_back({"too many tracks", score});
  }
  for (const Case& c : cases) {
    // SetUp is not repeated here: the four refusals run against one engine, and the checks at the
    // end of each round confirm that it still holds the starting score.
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run(c.score), Status::tooLarge);
    // The time covers packing and reading the file as well as the refusal. A check that first
    // built the events and then counted them would be likely to exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    engine_->read([&](const ScoreDocument& doc) {
      EXPECT_EQ(doc.rows.itemCount(), 2);
      EXPECT_EQ(doc.root.getPartCount(), kBarCount);
    });
  }
}

TEST_F(GpxImportTest, MissingFilesAndFoldersAreUnreadable) {
  test_support::TestFolder folder("vexnor-gpx-import");
  GpxImporter importer(*engine_);
  int emptied = 0;
  // The second path exists but is a folder, so testing for existence would not be enough to refuse
  // it.
  for (const std::filesystem::path& path : {folder.path() / "absent.gpx", folder.path()}) {
    EXPECT_EQ(importer.importFile(fromUtf8(path.string()), [&] { ++emptied; }), Status::unreadable);
  }
  // The callback belongs to replacing the open score, so a file that cannot be read must fail
  // before it is called.
  EXPECT_EQ(emptied, 0);
}

// The importer builds rows, bars and events without laying a bar out on the
// way (each layout of a bar still being built measured it with fillers in its
// empty cells, once per row added and once per bar); the import step lays
// every bar out once afterwards.
TEST_F(GpxImportTest, TheImporterLeavesTheBarLayoutToTheImportStep) {
  std::ifstream in(std::string(VEXNOR_TEST_DATA) + "/gp6/voices.gpif", std::ios::binary);
  const g::Bytes score{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_EQ(runBytes(g::storedContainer({{"score.gpif", score}})), Status::imported);
  // A new cell's size serves as the mark of one not yet measured, which spares the test from
  // knowing the default numbers.
  const ElementRecord fresh;
  // The cells measured (whose size is no longer a new cell's) and all cells.
  const auto measuredCells = [&] {
    return engine_->read([&](const ScoreDocument& doc) {
      std::array<int, 2> counts{0, 0};
      for (int b = 0; b < doc.root.getPartCount(); ++b) {
        for (const auto& cell : doc.root.getPart(b)->cells) {
          ++counts[1];
          // A change in either dimension counts, so a cell whose measured width happens to equal
          // the default is still recognised by its height.
          if (cell->width != fresh.width || cell->height != fresh.height) ++counts[0];
        }
      }
      return counts;
    });
  };
  const auto [built, cells] = measuredCells();
  // Three bars of two tracks with eight rows each. Without this check, the zero expected below
  // would also hold for a score with no cells.
  EXPECT_EQ(cells, 3 * 16);
  EXPECT_EQ(built, 0);
  engine_->relayoutAllBars();
  // Shows that the count does react to a layout, and that one pass reaches all the cells.
  EXPECT_EQ(measuredCells()[0], cells);
}

// The fixture of two tracks played back: the notation rows sound what the
// tablature rows sound, at the pitches of the tuning and the frets, for the
// lengths of the rhythms.
TEST_F(GpxImportTest, NotationAndTablatureRowsPlayTheSameNotes) {
  REQUIRE_TOOL("midicsv", "midicsv");
  test_support::TestFolder folder("vexnor-gpx-midi");
  GpxImporter importer(*engine_);
  const Text path = fromUtf8(folder.path().string() + "/score.gpx");
  {
    std::ifstream in(std::string(VEXNOR_TEST_DATA) + "/gp6/import.gpif", std::ios::binary);
    const g::Bytes score{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // This file is packed in compressed form, while other tests hand over a stored container; the
    // importer takes both.
    const g::Bytes file = g::compress(g::storedContainer({{"score.gpif", score}}));
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // importer opens the file.
    std::ofstream(folder.path() / "score.gpx", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
  ASSERT_EQ(importer.importFile(path, [this] { engine_->applyDocumentSettings(); }), Status::imported);
  // Fonts, bar layout and page layout come between the import and the export because the importer
  // lays nothing out, and the note lengths that are played depend on the bar layout.
  engine_->applyFonts();
  engine_->relayoutAllBars();
  layOut();
  const std::filesystem::path midi = folder.path() / "score.mid";
  ASSERT_TRUE(engine_->exportMidi(fromUtf8(midi.string())));
  const std::vector<test_support::midi_csv::CsvRecord> records = test_support::midi_csv::readBack(midi);
  // Semitones above the first note, onsets and lengths in ticks. Guitar: E2,
  // a triplet of G2 A2 B2, E4; then a grace B2 before a dotted half E3.
  // Bass: E2, A3; then a whole note in 3/4 on A2.
  using N = test_support::midi_csv::Note;
  // Fields are key, onset and length, with 480 ticks to a quarter. A triplet eighth lasts 480 / 3
  // = 160. The second bar starts at 1920, where the grace takes 240 ticks from its note and leaves
  // 1440 - 240 = 1200. In the bass, the whole note would last 1920 but is cut to the 1440 of its
  // 3/4 bar.
  const std::vector<N> guitar = {{0, 0, 480},    {3, 480, 160},  {5, 640, 160},   {7, 800, 160},
                                 {24, 960, 960}, {7, 1920, 240}, {12, 2160, 1200}};
  const std::vector<N> bass = {{0, 0, 960}, {17, 960, 960}, {5, 1920, 1440}};
  // A triplet's thirds of a quarter are rounded by the bar layout.
  constexpr int kTicksOff = 8;
  const auto expectNotes = [&](int channel, const std::vector<N>& expected) -> int {
    SCOPED_TRACE(channel);
    const std::vector<N> notes = test_support::midi_csv::notesOn(records, channel);
    // The fatal assertions cannot be used in a function that returns a value, so the count is
    // checked and then tested again, which keeps the loop from running past the shorter list.
    EXPECT_EQ(notes.size(), expected.size());
    if (notes.size() != expected.size()) return 0;
    for (std::size_t i = 0; i < notes.size(); ++i) {
      SCOPED_TRACE(i);
      // Keys are compared with the channel's own first note, since tablature and notation sound on
      // different bases. That first key is returned so the caller can compare the bases across
      // tracks.
      EXPECT_EQ(notes[i].key - notes[0].key, expected[i].key);
      EXPECT_NEAR(notes[i].onset, expected[i].onset, kTicksOff);
      EXPECT_NEAR(notes[i].length, expected[i].length, kTicksOff);
    }
    return notes.empty() ? 0 : notes[0].key;
  };
  // Rows of a track: tablature on one channel, notation on the next.
  const int guitarTablature = expectNotes(1, guitar);
  const int guitarNotation = expectNotes(2, guitar);
  const int bassTablature = expectNotes(3, bass);
  const int bassNotation = expectNotes(4, bass);
  // Both tracks start on E2: each kind of row plays it on its own key base.
  EXPECT_EQ(guitarTablature, bassTablature);
  EXPECT_EQ(guitarNotation, bassNotation);
}

// The import step (code 63) with the Guitar Pro kind runs the importer the
// engine registers; a refused file leaves the open document and says why.
class GpxImportStepTest : public test_support::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // Saving gives the document a path, which lets the tests see whether an import drops it or
    // keeps it.
    ASSERT_TRUE(engine_->saveDocument(pathOf("open.vxn")));
    // Comes after the save, so that a message shown while saving is not counted as one from the
    // import.
    overlay_.clear();
  }
  Text write(const std::string& name, const g::Bytes& bytes) {
    // The stream is a temporary and closes with this statement, so the returned path can be passed
    // straight to the import step.
    std::ofstream(toUtf8(pathOf(name)), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return pathOf(name);
  }
  Text documentText() { return engine_->serialiseState(); }
};

TEST_F(GpxImportStepTest, AGoodFileReplacesTheScore) {
  const g::ScoreXml score = oneVoice({g::beat(0, "0")}, {g::note(0, 0)}, {g::rhythm("Quarter")});
  ASSERT_TRUE(engine_->runImport(u"gpx", write("in.gpx", score.container())));
  engine_->read([&](const ScoreDocument& doc) {
    EXPECT_EQ(doc.rows.itemCount(), 8);
    EXPECT_EQ(doc.rows.getItem(0)->name, u"Lead");
  });
  // The imported score no longer belongs to the file saved in SetUp, so the path has to be cleared
  // along with the old content.
  EXPECT_TRUE(engine_->documentPath().empty());
  EXPECT_TRUE(overlay_.texts().empty());
}

// A voice track's notes have no string and fret: the import says which tracks
// stay silent instead of dropping their notes without a word.
TEST_F(GpxImportStepTest, TracksWithoutPitchesAreNamed) {
  std::ifstream in(std::string(VEXNOR_TEST_DATA) + "/gp6/silent.gpif", std::ios::binary);
  const g::Bytes score{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_TRUE(engine_->runImport(u"gpx", write("in.gpx", g::storedContainer({{"score.gpif", score}}))));
  // Two tracks of eight rows: the silent track keeps its place in the score although none of its
  // notes can sound.
  EXPECT_EQ(rowCount(), 16);
  ASSERT_EQ(overlay_.texts().size(), 1u);
  const std::string shown = toUtf8(overlay_.texts().front());
  EXPECT_NE(shown.find("silent"), std::string::npos) << shown;
  // The names follow a colon at the end of the message. With "Voice" directly after it, the other
  // track, whose notes do have pitches, cannot be listed too.
  EXPECT_TRUE(shown.ends_with(": Voice")) << shown;
}

TEST_F(GpxImportStepTest, ARefusedFileKeepsTheOpenScoreAndSaysWhy) {
  // A time signature of a single number makes the score damaged while its container and XML stay
  // readable, so the two cases fail at different stages.
  const g::ScoreXml broken = oneVoice({g::beat(0, "0")}, {g::note(0, 0)}, {g::rhythm("Quarter")}, "4");
  struct Case {
    const char* name;
    g::Bytes file;
    const char16_t* status;
  };
  const std::vector<Case> cases = {
      {"not.gpx", g::bytesOf("no container here"), u"not a Guitar Pro 6 file"},
      {"broken.gpx", broken.container(), u"damaged file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one engine and one overlay, so the message of the first would otherwise
    // still be there when the second is compared.
    overlay_.clear();
    const Text before = documentText();
    // The kind is in capitals here and in small letters in the other tests; both reach the same
    // importer.
    EXPECT_FALSE(engine_->runImport(u"GPX", write(c.name, c.file)));
    EXPECT_EQ(documentText(), before);
    EXPECT_EQ(engine_->documentPath(), pathOf("open.vxn"));
    // Comparing the whole list demands exactly one message, so a second or repeated notice would
    // fail as well.
    EXPECT_EQ(overlay_.texts(), std::vector<Text>{c.status});
  }
}

}  // namespace
}  // namespace vexnor
