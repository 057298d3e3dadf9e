// A cell whose header says nothing of its own holds no header node. These pin that such a
// cell answers, writes, reads back, measures and places its header boxes as a cell holding
// the full default node does, and that a node made later is the one the cell would have held.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "document_state_fixture.h"
#include "foundation/foundation_texts.h"
#include "layout/element_painter.h"
#include "model/attribute_table.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/model_texts.h"
#include "model/xml_node.h"

namespace vexnor {
namespace {

constexpr int kRowTypes[] = {ItemRecord::kStaffType, -2, -1, ItemRecord::kNumberedType, 1};

std::string boxText(const BoxValue* box) {
  if (box == nullptr) return "none";
  return std::to_string(box->x1) + "," + std::to_string(box->y1) + "," + std::to_string(box->x2) + "," +
         std::to_string(box->y2) + (box->isSet ? " set" : "");
}

class ElementRecordHeaderTest : public test_support::DocumentStateTest {
 protected:
  // A new cell: its header implied, or holding the full default node, as every cell once did.
  std::unique_ptr<ElementRecord> makeCell(bool held) {
    auto cell = std::make_unique<ElementRecord>();
    cell->init(state_.get(), hub_.get());
    if (held) cell->ensureHeaderNode();
    return cell;
  }

  std::unique_ptr<ElementRecord> readBack(TextView written, TextView version = texts::kProgramVersion) {
    auto cell = makeCell(false);
    XmlNode node(written, texts::kCellTag);
    cell->readElement(node, version);
    return cell;
  }

  ItemRecord headRow(int type) const {
    ItemRecord row;
    row.appState = state_.get();
    row.type = type;
    row.kind = ItemRecord::kHeadKind;
    row.lineHeight = 10.0f;
    return row;
  }

  // What a bar's layout and drawing do to a cell's header: the header numbers' boxes over
  // its text line, the key anchor's box, the clef's box.
  void layOut(ElementRecord& cell, const ItemRecord& row) {
    cell.layoutHeader(row);
    cell.insertNode(row.type, ElementRecord::kAppend, 0, 0, 0, 0, 0, 0, u"1", u"", 1);
    cell.box.set(0.0f, 0.0f, 50.0f, 100.0f);
    ElementPainter first(state_.get(), hub_.get());
    ElementPainter second(state_.get(), hub_.get());
    first.bounds.set(1.0f, 0.0f, 4.0f, 1.0f);
    second.bounds.set(5.0f, 0.0f, 9.0f, 1.0f);
    cell.placeBoxes(row, first, second, 2.0f);
    cell.headerItemBox(ElementRecord::kKeyAnchorItem).set(20.0f, 30.0f, 25.0f, 40.0f);
    cell.drawHeaderTextItem(ElementRecord::kClefItem, [](ElementPainter* part) {
      if (part != nullptr) part->bounds.set(2.0f, 3.0f, 6.0f, 7.0f);
    });
  }

  // Everything a reader of the header can ask, as text, so that two cells compare whole.
  static std::string answers(ElementRecord& cell) {
    std::string out = toUtf8(cell.toAttributeText());
    std::array<Text, 4> values;
    cell.getAttributeValues(u"headnum3;headnum4;cellclef;cellname", values, false);
    for (const Text& value : values) out += "|" + toUtf8(value);
    out += "|" + std::to_string(cell.getHeaderNumber(nullptr)) + "|" + std::to_string(cell.hasClefText()) +
           std::to_string(cell.hasNameItem());
    for (int k = 0; k <= cell.headerPartCount(); ++k) out += "|" + boxText(cell.headerPartBox(k));
    return out;
  }

  // The header node as made or held, measured: its text, its measured extents, its parts' boxes.
  static std::string nodeText(const LayoutNode& node) {
    std::string out = toUtf8(node.toPropertyText()) + std::to_string(node.width) + "," +
                      std::to_string(node.headExtent) + "," + std::to_string(node.headExtent2);
    for (const auto& part : node.parts) out += "|" + boxText(&part->bounds) + toUtf8(part->glyphText());
    return out;
  }
};

TEST_F(ElementRecordHeaderTest, AnImpliedHeaderAnswersWritesAndMeasuresAsTheFullNode) {
  struct Case {
    const char* name;
    // Applied as an edit or a reader applies a cell's properties.
    const char16_t* properties;
    bool makesNode;
    // Whether the cell read back from what it wrote holds a node.
    bool readBackHoldsNode;
  };
  const Case cases[] = {
      {"default", u"", false, false},
      {"flag", u"flag=1", false, false},
      {"numbers", u"headnum3=4;headnum4=2", false, false},
      {"cleared clef of a default header", u"cellclef=-", false, false},
      {"clef", u"cellclef=bass", true, true},
      {"name", u"cellname=Voice", true, true},
      // Set and undone: the node made stays, but writes the default element again.
      {"clef set and cleared", u"cellclef=bass;cellclef=-", true, false},
  };
  for (const Case& c : cases) {
    for (const int type : kRowTypes) {
      SCOPED_TRACE(std::string(c.name) + ", row type " + std::to_string(type));
      const ItemRecord row = headRow(type);
      auto implied = makeCell(false);
      auto held = makeCell(true);
      for (ElementRecord* cell : {implied.get(), held.get()}) {
        cell->applyAttributes(c.properties, &row, false);
        layOut(*cell, row);
      }
      EXPECT_EQ(implied->headerNode != nullptr, c.makesNode);
      EXPECT_EQ(answers(*implied), answers(*held));

      const Text written = held->toAttributeText();
      const auto back = readBack(written);
      EXPECT_EQ(back->headerNode != nullptr, c.readBackHoldsNode);
      EXPECT_EQ(back->toAttributeText(), written);

      // Made when something needs it, the node is the one the cell would have held.
      EXPECT_EQ(nodeText(implied->ensureHeaderNode()), nodeText(*held->headerNode));
      EXPECT_EQ(answers(*implied), answers(*held));
    }
  }
}

TEST_F(ElementRecordHeaderTest, AHeaderReadInPlaceForgetsThePlacedBoxes) {
  // A read node was a fresh one: an undo that reads a cell back must not keep the old boxes.
  for (const bool held : {false, true}) {
    auto cell = makeCell(held);
    const Text written = cell->toAttributeText();
    layOut(*cell, headRow(ItemRecord::kStaffType));
    ASSERT_TRUE(cell->headerPartBox(ElementRecord::kKeyAnchorItem)->isSet);
    XmlNode node(written, texts::kCellTag);
    cell->readElement(node, texts::kProgramVersion);
    EXPECT_EQ(cell->headerNode, nullptr);
    for (int k = 0; k < cell->headerPartCount(); ++k) EXPECT_FALSE(cell->headerPartBox(k)->isSet) << k;
  }
}

TEST_F(ElementRecordHeaderTest, OnlyTheProgramsOwnVersionReadsTheDefaultElementAsImplied) {
  // Another version may read the same attributes otherwise: its header is read as a node.
  auto cell = makeCell(false);
  layOut(*cell, headRow(ItemRecord::kStaffType));
  const Text written = cell->toAttributeText();
  EXPECT_EQ(readBack(written)->headerNode, nullptr);
  const auto older = readBack(written, u"1.2");
  ASSERT_NE(older->headerNode, nullptr);
  EXPECT_EQ(older->headerNode->partCount(), cell->headerPartCount());
}

TEST_F(ElementRecordHeaderTest, EveryAttributeWrittenAnImpliedHeaderWritesAsTheNode) {
  constexpr auto kEvery = attributes::WrittenForm::kEvery;
  auto implied = makeCell(false);
  auto held = makeCell(true);
  EXPECT_EQ(implied->toAttributeText(kEvery), held->toAttributeText(kEvery));
}

TEST_F(ElementRecordHeaderTest, ANameWrittenIntoAnImpliedItemIsFoundWithoutANewReading) {
  // The page layout notes which items each cell holds once per pass, then syncs a row's
  // name into its first cell's name item: the node made then must be found at once.
  auto cell = makeCell(false);
  cell->noteHeaderPresence(false);
  ASSERT_TRUE(cell->hasNameItem());
  EXPECT_EQ(cell->nameItem(), nullptr);
  cell->getOrCreateHeaderItem(ElementRecord::kNameItem).nameText = u"Flute";
  cell->noteHeaderPresence(false);
  ASSERT_NE(cell->nameItem(), nullptr);
  EXPECT_EQ(cell->nameItem()->nameText, u"Flute");
  EXPECT_EQ(readBack(cell->toAttributeText())->getHeaderText(ElementRecord::kNameItem), u"Flute");
}

}  // namespace
}  // namespace vexnor
