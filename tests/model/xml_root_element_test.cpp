#include "model/xml_root_element.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "model/xml_node.h"

namespace vexnor {
namespace {

// What a reader sees of one child: its start tag and content, or nothing.
struct Seen {
  std::optional<Text> startTag;
  Text content;
  bool operator==(const Seen&) const = default;
};

Seen seen(const std::optional<XmlNode>& child) {
  if (!child) return {};
  return {Text(child->startTag()), Text(child->content())};
}

// The children asked for in turn, as a node of the whole text gives them; with its cursors.
std::vector<Seen> fromWholeNode(const Text& text, TextView rootTag, const std::vector<Text>& asked,
                                std::vector<std::size_t>* cursors = nullptr) {
  XmlNode root = XmlNode::ofOwnedText(text, rootTag);
  std::vector<Seen> found;
  for (const Text& tag : asked) {
    found.push_back(seen(root.nextChildNode(tag)));
    if (cursors != nullptr) cursors->push_back(root.cursor());
  }
  return found;
}

std::vector<Seen> fromRoot(std::optional<XmlRootElement> root, const std::vector<Text>& asked,
                           std::vector<std::size_t>* cursors = nullptr) {
  std::vector<Seen> found;
  for (const Text& tag : asked) {
    found.push_back(root ? seen(root->nextChildNode(tag)) : Seen{});
    if (cursors != nullptr) cursors->push_back(root ? root->cursor() : 0);
  }
  return found;
}

// A root held as its stored text hands out each child as a node of the whole text does,
// malformed texts included, whether the text is held as UTF-8 bytes or as UTF-16 units.
TEST(XmlRootElement, ChildrenReadAsFromANodeOfTheWholeText) {
  const struct {
    const char* what;
    Text text;
    std::vector<Text> asked;
  } cases[] = {
      {"sections then bars",
       u"<d v=\"1\">\n<x/>\n<b>\n<t a=\"1\"/>\n</b>\n<bar k=\"1\"><c/></bar>\n<bar/>\n</d>\n",
       {u"x", u"b", u"bar", u"bar", u"bar"}},
      {"a section that is not there is passed over",
       u"<d><b/><bar>1</bar></d>",
       {u"x", u"b", u"bar", u"bar"}},
      {"a longer name is no child of the tag", u"<d><barx>1</barx><bar>2</bar></d>", {u"bar", u"bar"}},
      {"a child without end tag is its start tag alone",
       u"<d><bar a=\"1\">x<bar a=\"2\"></d>",
       {u"bar", u"bar", u"bar"}},
      {"nested children end at the first end tag",
       u"<d><bar><bar>in</bar>tail</bar><bar/></d>",
       {u"bar", u"bar", u"bar"}},
      {"a start tag runs to its first '>'",
       u"<d><bar a=\"<bar x>\"/><bar b=\"2\">y</bar></d>",
       {u"bar", u"bar", u"bar"}},
      {"an end tag inside a start tag", u"<d><bar a=\"</bar>\">in</bar></d>", {u"bar", u"bar"}},
      {"a start tag cut before its '>'", u"<d><bar a=\"1\"</d>", {u"bar"}},
      {"no end tag of the root", u"<d><bar>1</bar>", {u"bar"}},
      {"the root is the first tag that begins with the name", u"<x/><dd a=\"1\"><bar/></dd></d>", {u"bar"}},
      {"an empty root", u"<d/><bar/>", {u"bar"}},
      {"no root", u"<e><bar/></e>", {u"bar"}},
      {"wide characters in names, values and text",
       u"<d><bar\u00E9/><bar a=\"\u00E9\U0001F3B5\">\u4E2D<c/></bar><bar\u3E3C/><bar/></d>",
       {u"bar", u"bar"}},
      {"children named after the root", u"<d><d>1</d><bar/></d>", {u"d", u"bar", u"d"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::size_t> wholeCursors;
    const std::vector<Seen> expected = fromWholeNode(c.text, u"d", c.asked, &wholeCursors);
    std::vector<std::size_t> unitCursors;
    EXPECT_EQ(fromRoot(XmlRootElement::ofText(c.text, u"d"), c.asked, &unitCursors), expected);
    EXPECT_EQ(unitCursors, wholeCursors);
    EXPECT_EQ(fromRoot(XmlRootElement::ofUtf8(toUtf8(c.text), u"d"), c.asked), expected);
  }
}

// Bytes that are no UTF-8 read as their decoding does: each replacement character counts
// as a letter, as it does in the decoded text.
TEST(XmlRootElement, InvalidBytesReadAsTheirDecoding) {
  const std::string cases[] = {
      "<d><bar a=\"\xE2\x82\"/>\xFF<bar>\xF0\x9F\x8E</bar></d>",
      "<d><bar\xC3/><bar\x80>1</bar><bar>2</bar\xFF></bar></d>",
      "<d\xED\xA0\x80><bar/></d>",
  };
  const std::vector<Text> asked = {u"bar", u"bar", u"bar"};
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(fromRoot(XmlRootElement::ofUtf8(bytes, u"d"), asked),
              fromWholeNode(fromUtf8(bytes), u"d", asked));
  }
}

// Texts made of the pieces markup is made of, in any order: whatever the damage, both stored
// forms hand out the children a node of the whole text gives.
TEST(XmlRootElement, ScrambledMarkupReadsAsFromANodeOfTheWholeText) {
  const std::string pieces[] = {"<",      ">",  "/",    "</",       "/>",   "\"",      "=",
                                " ",      "\n", "bar",  "d",        "x",    "a",       "<bar",
                                "</bar>", "<d", "</d>", "\xC3\xA9", "\xFF", "\xE2\x82"};
  const std::vector<Text> asked = {u"x", u"bar", u"bar", u"d", u"bar", u"bar"};
  std::uint32_t seed = 7;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 16;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = "<d>";
    const std::uint32_t length = next() % 24;
    for (std::uint32_t i = 0; i < length; ++i) bytes += pieces[next() % std::size(pieces)];
    if (next() % 2 == 0) bytes += "</d>";
    SCOPED_TRACE(bytes);
    const Text text = fromUtf8(bytes);
    std::vector<std::size_t> wholeCursors;
    const std::vector<Seen> expected = fromWholeNode(text, u"d", asked, &wholeCursors);
    std::vector<std::size_t> unitCursors;
    ASSERT_EQ(fromRoot(XmlRootElement::ofText(text, u"d"), asked, &unitCursors), expected);
    ASSERT_EQ(unitCursors, wholeCursors);
    ASSERT_EQ(fromRoot(XmlRootElement::ofUtf8(bytes, u"d"), asked), expected);
  }
}

TEST(XmlRootElement, TheStartTagHoldsTheRootsAttributes) {
  const std::optional<XmlRootElement> root =
      XmlRootElement::ofUtf8(toUtf8(u"<d v=\"1.6\" t=\"\u00E9&amp;\"><bar/></d>"), u"d");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->startTag().getAttribute(u"v"), u"1.6");
  EXPECT_EQ(root->startTag().getAttribute(u"t"), u"\u00E9&");
  EXPECT_TRUE(root->startTag().content().empty());
}

// A skipped child moves the cursor as reading it does, and a rewound cursor walks the same
// children again, also after searches for end tags that are not there.
TEST(XmlRootElement, SkipsAndRewindsLikeItReads) {
  // Bars without end tags, whose failed searches are remembered, then an empty one.
  const Text text = u"<d><x/><bar a=\"1\">x<bar a=\"2\"><bar a=\"3\"/></d>";
  for (std::optional<XmlRootElement> root :
       {XmlRootElement::ofText(text, u"d"), XmlRootElement::ofUtf8(toUtf8(text), u"d")}) {
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->skipChild(u"x"));
    const std::size_t place = root->cursor();
    std::vector<std::size_t> skipped;
    while (root->skipChild(u"bar")) skipped.push_back(root->cursor());
    root->rewindTo(place);
    std::vector<Seen> read;
    std::vector<std::size_t> readCursors;
    while (const std::optional<XmlNode> child = root->nextChildNode(u"bar")) {
      read.push_back(seen(child));
      readCursors.push_back(root->cursor());
    }
    EXPECT_EQ(readCursors, skipped);
    const std::vector<Seen> expected = {
        {u"<bar a=\"1\">", u""}, {u"<bar a=\"2\">", u""}, {u"<bar a=\"3\"/>", u""}};
    EXPECT_EQ(read, expected);
    root->rewindTo(root->contentSize() + 3);
    EXPECT_EQ(root->cursor(), root->contentSize());
  }
}

}  // namespace
}  // namespace vexnor
