/*
 * Compares the children that NoteChildren collects from a note element with what pugixml's own
 * search by name returns. A table pairs each element name with the member that should hold it, and
 * both tests walk that table, so a new node member is checked once it has a row there. Dots are
 * compared apart, because they are a count and not a node.
 */
#include "formats/musicxml/note_children.h"

#include <gtest/gtest.h>

#include <iterator>
#include <pugixml.hpp>
#include <string>

namespace vexnor {
namespace {

// Pairs an element name with a pointer to the member expected to hold the first child of that
// name.
struct Named {
  const char* name;
  pugi::xml_node NoteChildren::*node;
};

constexpr Named kNamed[] = {
    {"chord", &NoteChildren::chord}, {"grace", &NoteChildren::grace},
    {"pitch", &NoteChildren::pitch}, {"notehead", &NoteChildren::notehead},
    {"stem", &NoteChildren::stem},   {"duration", &NoteChildren::duration},
    {"type", &NoteChildren::type},   {"time-modification", &NoteChildren::timeModification},
    {"voice", &NoteChildren::voice}, {"staff", &NoteChildren::staff},
};

// The one pass finds what a search by name finds, for notes whose children repeat, share first
// letters with other names, nest or are missing.
TEST(NoteChildrenTest, FindsTheFirstChildOfEachNameAsASearchByNameDoes) {
  const char* const notes[] = {
      "<note/>",
      "<note><pitch><step>C</step></pitch><duration>2</duration><voice>1</voice><type>half</type>"
      "<staff>2</staff></note>",
      "<note><voice>1</voice><voice>2</voice><staff>1</staff><staff>2</staff><stem>up</stem>"
      "<stem>none</stem></note>",
      "<note><chord/><grace/><dot/><dot/><dot/><notehead>x</notehead><duration>1</duration></note>",
      "<note><time-modification><actual-notes>3</actual-notes></time-modification><type>eighth</type>"
      "<tie/><stem>down</stem><staff-x>3</staff-x><d/><s/><t/><typed>1</typed></note>",
      "<note>text<!-- a comment --><?pi staff?><dotted/><dot>1</dot><durations/></note>",
      "<note><notations><pitch/><voice>9</voice></notations><lyric><voice>7</voice></lyric></note>",
  };
  for (const char* xml : notes) {
    SCOPED_TRACE(xml);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(xml));
    const pugi::xml_node note = document.first_child();
    const NoteChildren children(note);
    for (const Named& named : kNamed) {
      SCOPED_TRACE(named.name);
      // Nodes compare equal only when they are the same node of the document, so taking the second
      // voice of a note fails even if its text matched. When a child is missing, both sides are
      // null and equal.
      EXPECT_EQ(children.*named.node, note.child(named.name));
    }
    EXPECT_EQ(children.dots, std::distance(note.children("dot").begin(), note.children("dot").end()));
  }
}

// A default-made node is a null handle, and building from it must leave each member null and the
// dot count 0.
TEST(NoteChildrenTest, AnEmptyNodeHasNoChildren) {
  const NoteChildren children{pugi::xml_node()};
  for (const Named& named : kNamed) EXPECT_FALSE(children.*named.node) << named.name;
  EXPECT_EQ(children.dots, 0);
}

}  // namespace
}  // namespace vexnor
