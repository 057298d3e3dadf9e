/*
 * Feeds small score XML texts to ScoreXmlImporter and checks the rows, bars and events it builds,
 * the document text it writes, and how it refuses or bounds bad input. The string helpers nest:
 * note() goes into measure(), that into score(), and the fixture's import() runs the importer and
 * groups the elements before a test looks at the builder. Two tests go further and read the
 * written text back through DocumentBody. The last one compares a whole piano file at three
 * stages, as pugixml reads it, as the importer records it and as the document reader returns it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "formats/musicxml/score_xml_importer.h"
#include "foundation/foundation_texts.h"
#include "layout/text_block.h"
#include "model/document_body.h"
#include "model/document_state_fixture.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "model/xml_node.h"
#include "support/external_tool.h"
#include "support/hostile_xml.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

using test_support::DocumentBody;

// A part-wise score of one part around the measures given.
std::string score(const std::string& measures, const std::string& partList = "",
                  const std::string& head = "") {
  // An empty part list stands for one part, P1, named Flute; a list given instead must also
  // declare P1, since the part element below uses that id. The head goes before the part list,
  // where titles belong.
  return "<score-partwise>" + head + "<part-list>" +
         (partList.empty() ? std::string("<score-part id=\"P1\"><part-name>Flute</part-name></score-part>")
                           : partList) +
         "</part-list><part id=\"P1\">" + measures + "</part></score-partwise>";
}

// One measure that states its own divisions and time. The time is cut at its slash and passed on
// unchecked, so "4/0" or "0/4" reaches the importer as it stands.
std::string measure(const std::string& content, int divisions = 480, const std::string& time = "4/4") {
  const auto slash = time.find('/');
  return "<measure><attributes><divisions>" + std::to_string(divisions) + "</divisions><time><beats>" +
         time.substr(0, slash) + "</beats><beat-type>" + time.substr(slash + 1) +
         "</beat-type></time></attributes>" + content + "</measure>";
}

// The duration counts divisions, so 480 is a quarter at the default of measure(). Extra elements,
// a chord mark among them, follow the duration, and the pitch has no alteration.
std::string note(const std::string& step, int octave, int duration, const std::string& extra = "") {
  return "<note><pitch><step>" + step + "</step><octave>" + std::to_string(octave) +
         "</octave></pitch><duration>" + std::to_string(duration) + "</duration>" + extra + "</note>";
}

// Keeps the importer of the latest import() alive, so that a test can look into its builder after
// the call.
class ScoreXmlImportTest : public test_support::DocumentStateTest {
 protected:
  // Each call replaces the importer, so references taken from events() or the builder end with the
  // next import. The elements are grouped even after a refusal, which the refusal test relies on
  // to show that no rows appear then.
  ImportResult import(const std::string& xml) {
    importer_ = std::make_unique<ScoreXmlImporter>(*hub_, *state_);
    const ImportResult result = importer_->importBytes(xml);
    importer_->buildElementGroups();
    return result;
  }
  // Row 0 is the first staff's head row and its voice rows follow. A row or measure that does not
  // exist throws instead of reading past the end.
  const std::vector<std::unique_ptr<ImportedEvent>>& events(std::size_t row, std::size_t measure) {
    return importer_->builder.rows.at(row)->measures.at(measure).events;
  }

  // Null until the first import().
  std::unique_ptr<ScoreXmlImporter> importer_;
};

// One expected event: its value code (0 for a quarter, 1 for an eighth), its dots and its main
// text.
struct Piece {
  int code;
  int dots;
  std::u16string text;
};

// At 480 divisions a quarter, a half of 960 becomes two quarter events and a dotted half of 1440
// three, where the later ones carry the continuation text. A dotted quarter stays one event with
// one dot. The length alone decides this: 720 gives the same result with or without a dot element.
TEST_F(ScoreXmlImportTest, LongNotesAreCutIntoValuesOfTheDivisions) {
  struct Case {
    const char* name;
    int duration;
    std::string extra;
    std::vector<Piece> pieces;
  };
  const Case cases[] = {
      {"quarter", 480, "", {{0, 0, u"1"}}},
      {"eighth", 240, "", {{1, 0, u"1"}}},
      {"dotted quarter without a dot element", 720, "", {{0, 1, u"1"}}},
      {"dotted quarter with a dot element", 720, "<dot/>", {{0, 1, u"1"}}},
      {"half", 960, "", {{0, 0, u"1"}, {0, 0, texts::kContinuationText}}},
      {"dotted half",
       1440,
       "",
       {{0, 0, u"1"}, {0, 0, texts::kContinuationText}, {0, 0, texts::kContinuationText}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(import(score(measure(note("C", 4, c.duration, c.extra)))).converted());
    const auto& made = events(0, 0);
    // Stops before the loop, which would index past the expected pieces if there were more events.
    ASSERT_EQ(made.size(), c.pieces.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(made[i]->timing.valueCode, c.pieces[i].code) << i;
      EXPECT_EQ(made[i]->timing.dots, c.pieces[i].dots) << i;
      EXPECT_EQ(made[i]->mainText(), c.pieces[i].text) << i;
    }
  }
}

// All four spellings mean 480, one quarter at the divisions of measure(). The padded ones are 31
// and 40 characters long, and the last one spells 4, 8, 0 in Arabic-Indic digits.
TEST_F(ScoreXmlImportTest, AWholeNumberReadsTheSameHoweverLongAndInWhicheverDigits) {
  struct Case {
    const char* name;
    std::string duration;
  };
  const Case cases[] = {
      {"plain", "480"},
      {"leading zeros, short enough to read in place", std::string(28, '0') + "480"},
      {"leading zeros, longer", std::string(37, '0') + "480"},
      {"Arabic-Indic digits", "\u0664\u0668\u0660"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string quarter =
        "<note><pitch><step>C</step><octave>4</octave></pitch><duration>" + c.duration + "</duration></note>";
    ASSERT_TRUE(import(score(measure(quarter))).converted());
    ASSERT_EQ(events(0, 0).size(), 1u);
    EXPECT_EQ(events(0, 0)[0]->timing.valueCode, 0) << "a quarter";
  }
}

// 160 is a third of a quarter: three such notes take the time of two eighths. The value stays that
// of an eighth, and the ratio shows in the tuplet code alone.
TEST_F(ScoreXmlImportTest, ATripletEighthTakesTheTupletCode) {
  ASSERT_TRUE(import(score(measure(note("C", 4, 160,
                                        "<time-modification><actual-notes>3</actual-notes>"
                                        "<normal-notes>2</normal-notes></time-modification>"))))
                  .converted());
  ASSERT_EQ(events(0, 0).size(), 1u);
  EXPECT_EQ(events(0, 0)[0]->timing.valueCode, 1);
  EXPECT_EQ(events(0, 0)[0]->timing.tupletCode, 2003);
}

// Octaves are stored relative to octave 4, so 5 becomes 1 and 3 becomes -1. The accidental is 1
// for a sharp, 2 for a flat and 0 for none; an alteration of 2 is stored as 0 too. D is the second
// note name, hence the text "2".
TEST_F(ScoreXmlImportTest, AlterationAndOctaveAreStoredAsOurs) {
  struct Case {
    std::string alter;
    int octave;
    int accidental;
    int storedOctave;
  };
  const Case cases[] = {{"-1", 4, 2, 0}, {"1", 5, 1, 1}, {"0", 3, 0, -1}, {"2", 4, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alter);
    ASSERT_TRUE(
        import(score(measure("<note><pitch><step>D</step><alter>" + c.alter + "</alter><octave>" +
                             std::to_string(c.octave) + "</octave></pitch><duration>480</duration></note>")))
            .converted());
    const NoteRecord* main = events(0, 0).at(0)->mainPart();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->text, u"2");
    EXPECT_EQ(main->accidental, c.accidental);
    EXPECT_EQ(main->octave, c.storedOctave);
  }
}

// The E shares the C's start and makes no event of its own. It stands first among the parts, as
// the head, ahead of the C that was read before it.
TEST_F(ScoreXmlImportTest, AChordNoteJoinsThePreviousEvent) {
  ASSERT_TRUE(import(score(measure(note("C", 4, 480) + note("E", 4, 480, "<chord/>")))).converted());
  ASSERT_EQ(events(0, 0).size(), 1u);
  const auto& parts = events(0, 0)[0]->parts;
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts.front().kind, ImportedEvent::kHeadKind);
  EXPECT_EQ(parts.front().text, u"3");
}

// The moves put C5 at 0, staff 2's whole note at 0 as well, and D5 at 1920 - 1440 = 480, right
// where C5 ends. D5 therefore continues the head row of staff 1, although a note of the other
// staff stands between the two in the file.
TEST_F(ScoreXmlImportTest, TwoStavesGiveTwoStaffRowsAndEachStaffKeepsItsNotes) {
  // Staff 1's second note comes after staff 2's note in the file, at its
  // time after a backward move.
  const std::string content =
      note("C", 5, 480, "<staff>1</staff>") + "<backup><duration>480</duration></backup>" +
      note("C", 3, 1920, "<staff>2</staff>") + "<backup><duration>1440</duration></backup>" +
      note("D", 5, 480, "<staff>1</staff>") +
      "<barline location=\"right\"><bar-style>light-heavy</bar-style></barline>";
  ASSERT_TRUE(import(score(measure(content))).converted());
  // The bar line after both staves' notes closes the bar.
  EXPECT_EQ(importer_->builder.bars.at(0).right.code, 3);
  // Gathers the types of the head rows alone, one for each staff.
  std::vector<int> headTypes;
  for (const auto& row : importer_->builder.rows) {
    if (row->kind == ImportedRow::kHeadKind) headTypes.push_back(row->rowType);
  }
  // Numbered rows, which read their events' note-name numbers as pitches.
  EXPECT_EQ(headTypes, (std::vector<int>{0, 0}));
  ASSERT_EQ(events(0, 0).size(), 2u);
  EXPECT_EQ(events(0, 0)[0]->mainText(), u"1");
  EXPECT_EQ(events(0, 0)[1]->mainText(), u"2");
  EXPECT_EQ(events(0, 0)[1]->mainPart()->octave, 1);
  // Nothing of staff 1 went to a voice row.
  EXPECT_TRUE(importer_->builder.rows[1]->measures[0].markedEmpty);
}

// A staff has a head row and three voice rows, so four voices that overlap find a place. The fifth
// voice is a chord of G and B, and both of its notes count as left out.
TEST_F(ScoreXmlImportTest, NotesPastTheFourthVoiceAreCountedInTheNotice) {
  // Five voices of a whole note each, laid end to end: the fifth, a chord of
  // two, has no row.
  const std::string back = "<backup><duration>1920</duration></backup>";
  // Each backward move of 1920 returns to the start of the bar, so all five voices overlap
  // completely.
  const std::string content = note("C", 4, 1920) + back + note("D", 4, 1920) + back + note("E", 4, 1920) +
                              back + note("F", 4, 1920) + back + note("G", 4, 1920) +
                              "<note><chord/><pitch><step>B</step><octave>4</octave></pitch>"
                              "<duration>1920</duration></note>";
  const ImportResult full = import(score(measure(content)));
  ASSERT_TRUE(full.converted());
  EXPECT_EQ(full.notesLeftOut, 2);
  EXPECT_NE(full.notice().find(u"2 notes"), Text::npos);
  // The chord note joined no earlier voice's note.
  for (std::size_t row = 0; row < 4; ++row) {
    // Has to run before the next import, which replaces the rows looked at here. A chord note
    // without a row of its own must not attach itself to a voice that was placed.
    for (const auto& event : events(row, 0)) EXPECT_EQ(event->parts.size(), 1u) << row;
  }
  // Four voices fit: nothing to tell.
  const ImportResult four = import(score(measure(note("C", 4, 1920) + back + note("D", 4, 1920))));
  EXPECT_EQ(four.notesLeftOut, 0);
  EXPECT_TRUE(four.notice().empty());
}

// Part 1 announces a rest of three bars and then plays in its fourth. If part 2 rests as well, the
// three bars become one with a count of 3, and two bars remain. If part 2 plays in bar 2, all four
// bars stay and the count is 0, because folding them would hide its note.
TEST_F(ScoreXmlImportTest, AMultiBarRestGivesWayToAnotherPartPlayingInItsBars) {
  const std::string rest = "<note><rest/><duration>1920</duration></note>";
  // Written out by hand, since measure() builds its own attributes and has no room in them for a
  // measure style.
  const std::string multiBarRest =
      "<measure><attributes><divisions>480</divisions><measure-style><multiple-rest>3</multiple-rest>"
      "</measure-style></attributes>" +
      rest + "</measure>";
  const std::string first = "<part id=\"P1\">" + multiBarRest + measure(rest) + measure(rest) +
                            measure(note("C", 5, 1920)) + "</part>";
  // The second part, where only bar 2 differs between the cases; both parts have four bars.
  const auto second = [&](const std::string& middle) {
    return "<part id=\"P2\">" + measure(rest) + measure(middle) + measure(rest) + measure(rest) + "</part>";
  };
  const std::string list = "<part-list><score-part id=\"P1\"/><score-part id=\"P2\"/></part-list>";
  struct Case {
    const char* name;
    std::string middle;
    std::size_t bars;
    int restCount;
  };
  const Case cases[] = {
      {"the other part rests too", rest, 2, 3},
      {"the other part plays", note("C", 4, 1920), 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // score() can hold only one part, so the root is put together here.
    ASSERT_TRUE(
        import("<score-partwise>" + list + first + second(c.middle) + "</score-partwise>").converted());
    ASSERT_EQ(importer_->builder.bars.size(), c.bars);
    EXPECT_EQ(importer_->builder.bars[0].restCount, c.restCount);
  }
}

// 1440 divisions fill a 3/4 bar. The second measure is flagged as a whole-measure rest and its
// cell holds no events, yet the bar itself remains.
TEST_F(ScoreXmlImportTest, AWholeMeasureRestLeavesItsCellEmpty) {
  ASSERT_TRUE(import(score(measure(note("C", 4, 1440), 480, "3/4") +
                           measure("<note><rest/><duration>1440</duration></note>", 480, "3/4")))
                  .converted());
  EXPECT_TRUE(importer_->builder.rows[0]->measures[1].wholeMeasureRest);
  ASSERT_EQ(importer_->builder.bars.size(), 2u);
  EXPECT_TRUE(importer_->builder.bars[1].cells[0].events.empty());
}

TEST_F(ScoreXmlImportTest, ASecondVoiceIsFilledUpWithRests) {
  // Voice 1 fills the 3/4 measure; after a backward move by the whole
  // measure, voice 2's quarter lands in the first voice row.
  const std::string content = note("C", 4, 1440) + "<backup><duration>1440</duration></backup>" +
                              note("E", 4, 480, "<voice>2</voice>");
  ASSERT_TRUE(import(score(measure(content, 480, "3/4"))).converted());
  const auto& voice = events(1, 0);
  ASSERT_EQ(voice.size(), 3u);
  EXPECT_EQ(voice[0]->mainText(), u"3");
  // Voice 2 plays one quarter of three, so two quarter rests fill the bar. A 3/4 bar is 384 units
  // long, which makes a quarter 128.
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_TRUE(voice[i]->isRest());
    EXPECT_EQ(voice[i]->length(384), 128);
  }
  // The second voice row got no notes and is marked empty instead of being filled with rests.
  EXPECT_TRUE(importer_->builder.rows[2]->measures[0].markedEmpty);
}

// Six measures come in: a note, four bars of rest and a note. The four become one bar, so three
// are left, and the count of 4 includes the bar that carries the mark. Only the first measure
// states divisions and time; they hold for the ones after it.
TEST_F(ScoreXmlImportTest, AMultiBarRestRemovesTheBarsItStandsFor) {
  std::string measures = measure(note("C", 4, 1920));
  measures +=
      "<measure><attributes><measure-style><multiple-rest>4</multiple-rest></measure-style></attributes>"
      "<note><rest/><duration>1920</duration></note></measure>";
  for (int i = 0; i < 3; ++i) measures += "<measure><note><rest/><duration>1920</duration></note></measure>";
  measures += measure(note("D", 4, 1920));
  ASSERT_TRUE(import(score(measures)).converted());
  ASSERT_EQ(importer_->builder.bars.size(), 3u);
  EXPECT_EQ(importer_->builder.bars[1].restCount, 4);
}

// The full name and the abbreviation are joined by a slash, with the XML entities already decoded.
TEST_F(ScoreXmlImportTest, NamesComeFromThePartListWithoutGroups) {
  const std::string list =
      "<score-part id=\"P1\"><part-name>Flute &amp; \"Fife\"</part-name>"
      "<part-abbreviation>Fl.</part-abbreviation></score-part>";
  ASSERT_TRUE(import(score(measure(note("C", 4, 1920)), list)).converted());
  EXPECT_EQ(importer_->builder.rows[0]->displayName, u"Flute & \"Fife\"/Fl.");
}

// Takes the import all the way round: build, write as text, then read with the program's own
// document reader. The part name, title and lyric hold quotes, angle brackets or an ampersand, so
// a missing or doubled escape on either side shows up as changed text.
TEST_F(ScoreXmlImportTest, TheWrittenDocumentReadsBackThroughOurReader) {
  const std::string list = "<score-part id=\"P1\"><part-name>A &lt;b&gt; \"c\"</part-name></score-part>";
  const std::string first = note("C", 4, 480,
                                 "<lyric number=\"1\"><syllabic>begin</syllabic><text>Hal&amp;</text></lyric>"
                                 "<notations><slur type=\"start\"/><articulations><staccato/></articulations>"
                                 "</notations>") +
                            note("G", 4, 1440, "<notations><slur type=\"stop\"/></notations>");
  ASSERT_TRUE(import(score(measure(first) + measure(note("E", 4, 1920)), list,
                           "<movement-title>T \"&lt;1&gt;\"</movement-title>"))
                  .converted());
  const Text written = importer_->documentText();
  // Our document form: the root's start tag carries the version and the
  // texts, the title among them; no declaration or header element precedes.
  ASSERT_TRUE(written.starts_with(texts::kDocumentOpening));
  const XmlNode root(written, texts::kDocumentTag);
  EXPECT_EQ(root.getAttribute(texts::kDocumentVersionAttribute), texts::kProgramVersion);
  // The title is stored encoded inside an attribute, so it must be read with decoding to get the
  // quotes and brackets back.
  EXPECT_EQ(root.getAttributeDecoded(texts::kDocumentTextKeys[0], texts::kAttributeModeEncoded, Text(),
                                     texts::kProgramVersion),
            u"T \"<1>\"");
  EXPECT_EQ(root.getAttributeDecoded(texts::kDocumentTextKeys[texts::kTimeSignatureIndex],
                                     texts::kAttributeModeEncoded, Text(), texts::kProgramVersion),
            u"4/4");

  test_support::TestFolder folder("score-xml-write");
  const std::filesystem::path path = folder.path() / "import.xml";
  ASSERT_TRUE(importer_->writeText(fromPath(path)).converted());
  // An outside parser checks that the written file is well formed. Without xmllint on the machine
  // this step is skipped and the test can still pass.
  if (test_support::findProgram("xmllint")) {
    const auto run = test_support::runTool({"xmllint", "--noout", path.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
  }

  // Reads the text kept in memory, not the file written above.
  DocumentBody body(*state_, *hub_);
  body.read(written, texts::kProgramVersion);
  // Head row, three voice rows and one verse row.
  ASSERT_EQ(body.rows.itemCount(), 5);
  EXPECT_EQ(body.rows.getItem(0)->name, u"A <b> \"c\"");
  EXPECT_EQ(body.rows.getItem(4)->kind, ItemRecord::kAttachedKind);
  ASSERT_EQ(body.root.getPartCount(), 2);
  const ElementRecord* cell = body.root.getPart(0)->getRecord(0);
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(cell->eventCount(), 4);  // quarter, then the dotted half cut in three
  EXPECT_EQ(cell->getNode(0)->mainPart->nameText, u"1");
  // Row 4 is the verse row. The syllable is marked as the beginning of a word, so a hyphen is
  // added after "Hal&".
  EXPECT_EQ(body.root.getPart(0)->getRecord(4)->getNode(0)->mainPart->nameText, u"Hal&-");
  // The title block shows the title.
  const TextBlock* title = body.blocks.findByName(texts::kTitleBlockName);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->templateText, u"T \"<1>\"");
}

// ---- Refusals and hostile files ------------------------------------------------

TEST_F(ScoreXmlImportTest, RefusedFilesGiveAStatusAndNoRows) {
  struct Case {
    const char* name;
    std::string bytes;
    ImportStatus status;
  };
  const Case cases[] = {
      {"not XML", "<score-partwise><part", ImportStatus::kParseError},
      {"time-wise", "<score-timewise/>", ImportStatus::kTimeWise},
      {"compressed", std::string("PK\x03\x04rest", 8), ImportStatus::kCompressed},
      {"another root", "<html/>", ImportStatus::kNotScore},
      {"no part", score(""), ImportStatus::kNoPart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportResult result = import(c.bytes);
    EXPECT_EQ(result.status, c.status);
    EXPECT_FALSE(result.message().empty());
    EXPECT_TRUE(importer_->builder.rows.empty());
  }
  // The offset points into the closing tag that does not match: the line break is byte 3, the
  // second tag starts at 4, and the name in the closing tag is byte 9.
  EXPECT_EQ(import("<a>\n<b></a>").offset, 9u);
}

TEST_F(ScoreXmlImportTest, AMissingFileIsRefused) {
  ScoreXmlImporter importer(*hub_, *state_);
  EXPECT_EQ(importer.importFile(u"/nonexistent/score.xml").status, ImportStatus::kMissingFile);
}

// Any of these inputs may be refused or converted; the test does not say which. It only limits the
// outcome: each must end within five seconds, and a converted one must stay under a million
// characters and must not contain the text of the outside file.
TEST_F(ScoreXmlImportTest, HostileFilesEndQuicklyWithoutExpansion) {
  test_support::TestFolder folder("score-xml-hostile");
  const std::filesystem::path secret = folder.path() / "secret.txt";
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before any import runs.
  std::ofstream(secret) << "SECRET-CONTENT";

  const std::string laughs =
      test_support::expandingEntitiesPrologue() +
      score(measure(note("C", 4, 480,
                         std::string("<lyric><text>") + test_support::kExpandingEntity + "</text></lyric>")));
  const std::string external =
      test_support::externalEntityPrologue(secret.string()) +
      score(measure(note("C", 4, 480,
                         std::string("<lyric><text>") + test_support::kExternalEntity + "</text></lyric>")));
  std::string deep = "<score-partwise><part-list/><part id=\"P1\"><measure>";
  // The elements are opened but never closed, which gives a nesting 200,000 deep and no valid end.
  for (int i = 0; i < 200'000; ++i) deep += "<note>";
  // After the entity and nesting inputs come numbers at their limits: a duration at the top of 32
  // bits with another note behind it, a beat type of 0 both at the start and in mid-measure, a
  // verse number of a thousand million, and divisions of 0 together with a negative backward move
  // and a huge forward one.
  const std::string cases[] = {
      laughs,
      external,
      deep,
      score(measure(note("C", 4, 2147483647) + note("C", 4, 480))),
      score(measure(note("C", 4, 480) +
                        "<attributes><time><beats>4</beats><beat-type>0</beat-type></time>"
                        "</attributes>" +
                        note("D", 4, 480),
                    480, "4/0")),
      score(measure(note("C", 4, 480, "<lyric number=\"1000000000\"><text>x</text></lyric>"))),
      score(measure(
          "<backup><duration>-5</duration></backup><forward><duration>1000000000</duration></forward>" +
              note("C", 4, 480),
          0, "0/4")),
  };
  for (const std::string& bytes : cases) {
    const auto start = std::chrono::steady_clock::now();
    const ImportResult result = import(bytes);
    if (result.converted()) {
      // The writing is timed as well, because the clock is read only after this block.
      const Text written = importer_->documentText();
      EXPECT_EQ(written.find(u"SECRET-CONTENT"), Text::npos);
      EXPECT_LT(written.size(), 1'000'000u);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
}

// ---- A generated piano score against an independent reading of its notes ---

// A note as the test compares it: pitch (MIDI number), onset and length (in
// divisions, two a quarter).
using Note = std::tuple<int, int, int>;

constexpr int kDivisionsPerBar = 8;  // 4/4 at two divisions a quarter
// Lengths inside the importer count 512 units for a 4/4 bar; spread over 8 divisions that makes 64
// each.
constexpr int kUnitsPerDivision = 64;

// Every note of one staff, read straight from the file.
std::vector<Note> notesOfStaff(const pugi::xml_document& document, int staff) {
  // Semitones above C, indexed by the letter counted from A. With 12 * (octave + 1) added, C4
  // comes to 60. Alterations are not read, and each note of the staff must have a pitch, so the
  // method suits only a file without rests or accidentals there.
  static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A to G
  std::vector<Note> out;
  int measureStart = 0;
  for (const auto& m : document.child("score-partwise").child("part").children("measure")) {
    int at = 0;
    int previousOnset = 0;
    for (const auto& n : m.children()) {
      const int duration = n.child("duration").text().as_int();
      if (std::string(n.name()) == "backup") at -= duration;
      if (std::string(n.name()) == "forward") at += duration;
      if (std::string(n.name()) != "note") continue;
      const bool chord = static_cast<bool>(n.child("chord"));
      // A chord note starts with the note before it and does not move the time on.
      const int onset = chord ? previousOnset : at;
      if (!chord) at += duration;
      previousOnset = onset;
      // The staff is tested only after the time has moved, because notes of the other staff
      // advance the position too; skipping them earlier would shift all that follows.
      if (n.child("staff").text().as_int() != staff) continue;
      const auto pitch = n.child("pitch");
      const int step = steps[pitch.child("step").text().get()[0] - 'A'];
      out.emplace_back(12 * (pitch.child("octave").text().as_int() + 1) + step, measureStart + onset,
                       duration);
    }
    // Advances by a fixed 4/4 bar, whatever the notes in the measure add up to.
    measureStart += kDivisionsPerBar;
  }
  return out;
}

// The pitch of a head named by a note-name number (1 to 7, in C) in our octave.
int pitchOf(const std::string& number, int octave) {
  // The numbers start at 1, so entry 0 is only a filler. Number 5 in octave 0 gives 60 + 7 = 67.
  // Text that is not a number makes std::stoi throw, so only real notes may come here.
  static const int scale[] = {0, 0, 2, 4, 5, 7, 9, 11};
  return 60 + 12 * octave + scale[std::stoi(number)];
}

// Every note of one row as the importer recorded it.
std::vector<Note> importedNotes(const ImportedRow& row) {
  std::vector<Note> out;
  for (std::size_t m = 0; m < row.measures.size(); ++m) {
    // Each bar starts from its own index, so a wrong length in one bar cannot shift the next.
    int at = static_cast<int>(m) * kDivisionsPerBar;
    for (const auto& event : row.measures[m].events) {
      // A quarter is 128 units, or 2 divisions, the measure that notesOfStaff uses.
      const int length = event->length(512) / kUnitsPerDivision;
      for (const NoteRecord& part : event->parts) {
        // Only heads and main parts are notes with a pitch; parts of other kinds attached to the
        // event are passed over.
        if (part.kind != ImportedEvent::kHeadKind && part.kind != ImportedEvent::kMainKind) continue;
        out.emplace_back(pitchOf(toUtf8(part.text), part.octave), at, length);
      }
      // Advances once an event, since the notes of a chord share their onset.
      at += length;
    }
  }
  return out;
}

// Every note of one row as the document reader made it from the written document.
std::vector<Note> readBackNotes(const DocumentBody& body, int row) {
  std::vector<Note> out;
  for (int b = 0; b < body.root.getPartCount(); ++b) {
    const ElementOps& bar = *body.root.getPart(b);
    int at = b * kDivisionsPerBar;
    for (const auto& event : bar.cells.at(static_cast<std::size_t>(row))->events) {
      // The document model keeps value code, dots and a zero-duration flag, and the length is
      // worked out from these and the bar's own length.
      const int length =
          LayoutNode::durationOf(bar.measureLength, event->valueCode, event->dots, event->zeroDuration != 0) /
          kUnitsPerDivision;
      for (const auto& part : event->parts) {
        if (part->kind != LayoutNode::kHeadKind && part->kind != LayoutNode::kMainKind) continue;
        // The document reader keeps the octave in level, on the same scale as the importer's
        // octave.
        out.emplace_back(pitchOf(toUtf8(part->nameText), part->level), at, length);
      }
      at += length;
    }
  }
  return out;
}

// The same notes are gathered three times, by notesOfStaff from the source, by importedNotes from
// the importer's rows and by readBackNotes from the written document. Comparing both later stages
// with the source tells an import error from a writing or reading one.
TEST_F(ScoreXmlImportTest, AGeneratedScoreKeepsItsPitchesOnsetsAndLengths) {
  const std::filesystem::path file = std::filesystem::path(VEXNOR_TEST_DATA) / "musicxml" / "synth-8.xml";
  ScoreXmlImporter importer(*hub_, *state_);
  ASSERT_TRUE(importer.importFile(fromPath(file)).converted());
  importer.buildElementGroups();
  DocumentBody body(*state_, *hub_);
  body.read(importer.documentText(), texts::kProgramVersion);
  // Two staves of a head row and three voice rows each.
  ASSERT_EQ(body.rows.itemCount(), 8);
  ASSERT_EQ(body.root.getPartCount(), 8);

  // Loaded a second time with pugixml directly, so that the expected notes owe nothing to the
  // importer.
  pugi::xml_document source;
  ASSERT_TRUE(source.load_file(file.c_str()));
  for (int staff = 1; staff <= 2; ++staff) {
    SCOPED_TRACE(staff);
    // Each staff takes four rows, its head row first, so staff 2 begins at row 4.
    const int headRow = 4 * (staff - 1);
    const ImportedRow& row = *importer.builder.rows.at(static_cast<std::size_t>(headRow));
    ASSERT_EQ(row.kind, ImportedRow::kHeadKind);
    auto expected = notesOfStaff(source, staff);
    // The source lists notes in file order and the rows in time order, so all lists are sorted
    // before they are compared.
    std::sort(expected.begin(), expected.end());
    auto imported = importedNotes(row);
    std::sort(imported.begin(), imported.end());
    EXPECT_EQ(imported, expected);
    // What was written reads back to the same notes.
    auto readBack = readBackNotes(body, headRow);
    std::sort(readBack.begin(), readBack.end());
    EXPECT_EQ(readBack, expected);
  }
}

}  // namespace
}  // namespace vexnor
