// Keys and transpositions of imported parts: a numbered row writes each note
// as a step above its own part's tonic, "1" of octave 0 being the tonic whose
// letter lies in the octave of middle C; each row keeps its part's key in
// every bar, and a transposing part carries its transposition to playback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/musicxml/score_xml_importer.h"
#include "foundation/foundation_texts.h"
#include "model/document_body.h"
#include "model/document_state_fixture.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

using test_support::DocumentBody;

std::string pitch(const std::string& step, int alter, int octave) {
  return "<pitch><step>" + step + "</step><alter>" + std::to_string(alter) + "</alter><octave>" +
         std::to_string(octave) + "</octave></pitch>";
}

std::string note(const std::string& step, int alter, int octave) {
  return "<note>" + pitch(step, alter, octave) + "<duration>4</duration></note>";
}

// A part of two whole-note measures in the key, with a transpose element when
// chromatic is not 0.
std::string part(const std::string& id, int fifths, const std::string& first, const std::string& second,
                 int chromatic = 0) {
  std::string attributes = "<divisions>1</divisions><key><fifths>" + std::to_string(fifths) +
                           "</fifths></key><time><beats>4</beats><beat-type>4</beat-type></time>";
  if (chromatic != 0)
    attributes += "<transpose><chromatic>" + std::to_string(chromatic) + "</chromatic></transpose>";
  return "<part id=\"" + id + "\"><measure><attributes>" + attributes + "</attributes>" + first +
         "</measure><measure>" + second + "</measure></part>";
}

std::string score(const std::vector<std::string>& parts) {
  std::string list;
  std::string body;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string id = "P" + std::to_string(i + 1);
    list += "<score-part id=\"" + id + "\"><part-name>" + id + "</part-name></score-part>";
    body += parts[i];
  }
  return "<score-partwise><part-list>" + list + "</part-list>" + body + "</score-partwise>";
}

class ScoreXmlKeyImportTest : public test_support::DocumentStateTest {
 protected:
  // The imported document as our reader reads it back.
  std::unique_ptr<DocumentBody> import(const std::string& xml) {
    ScoreXmlImporter importer(*hub_, *state_);
    EXPECT_TRUE(importer.importBytes(xml).converted());
    importer.buildElementGroups();
    auto body = std::make_unique<DocumentBody>(*state_, *hub_);
    body->read(importer.documentText(), texts::kProgramVersion);
    return body;
  }
};

TEST_F(ScoreXmlKeyImportTest, NotesAreStepsAboveTheTonicLetteredInTheOctaveOfMiddleC) {
  struct Case {
    int fifths;
    const char* step;
    int alter;
    int octave;
    const char16_t* text;
    int accidental;
    int level;
  };
  const Case cases[] = {
      // B-flat 4 is "1"; middle C lies below it, so it takes the lower-octave dot.
      {-2, "C", 0, 4, u"2", 0, -1},
      {-2, "B", -1, 4, u"1", 0, 0},
      {-2, "B", -1, 3, u"1", 0, -1},
      {5, "B", 0, 4, u"1", 0, 0},
      {5, "C", 0, 4, u"1", 1, -1},
      // C-flat 4 is "1": a C natural is the raised tonic, not the tonic.
      {-7, "C", -1, 4, u"1", 0, 0},
      {-7, "C", 0, 4, u"1", 1, 0},
      {-7, "F", -1, 4, u"4", 0, 0},
      {7, "C", 1, 4, u"1", 0, 0},
      {7, "C", 0, 5, u"7", 0, 0},
      {3, "A", 0, 4, u"1", 0, 0},
      {3, "G", 1, 4, u"7", 0, -1},
      // Altered twice: spelled as the step it sounds on.
      {0, "F", 2, 4, u"5", 0, 0},
      {0, "B", -2, 3, u"6", 0, -1},
      {-3, "C", 2, 5, u"7", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fifths) + c.step + std::to_string(c.alter) + std::to_string(c.octave));
    const auto body = import(score({part("P1", c.fifths, note(c.step, c.alter, c.octave), note("C", 0, 4))}));
    const ElementRecord* cell = body->root.getPart(0)->getRecord(0);
    ASSERT_NE(cell, nullptr);
    ASSERT_FALSE(cell->events.empty());
    LayoutNode& event = *cell->events.front();
    event.findMainPart();
    const ElementPainter* head = event.mainPart;
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->nameText, c.text);
    EXPECT_EQ(head->accidental, c.accidental);
    EXPECT_EQ(head->level, c.level);
  }
}

TEST_F(ScoreXmlKeyImportTest, EachRowKeepsItsPartsKeyAndTranspositionInEveryBar) {
  const auto body = import(score({
      part("P1", 2, note("D", 0, 4), note("E", 0, 4), -2),
      part("P2", -3, note("E", -1, 4), note("F", 0, 4)),
  }));
  // Row 0 and its member rows hold the first part; the second part's head row follows them.
  int second = -1;
  for (int r = 1; r < body->rows.itemCount(); ++r) {
    if (body->rows.getItem(r)->kind == ItemRecord::kHeadKind) {
      second = r;
      break;
    }
  }
  ASSERT_GT(second, 0);
  for (int b = 0; b < 2; ++b) {
    SCOPED_TRACE(b);
    const ElementOps& bar = *body->root.getPart(b);
    const ElementRecord* first = bar.getRecord(0);
    const ElementRecord* other = bar.getRecord(second);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(ElementRecord::secondField(first->extraText), u"D");
    EXPECT_EQ(ElementRecord::secondField(other->extraText), u"Eb");
    EXPECT_EQ(first->numberText, u"-2");
    EXPECT_EQ(other->numberText, u"");
  }
}

}  // namespace
}  // namespace vexnor
