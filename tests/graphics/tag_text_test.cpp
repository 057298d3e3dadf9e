/*
 * Checks how tag texts are taken apart, without any drawing. One table reads the tag at index 0
 * and passes its content on to fontSpec, so the two steps are tested as a chain. The other counts
 * the slashes that divide a text into spread runs.
 */
#include "graphics/tag_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "foundation/text.h"

namespace vexnor {
namespace {

// For a closed tag, resume is the index just after the '>': 7 for "<font=>". In spec, nullopt
// means that the tag is no font tag, while an empty Text is a font tag that names no font.
TEST(TagText, TagsAndTheirFontSpecs) {
  struct Case {
    const char16_t* text;
    const char16_t* content;
    std::size_t resume;
    std::optional<Text> spec;
  };
  const std::vector<Case> cases = {
      {u"<font=Serif:bold>x", u"font=Serif:bold", 17, Text(u"Serif:bold")},
      {u"<font=a=b>", u"font=a=b", 10, Text(u"a=b")},  // further equals signs are the value's
      {u"<font=>", u"font=", 7, Text()},
      {u"<font>", u"font", 6, Text()},
      {u"<Font=Serif>", u"Font=Serif", 12, std::nullopt},  // keys match exactly
      {u"<size=3>", u"size=3", 8, std::nullopt},
      {u"<>", u"", 2, std::nullopt},
      {u"<font=Serif", u"font=Serif", 1, Text(u"Serif")},  // unclosed: read on after the '<'
      {u"<", u"", 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    const TagText::Tag tag = TagText::read(c.text, 0);
    EXPECT_EQ(tag.content, c.content);
    EXPECT_EQ(tag.resume, c.resume);
    EXPECT_EQ(TagText::fontSpec(tag.content), c.spec);
  }
}

TEST(TagText, SpreadGapsAreTheSlashesOutsideTagsLessATrailingOne) {
  struct Case {
    const char16_t* text;
    int gaps;
  };
  const std::vector<Case> cases = {
      {u"", 0},     {u"A", 0},        {u"A/B", 1},       {u"A/B/C", 2}, {u"A/B/", 1},
      {u"A/B ", 0}, {u"<a/b>A/B", 1}, {u"A/B<font=", 0}, {u"A>/B", 1},  {u"/", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    EXPECT_EQ(TagText::spreadGapCount(c.text), c.gaps);
  }
}

}  // namespace
}  // namespace vexnor
