/*
 * Pins down how a font spec splits at its colons into a name and style words, and how those words
 * add up to a style.
 */
#include "graphics/font_spec.h"

#include <gtest/gtest.h>

#include "platform/graphics/font.h"

namespace vexnor {
namespace {

// An empty first part still counts as a name when a word follows it, but a spec made of nothing or
// of colons alone has none.
TEST(FontSpec, NameIsTheFirstPart) {
  EXPECT_EQ(FontSpec::name(u"DejaVu Sans:bold"), u"DejaVu Sans");
  EXPECT_EQ(FontSpec::name(u"Bravura"), u"Bravura");
  EXPECT_EQ(FontSpec::name(u":bold"), u"");
  EXPECT_EQ(FontSpec::name(u""), std::nullopt);
  EXPECT_EQ(FontSpec::name(u"::"), std::nullopt);
}

// Words are summed, not combined: two bolds make italic, and four run past both style bits and
// leave plain. Case matters, and a lone "bold" is the name.
TEST(FontSpec, StyleWordsAddUp) {
  struct Case {
    const char16_t* spec;
    int style;
  };
  for (const Case& c : {Case{u"A", kFontPlain}, Case{u"A:bold", kFontBold}, Case{u"A:italic", kFontItalic},
                        Case{u"A:italic:bold", kFontBold | kFontItalic},
                        Case{u"A:bold:bold", kFontItalic},  // a repeated word counts again
                        Case{u"A:Bold:slanted", kFontPlain}, Case{u"bold", kFontPlain},
                        Case{u"A:bold:bold:bold:bold", kFontPlain}}) {
    EXPECT_EQ(FontSpec::style(c.spec), c.style) << toUtf8(c.spec);
  }
}

}  // namespace
}  // namespace vexnor
