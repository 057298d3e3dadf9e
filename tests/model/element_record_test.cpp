/*
 * Fills cells with events and checks what they hold, how property strings change their header
 * values, how a cell survives being written and read back, and where its text and header boxes
 * land. The fixture supplies one initialised cell_ plus the state and hub that further cells are
 * given through init before use. Round trips go through toAttributeText, an XmlNode over that
 * text, and readElement on another cell. The last tests work from the row side, where an
 * ItemRecord applies properties to several cells or gives the measurements for placing boxes.
 */
#include "model/element_record.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "document_state_fixture.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "layout/element_painter.h"
#include "model/item_record.h"
#include "model/model_texts.h"
#include "model/xml_node.h"

namespace vexnor {
namespace {

// GoogleTest builds a new fixture for each test, so cell_ starts untouched every time. Tests that
// compare several cells make local ones on the same state_ and hub_.
class ElementRecordTest : public test_support::DocumentStateTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, because init on the next line takes the pointers that the base
    // class holds.
    DocumentStateTest::SetUp();
    cell_.init(state_.get(), hub_.get());
  }

  // A cell read back from the text, as a document reader would.
  std::unique_ptr<ElementRecord> readBack(TextView written) {
    // The new cell is initialised before it reads, and the current program version is passed, so
    // the text is taken as written by this version. The caller owns the result.
    auto cell = std::make_unique<ElementRecord>();
    cell->init(state_.get(), hub_.get());
    XmlNode node(written, texts::kCellTag);
    cell->readElement(node, texts::kProgramVersion);
    return cell;
  }

  // Tests give each inserted event its own value code, so this list shows the order of the events
  // as well as their number.
  std::vector<int> valueCodes() const {
    std::vector<int> out;
    for (int i = 0; i < cell_.eventCount(); ++i) out.push_back(cell_.getNode(i)->valueCode);
    return out;
  }

  ElementRecord cell_;
};

TEST_F(ElementRecordTest, NewCellIsEmptyWithItsHeaderItems) {
  EXPECT_TRUE(cell_.isEmpty);
  EXPECT_EQ(cell_.eventCount(), 0);
  // The default header is implied until something needs the node.
  EXPECT_EQ(cell_.headerNode, nullptr);
  EXPECT_EQ(cell_.headerPartCount(), 6);
  // Asking for the node creates it. The count of 6 stays the same as when the header was merely
  // implied: the main part at index 0 and items 1 to 5.
  const LayoutNode& header = cell_.ensureHeaderNode();
  EXPECT_EQ(header.eventKind, ElementRecord::kHeaderNodeKind);
  ASSERT_EQ(header.partCount(), 6);
  EXPECT_EQ(header.parts[0]->kind, LayoutNode::kMainKind);
  for (int item = 1; item <= 5; ++item) {
    ASSERT_NE(cell_.findHeaderItem(item), nullptr) << item;
    EXPECT_EQ(cell_.findHeaderItem(item)->kind, ElementRecord::kHeaderItemKind);
  }
  // -1 means that no number has been set. After headnum3=4 the same call gives 4, as the property
  // test below shows.
  EXPECT_EQ(cell_.getHeaderNumber(nullptr), -1);
}

TEST_F(ElementRecordTest, FirstInsertionDropsThePlaceholders) {
  // Pushing straight into events leaves isEmpty set, so eventCount reports 0 although the vector
  // holds a node. The first insertEvent then discards that node, which is why only code 1 remains.
  cell_.events.push_back(std::make_unique<LayoutNode>(state_.get(), hub_.get(), 5));
  EXPECT_EQ(cell_.eventCount(), 0);
  cell_.insertEvent(ElementRecord::kAppend, 1, 0, 0, 0, 0);
  EXPECT_FALSE(cell_.isEmpty);
  EXPECT_EQ(valueCodes(), std::vector<int>{1});
}

TEST_F(ElementRecordTest, InsertPositionsAreClampedToTheList) {
  struct Case {
    int position;
    std::vector<int> expected;
  };
  // Each cell holds codes 0, 1, 2 before code 9 goes in. Position 7 lies past the end and appends,
  // 1 puts 9 ahead of the old event 1, and -2 and -3 both land at the front. -4 is not pulled to
  // the front but appends.
  const Case cases[] = {
      {7, {0, 1, 2, 9}}, {-3, {9, 0, 1, 2}}, {-2, {9, 0, 1, 2}}, {-4, {0, 1, 2, 9}}, {1, {0, 9, 1, 2}},
  };
  for (const Case& c : cases) {
    ElementRecord cell;
    cell.init(state_.get(), hub_.get());
    for (int code = 0; code < 3; ++code) cell.insertEvent(ElementRecord::kAppend, code, 0, 0, 0, 0);
    cell.insertEvent(c.position, 9, 0, 0, 0, 0);
    std::vector<int> codes;
    for (int i = 0; i < cell.eventCount(); ++i) codes.push_back(cell.getNode(i)->valueCode);
    EXPECT_EQ(codes, c.expected) << "position " << c.position;
  }
}

TEST_F(ElementRecordTest, LookupsOutsideTheListFindNothing) {
  // The final argument of 1 makes this an event that nextFreeNode passes over, so a search from -1
  // lands on event 1.
  cell_.insertEvent(ElementRecord::kAppend, 0, 0, 0, 0, 1);
  cell_.insertEvent(ElementRecord::kAppend, 1, 0, 0, 0, 0);
  EXPECT_EQ(cell_.getNode(-1), nullptr);
  EXPECT_EQ(cell_.getNode(2), nullptr);
  EXPECT_EQ(cell_.nextFreeNode(-1), cell_.getNode(1));
  // The search begins after the given index: event 1 is itself free, yet starting from 1 finds
  // nothing.
  EXPECT_EQ(cell_.nextFreeNode(1), nullptr);
  EXPECT_EQ(cell_.nextFreeNode(40), nullptr);
}

TEST_F(ElementRecordTest, InsertNodeGivesEachPartAHeadText) {
  // The list is split at the semicolons and its first text goes to the main part. Each further
  // part is put before the earlier ones, so "1;3;5" ends up as 5, 3, 1 with the main part last.
  LayoutNode& chord = cell_.insertNode(0, ElementRecord::kAppend, 0, 0, 0, 0, 0, 0, u"1;3;5", u"", 3);
  ASSERT_EQ(chord.partCount(), 3);
  // Later parts go to the front.
  EXPECT_EQ(chord.parts[0]->nameText, u"5");
  EXPECT_EQ(chord.parts[1]->nameText, u"3");
  EXPECT_EQ(chord.parts[2]->nameText, u"1");
  EXPECT_EQ(chord.mainPart, chord.parts[2].get());

  // The list runs out: the last text is kept.
  LayoutNode& short_ = cell_.insertNode(0, ElementRecord::kAppend, 0, 0, 0, 0, 0, 0, u"2", u"", 3);
  EXPECT_EQ(short_.parts[0]->nameText, u"2");
  EXPECT_EQ(short_.parts[1]->nameText, u"2");

  // Default heads of a tablature row: free strings, the event kind of the code.
  LayoutNode& tab =
      cell_.insertNode(-2, ElementRecord::kAppend, 0, 0, 0, 0, 0, 0, texts::kDefaultPitchesMarker, u"", 6);
  // The main part gets the blank text and the part added last, at index 0, gets the placeholder
  // head. Code 0 results in event kind 2 here.
  EXPECT_EQ(tab.mainPart->nameText, texts::kBlankText);
  EXPECT_EQ(tab.parts[0]->nameText, texts::kPlaceholderHeadText);
  EXPECT_EQ(tab.eventKind, 2);

  // The marker first in a list: the row's default heads replace the list's.
  LayoutNode& marked = cell_.insertNode(-2, ElementRecord::kAppend, 0, 0, 0, 0, 0, 0, u"*;9", u"", 6);
  EXPECT_EQ(marked.mainPart->nameText, texts::kBlankText);
  EXPECT_EQ(marked.parts[0]->nameText, texts::kPlaceholderHeadText);
  EXPECT_EQ(marked.eventKind, 2);

  // The second marker keeps the list's further heads.
  LayoutNode& second = cell_.insertNode(0, ElementRecord::kAppend, 0, 0, 0, 0, 0, 0, u"**;7", u"", 2);
  EXPECT_EQ(second.mainPart->nameText, texts::kBlankText);
  // Index 0 is the added part, so it shows the text after the marker, while the main part stays
  // blank. Event kind 3 tells this marker's result from the 2 of the other one.
  EXPECT_EQ(second.parts[0]->nameText, u"7");
  EXPECT_EQ(second.eventKind, 3);
}

TEST_F(ElementRecordTest, FlagToggledTwiceReturnsAndSetsTheHeaderNumbers) {
  cell_.applyAttributes(u"flag=toggle", nullptr, false);
  EXPECT_EQ(cell_.flagValue, 1);
  cell_.applyAttributes(u"flag=toggle", nullptr, false);
  EXPECT_EQ(cell_.flagValue, 0);
  // Items 3 and 4 hold number 1 after the toggles even though the flag itself is back at 0.
  EXPECT_EQ(cell_.findHeaderNumber(3), 1);
  EXPECT_EQ(cell_.findHeaderNumber(4), 1);
  cell_.applyAttributes(u"flag=1", nullptr, false);
  EXPECT_EQ(cell_.getHeaderNumber(nullptr), 1);
}

TEST_F(ElementRecordTest, PropertiesApplyItemByItem) {
  ItemRecord subRow;
  subRow.kind = ItemRecord::kSubRowKind;
  // Items apply from left to right, so numbertext ends as 12 and cellnumber as 3 whatever the
  // malformed values before them did. The unknown name does not stop the items after it, and the
  // empty headnum4 gives 0.
  cell_.applyAttributes(
      u"headnum3=4;numbertext=x12;numbertext=12;cellclef=bass;cellname=Voice;cellnumber=q;cellnumber=3;"
      u"unknown=1;"
      u"keytext=0,G;headnum4=",
      &subRow, false);
  EXPECT_EQ(cell_.getHeaderNumber(nullptr), 4);
  EXPECT_EQ(cell_.numberText, u"12");
  EXPECT_EQ(cell_.getHeaderText(1), u"bass");
  // The row name belongs to head rows only.
  EXPECT_EQ(cell_.getHeaderText(2), u"");
  EXPECT_EQ(cell_.number, 3);
  EXPECT_EQ(cell_.extraText, u"0,G");
  EXPECT_EQ(cell_.findHeaderNumber(4), 0);

  // Without a row the cell name is accepted, unlike with the sub row above. A clef of "-" clears
  // the "bass" set before.
  cell_.applyAttributes(u"cellname=Voice;cellclef=-", nullptr, false);
  EXPECT_EQ(cell_.getHeaderText(2), u"Voice");
  EXPECT_EQ(cell_.getHeaderText(1), u"");

  std::array<Text, 4> values;
  // The unknown name takes no slot: five names fill four values, and cellname moves up to index 1.
  cell_.getAttributeValues(u"headnum3;nothing;cellname;flag;cellnumber", values, false);
  EXPECT_EQ(values, (std::array<Text, 4>{u"4", u"Voice", u"0", u"3"}));
}

// The second field is what follows the comma, so "4,D" gives "D". A text without a comma, or an
// empty one, gives an empty result.
TEST_F(ElementRecordTest, SecondField) {
  EXPECT_EQ(ElementRecord::secondField(u"4,D"), u"D");
  EXPECT_EQ(ElementRecord::secondField(u"4"), u"");
  EXPECT_EQ(ElementRecord::secondField(u""), u"");
}

// Each case fills a fresh cell; writing it, reading it back and writing again
// gives the same text.
TEST_F(ElementRecordTest, WrittenCellReadsBackToTheSameText) {
  using Fill = std::function<void(ElementRecord&)>;
  const std::pair<const char*, Fill> cases[] = {
      {"empty", [](ElementRecord&) {}},
      {"dotted and tuplet notes",
       [](ElementRecord& cell) {
         cell.insertNode(0, ElementRecord::kAppend, 1, 0, 1, 3002, 0, 0, u"5", u"", 1);
         cell.insertNode(0, ElementRecord::kAppend, 2, 0, 2, 3002, -1, 1, u"6", u"", 1);
       }},
      {"chord",
       [](ElementRecord& cell) {
         LayoutNode& chord =
             cell.insertNode(0, ElementRecord::kAppend, 0, 1, 0, 0, 0, 0, u"1;3;5", u"size=30", 3);
         chord.setHeadFrame(1);
       }},
      {"rest",
       [](ElementRecord& cell) {
         // The rest is built in steps: the event first, then its kind, then a main part added by
         // hand, where the other cases let insertNode make the parts.
         LayoutNode& rest = cell.insertEvent(ElementRecord::kAppend, -1, 0, 0, 0, 0);
         rest.applyPropertiesDefault(-1, u"eventkind=2");
         rest.addMainPart(0, 0, u"0");
       }},
      {"header items and texts",
       [](ElementRecord& cell) {
         cell.applyAttributes(
             u"headnum3=2;headnum4=7;numbertext=42;cellclef=alto;flag=1;cellnumber=5;"
             u"keytext=0,Eb",
             nullptr, false);
         // These values replace alto and 0,Eb. Quote, angle brackets, line break and ampersand all
         // have a meaning in markup, so they come back intact only if writing escapes them and
         // reading undoes it.
         cell.applyAttributes(u"cellclef=quote\" <and> \n line;keytext=a&b", nullptr, false);
         cell.insertNode(0, ElementRecord::kAppend, 0, 0, 0, 0, 0, 0, u"1", u"", 1);
       }},
  };
  for (const auto& [name, fill] : cases) {
    ElementRecord cell;
    cell.init(state_.get(), hub_.get());
    fill(cell);
    const Text written = cell.toAttributeText();
    const auto back = readBack(written);
    EXPECT_EQ(back->toAttributeText(), written) << name;
    // Equal texts would not reveal a value that both writes leave out, so the event count, clef
    // and flag are also compared directly.
    EXPECT_EQ(back->eventCount(), cell.eventCount()) << name;
    EXPECT_EQ(back->getHeaderText(1), cell.getHeaderText(1)) << name;
    EXPECT_EQ(back->flagValue, cell.flagValue) << name;
  }
}

TEST_F(ElementRecordTest, BareStartTagReadsAsOneWithoutKnownAttributes) {
  // A start tag with no attribute takes a shortcut; it must give what a tag
  // holding only an unknown attribute gives, also read over a cell that held
  // values (an undo reads a cell back in place).
  const Text filled = [&] {
    ElementRecord cell;
    cell.init(state_.get(), hub_.get());
    cell.applyAttributes(
        u"headnum3=2;headnum4=7;numbertext=42;cellclef=alto;flag=1;cellnumber=5;keytext=0,Eb", nullptr,
        false);
    cell.insertNode(0, ElementRecord::kAppend, 0, 0, 0, 0, 0, 0, u"1", u"", 1);
    return cell.toAttributeText();
  }();
  const Text bareTag = u"<cell>";
  const Text unknownTag = u"<cell unknown=\"1\">";
  // The first '>' ends the start tag, because none of the filled values contains that character.
  // What follows, closing tag included, is then put behind either of the two start tags.
  const TextView body = TextView(filled).substr(filled.find(u'>') + 1);
  for (const bool overValues : {false, true}) {
    Text results[2];
    for (int i = 0; i < 2; ++i) {
      // readBack returns a cell that is initialised and already holds the filled values. The plain
      // new cell still needs init, which the next line gives it.
      auto cell = overValues ? readBack(filled) : std::make_unique<ElementRecord>();
      if (!overValues) cell->init(state_.get(), hub_.get());
      XmlNode node((i == 0 ? bareTag : unknownTag) + Text(body), texts::kCellTag);
      cell->readElement(node, texts::kProgramVersion);
      results[i] = cell->toAttributeText() + u"|" + numbers::formatInt(cell->flagValue) + u"|" +
                   cell->getHeaderText(1);
    }
    EXPECT_EQ(results[0], results[1]) << "over values: " << overValues;
  }
}

TEST_F(ElementRecordTest, ReadHeaderTextsBecomeHeaderItems) {
  ElementRecord fresh;
  fresh.init(state_.get(), hub_.get());
  LayoutNode& header = fresh.ensureHeaderNode();
  header.parts.pop_back();  // no item 5
  // A cell without items 1 and 2: the reader makes them as text parts and
  // settles them as header items.
  header.parts.erase(header.parts.begin() + 1, header.parts.begin() + 3);
  fresh.applyAttributes(u"cellclef=bass", nullptr, false);
  EXPECT_EQ(fresh.findHeaderItem(1)->kind, ElementRecord::kNewHeaderTextKind);
  const auto back = readBack(fresh.toAttributeText());
  EXPECT_EQ(back->findHeaderItem(1)->kind, ElementRecord::kHeaderItemKind);
  EXPECT_EQ(back->getHeaderText(1), u"bass");
}

TEST_F(ElementRecordTest, RowPropertiesReachEveryEventOfItsCells) {
  ItemRecord row;
  row.appState = state_.get();
  // Events are inserted with stem mode 1, so finding 0 at the end shows that the row had them laid
  // out again.
  cell_.insertNode(0, ElementRecord::kAppend, 0, 0, 0, 0, 1, 0, u"1", u"", 1);
  cell_.insertNode(0, ElementRecord::kAppend, 1, 0, 0, 0, 1, 0, u"2", u"", 1);
  ElementRecord other;
  other.init(state_.get(), hub_.get());
  other.insertNode(0, ElementRecord::kAppend, 0, 0, 0, 0, 1, 0, u"3", u"", 1);
  // The null entry stands for a bar without a cell. It must be skipped without ending the walk,
  // since the cell after it is checked too.
  const ItemRecord::BarCell bars[] = {{&cell_, 512}, {nullptr, 512}, {&other, 384}};
  row.applyToCells(u"frame=1", bars);
  for (const LayoutNode* node : {cell_.getNode(0), cell_.getNode(1), other.getNode(0)}) {
    EXPECT_EQ(node->headFrame(), 1);
    // Measured again: a layout clears stem mode 1.
    EXPECT_EQ(node->stemMode, 0);
  }
}

TEST_F(ElementRecordTest, PlaceBoxesUnderTheCellOrAcrossTheHeads) {
  ItemRecord row;
  row.lineHeight = 10.0f;
  ElementPainter first(state_.get(), hub_.get());
  ElementPainter second(state_.get(), hub_.get());
  first.bounds.set(1.0f, 0.0f, 4.0f, 1.0f);
  second.bounds.set(5.0f, 0.0f, 9.0f, 1.0f);

  cell_.placeBoxes(row, first, second, 2.0f);
  EXPECT_FALSE(cell_.headerPartBox(3)->isSet);  // no events: nothing placed

  cell_.insertNode(0, ElementRecord::kAppend, 0, 0, 0, 0, 0, 0, u"1", u"", 1);
  cell_.box.set(0.0f, 0.0f, 50.0f, 100.0f);
  cell_.placeBoxes(row, first, second, 2.0f);
  // The lower edge is 100 - 2 - 3 + 2.1 = 97.1, and the line height of 10 puts the upper edge at
  // 87.1.
  EXPECT_FLOAT_EQ(cell_.textBox.y2, 100.0f - 2.0f - 3.0f + 2.1f);
  EXPECT_FLOAT_EQ(cell_.textBox.y1, cell_.textBox.y2 - 10.0f);
  const BoxValue& item3 = *cell_.headerPartBox(3);
  EXPECT_TRUE(item3.isSet);
  // Item 3 takes its horizontal extent from the first painter, 1 to 4. Item 4 ends where the
  // second painter does, at 9.
  EXPECT_EQ(item3.x1, 1.0f);
  EXPECT_EQ(item3.x2, 4.0f);
  EXPECT_EQ(cell_.headerPartBox(4)->x2, 9.0f);

  // For this row type the text box spans the heads instead of sitting at the cell's lower edge. It
  // runs from the middle of the upper head, (10 + 12) / 2 = 11, to the middle of the lower one,
  // (20 + 30) / 2 = 25.
  row.type = -2;
  LayoutNode& tab = *cell_.getNode(0);
  tab.addPart(LayoutNode::kAppend, 2, 0, 0, u"_").bounds.set(0.0f, 20.0f, 1.0f, 30.0f);
  tab.parts[0]->bounds.set(0.0f, 10.0f, 1.0f, 12.0f);
  cell_.placeBoxes(row, first, second, 2.0f);
  EXPECT_FLOAT_EQ(cell_.textBox.y1, 11.0f);
  EXPECT_FLOAT_EQ(cell_.textBox.y2, 25.0f);
}

}  // namespace
}  // namespace vexnor
