/*
 * Runs score documents, from a fixture file or from inline XML, through GpxDocumentReader and
 * checks the records that come out, along with the static number parsers. Three outcomes are kept
 * apart: a filled score, an empty score for text that cannot be parsed, and no score when a
 * required list or attribute is missing. Fields absent from the XML come back as nullopt, or as 0
 * for plain numbers. Tests that expect a complaint hold a DiagnosticCapture while reading, so that
 * it can be counted or kept out of the output.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "formats/gp6/gpx_document_reader.h"
#include "foundation/diagnostics.h"
#include "support/diagnostic_capture.h"

namespace vexnor {
namespace {

using Ints = GpxIntList;

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// A file that cannot be opened gives an empty vector, which the reader turns into an empty score.
// A wrong path therefore shows up at the first title check, not at has_value().
std::vector<std::uint8_t> fixture(const char* name) {
  std::ifstream in(std::string(VEXNOR_TEST_DATA) + "/gp6/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The byte vector is a temporary that lives until the end of the full expression, so it outlasts
// the read().
std::optional<GpxScoreData> readText(const std::string& xml) {
  return GpxDocumentReader(bytesOf(xml)).read();
}

// The seven lists a document must contain. Empty elements are enough, so tests can add just the
// part they are about.
constexpr const char* kAllLists = "<Tracks/><MasterBars/><Bars/><Voices/><Beats/><Notes/><Rhythms/>";

TEST(Gp6DocumentReader, ReadsEveryRecordOfTheFixture) {
  const std::optional<GpxScoreData> score = GpxDocumentReader(fixture("score.gpif")).read();
  ASSERT_TRUE(score.has_value());

  EXPECT_EQ(score->getHeader().title, u"\u00C9tude in <A>");
  EXPECT_EQ(score->getHeader().subtitle, u"for two guitars");  // the whole text content
  EXPECT_EQ(score->getAutomations().size(), 2u);

  const auto& tracks = score->getTracks();
  // The sizes are asserted, not merely expected, because the lines that follow index into the
  // vectors.
  ASSERT_EQ(tracks.size(), 3u);  // the element of another name is skipped
  EXPECT_EQ(tracks[0].name, u"Lead");
  EXPECT_EQ(tracks[0].program, 29);
  EXPECT_EQ(tracks[0].tuning, (Ints{40, 45, 50, 55, 59, 64}));  // the later tuning wins
  EXPECT_EQ(tracks[1].name, u"Bass");
  EXPECT_EQ(tracks[1].program, 0);
  EXPECT_EQ(tracks[1].tuning, (Ints{28, 33, 38, 43}));
  // A track without a name or tuning is still recorded, so the positions of later tracks do not
  // shift.
  EXPECT_EQ(tracks[2].name, std::nullopt);
  EXPECT_EQ(tracks[2].tuning, std::nullopt);

  const auto& masterBars = score->getMasterBars();
  ASSERT_EQ(masterBars.size(), 3u);
  EXPECT_EQ(masterBars[0].barIds, (Ints{0, 1, 2}));
  EXPECT_EQ(masterBars[0].timeSignature, (Ints{3, 4}));
  EXPECT_EQ(masterBars[1].barIds, (Ints{3, 0, 4}));
  // A signature with one number passes through as a list of one. Code that uses it must check the
  // length before taking a second number.
  EXPECT_EQ(masterBars[1].timeSignature, (Ints{4}));
  EXPECT_EQ(masterBars[2].barIds, std::nullopt);
  EXPECT_EQ(masterBars[2].timeSignature, std::nullopt);

  const auto& bars = score->getBars();
  ASSERT_EQ(bars.size(), 3u);
  // The -1 entries are kept, so each id stays at its place in the list of four.
  EXPECT_EQ(bars[0].voiceIds, (Ints{0, -1, -1, -1}));
  EXPECT_EQ(bars[1].voiceIds, (Ints{1, 2, -1, -1}));
  EXPECT_EQ(bars[2].voiceIds, std::nullopt);

  const auto& voices = score->getVoices();
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(voices[0].beatIds, (Ints{0, 1, 2, 3}));
  EXPECT_EQ(voices[1].beatIds, (Ints{4}));

  const auto& beats = score->getBeats();
  ASSERT_EQ(beats.size(), 5u);
  EXPECT_EQ(beats[0].rhythmRef, 2);
  EXPECT_EQ(beats[0].noteIds, (Ints{0, 1}));
  EXPECT_EQ(beats[0].graceText, std::nullopt);
  EXPECT_EQ(beats[1].graceText, u"BeforeBeat");
  EXPECT_EQ(beats[1].rhythmRef, 1);
  EXPECT_EQ(beats[2].noteIds, std::nullopt);  // a rest
  EXPECT_EQ(beats[3].rhythmRef, 0);           // no rhythm child
  EXPECT_EQ(beats[4].rhythmRef, 0);           // a blank makes the number unreadable
  EXPECT_EQ(beats[4].noteIds, Ints{});        // present but empty: not a rest

  const auto& notes = score->getNotes();
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[0].string, 2);
  EXPECT_EQ(notes[0].fret, 7);  // the later fret wins
  EXPECT_TRUE(notes[0].propertyMark);
  EXPECT_TRUE(notes[0].tieDestination);
  EXPECT_EQ(notes[0].accidentalText, u"Sharp");
  EXPECT_EQ(notes[1].fret, 5);    // cut toward zero
  EXPECT_EQ(notes[1].string, 0);  // surrounding blanks: unreadable
  EXPECT_FALSE(notes[1].propertyMark);
  EXPECT_FALSE(notes[1].tieDestination);
  EXPECT_EQ(notes[1].accidentalText, std::nullopt);
  EXPECT_EQ(notes[2].fret, -1);
  EXPECT_EQ(notes[2].string, -1);
  EXPECT_EQ(notes[3].fret, -2);

  const auto& rhythms = score->getRhythms();
  ASSERT_EQ(rhythms.size(), 3u);
  EXPECT_EQ(rhythms[0].noteValue, u"Eighth");
  EXPECT_EQ(rhythms[0].tupletCount, 3);
  EXPECT_EQ(rhythms[0].dots, 1);
  EXPECT_EQ(rhythms[1].tupletCount, 0);  // tuplet without its count
  EXPECT_EQ(rhythms[1].dots, 0);
  EXPECT_EQ(rhythms[2].noteValue, std::nullopt);
  EXPECT_EQ(rhythms[2].tupletCount, 1);
  EXPECT_EQ(rhythms[2].dots, 0);
}

// Text that is not wholly a number within 32 bits gives nullopt. Fractions are cut toward zero,
// and 2147483647.9 still passes as 2147483647 while 2147483648 is refused. Surrounding blanks are
// refused as well; readNumberList removes them itself.
TEST(Gp6DocumentReader, NumbersAreCheckedBeforeConversion) {
  const struct {
    const char16_t* text;
    std::optional<std::int32_t> expected;
  } cases[] = {
      {u"12", 12},
      {u"-7", -7},
      {u"+3", 3},
      {u"5.9", 5},
      {u"-5.9", -5},
      {u"1e3", 1000},
      {u"2147483647", 2147483647},
      {u"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {u"2147483647.9", 2147483647},
      {u"2147483648", std::nullopt},
      {u"-2147483649", std::nullopt},
      {u"4294967301", std::nullopt},  // refused, not wrapped to 5
      {u"1e400", std::nullopt},
      {u"NaN", std::nullopt},
      {u"Infinity", std::nullopt},
      {u" 1", std::nullopt},
      {u"1 ", std::nullopt},
      {u"", std::nullopt},
      {u"x", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(GpxDocumentReader::readNumber(c.text), c.expected) << toUtf8(c.text);
}

// An unreadable piece becomes 0 instead of vanishing, so the other numbers keep their places: "1 x
// 3" gives 1, 0, 3. Pieces are trimmed one by one, which is why "6 / 8" works although readNumber
// refuses "6 ". Blank text gives an empty list, not a single 0.
TEST(Gp6DocumentReader, NumberListsAreTrimmedAndSplit) {
  const struct {
    const char16_t* text;
    const char16_t* separator;
    Ints expected;
  } cases[] = {
      {u"1 2 3", u" ", {1, 2, 3}},
      {u"\t 1 2 3 \n", u" ", {1, 2, 3}},
      {u"1 x 3", u" ", {1, 0, 3}},
      {u"1  3", u" ", {1, 0, 3}},  // an empty piece in between stays
      {u"", u" ", {}},
      {u"   ", u" ", {}},
      {u"6/8", u"/", {6, 8}},
      {u"6 / 8", u"/", {6, 8}},
      {u"6//", u"/", {6}},  // trailing empty pieces dropped
      {u"12", u"/", {12}},
      {u"99999999999 1", u" ", {0, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GpxDocumentReader::readNumberList(c.text, c.separator), c.expected) << toUtf8(c.text);
  }
}

TEST(Gp6DocumentReader, MissingRecordListFailsTheRead) {
  const std::string all = kAllLists;
  // The complete document is read first, so a failure in the loop can only come from the list
  // taken out.
  ASSERT_TRUE(readText("<GPIF>" + all + "</GPIF>").has_value());
  for (const char* list : {"Tracks", "MasterBars", "Bars", "Voices", "Beats", "Notes", "Rhythms"}) {
    std::string lists = all;
    // The leading "<" matters: without it, the search for Bars would hit the end of MasterBars.
    const std::string element = std::string("<") + list + "/>";
    lists.erase(lists.find(element), element.size());
    // Created anew in each pass, so the count of 1 covers this read alone.
    test_support::DiagnosticCapture diagnostics;
    EXPECT_FALSE(readText("<GPIF>" + lists + "</GPIF>").has_value()) << list;
    EXPECT_EQ(diagnostics.size(), 1u) << list;
  }
}

// Each document has all seven lists, which leaves the attribute as the only cause of failure. For
// the tie, presence is enough: the value 'x' is accepted. A repeat needs both start and end.
TEST(Gp6DocumentReader, RequiredAttributesFailTheRead) {
  const struct {
    const char* what;
    const char* xml;
    bool readable;
  } cases[] = {
      {"tie with destination",
       "<GPIF><Tracks/><MasterBars/><Bars/><Voices/><Beats/><Notes><Note><Tie "
       "destination='x'/></Note></Notes>"
       "<Rhythms/></GPIF>",
       true},
      {"tie without destination",
       "<GPIF><Tracks/><MasterBars/><Bars/><Voices/><Beats/><Notes><Note><Tie origin='true'/></Note></Notes>"
       "<Rhythms/></GPIF>",
       false},
      {"repeat without end",
       "<GPIF><Tracks/><MasterBars><MasterBar><Repeat start='true'/></MasterBar></MasterBars><Bars/><Voices/>"
       "<Beats/><Notes/><Rhythms/></GPIF>",
       false},
      {"repeat without start",
       "<GPIF><Tracks/><MasterBars><MasterBar><Repeat end='true'/></MasterBar></MasterBars><Bars/><Voices/>"
       "<Beats/><Notes/><Rhythms/></GPIF>",
       false},
  };
  for (const auto& c : cases) {
    test_support::DiagnosticCapture diagnostics;
    EXPECT_EQ(readText(c.xml).has_value(), c.readable) << c.what;
  }
}

// Broken XML yields an empty score, whereas a well-formed document lacking a list yields none. A
// caller cannot take has_value() as proof that the document was readable; the single diagnostic is
// what tells of the failure.
TEST(Gp6DocumentReader, UnreadableDocumentGivesAnEmptyScore) {
  for (const char* xml : {"", "<GPIF><Tracks>", "not xml at all"}) {
    test_support::DiagnosticCapture diagnostics;
    const std::optional<GpxScoreData> score = readText(xml);
    ASSERT_TRUE(score.has_value()) << xml;
    EXPECT_TRUE(score->getTracks().empty());
    EXPECT_TRUE(score->getRhythms().empty());
    EXPECT_EQ(score->getHeader().title, std::nullopt);
    EXPECT_EQ(diagnostics.size(), 1u) << xml;
  }
}

TEST(Gp6DocumentReader, DeclaredEntitiesAreNeitherFetchedNorExpanded) {
  // Entity b names a ten times and a is ten letters long, so expansion would give 100 letters; the
  // other entity points at a local file. Both references must come back as their own source text.
  const std::string xml =
      "<?xml version='1.0'?>"
      "<!DOCTYPE GPIF [<!ENTITY secret SYSTEM 'file:///etc/hostname'>"
      "<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>]>"
      "<GPIF><Score><Title>&secret;</Title><SubTitle>&b;</SubTitle></Score>" +
      std::string(kAllLists) + "</GPIF>";
  const std::optional<GpxScoreData> score = readText(xml);
  ASSERT_TRUE(score.has_value());
  EXPECT_EQ(score->getHeader().title, u"&secret;");
  EXPECT_EQ(score->getHeader().subtitle, u"&b;");
}

TEST(Gp6DocumentReader, DeeplyNestedTextDoesNotExhaustTheStack) {
  // A walk that calls itself once per level would need 200000 stack frames here. The title must
  // still be found at the bottom, since the text content of an element includes that of its
  // descendants.
  const int depth = 200000;
  std::string xml = "<GPIF><Score><Title>";
  for (int i = 0; i < depth; ++i) xml += "<i>";
  xml += "x";
  for (int i = 0; i < depth; ++i) xml += "</i>";
  xml += "</Title></Score>" + std::string(kAllLists) + "</GPIF>";
  const std::optional<GpxScoreData> score = readText(xml);
  ASSERT_TRUE(score.has_value());
  EXPECT_EQ(score->getHeader().title, u"x");
}

}  // namespace
}  // namespace vexnor
