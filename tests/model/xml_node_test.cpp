#include "model/xml_node.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/attribute_text.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

constexpr const char16_t* kEncoded = texts::kAttributeModeEncoded;
constexpr const char16_t* kPlain = texts::kAttributeModePlain;

// Every child text of the tag, in walk order.
std::vector<Text> children(XmlNode& node, TextView tag) {
  std::vector<Text> found;
  while (std::optional<Text> child = node.nextChild(tag)) found.push_back(*child);
  return found;
}

TEST(XmlNode, FindsTheElementOfTheTag) {
  const struct {
    Text text;
    Text tag;
    Text startTag;
    Text content;
  } cases[] = {
      {u"x <r v=\"1\"><c/></r> y", u"r", u"<r v=\"1\">", u"<c/>"},
      // A longer tag that begins with the name matches; no end tag of the
      // shorter name follows, so the content is empty.
      {u"<abc x=\"1\">hi</abc>", u"ab", u"<abc x=\"1\">", u""},
      {u"<a x=\"1\"/><a>later</a>", u"a", u"<a x=\"1\"/>", u""},
      {u"<a>no end tag", u"a", u"<a>", u""},
      {u"<a x=\"1\"", u"a", u"", u""},
      {u"plain text", u"a", u"", u""},
      {u"", u"a", u"", u""},
  };
  for (const auto& c : cases) {
    const XmlNode node(c.text, c.tag);
    EXPECT_EQ(node.startTag(), c.startTag) << toUtf8(c.text);
    EXPECT_EQ(node.content(), c.content) << toUtf8(c.text);
    EXPECT_EQ(node.cursor(), 0u);
  }
}

TEST(XmlNode, WalksChildrenInDocumentOrder) {
  const struct {
    Text content;
    Text tag;
    std::vector<Text> expected;
  } cases[] = {
      {u"<c a=\"1\"/><c a=\"2\"></c>", u"c", {u"<c a=\"1\"/>", u"<c a=\"2\"></c>"}},
      // An empty element without attributes is taken at its place, also when a
      // plain start tag follows later.
      {u"<c/><c>x</c><c/>", u"c", {u"<c/>", u"<c>x</c>", u"<c/>"}},
      // Longer tag names that begin with the tag are not children of it.
      {u"<cell a=\"1\"/><c a=\"2\"/><cx/>", u"c", {u"<c a=\"2\"/>"}},
      // A child without end tag is its start tag alone.
      {u"<c a=\"1\">text<d/>", u"c", {u"<c a=\"1\">"}},
      {u"<c a=\"1\"><c a=\"2\"/><c a=\"3\">", u"c", {u"<c a=\"1\">", u"<c a=\"2\"/>", u"<c a=\"3\">"}},
      // Nested elements of one tag end at the first end tag.
      {u"<c a=\"1\"><c a=\"2\">in</c>tail</c>", u"c", {u"<c a=\"1\"><c a=\"2\">in</c>"}},
      // A start tag cut off before its '>' is not returned.
      {u"<c a=\"1\"", u"c", {}},
      // A start tag runs to its first '>', also one inside a value; a tag inside a value
      // that the cursor has passed is not found again.
      {u"<c a=\"<c x>\"/><c b=\"2\"/>", u"c", {u"<c a=\"<c x>", u"<c b=\"2\"/>"}},
      // An end tag inside the start tag does not end the element.
      {u"<c a=\"</c>\">in</c><c/>", u"c", {u"<c a=\"</c>\">in</c>", u"<c/>"}},
      // The tag is found at any depth, inside an element of another tag too.
      {u"<d><c a=\"1\"/></d><c a=\"2\"/>", u"c", {u"<c a=\"1\"/>", u"<c a=\"2\"/>"}},
      // A tag that starts like an end tag is no end tag.
      {u"<c>x</c <d/></c>", u"c", {u"<c>x</c <d/></c>"}},
  };
  for (const auto& c : cases) {
    const Text text = u"<p>" + c.content + u"</p>";
    XmlNode node(text, u"p");
    EXPECT_EQ(children(node, c.tag), c.expected) << toUtf8(c.content);
    // Taken as nodes, the children are the nodes their texts make.
    XmlNode walked(text, u"p");
    std::size_t index = 0;
    while (const std::optional<XmlNode> child = walked.nextChildNode(c.tag)) {
      ASSERT_LT(index, c.expected.size()) << toUtf8(c.content);
      const XmlNode expected(c.expected[index++], c.tag);
      EXPECT_EQ(child->startTag(), expected.startTag()) << toUtf8(c.content);
      EXPECT_EQ(child->content(), expected.content()) << toUtf8(c.content);
      EXPECT_EQ(child->getAttribute(u"a"), expected.getAttribute(u"a")) << toUtf8(c.content);
    }
    EXPECT_EQ(index, c.expected.size()) << toUtf8(c.content);
  }
}

// An element ends at the first end tag of its own name after its start tag, whatever other
// names, nestings and look-alike end tags come between, in a text taken whole and in one
// copied from a larger text.
TEST(XmlNode, EndsAtTheFirstEndTagOfItsName) {
  const struct {
    Text text;
    Text content;
  } roots[] = {
      {u"<r><r>in</r>tail</r>", u"<r>in"},
      {u"<r><a><b></b></a><ra></ra><a/></r>", u"<a><b></b></a><ra></ra><a/>"},
      {u"<rx>a</rx></r>", u"a</rx>"},       // a longer name begins with the tag: its own end is not sought
      {u"<r a=\"</r>\">in</r>", u"\">in"},  // the start tag ends at its first '>'
      {u"<r a=\"<r\">in</r>", u"in"},
      {u"<r>x</r ></r>", u"x</r >"},
      {u"<r>x</R></r>", u"x</R>"},
      {u"<r>no end</a>", u""},
      {u"<r/><r>later</r>", u""},
  };
  for (const auto& c : roots) {
    EXPECT_EQ(XmlNode::ofOwnedText(c.text, u"r").content(), c.content) << toUtf8(c.text);
    EXPECT_EQ(XmlNode(u"head " + c.text + u" tail", u"r").content(), c.content) << toUtf8(c.text);
  }
  const struct {
    Text content;
    Text tag;
    std::vector<Text> expected;
  } walks[] = {
      {u"<c><d></d><c></c></c><d/><c>z</c>", u"c", {u"<c><d></d><c></c>", u"<c>z</c>"}},
      {u"<c><d></d><c></c></c><d/><c>z</c>", u"d", {u"<d></d>", u"<d/>"}},
      {u"<c>1</cc></c><cc>2</c></cc><c>3</c>", u"c", {u"<c>1</cc></c>", u"<c>3</c>"}},
      {u"<c>1</cc></c><cc>2</c></cc><c>3</c>", u"cc", {u"<cc>2</c></cc>"}},
      // The end tag lies beyond the parent's content: the child is its start tag alone.
      {u"<c>open", u"c", {u"<c>"}},
      // Elements of one name inside another, empty or left open.
      {u"<c><c/></c><c>2</c>", u"c", {u"<c><c/></c>", u"<c>2</c>"}},
      {u"<c>x<c>y</c>", u"c", {u"<c>x<c>y</c>"}},
      // End tags that close nothing or close across another element.
      {u"</c><c>1</c>", u"c", {u"<c>1</c>"}},
      {u"<c><d></c></d><c>2</c>", u"c", {u"<c><d></c>", u"<c>2</c>"}},
      {u"<c><d></c></d><c>2</c>", u"d", {u"<d></c></d>"}},
      {u"<c a=\"<d>\">1</c><d>2</d>", u"d", {u"<d>\">1</c><d>2</d>"}},
  };
  for (const auto& c : walks) {
    const Text text = u"<p>" + c.content + u"</p><c>after</c>";
    XmlNode owned = XmlNode::ofOwnedText(text, u"p");
    EXPECT_EQ(children(owned, c.tag), c.expected) << toUtf8(c.content);
    XmlNode copied(u"<q>" + text, u"p");
    EXPECT_EQ(children(copied, c.tag), c.expected) << toUtf8(c.content);
  }
}

// A damaged document whose children never end reads in one pass over its text: a
// scan of the rest of the text for each child took minutes at this size.
TEST(XmlNode, ChildrenWithoutEndTagsReadInOnePass) {
  constexpr std::size_t kChildren = 64000;
  const Text child = u"<c kind=\"0\" x=\"1\">";
  Text content;
  for (std::size_t i = 0; i < kChildren; ++i) content += child;
  // Another tag's end tag at the end does not end these children.
  XmlNode node(u"<p>" + content + u"</d></p>", u"p");
  const auto started = std::chrono::steady_clock::now();
  std::size_t walked = 0;
  while (const std::optional<Text> found = node.nextChild(u"c")) {
    if (*found != child) break;
    ++walked;
  }
  const auto elapsed = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(walked, kChildren);
  EXPECT_LT(elapsed, std::chrono::seconds(2));
}

// The markup is found wherever it lies, among characters that share a byte with '<' or
// '>' or lie next to them in value.
TEST(XmlNode, FindsMarkupAtEveryOffset) {
  const Text near = u"\u013C\u3E3E=;\u3C00?\uFF1E";
  for (std::size_t shift = 0; shift < 9; ++shift) {
    const Text pad(shift, u'\u013C');
    const Text content = near.substr(0, shift) + u"<c a=\"2\"/>" + pad;
    const Text text = pad + u"<r a=\"1\">" + content + u"</r>" + near.substr(shift % 3);
    XmlNode node(text, u"r");
    EXPECT_EQ(node.startTag(), u"<r a=\"1\">") << shift;
    EXPECT_EQ(node.content(), content) << shift;
    EXPECT_EQ(children(node, u"c"), std::vector<Text>{u"<c a=\"2\"/>"}) << shift;
  }
}

TEST(XmlNode, ARewoundCursorWalksTheSameChildrenAgain) {
  // Children that never end, whose failed end tag searches are remembered, and one that does.
  XmlNode node(u"<p><b/><c a=\"1\"><d/><c a=\"2\"><e>x</e></p>", u"p");
  ASSERT_TRUE(node.nextChild(u"b"));
  const std::size_t place = node.cursor();
  const std::vector<Text> expected = {u"<c a=\"1\">", u"<c a=\"2\">"};
  EXPECT_EQ(children(node, u"c"), expected);
  EXPECT_EQ(node.nextChild(u"e"), u"<e>x</e>");
  node.rewindTo(place);
  EXPECT_EQ(node.cursor(), place);
  EXPECT_EQ(children(node, u"c"), expected);
  EXPECT_EQ(node.nextChild(u"e"), u"<e>x</e>");
  node.rewindTo(place);
  EXPECT_EQ(node.nextChild(u"e"), u"<e>x</e>");
  // A place past the content is its end.
  node.rewindTo(node.content().size() + 5);
  EXPECT_EQ(node.cursor(), node.content().size());
  EXPECT_FALSE(node.nextChild(u"c"));
}

// A child shares its parent's text: it must stay readable once the parent and
// the text it was read from are gone, however the parent was made.
TEST(XmlNode, ChildOutlivesItsParentAndItsText) {
  const TextView element = u"<p x=\"0\"><c a=\"1&amp;2\" b=\"3\"><d>x</d></c><e/></p>";
  for (const bool owned : {false, true}) {
    SCOPED_TRACE(owned);
    std::optional<XmlNode> child;
    std::optional<XmlNode> empty;
    {
      auto text = std::make_unique<Text>(Text(u"<?x?>\n") + Text(element) + u"\ntail");
      XmlNode parent = owned ? XmlNode::ofOwnedText(std::move(*text), u"p") : XmlNode(*text, u"p");
      text.reset();
      EXPECT_EQ(parent.getAttribute(u"x"), u"0");
      child = parent.nextChildNode(u"c");
      empty = parent.nextChildNode(u"e");
    }
    ASSERT_TRUE(child && empty);
    EXPECT_EQ(child->startTag(), u"<c a=\"1&amp;2\" b=\"3\">");
    EXPECT_EQ(child->getAttribute(u"a"), u"1&2");
    EXPECT_EQ(child->getAttribute(u"b"), u"3");
    EXPECT_EQ(child->content(), u"<d>x</d>");
    const std::optional<XmlNode> grandchild = child->nextChildNode(u"d");
    ASSERT_TRUE(grandchild);
    EXPECT_EQ(grandchild->content(), u"x");
    EXPECT_EQ(empty->startTag(), u"<e/>");
    EXPECT_EQ(empty->content(), u"");
  }
}

// Start tags with more attributes than are kept in place read every one.
TEST(XmlNode, LongStartTagsReadEveryAttribute) {
  Text element = u"<e";
  for (int i = 0; i < 20; ++i)
    element += u" a" + numbers::formatInt(i) + u"=\"" + numbers::formatInt(i * 7) + u"\"";
  element += u"/>";
  const XmlNode node(element, u"e");
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(node.getAttribute(u"a" + numbers::formatInt(i)), numbers::formatInt(i * 7)) << i;
  }
  EXPECT_EQ(node.rawAttribute(u"a20"), std::nullopt);
}

TEST(XmlNode, ChildKindsShareTheCursor) {
  XmlNode root(u"<doc v=\"1\"><list><i n=\"1\"/></list><bar n=\"1\"/><bar n=\"2\"/></doc>", u"doc");
  EXPECT_EQ(root.nextChildName(), u"list");
  ASSERT_TRUE(root.nextChild(u"list"));
  EXPECT_EQ(root.nextChildName(), u"bar");
  EXPECT_EQ(children(root, u"bar").size(), 2u);
  // A section written before the cursor is not found any more.
  EXPECT_FALSE(root.nextChild(u"list"));
  EXPECT_EQ(root.nextChildName(), std::nullopt);

  // Children of two tags taken in turn, one of them never ended.
  XmlNode mixed(u"<p><c a=\"1\"><d>x</d><c a=\"2\"><d>y</d></p>", u"p");
  EXPECT_EQ(mixed.nextChild(u"c"), u"<c a=\"1\">");
  EXPECT_EQ(mixed.nextChild(u"d"), u"<d>x</d>");
  EXPECT_EQ(mixed.nextChild(u"c"), u"<c a=\"2\">");
  EXPECT_EQ(mixed.nextChild(u"d"), u"<d>y</d>");
}

TEST(XmlNode, NextChildName) {
  const struct {
    Text content;
    std::optional<Text> name;
  } cases[] =
      {
          {u"<row a=\"1\">", u"row"}, {u"<row>", u"row"},
          {u"text</row>", u"row"},  // an end tag gives its plain name
          {u"<row/>", u"row"},        {u"<>", std::nullopt},
          {u"<row", std::nullopt},    {u"no tag", std::nullopt},
      };
  for (const auto& c : cases) {
    const XmlNode node(u"<p>" + c.content + u"</p>", u"p");
    EXPECT_EQ(node.nextChildName(), c.name) << toUtf8(c.content);
  }
}

TEST(XmlNode, ReadsAttributes) {
  const struct {
    Text startTag;
    Text name;
    Text value;
  } cases[] = {
      {u"<e xy=\"1\" x=\"2\">", u"x", u"2"},
      {u"<e x=\"2\" xy=\"1\">", u"xy", u"1"},
      // Text inside another value is not an attribute.
      {u"<e a=\"b x=5\" x=\"7\">", u"x", u"7"},
      {u"<e a=\"b x=5\">", u"x", u""},
      {u"<e a=\"\">", u"a", u""},
      {u"<e a=\"1\">", u"b", u""},
      {u"<e a=\"1\" b=\"2\"/>", u"b", u"2"},
      {u"<e\ta=\"1\"\nb=\"2\">", u"b", u"2"},
      // Entity references are read back once.
      {u"<e a=\"&amp;lt;\">", u"a", u"&lt;"},
      {u"<e a=\"&lt;&gt;&quot;&apos;&amp;\">", u"a", u"<>\"'&"},
      {u"<e a=\"AT&T\">", u"a", u"AT&T"},
      // Characters our writer leaves raw are kept.
      {u"<e a=\"don't\">", u"a", u"don't"},
      {u"<e a='one two'>", u"a", u"one two"},
      // Unquoted and unterminated values stop at the tag's end.
      {u"<e a=5 b=6/>", u"a", u"5"},
      {u"<e a=5 b=6/>", u"b", u"6"},
      {u"<e a=5>", u"a", u"5"},
      {u"<e a=\"cut>", u"a", u"cut"},
      {u"<e a=\"cut/>", u"a", u"cut"},
      {u"<e flag a=\"1\">", u"a", u"1"},
      {u"<e flag a=\"1\">", u"flag", u""},
  };
  for (const auto& c : cases) {
    const XmlNode node(c.startTag, u"e");
    EXPECT_EQ(node.getAttribute(c.name), c.value) << toUtf8(c.startTag);
  }
}

TEST(XmlNode, PlainValuesReadBackAsWritten) {
  const Text values[] = {
      u"plain", u"a&b",  u"<x>",     u"say \"hi\"",       u"don't",        u"&amp;lt;",
      u"&lt;",  u"a/>b", u"x=\"1\"", u" lead and trail ", u"\u00fc\u4e2d", u"tab\tline\nend",
      u"&#38;", u""};
  for (const Text& value : values) {
    const Text element = u"<e" + AttributeText::formatAttribute(u"v", value, kPlain) +
                         AttributeText::formatAttribute(u"w", u"after", kPlain) + u"/>";
    const XmlNode node(element, u"e");
    EXPECT_EQ(node.getAttribute(u"v"), value) << toUtf8(element);
    EXPECT_EQ(node.getAttribute(u"w"), u"after") << toUtf8(element);
  }
}

TEST(XmlNode, EncodedValuesDecodeByTheDocumentsLevel) {
  const Text values[] = {u"a", u"ab?", u"\u00e9 and \u4e2d", u"line;one,\"two\"<three>"};
  const struct {
    Text version;
    int level;
  } levels[] = {{u"1.6", 16}, {u"2.0", 20}, {u"1.3", 13}, {u"1.5", 15}, {u"1.1", 11}, {u"1.2", 12}};
  for (const auto& l : levels) {
    // 1.3 x 10 is 13 only in single precision.
    ASSERT_EQ(AttributeText::versionLevel(l.version), l.level);
    for (const Text& value : values) {
      const Text element = u"<e" + AttributeText::formatAttribute(u"v", value, kEncoded, l.level) + u"/>";
      const XmlNode node(element, u"e");
      EXPECT_EQ(node.getAttributeDecoded(u"v", kEncoded, u"dflt", l.version), value)
          << toUtf8(element) << " " << toUtf8(l.version);
    }
  }
}

// Values read again and again, far more of them than decodings are kept and at levels
// that decode one text differently, each decode as their own.
TEST(XmlNode, RepeatedValuesDecodeAsTheirOwn) {
  std::vector<Text> values;
  for (int i = 0; i < 300; ++i)
    values.push_back(u"v" + Text(static_cast<std::size_t>(i % 7), u'\u00e9') + numbers::formatInt(i));
  for (int round = 0; round < 2; ++round) {
    for (const Text& value : values) {
      for (const auto& [version, level] :
           {std::pair{u"1.6", 16}, std::pair{u"1.1", 11}, std::pair{u"1.3", 13}}) {
        const Text element = u"<e" + AttributeText::formatAttribute(u"v", value, kEncoded, level) + u"/>";
        const XmlNode node(element, u"e");
        ASSERT_EQ(node.getAttributeDecoded(u"v", kEncoded, u"", version), value) << toUtf8(element);
      }
      // The text a level-16 value is stored as, read at level 11, is not that value.
      const Text stored = AttributeText::formatAttribute(u"v", value, kEncoded, 16);
      const XmlNode node(u"<e" + stored + u"/>", u"e");
      EXPECT_NE(node.getAttributeDecoded(u"v", kEncoded, u"", u"1.0"), value) << toUtf8(stored);
    }
  }
}

TEST(XmlNode, FormDecodingAtLevelTenAndBelow) {
  const XmlNode node(u"<e v=\"a%20b+c%C3%A9\" w=\"x%2\"/>", u"e");
  EXPECT_EQ(node.getAttributeDecoded(u"v", kEncoded, u"", u"1.0"), u"a b c\u00e9");
  EXPECT_EQ(node.getAttributeDecoded(u"w", kEncoded, u"", u"0.9"), u"x%2");
  // A plain value is never decoded.
  EXPECT_EQ(node.getAttributeDecoded(u"v", kPlain, u"", u"1.0"), u"a%20b+c%C3%A9");
}

TEST(XmlNode, DefaultsForEmptyAndMissingValues) {
  const XmlNode node(u"<e empty=\"\" set=\"YQ\"/>", u"e");
  const struct {
    Text name;
    Text mode;
    Text expected;
  } cases[] = {
      {u"empty", kEncoded, u""},     {u"missing", kEncoded, u""}, {u"empty", kPlain, u"dflt"},
      {u"missing", kPlain, u"dflt"}, {u"set", kPlain, u"YQ"},     {u"set", kEncoded, u"a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(node.getAttributeDecoded(c.name, c.mode, u"dflt", u"1.6"), c.expected) << toUtf8(c.name);
  }
  EXPECT_EQ(node.getAttributeDecodedNoDefault(u"missing", kPlain, u"1.6"), texts::kFillerText);
  EXPECT_EQ(node.getAttributeDecodedNoDefault(u"missing", kEncoded, u"1.6"), u"");
}

TEST(XmlNode, DecodeEntitiesOnce) {
  EXPECT_EQ(XmlNode::decodeEntities(u""), u"");
  EXPECT_EQ(XmlNode::decodeEntities(u"&amp;lt;&amp;amp;"), u"&lt;&amp;");
  EXPECT_EQ(XmlNode::decodeEntities(u"&quot;x&apos; &unknown; &"), u"\"x' &unknown; &");
}

// Every prefix of a document, read the way the loader reads one, stays inside
// its text (the sanitizers catch any stray read).
TEST(XmlNode, TruncatedInputIsReadSafely) {
  const Text document =
      u"<doc version=\"1.6\" w=\"210\"><entries><lineindex width=\"210\" pieces=\"NTAs\"/></entries>"
      u"<rows><row name=\"a&amp;b\" x='1'></row></rows><bar n=\"1\"><cell v=5/></bar></doc>";
  for (std::size_t length = 0; length <= document.size(); ++length) {
    const Text text = document.substr(0, length);
    for (const Text tag : {u"doc", u"entries", u"bar", u"row", u"d", u""}) {
      XmlNode node(text, tag);
      for (const Text name : {u"version", u"w", u"name", u"x", u"n", u"v", u""}) {
        node.getAttribute(name);
        node.getAttributeDecoded(name, kEncoded, u"", u"1.6");
      }
      for (int i = 0; i < 4; ++i) {
        node.nextChildName();
        for (const Text child : {u"entries", u"rows", u"bar", u"cell"}) {
          if (const auto found = node.nextChild(child)) {
            XmlNode inner(*found, child);
            inner.getAttribute(u"n");
            inner.nextChild(u"lineindex");
          }
        }
      }
      EXPECT_LE(node.cursor(), node.content().size());
    }
  }
}

}  // namespace
}  // namespace vexnor
