// Drawing keys: the fields joined or terminated by the separator, and read back.
#include "layout/draw_key.h"

#include <gtest/gtest.h>

#include "layout/layout_texts.h"

namespace vexnor {
namespace {

TEST(DrawKey, FieldsAreJoinedAndTerminatedByTheSeparator) {
  // Both texts are given for each key because they differ by one trailing separator once a field
  // exists, while a key with no fields gives empty text both ways.
  struct Case {
    const char* name;
    DrawKey key;
    Text joined;
    Text terminated;
  };
  // An empty text still counts as a field: "", -0.0 and "" make three fields with two separators
  // between them, hence ";-0.0;". Negative zero keeps its sign.
  const Case cases[] = {
      {"no fields", DrawKey(u";"), u"", u""},
      {"one field", DrawKey(u";").addInt(-12), u"-12", u"-12;"},
      {"mixed", DrawKey(u";").addFloat(2.5f).addFlag(true).addInt(0).addText(u"a b"), u"2.5;true;0;a b",
       u"2.5;true;0;a b;"},
      {"empty text fields keep their places", DrawKey(u";").addText(u"").addFloat(-0.0f).addText(u""),
       u";-0.0;", u";-0.0;;"},
      {"longer separator", DrawKey(u"::").addFloat(1e-4f).addFlag(false), u"1.0E-4::false",
       u"1.0E-4::false::"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.key.joined(), c.joined) << c.name;
    EXPECT_EQ(c.key.terminated(), c.terminated) << c.name;
  }
}

TEST(DrawKey, FieldsReadBackAsWritten) {
  // Exact equality after reading needs enough digits in the text to restore the same float. An
  // integer passed through a float would come back as 2147483648.
  const Text key = DrawKey(texts::kDrawKeySeparator)
                       .addFloat(3.14159274f)
                       .addInt(2147483647)
                       .addFlag(true)
                       .addFloat(-1.5e10f)
                       .joined();
  const DrawKeyFields fields(key, texts::kDrawKeySeparator);
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields.number(0), 3.14159274f);
  EXPECT_EQ(fields.integer(1), 2147483647);
  EXPECT_EQ(fields.flag(2), true);
  EXPECT_EQ(fields.number(3), -1.5e10f);
}

}  // namespace
}  // namespace vexnor
