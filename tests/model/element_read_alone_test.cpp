// Elements read one after another, as a document load reads them, come out as each reads
// alone: nothing one reading leaves behind changes what the next one reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "layout/connector_painter.h"
#include "layout/element_group.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/document_body.h"
#include "model/document_state_fixture.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "model/xml_node.h"

namespace vexnor {
namespace {

// What an event read from the element holds, as far as its writer and its main part tell.
Text readBack(TextView element, TextView version = texts::kProgramVersion) {
  // The event is read without a model or hub. The index of its main part is added to the written
  // text, so two readings that write alike but pick different main parts still compare unequal.
  XmlNode node(element, texts::kEventTag);
  const auto event = LayoutNode::fromElement(node, version, nullptr, nullptr);
  return event->toPropertyText() + u"|main " + numbers::formatInt(event->findMainPart());
}

// Builds the element through the part's own writer, so that the connector in link list 2 is in the
// form a saved document would have.
Text withConnector() {
  ElementPainter part(nullptr, nullptr);
  part.kind = LayoutNode::kMainKind;
  part.editLinks(2).insertItem(ConnectorPainter::kAppend, 0, 0, 0, u"(", u"Serif", u"36");
  return u"<event>\n" + part.toAttributeText() + u"\n</event>";
}

TEST(ElementReadAlone, AnEventReadAgainAfterOthersEqualsItsFirstReading) {
  // The elements differ in attributes, part counts and text forms, so a value left over from one
  // has a good chance of showing in the next, which often lacks that attribute.
  const Text cases[] = {
      u"<event eventkind=\"5\">\n<part kind=\"3\" size=\"36.0\" whole=\"1\"></part>\n"
      u"<part kind=\"30\" size=\"36.0\" level=\"1\" whole=\"1\"></part>\n</event>",
      u"<event link=\"1\" stemmode=\"1\">\n<part kind=\"2\" text=\"NQ\" size=\"36.0\" whole=\"1\"></part>\n"
      u"<part kind=\"3\" text=\"Mw\" size=\"36.0\" level=\"1\" whole=\"1\"></part>\n</event>",
      // A rest whose kind sets the stem.
      u"<event stemmode=\"2\" eventkind=\"2\" dots=\"1\" slope=\"-7\">\n<part kind=\"3\" "
      u"text=\"MA\"></part>\n</event>",
      // A text part with entities, font, style and scale.
      u"<event frame=\"1\">\n<part kind=\"4\" text=\"a&amp;b\" font=\"Serif&#59;bold\" size=\"35.0\" "
      u"style=\"2\" shift=\"1.5\" width=\"0.5\" draw=\"1\"></part>\n</event>",
      u"<event tuplet=\"3002\">\n</event>",
      withConnector(),
      // A value holding the item separator goes through the property text.
      u"<event switch=\"1;dots=3\">\n<part kind=\"3\"></part>\n</event>",
  };
  // These results are the yardstick for the rounds below. In each later round the first element is
  // read right after the last one, an order the first pass did not have.
  std::vector<Text> first;
  for (const Text& element : cases) first.push_back(readBack(element));
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(readBack(cases[i]), first[i]);
    }
  }
}

TEST(ElementReadAlone, ManyEventsTakingTurnsEachReadTheirOwn) {
  std::vector<Text> elements;
  std::vector<Text> alone;
  // The level makes each of the 768 elements different, while dots repeats 0, 1, 2. Before an
  // element is read again, all the others have had their turn, so anything kept for it may have
  // been replaced by then.
  for (std::int64_t i = 0; i < 768; ++i) {
    elements.push_back(u"<event dots=\"" + numbers::formatInt(i % 3) + u"\">\n<part kind=\"3\" level=\"" +
                       numbers::formatInt(i) + u"\"></part>\n</event>");
    alone.push_back(readBack(elements.back()));
  }
  for (int round = 0; round < 3; ++round) {
    // Stops at the first difference, as hundreds more of the same kind would add nothing.
    for (std::size_t i = 0; i < elements.size(); ++i) ASSERT_EQ(readBack(elements[i]), alone[i]) << i;
  }
}

TEST(ElementReadAlone, EventsTakingTurnsAndAnotherVersionEachReadTheirOwn) {
  // The two elements share their part text and differ in level alone, so a result found by the
  // text MQ would be wrong for one of them.
  const Text first = u"<event>\n<part kind=\"3\" text=\"MQ\" level=\"-2\"></part>\n</event>";
  const Text second = u"<event>\n<part kind=\"3\" text=\"MQ\" level=\"-1\"></part>\n</event>";
  const Text older = u"1.0";
  // The first element is read under two versions, which shows that the element text alone does not
  // determine the result.
  const Text expected[] = {readBack(first), readBack(second), readBack(first, older)};
  // The versions read the text apart: an older one's percent form is not the stored form.
  ASSERT_NE(expected[0], expected[2]);
  for (int round = 0; round < 3; ++round) {
    // Within a round the same element is read under both versions, with the other element in
    // between, so an answer must not be carried from one version to the other.
    EXPECT_EQ(readBack(first), expected[0]);
    EXPECT_EQ(readBack(second), expected[1]);
    EXPECT_EQ(readBack(first, older), expected[2]);
  }
}

// ---- Fixture documents, field by field --------------------------------------------

void expectSamePart(const ElementPainter& read, const ElementPainter& alone) {
  // Plain checks let the comparison go on and report each field that differs. Failed assertions
  // further down end this helper, not the test.
  EXPECT_EQ(read.kind, alone.kind);
  EXPECT_EQ(read.level, alone.level);
  EXPECT_EQ(read.nameText, alone.nameText);
  EXPECT_EQ(read.extraText, alone.extraText);
  EXPECT_EQ(read.fontSpec, alone.fontSpec);
  EXPECT_EQ(read.size, alone.size);
  EXPECT_EQ(read.accidental, alone.accidental);
  EXPECT_EQ(read.accidentalShown, alone.accidentalShown);
  EXPECT_EQ(read.wholeText, alone.wholeText);
  EXPECT_EQ(read.sizePercent, alone.sizePercent);
  EXPECT_EQ(read.scaleX, alone.scaleX);
  EXPECT_EQ(read.scaleY, alone.scaleY);
  EXPECT_EQ(read.shiftY, alone.shiftY);
  EXPECT_EQ(read.style, alone.style);
  EXPECT_EQ(read.drawFlag, alone.drawFlag);
  // After this check both parts have link lists or neither has, so asking the read part is enough
  // to know that either may be opened.
  ASSERT_EQ(read.hasLinkLists(), alone.hasLinkLists());
  for (int list = 0; read.hasLinkLists() && list < ElementPainter::kLinkListCount; ++list) {
    const auto& readItems = read.links(list).items;
    const auto& aloneItems = alone.links(list).items;
    // Both lists are indexed together below, so their lengths must match first. The items are
    // compared by their written text for that list.
    ASSERT_EQ(readItems.size(), aloneItems.size()) << "list " << list;
    for (std::size_t i = 0; i < readItems.size(); ++i)
      EXPECT_EQ(readItems[i]->toAttributeText(list), aloneItems[i]->toAttributeText(list));
  }
}

// Compares the event's own values first, then its parts pair by pair in order; the counts are
// required to be equal before any part is fetched.
void expectSameEvent(LayoutNode& read, LayoutNode& alone) {
  EXPECT_EQ(read.valueCode, alone.valueCode);
  EXPECT_EQ(read.dots, alone.dots);
  EXPECT_EQ(read.stemMode, alone.stemMode);
  EXPECT_EQ(read.switchFlag(), alone.switchFlag());
  EXPECT_EQ(read.tupletCode, alone.tupletCode);
  EXPECT_EQ(read.zeroDuration, alone.zeroDuration);
  EXPECT_EQ(read.eventKind, alone.eventKind);
  EXPECT_EQ(read.stemRecordCode(), alone.stemRecordCode());
  EXPECT_EQ(read.stemLengthPercent(), alone.stemLengthPercent());
  EXPECT_EQ(read.auxMarker(), alone.auxMarker());
  EXPECT_EQ(read.headFrame(), alone.headFrame());
  EXPECT_EQ(read.findMainPart(), alone.findMainPart());
  ASSERT_EQ(read.partCount(), alone.partCount());
  for (int i = 0; i < read.partCount(); ++i) {
    SCOPED_TRACE("part " + std::to_string(i));
    expectSamePart(*read.getPart(i), *alone.getPart(i));
  }
}

// Same pattern as for events: the group's own two values, then its parts, once their number is
// known to agree.
void expectSameGroup(const ElementGroup& read, const ElementGroup& alone) {
  EXPECT_EQ(read.barStyle, alone.barStyle);
  EXPECT_EQ(read.through, alone.through);
  ASSERT_EQ(read.partCount(), alone.partCount());
  for (int i = 0; i < read.partCount(); ++i) {
    SCOPED_TRACE("part " + std::to_string(i));
    expectSamePart(*read.part(i), *alone.part(i));
  }
}

// The element a node was found as: its start tag, its content and its end tag.
Text elementText(const XmlNode& node, TextView tag) {
  // Puts the element together as a text of its own, so that it can be parsed again without the
  // document around it or the position of its parent node.
  return Text(node.startTag()) + Text(node.content()) + texts::kXmlEndTagOpen + Text(tag) +
         texts::kXmlTagClose;
}

// Reads on a thread of its own, where nothing an earlier reading left behind can reach.
template <typename Read>
void readOnFreshThread(Read read) {
  // A new thread starts with fresh thread-local storage. Joining before the return keeps the
  // variables captured by reference alive and makes the result ready for the caller.
  std::thread reader(read);
  reader.join();
}

// Every bar's groups and every cell's events of a document, read in document order, each
// compared with the same element read alone.
void expectElementsReadAsAlone(TextView document) {
  // The root node hands out its bars one at a time and each bar its groups and cells, so these
  // loops visit the elements in the order a load would.
  XmlNode root(document, texts::kDocumentTag);
  // A body written without the file's root attributes reads by the program's own version.
  Text version = root.getAttribute(texts::kDocumentVersionAttribute);
  if (version.empty()) version = texts::kProgramVersion;
  int bars = 0;
  int events = 0;
  while (std::optional<XmlNode> bar = root.nextChildNode(texts::kBarTag)) {
    SCOPED_TRACE("bar " + std::to_string(bars));
    ++bars;
    // Each bar must have two groups, and they are taken before its cells.
    for (int g = 0; g < 2; ++g) {
      const std::optional<XmlNode> groupNode = bar->nextChildNode(texts::kGroupTag);
      ASSERT_TRUE(groupNode.has_value());
      // This one is read on the current thread, after all earlier elements; its counterpart below
      // is read on a thread that has read nothing else.
      ElementGroup read(nullptr, nullptr);
      read.readAttributes(*groupNode, version);
      const Text element = elementText(*groupNode, texts::kGroupTag);
      ElementGroup alone(nullptr, nullptr);
      // The captured references are valid throughout, because the helper waits for the thread to
      // end.
      readOnFreshThread([&] { alone.readAttributes(XmlNode(element, texts::kGroupTag), version); });
      expectSameGroup(read, alone);
    }
    while (std::optional<XmlNode> cell = bar->nextChildNode(texts::kCellTag)) {
      while (std::optional<XmlNode> eventNode = cell->nextChildNode(texts::kEventTag)) {
        SCOPED_TRACE("event " + std::to_string(events));
        ++events;
        // The text is taken before the node is handed to the reader, so it does not depend on what
        // the reading does to the node.
        const Text element = elementText(*eventNode, texts::kEventTag);
        const std::unique_ptr<LayoutNode> read =
            LayoutNode::fromElement(*eventNode, version, nullptr, nullptr);
        std::unique_ptr<LayoutNode> alone;
        // The event is created on the other thread but owned here, so it outlives that thread and
        // can be compared.
        readOnFreshThread([&] {
          XmlNode node(element, texts::kEventTag);
          alone = LayoutNode::fromElement(node, version, nullptr, nullptr);
        });
        expectSameEvent(*read, *alone);
      }
    }
  }
  // With no bars or events the loops above would pass without comparing anything. Asking for more
  // events than bars also rules out a document that is nearly empty.
  EXPECT_GT(bars, 0);
  EXPECT_GT(events, bars);
}

// Provides the state and hub that a document body needs; the elements themselves are still read
// without them.
class ElementReadAloneDocument : public test_support::DocumentStateTest {};

TEST_F(ElementReadAloneDocument, TheSampleDocumentsElementsReadAsAlone) {
  test_support::DocumentBody body(*state_, *hub_);
  test_support::fillSampleDocument(body, 24);
  // The written text is a temporary that lasts until the call returns, which is long enough for
  // the nodes that view it.
  expectElementsReadAsAlone(body.write());
}

TEST_F(ElementReadAloneDocument, AStoredMelodysElementsReadAsAlone) {
  // Opened in binary mode so the bytes reach the UTF-8 conversion without any line-end
  // translation.
  std::ifstream file(std::string(VEXNOR_TEST_DATA) + "/app/melody.vxa", std::ios::binary);
  ASSERT_TRUE(file.good());
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  expectElementsReadAsAlone(fromUtf8(bytes));
}

TEST_F(ElementReadAloneDocument, WrittenReadAndWrittenAgainTheFixturesAreTheSameText) {
  test_support::DocumentBody sample(*state_, *hub_);
  test_support::fillSampleDocument(sample, 24);
  std::ifstream file(std::string(VEXNOR_TEST_DATA) + "/app/melody.vxa", std::ios::binary);
  const std::string melody((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A missing file also leaves the text empty, so this check covers both an absent and an empty
  // fixture.
  ASSERT_FALSE(melody.empty());
  test_support::DocumentBody stored(*state_, *hub_);
  stored.read(fromUtf8(melody), texts::kProgramVersion);
  // The comparison starts from what the bodies write, not from the stored file, whose own layout
  // may differ. What must hold is that reading a written text and writing it again changes
  // nothing.
  for (const Text& written : {sample.write(), stored.write()}) {
    // A new body for each text, so that nothing from the other document is left in it.
    test_support::DocumentBody reread(*state_, *hub_);
    reread.read(written, texts::kProgramVersion);
    const Text again = reread.write();
    // The sizes are compared first for a short message, and the texts through a plain truth check,
    // so a failure does not print two whole documents.
    ASSERT_EQ(again.size(), written.size());
    EXPECT_TRUE(again == written);
  }
}

}  // namespace
}  // namespace vexnor
