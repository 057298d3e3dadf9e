/*
 * Reads event elements with and without an active memo and requires the same event both ways. An
 * EventReadMemo::Scope makes a memo active for its lifetime, and LayoutNode::fromElement works
 * with whichever memo is active. Reference results must therefore be read before the scope is
 * opened. An element is keyed by its start tag, content and version, and its event is kept from
 * the second reading on if it qualifies.
 */
#include "model/event_read_memo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/numbers.h"
#include "layout/connector_painter.h"
#include "layout/element_painter.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "model/xml_node.h"

namespace vexnor {
namespace {

// What an event read from the element holds, as far as its writer and its main part tell.
Text readBack(TextView element, TextView version = texts::kProgramVersion) {
  XmlNode node(element, texts::kEventTag);
  const auto event = LayoutNode::fromElement(node, version, nullptr, nullptr);
  return event->toPropertyText() + u"|main " + numbers::formatInt(event->findMainPart());
}

bool kept(TextView element, TextView version = texts::kProgramVersion) {
  const XmlNode node(element, texts::kEventTag);
  // Callers need a live Scope, because active() is null outside one and is dereferenced here.
  return EventReadMemo::active()->find(EventReadMemo::Element(node.startTag(), node.content(), version)) !=
         nullptr;
}

Text withConnector() {
  ElementPainter part(nullptr, nullptr);
  part.kind = LayoutNode::kMainKind;
  // The connector item is added through the painter and written by its own toAttributeText, so the
  // element has the form the reader expects.
  part.editLinks(2).insertItem(ConnectorPainter::kAppend, 0, 0, 0, u"(", u"Serif", u"36");
  return u"<event>\n" + part.toAttributeText() + u"\n</event>";
}

TEST(EventReadMemo, AnEventReadAgainEqualsOneReadWithoutTheMemo) {
  struct Case {
    const char* name;
    Text element;
    bool kept;
  };
  // The last two cases must not be kept. Properties are lists split at semicolons, so the switch
  // value "1;dots=3" would look like two items. An escaped semicolon in a part's font, as in the
  // text part case, does not prevent keeping.
  const Case cases[] = {
      {"header event",
       u"<event eventkind=\"5\">\n<part kind=\"3\" size=\"36.0\" whole=\"1\"></part>\n"
       u"<part kind=\"30\" size=\"36.0\" level=\"1\" whole=\"1\"></part>\n</event>",
       true},
      {"note with two heads",
       u"<event link=\"1\" stemmode=\"1\">\n<part kind=\"2\" text=\"NQ\" size=\"36.0\" whole=\"1\"></part>\n"
       u"<part kind=\"3\" text=\"Mw\" size=\"36.0\" level=\"1\" whole=\"1\"></part>\n</event>",
       true},
      {"rest whose kind sets the stem",
       u"<event stemmode=\"2\" eventkind=\"2\" dots=\"1\" slope=\"-7\">\n<part kind=\"3\" "
       u"text=\"MA\"></part>\n</event>",
       true},
      {"text part with entities, font, style and scale",
       u"<event frame=\"1\">\n<part kind=\"4\" text=\"a&amp;b\" font=\"Serif&#59;bold\" size=\"35.0\" "
       u"style=\"2\" "
       u"shift=\"1.5\" width=\"0.5\" draw=\"1\"></part>\n</event>",
       true},
      {"no parts", u"<event tuplet=\"3002\">\n</event>", true},
      {"connector items", withConnector(), false},
      {"value holding the item separator", u"<event switch=\"1;dots=3\">\n<part kind=\"3\"></part>\n</event>",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read before the scope opens, so no memo takes part in the reference result.
    const Text alone = readBack(c.element);
    const EventReadMemo::Scope scope;
    // Met once, an element is only noted; met again, its event is kept.
    EXPECT_EQ(readBack(c.element), alone);
    EXPECT_FALSE(kept(c.element));
    EXPECT_EQ(readBack(c.element), alone);
    EXPECT_EQ(kept(c.element), c.kept);
    // For a kept element this third reading is the one the memo can answer, so it compares the
    // kept event with the reference.
    EXPECT_EQ(readBack(c.element), alone);
  }
}

TEST(EventReadMemo, MoreElementsThanItRemembersEachReadTheirOwn) {
  // Elements beyond the memo's room push earlier ones out; whichever stays,
  // every read gives the event of its own element.
  std::vector<Text> elements;
  std::vector<Text> alone;
  // Half as many elements again as there are slots forces some out. The level equals the index,
  // which makes every element distinct: index 4 gives dots 1 and level 4.
  for (std::size_t i = 0; i < EventReadMemo::kSlots + EventReadMemo::kSlots / 2; ++i) {
    elements.push_back(u"<event dots=\"" + numbers::formatInt(static_cast<std::int64_t>(i % 3)) +
                       u"\">\n<part kind=\"3\" level=\"" + numbers::formatInt(static_cast<std::int64_t>(i)) +
                       u"\"></part>\n</event>");
    alone.push_back(readBack(elements.back()));
  }
  const EventReadMemo::Scope scope;
  // Several rounds are needed because the first reading of an element is merely noted, and a kept
  // event can serve from the third at the earliest.
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < elements.size(); ++i) ASSERT_EQ(readBack(elements[i]), alone[i]) << i;
  }
}

TEST(EventReadMemo, EventsTakingTurnsAndAnotherVersionEachReadTheirOwn) {
  // The two elements have the same length and differ in one digit of the level, so a match on
  // anything less than the full content would mix them up.
  const Text first = u"<event>\n<part kind=\"3\" text=\"MQ\" level=\"-2\"></part>\n</event>";
  const Text second = u"<event>\n<part kind=\"3\" text=\"MQ\" level=\"-1\"></part>\n</event>";
  const Text older = u"1.0";
  const Text expected[] = {readBack(first), readBack(second), readBack(first, older)};
  const EventReadMemo::Scope scope;
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(readBack(first), expected[0]);
    EXPECT_EQ(readBack(second), expected[1]);
    // The same element under another version has to be told apart from the first, which is why the
    // version is part of the key.
    EXPECT_EQ(readBack(first, older), expected[2]);
  }
}

TEST(EventReadMemo, OnlyTheInnermostScopeIsActiveAndNoneOutside) {
  EXPECT_EQ(EventReadMemo::active(), nullptr);
  {
    const EventReadMemo::Scope outer;
    const EventReadMemo* outerMemo = EventReadMemo::active();
    ASSERT_NE(outerMemo, nullptr);
    {
      const EventReadMemo::Scope inner;
      EXPECT_NE(EventReadMemo::active(), outerMemo);
    }
    // Ending the inner scope brings the outer memo back instead of leaving none active, so scopes
    // can be nested.
    EXPECT_EQ(EventReadMemo::active(), outerMemo);
  }
  EXPECT_EQ(EventReadMemo::active(), nullptr);
}

}  // namespace
}  // namespace vexnor
