// The text-notation importer on the engine's test score. The score is emptied
// as the import step will do it: default text blocks, one bar, no rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/document_counts.h"
#include "engine/engine_fixture.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "engine/text_notation/text_notation_importer.h"
#include "foundation/common_util.h"
#include "foundation/text.h"
#include "layout/element_painter.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "support/prerequisites.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

using test_support::EngineTest;
using Status = TextImportStatus;

// A header with one staff voice, unit length a quarter, and its marker.
constexpr char16_t kStaffHead[] = u"X:1\nL:1/4\nV:1 clef=treble\n[V:1]\n";
// The counterpart of kStaffHead for tablature. It ends in the voice marker and a newline, so a
// body appended to it is read as note lines of that voice.
constexpr char16_t kTabHead[] = u"X:1\nL:1/4\nV:1 clef=tab\n[V:1]\n";

class TextImportTest : public EngineTest {
 protected:
  // Imports with a fresh importer and counts how often it asks for the score to be emptied. The
  // count restarts with each run, so a refusal that leaves emptied_ at 0 shows that the open score
  // was not touched.
  Status run(TextView text) {
    emptied_ = 0;
    TextNotationImporter importer(*engine_);
    return importer.importText(text, [this] {
      ++emptied_;
      emptyScore();
    });
  }
  // The empty score an import starts from.
  void emptyScore() {
    // The order is clear, then text blocks, then one 4/4 bar. The header tests look the blocks up
    // by name, and the first notes need a bar to go into.
    engine_->clearDocument();
    engine_->change([](ScoreDocument& doc) {
      doc.textBlocks.createDefaultBlocks();
      doc.root.insertPart(ElementReader::kAppend, u"4/4");
    });
  }
  // The events of a cell, each as text/code, a dot each, then the fields
  // that are set: @octave #accidental t tuplet g(race) k event kind and the
  // kinds of its other parts in order.
  std::string cell(int bar, int row) {
    return engine_->read([&](const ScoreDocument& doc) { return cellText(doc, bar, row); });
  }
  // Prints a cell as one comparable string. C3/4 at a quarter unit gives degree 1, value code 1
  // and one dot, so "1/1."; a low C gives "1/0@-1". A missing bar or row gives "none", while a
  // cell without events gives an empty string, so the two can be told apart.
  static std::string cellText(const ScoreDocument& doc, int bar, int row) {
    const ElementOps* ops = doc.root.getPart(bar);
    const ElementRecord* record = ops != nullptr ? ops->getRecord(row) : nullptr;
    if (record == nullptr) return "none";
    std::string out;
    for (int i = 0; i < record->eventCount(); ++i) {
      const LayoutNode& event = *record->getNode(i);
      if (!out.empty()) out += ' ';
      out += toUtf8(event.mainPart->nameText) + "/" + std::to_string(event.valueCode);
      out += std::string(static_cast<std::size_t>(event.dots), '.');
      if (event.mainPart->level != 0) out += "@" + std::to_string(event.mainPart->level);
      if (event.mainPart->accidental != 0) out += "#" + std::to_string(event.mainPart->accidental);
      if (event.tupletCode != 0) out += "t" + std::to_string(event.tupletCode);
      if (event.zeroDuration != 0) out += "g";
      if (event.eventKind != 0) out += "k" + std::to_string(event.eventKind);
      std::string kinds;
      for (const auto& part : event.parts) {
        // The main part was already written as the event's text. A chord of three notes therefore
        // lists two further kinds, as in "1/0{2,2}".
        if (part.get() == event.mainPart) continue;
        kinds += (kinds.empty() ? "" : ",") + std::to_string(part->kind);
      }
      if (!kinds.empty()) out += "{" + kinds + "}";
    }
    return out;
  }
  // The texts of a tablature event's heads, string 0 first.
  std::vector<Text> heads(int bar, int row, int event) {
    return engine_->read([&](const ScoreDocument& doc) {
      std::vector<Text> out;
      const LayoutNode& node = *doc.root.getPart(bar)->getRecord(row)->getNode(event);
      for (const auto& part : node.parts) {
        // Parts that are not heads, such as an annotation in front, are passed over, so an index
        // in the result is a string number.
        if (LayoutNode::isHeadKind(part->kind)) out.push_back(part->nameText);
      }
      return out;
    });
  }
  Text blockText(TextView name) {
    return engine_->read([name](const ScoreDocument& doc) {
      const TextBlock* block = doc.textBlocks.findByName(name);
      // A missing block reads as "none", which keeps it apart from a block whose text is empty.
      return block != nullptr ? block->templateText : Text(u"none");
    });
  }
  // Counts the events in the first bar's first row, extension events included, so a long note
  // shows its length in quarters here.
  int firstCellEvents() {
    return engine_->read(
        [](const ScoreDocument& doc) { return doc.root.getPart(0)->getRecord(0)->eventCount(); });
  }
  int emptied_ = 0;
};

TEST_F(TextImportTest, StaffTokensGiveEventsOfTheirLengthsAndMarks) {
  struct Case {
    const char* name;
    Text body;
    std::string bar0;
    std::string bar1 = "";
  };
  // With a quarter as the unit, value code 0 is a quarter, 1 an eighth and 2 a sixteenth. E3/2
  // lasts one and a half quarters, hence "3/0.", and C2 is a note followed by one extension "-".
  // Kinds 1 and -1 open and close a tie or slur, 9 and -9 a tuplet. In C> D the dotted quarter and
  // the eighth together still fill two quarters.
  const std::vector<Case> cases = {
      {"a digit lengthens: degree and extension", u"C2", "1/0 -/0"},
      {"a whole note is four quarters", u"C4", "1/0 -/0 -/0 -/0"},
      {"slashes halve", u"C/ D// E3/2", "1/1 2/2 3/0."},
      {"a factor that is no number above 0 counts as 2", u"C/0 D*0 E/.", "1/1 2/0 -/0 3/1"},
      {"a three-quarter length is a dotted eighth", u"C3/4", "1/1."},
      {"rests and letters in one token", u"zCz/", "0/0 1/0 0/1"},
      {"octave marks", u"c' C, c", "1/0@2 1/0@-1 1/0@1"},
      {"broken rhythm dots this note and halves the next", u"C> D E", "1/0. 2/1 3/0"},
      {"a slash after the dot cancels the halving", u"C> D/ E", "1/0. 2/1 3/0"},
      {"a chord is one event with heads in front", u"[CEG]", "1/0{2,2}"},
      {"a grace group takes no time", u"{g}C", "5/2@1g 1/0"},
      {"a tie opens on its note and closes on the next", u"C- D E", "1/0{1} 2/0{-1} 3/0"},
      {"a slur spans to the token with the closing", u"(C D E) F", "1/0{1} 2/0 3/0{-1} 4/0"},
      {"a triplet", u"(3CDE F", "1/0t3{9} 2/0t3 3/0t3{-9} 4/0"},
      {"three in the time of two", u"(3:2CDE", "1/0t2003{9} 2/0t2003 3/0t2003{-9}"},
      {"a tuplet count too long for a code marks nothing", u"(1234CD", "1/0{9} 2/0"},
      {"a bar line before any note keeps the bar", u"| C D | E", "1/0 2/0", "3/0"},
      {"decorations are skipped", u"!trill!C !D", "1/0 2/0"},
      {"an unclosed chord or grace leaves its notes plain", u"C [DE {F", "1/0 2/0 3/0 4/0"},
      {"a unit-length item changes the voice's length", u"C [L:1/8] D", "1/0 2/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(run(kStaffHead + c.body), Status::imported);
    EXPECT_EQ(cell(0, 0), c.bar0);
    // An empty bar1 means that the case says nothing about a second bar, which may not exist.
    if (!c.bar1.empty()) {
      EXPECT_EQ(cell(1, 0), c.bar1);
    }
  }
}

TEST_F(TextImportTest, AccidentalsLastToTheBarLine) {
  struct Case {
    const char* name;
    Text body;
    std::string bar0;
    std::string bar1;
  };
  // The code after # is 1 for a sharp and 2 for a flat; a natural leaves it at 0, so it prints
  // nothing. In "^C _C C" the last C has no sign of its own and takes the flat of the note before
  // it. Each body goes on into a second bar, and the first case repeats the C there to show that
  // the sharp has ended.
  const std::vector<Case> cases = {
      {"a sharp holds for the bar", u"^C D C | C", "1/0#1 2/0 1/0#1", "1/0"},
      {"a flat wins over a sharp", u"^C _C C | z", "1/0#1 1/0#2 1/0#2", "0/0"},
      {"a natural clears both", u"_C =C | z", "1/0#2 1/0", "0/0"},
      {"the octave is part of the key", u"^C c C | z", "1/0#1 1/0@1 1/0#1", "0/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(run(kStaffHead + c.body), Status::imported);
    EXPECT_EQ(cell(0, 0), c.bar0);
    EXPECT_EQ(cell(1, 0), c.bar1);
  }
}

TEST_F(TextImportTest, OneTokenLastsAtMostSixtyFourQuarters) {
  // Each length is far beyond the cap: 400*400*400 is 64,000,000 quarters and a division by
  // 0.000001 gives 1,000,000. One event stands for one quarter, so the cap shows as 64 events, the
  // note and 63 extensions. They stay in the first bar although it is in 4/4.
  for (const Text body : {u"C999999999", u"C*999999999", u"C/0.000001", u"C*400*400*400"}) {
    SCOPED_TRACE(toUtf8(body));
    ASSERT_EQ(run(kStaffHead + body), Status::imported);
    EXPECT_EQ(firstCellEvents(), 64);
  }
}

TEST_F(TextImportTest, TablatureTokensGiveChordsOfFretTexts) {
  struct Case {
    const char* name;
    Text body;
    int events;
    std::vector<Text> firstHeads;
  };
  // A letter picks the string and the digit after it the fret: in [a3c5] string a is head 0 with
  // "3" and string c is head 2 with "5". Strings not named keep "_", so six heads are expected for
  // each event. The digit after z does not lengthen the rest, whereas *2 after a fret adds an
  // extension event.
  const std::vector<Case> cases = {
      {"frets on strings a and c", u"[a3c5]", 1, {u"3", u"_", u"5", u"_", u"_", u"_"}},
      {"a bare string is open", u"b", 1, {u"_", u"0", u"_", u"_", u"_", u"_"}},
      {"a stroke replaces the frets by its texts",
       u"V[a3c5]",
       1,
       {u"\u2193", u"_", u"\u2502", u"_", u"_", u"_"}},
      {"z with a digit is a rest of one quarter", u"z2", 1, {u"_", u"_", u"_", u"_", u"_", u"_"}},
      {"a length gives extension events", u"a1*2", 2, {u"1", u"_", u"_", u"_", u"_", u"_"}},
      {"two strings are two events", u"a3c5", 2, {u"3", u"_", u"_", u"_", u"_", u"_"}},
      {"an annotation goes in front", u"\"Am\"a0", 1, {u"0", u"_", u"_", u"_", u"_", u"_"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(run(kTabHead + c.body), Status::imported);
    const Text firstMain = engine_->read([](const ScoreDocument& doc) {
      return doc.root.getPart(0)->getRecord(0)->getNode(0)->mainPart->nameText;
    });
    // The expected texts start at string 0, so the last entry is the one to compare with the main
    // part.
    EXPECT_EQ(firstMain, c.firstHeads.back()) << "the main head is the last string";
    EXPECT_EQ(heads(0, 0, 0), c.firstHeads);
    EXPECT_EQ(firstCellEvents(), c.events);
  }
}

TEST_F(TextImportTest, HeaderLinesFillTheTitleBlocks) {
  // The T: lines fill title, subtitle and header in turn, and the fourth changes none of them. The
  // tab in the Q: line comes out as a space. The last line is a bare C after the voice marker, so
  // it is a note and not a second composer line.
  ASSERT_EQ(run(u"T:One\nT:Two\nT:Three\nT:Four\nC:Composer\nQ:Allegro\tvivo\nS:Book\n"
                u"V:1 clef=treble name=Flute\n[V:1]\nC"),
            Status::imported);
  EXPECT_EQ(blockText(texts::kTitleBlockName), u"One");
  EXPECT_EQ(blockText(texts::kSubtitleBlockName), u"Two");
  EXPECT_EQ(blockText(texts::kHeaderBlockName), u"Three");
  EXPECT_EQ(blockText(texts::kComposerBlockName), u"Composer");
  EXPECT_EQ(blockText(texts::kTempoBlockName), u"Allegro vivo");
  EXPECT_EQ(blockText(texts::kSourceBlockName), u"Book");
  engine_->read([](const ScoreDocument& doc) {
    EXPECT_EQ(doc.rows.getItem(0)->name, u"Flute");
    EXPECT_EQ(doc.settings.value2, 1);
  });
}

TEST_F(TextImportTest, VoiceMarkersSelectVoicesAndTheirRest) {
  struct Case {
    const char* name;
    Text text;
    std::string firstVoice;
    std::string secondVoice;
  };
  const Text head = u"L:1/4\nV:1 clef=treble\nV:2 clef=treble\n";
  // The text after a marker is a note line from three characters on: " CD" counts its space and is
  // read, "CD" is dropped. When two markers share a line, the notes go to the second voice.
  const std::vector<Case> cases = {
      {"a rest of three characters is a note line", head + u"[V:1] CD\n[V:2] E F", "1/0 2/0", "3/0 4/0"},
      {"a rest of two characters is dropped", head + u"[V:1]CD\n[V:2]E F", "", "3/0 4/0"},
      {"an unknown voice keeps the current one", head + u"[V:1]\nC\n[V:9]\nD", "1/0 2/0", ""},
      {"a marker without a closing is read once", head + u"[V:1]\nC\n[V:2 D", "1/0", ""},
      {"two markers on one line", head + u"[V:1] [V:2] G A", "", "5/0 6/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(run(c.text), Status::imported);
    EXPECT_EQ(cell(0, 0), c.firstVoice);
    // A voice takes a group of four rows, so the second voice's notes are in row 4. An empty
    // string here means that the row exists without events.
    EXPECT_EQ(cell(0, 4), c.secondVoice);
  }
}

TEST_F(TextImportTest, LyricLinesPutOneSyllablePerNote) {
  // Each note line is followed by two w: lines: the first goes to verse row 1, the second to row
  // 2. The head is made a Text because two character arrays cannot be joined with +.
  ASSERT_EQ(run(Text(kStaffHead) + u"C D E F |\nw: la li lo lu\nw: ra ri\nG A |\nw: ma mi\nw: na ni\n"),
            Status::imported);
  // The voice's group is rows 0 to 3; the two verses follow its head.
  const auto texts = [this](int bar, int row) {
    return engine_->read([&](const ScoreDocument& doc) {
      std::vector<Text> out;
      const ElementRecord& record = *doc.root.getPart(bar)->getRecord(row);
      for (int i = 0; i < record.eventCount(); ++i) out.push_back(record.getNode(i)->mainPart->nameText);
      return out;
    });
  };
  EXPECT_EQ(engine_->read([](const ScoreDocument& doc) { return doc.rows.getItem(1)->type; }), 1);
  EXPECT_EQ(texts(0, 1), (std::vector<Text>{u"la", u"li", u"lo", u"lu"}));
  EXPECT_EQ(texts(1, 1), (std::vector<Text>{u"ma", u"mi"}));
  // The second verse has two syllables for four notes, and the notes left over get "_", so the
  // verse row keeps as many events as the note row. The next note line starts its verses afresh in
  // bar 1.
  EXPECT_EQ(texts(0, 2), (std::vector<Text>{u"ra", u"ri", u"_", u"_"}));
  EXPECT_EQ(texts(1, 2), (std::vector<Text>{u"na", u"ni"}));
  // No undo step removes the lyric rows of a new import.
  EXPECT_EQ(test_support::documentHistorySize(*engine_), 0);
}

TEST_F(TextImportTest, LyricsOfNoteLinesInOneBarJoin) {
  // Both note lines fall into bar 0, because the first has no bar line. The second w: line has to
  // go on at the third note: "lo" belongs to E and "lu" to F. Starting again at the first note
  // would overwrite "la li".
  ASSERT_EQ(run(Text(kStaffHead) + u"C D\nw: la li\nE F |\nw: lo lu\n"), Status::imported);
  engine_->read([](const ScoreDocument& doc) {
    const ElementRecord& record = *doc.root.getPart(0)->getRecord(1);
    // A failed assertion returns from the lambda, which keeps the next line from asking for a
    // fourth event that is not there.
    ASSERT_EQ(record.eventCount(), 4);
    EXPECT_EQ(record.getNode(3)->mainPart->nameText, u"lu");
  });
}

TEST_F(TextImportTest, RefusedTextsKeepTheOpenScore) {
  struct Case {
    const char* name;
    Text text;
    Status status;
  };
  // The first text is exactly ten characters long and is refused by its length before its voice
  // counts. The NUL case passes its length of 18, since a Text made from the bare literal would
  // end at the NUL and hold just the 16 characters before it.
  const std::vector<Case> cases = {
      {"ten characters", u"V:1 clef=t", Status::noText},
      {"no voice", u"X:1\nT:Title\nC D E F\n", Status::noVoice},
      {"a voice of no row kind", u"X:1\nV:1 clef=bass\n[V:1]\nC D\n", Status::noVoice},
      {"a control character", u"X:1\nV:1 clef=treble\nT:a\u001Etitle=b\n", Status::notText},
      {"a NUL", Text(u"V:1 clef=treble\n\0C", 18), Status::notText},
  };
  // The state is taken once before the loop and compared once after it, so a change left behind by
  // one of the refused texts in the table is caught.
  const Text before = engine_->serialiseState();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.text), c.status);
    EXPECT_EQ(emptied_, 0);
    EXPECT_FALSE(textImportStatusText(c.status).empty());
  }
  EXPECT_EQ(engine_->serialiseState(), before);
  // A tune written for other programs declares no voice: the refusal names
  // the declaration the import reads.
  EXPECT_NE(textImportStatusText(Status::noVoice).find(u"V:1 clef=treble"), Text::npos);

  Text voices = u"L:1/4\n";
  // The loop includes kMaxVoices itself and so declares one voice more than the cap.
  for (int v = 0; v <= TextNotationImporter::kMaxVoices; ++v)
    voices += u"V:" + fromUtf8(std::to_string(v)) + u" clef=treble\n";
  EXPECT_EQ(run(voices), Status::tooManyVoices);
  EXPECT_EQ(emptied_, 0);
  // Eleven characters are enough to empty the score first.
  EXPECT_EQ(run(u"V:1 clef=tab"), Status::imported);
  // The imported text has a voice but no notes, and the score is still emptied, exactly once.
  EXPECT_EQ(emptied_, 1);
}

TEST_F(TextImportTest, HostileTextsEndQuickly) {
  struct Case {
    const char* name;
    Text text;
    Status status;
  };
  // Each input aims at one kind of growth: bars, events, events in one bar, unclosed signs, verses
  // or cells. The sizes follow the importer's constants where there is one, so the cases keep
  // their meaning when a cap changes.
  Text manyBars(kStaffHead);
  for (int i = 0; i < 1'000'000; ++i) manyBars += u"|C";
  Text manyEvents(kStaffHead);
  // The division rounds down, so the extra round is what takes the total over the cap: a cap of
  // 1000 would give 8 rounds and 1024 notes. Bar lines after 128 notes keep the notes from piling
  // up in a single bar.
  for (int i = 0; i <= TextNotationImporter::kMaxEvents / 128; ++i) manyEvents += Text(128, u'C') + u'|';
  Text longBar(kStaffHead);
  // There is no bar line, so the groups gather in the first bar, one more than it may hold. Grace
  // notes take no time, so the bar's length cannot be what stops them.
  for (int i = 0; i <= TextNotationImporter::kMaxEventsPerBar; ++i) longBar += u"{C}";
  Text openings(kStaffHead);
  openings += Text(1'000'000, u'(') + u"C D E F";
  Text chords(kStaffHead);
  chords += Text(1'000'000, u'[') + Text(1'000'000, u'!');
  // Cells are rows times bars. The largest number of voices is declared, but just one of them gets
  // notes. A bar line before any note keeps the bar, so the 1000 rounds make 1000 bars, each with
  // a cell for every row.
  Text manyCells = u"L:1/4\n";
  for (int v = 0; v < TextNotationImporter::kMaxVoices; ++v)
    manyCells += u"V:" + fromUtf8(std::to_string(v)) + u" clef=treble\n";
  manyCells += u"[V:0]";
  for (int i = 0; i < 1000; ++i) manyCells += u"|C";
  Text verses(kStaffHead);
  verses += u"C\n";
  for (int i = 0; i < 100; ++i) verses += u"w:la\n";
  const std::vector<Case> cases = {
      {"a million bars", manyBars, Status::tooMuch},
      {"more events than the cap", manyEvents, Status::tooMuch},
      {"more events in one bar than its cap", longBar, Status::tooMuch},
      {"a million slur openings", openings, Status::imported},
      {"a million unclosed chords and decorations", chords, Status::imported},
      {"more verses than the cap", verses, Status::tooMuch},
      {"more cells than the cap", manyCells, Status::tooMuch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A steady clock does not jump when the system time is set, so the measured time is the time
    // the import took.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run(c.text), c.status);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  }
}

TEST_F(TextImportTest, ExtractValueEnds) {
  struct Case {
    Text text;
    Text key;
    Text expected;
  };
  // The value runs from the end of the first match of the key to the next space. One character is
  // taken before that space is looked for, which is why "name=  x" gives a single space and not an
  // empty text. A key at the very end, or one that is not found, gives an empty text. The key need
  // not be a whole word: V in "V:1 V:2" gives ":1".
  const std::vector<Case> cases = {
      {u"V:1 clef=tab name=x", u"clef=", u"tab"},
      {u"V:1 name=x", u"name=", u"x"},
      {u"V:1", u"clef=", u""},
      {u"name=  x", u"name=", u" "},
      {u"name=   ", u"name=", u" "},
      {u"a name=", u"name=", u""},
      {u"key ", u"key ", u""},
      {u"V:1 V:2", u"V", u":1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    EXPECT_EQ(TextNotationImporter::extractValue(c.text, c.key), c.expected);
  }
}

TEST_F(TextImportTest, FilesAreCheckedBeforeReading) {
  test_support::TestFolder folder("vexnor-textimport");
  const auto write = [&](std::string_view name, const std::string& bytes) {
    // The stream is a temporary, so it is closed and its bytes are written by the end of this
    // statement, before the path is handed to the importer. Binary mode keeps line ends as they
    // are.
    std::ofstream(folder / name, std::ios::binary) << bytes;
    return fromUtf8(folder.file(name));
  };
  TextNotationImporter importer(*engine_);
  int emptied = 0;
  const auto empty = [&] { ++emptied; };
  // A missing file and a folder are both reported as having no text, not as an error of their own.
  EXPECT_EQ(importer.importFile(fromUtf8(folder.file("missing.abc")), empty), Status::noText);
  EXPECT_EQ(importer.importFile(fromUtf8(folder.string()), empty), Status::noText);
  EXPECT_EQ(
      importer.importFile(write("big.abc", std::string(TextNotationImporter::kMaxFileBytes + 1, 'C')), empty),
      Status::tooLarge);
  // The length of 21 is given because the string holds NULs; without it the file would end after
  // the voice line. That line alone is a valid start, so the NULs are what refuses the file.
  EXPECT_EQ(importer.importFile(write("nul.abc", std::string("V:1 clef=tab\n\0\0\0\rIHDR", 21)), empty),
            Status::notText);
  EXPECT_EQ(importer.importFile(
                write("binary.abc", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR V:1 clef=tab", 28)), empty),
            Status::notText);
  // One counter serves the five calls, so a single emptying before a check had finished would show
  // here.
  EXPECT_EQ(emptied, 0);
}

TEST_F(TextImportTest, FixturesImportWithTheirVoicesAndVerses) {
  struct Case {
    const char* file;
    int rows;
    int bars;
    Text title;
  };
  // A voice is a group of four rows; each verse adds a row.
  const std::vector<Case> cases = {
      {"staff.abc", 4 + 2, 6, u"Staff voice"},
      {"tab.abc", 4 + 4 + 1, 3, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TextNotationImporter importer(*engine_);
    const Text path = fromUtf8(std::string(VEXNOR_TEST_DATA) + "/textnotation/" + c.file);
    ASSERT_EQ(importer.importFile(path, [this] { emptyScore(); }), Status::imported);
    EXPECT_EQ(test_support::documentRowCount(*engine_), c.rows);
    EXPECT_EQ(test_support::documentBarCount(*engine_), c.bars);
    if (!c.title.empty()) {
      EXPECT_EQ(blockText(texts::kTitleBlockName), c.title);
    }
    layOut();
  }
}

// Tunes written by others, as the Debian packages of two tools of the notation ship them.
// Few of them name a row kind for their voices, so each is imported twice through the import
// step: as it is, and with a voice of ours ahead of it, which sends every line of the tune
// through the note-line reader. Each import ends quickly, imported or refused with a status,
// and an imported score lays out.
TEST_F(TextImportTest, PublicCollectionsImportOrAreRefusedQuickly) {
  const std::vector<std::filesystem::path> folders = {"/usr/share/doc/abcmidi/examples",
                                                      "/usr/share/doc/abcm2ps/examples"};
  std::vector<std::filesystem::path> files;
  for (const auto& folder : folders) {
    std::error_code error;
    // With an error code the iterator of a folder that cannot be opened is simply at its end, so
    // one missing package leaves the other's tunes in use. The test gives up when neither folder
    // has any.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      if (entry.path().extension() == ".abc") files.push_back(entry.path());
    }
  }
  if (files.empty()) {
    VEXNOR_MISSING_PREREQUISITE(
        "no tunes in /usr/share/doc/abcmidi/examples or abcm2ps/examples "
        "(Debian packages abcmidi, abcm2ps)");
  }
  // Directory order is unspecified; sorting gives the same sequence of imports on each run.
  std::sort(files.begin(), files.end());
  test_support::TestFolder folder("vexnor-textimport");
  // Imports one file, lays the score out if it was taken, and tells whether it was. The time limit
  // covers the layout too.
  const auto importTimed = [&](const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    const bool imported = engine_->runImport(texts::kTextNotationKind, fromUtf8(path));
    if (imported) {
      EXPECT_GE(test_support::documentBarCount(*engine_), 1);
      layOut();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    return imported;
  };
  int withOurVoice = 0;
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    // The result is dropped on purpose: a tune as it stands may be imported or refused, and just
    // the time and the layout are checked.
    importTimed(file.string());
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as the
    // declaration of a function.
    const std::string tune((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string voiced = folder.file("voiced.abc");
    // The head ends in a voice marker and a newline, so the tune's first line is already read as
    // part of that voice. The temporary stream is closed before the import opens the file.
    std::ofstream(voiced, std::ios::binary) << toUtf8(kStaffHead) << tune;
    if (importTimed(voiced)) ++withOurVoice;
  }
  // A tune behind our voice is read, not refused (a cap on what it adds may stop a long one).
  EXPECT_GE(withOurVoice * 2, static_cast<int>(files.size()));
}

}  // namespace
}  // namespace vexnor
namespace vexnor {
namespace {

// A file without a key leaves every row in the default key: the first bar's
// rows change from that key, so no row shows a key label of its own.
TEST_F(TextImportTest, RowsWithoutAKeyShowNoKeyLabel) {
  TextNotationImporter importer(*engine_);
  const Text text = u"X:1\nL:1/4\nV:1 clef=treble\nV:2 clef=treble\n[V:1]\nC D E F |\n[V:2]\nE F G A |\n";
  // The score is emptied by applying the document settings, not by emptyScore, so the first bar
  // comes from that call.
  ASSERT_EQ(importer.importText(text, [this] { engine_->applyDocumentSettings(); }), Status::imported);
  // The boxes of the key labels are looked at below, so the score is laid out first.
  engine_->relayoutAndDraw(false);
  engine_->change([](ScoreDocument& doc) {
    ElementOps* bar = doc.root.getPart(0);
    ASSERT_NE(bar, nullptr);
    // The bar keeps the rows' former keys in one text, which is split to check them one by one.
    for (const Text& key : CommonUtil::split(bar->label.oldKeys, texts::kKeyRowSeparator))
      EXPECT_EQ(key, u"");
    for (int row = 0; row < bar->cellCount(); ++row) {
      ElementRecord& cell = *bar->getRecord(row);
      // A key label that is not shown has a box that was not set. The loop goes over every row of
      // the bar, not just the two voices' heads.
      EXPECT_FALSE(cell.headerPartBox(ElementRecord::kKeyAnchorItem)->isSet) << "row " << row;
    }
  });
}

}  // namespace
}  // namespace vexnor
