// A span shape's specification: written and read back field for field, whatever its label
// holds; refused when it does not read; lenient in the fields that are read leniently.
#include "layout/shape_spec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/foundation_texts.h"
#include "foundation/text_helpers.h"
#include "layout/layout_texts.h"

namespace vexnor {
namespace {

// Every field gets a value other than zero, so a field that is dropped or read as zero shows up in
// a comparison. The floats are binary fractions or whole numbers, so the width 140.25 - 12.5 =
// 127.75 and the height 30 - (-3) = 33 are exact and can be checked with EXPECT_EQ.
ShapeDrawing sampleShape() {
  ShapeDrawing shape;
  shape.rowType = -2;
  shape.kind = -9;
  shape.startBar = 3;
  shape.endBar = -1;
  shape.x1 = 12.5f;
  shape.y1 = -3.0f;
  shape.x2 = 140.25f;
  shape.y2 = 30.0f;
  shape.label = u"3:2";
  shape.fontSpec = u"DejaVu Serif:bold";
  shape.size = 36.0f;
  shape.offset = 7.75f;
  shape.bow = 21.0f;
  shape.direction = -1;
  shape.angle = -12.5f;
  return shape;
}

// Returned as a Text so that the cases can join it to string literals with +.
Text separator() { return texts::kShapeSpecSeparator; }

struct RoundTripCase {
  const char* what;
  Text label;
  Text fontSpec;
  float x1;
  float width;
};

TEST(ShapeSpecTest, EveryFieldReadsBackAsWritten) {
  const Text marker = texts::kCodecMarker;
  const RoundTripCase cases[] = {
      {"a tuplet label", u"3:2", u"DejaVu Serif:bold", 12.5f, 127.75f},
      {"no label", u"", u"DejaVu Sans", 0.0f, 0.0f},
      {"a label holding the separator", u"cresc." + separator() + u"poco", u"DejaVu Sans", 1.0f, 2.0f},
      {"a label of separators only", separator() + separator(), u"DejaVu Sans", 1.0f, 2.0f},
      {"a label ending with the separator", u"a" + separator(), u"DejaVu Sans", 1.0f, 2.0f},
      {"a label that begins with the codec marker", marker + u"QUJD", u"DejaVu Sans", 1.0f, 2.0f},
      {"a label with markers and two parts", u"~tie[[rit.]]//>", u"DejaVu Sans", 1.0f, 2.0f},
      {"a label beyond the basic plane", u"\u266F\U0001D11E\u00FC", u"DejaVu Sans", 1.0f, 2.0f},
      {"a font spec holding the separator", u"x", u"Odd" + separator() + u"Font", 1.0f, 2.0f},
      {"floats in the exponent form", u"x", u"DejaVu Sans", 1.0e-5f, 12345678.0f},
      {"negative floats", u"x", u"DejaVu Sans", -0.1f, -640.5f},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.what);
    ShapeDrawing shape = sampleShape();
    shape.label = c.label;
    shape.fontSpec = c.fontSpec;
    shape.x1 = c.x1;
    // This sum is rounded to float, so a width taken back from it can differ from the case's own,
    // as with 1.0e-5 + 12345678. The checks below therefore compare with the written specification
    // and not with c.width.
    shape.x2 = c.x1 + c.width;
    const ShapeSpec written = ShapeSpec::of(shape, 2.5f);
    const Text text = written.toText();
    // A separator inside the label or font spec must not appear as such in the text: "cresc.",
    // separator, "poco" written raw would split into 17 fields and push the size and all after it
    // one place on.
    EXPECT_EQ(TextHelpers::split(text, separator()).size(), 16u) << "no field shifted";
    const std::optional<ShapeSpec> read = ShapeSpec::parse(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == written);
    // Compared with the case itself as well, since a label already changed when the specification
    // was made would still equal the one in written.
    EXPECT_EQ(read->label, c.label);
    EXPECT_EQ(read->fontSpec, c.fontSpec);
    EXPECT_EQ(read->toText(), text);
  }
}

TEST(ShapeSpecTest, APlainLabelIsWrittenAsItIs) {
  const Text text = ShapeSpec::of(sampleShape(), 1.0f).toText();
  // The separators on both sides show that the label is the whole field, with nothing put before
  // or after it.
  EXPECT_NE(text.find(separator() + u"3:2" + separator()), Text::npos);
}

TEST(ShapeSpecTest, TheShapeIsPlacedAtItsOwnOrAGivenCorner) {
  const ShapeSpec spec = ShapeSpec::of(sampleShape(), 1.0f);
  // From its own corner the far one comes back exactly: 12.5 + 127.75 = 140.25 and -3 + 33 = 30.
  // From (100, 200) it lands on (227.75, 233), with the angle and label unchanged.
  const ShapeDrawing own = spec.at(spec.x1, spec.y1);
  EXPECT_EQ(own.x2, 140.25f);
  EXPECT_EQ(own.y2, 30.0f);
  const ShapeDrawing moved = spec.at(100.0f, 200.0f);
  EXPECT_EQ(moved.x1, 100.0f);
  EXPECT_EQ(moved.y1, 200.0f);
  EXPECT_EQ(moved.x2, 100.0f + spec.width);
  EXPECT_EQ(moved.y2, 200.0f + spec.height);
  EXPECT_EQ(moved.angle, -12.5f);
  EXPECT_EQ(moved.label, u"3:2");
}

// The sample's fields as written, for cases that change one of them.
std::vector<Text> sampleFields() {
  // The indexes used by the cases count from the kind at 0 to the row type at 15.
  return TextHelpers::split(ShapeSpec::of(sampleShape(), 1.0f).toText(), separator());
}

// Undoes the split: separators go between fields only, and an empty field keeps its place as two
// separators in a row.
Text joined(const std::vector<Text>& fields) {
  Text text;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) text += separator();
    text += fields[i];
  }
  return text;
}

TEST(ShapeSpecTest, ASpecificationThatDoesNotReadGivesNone) {
  struct Case {
    const char* what;
    std::size_t field;  // replaced, or the count kept for the count cases
    Text value;
  };
  const Case replaced[] = {
      {"a kind that is not an integer", 0, u"9x"},
      {"a start bar with a point", 1, u"1.5"},
      {"an end bar that overflows", 2, u"99999999999"},
      {"an x that is not a number", 3, u"left"},
      {"an empty y", 4, u""},
      {"a width with two signs", 5, u"--3"},
      {"a size that is not a number", 9, u"big"},
      {"a bow that is not a number", 11, u"1,5"},
      {"a stroke width that is not a number", 13, u"thin"},
  };
  for (const Case& c : replaced) {
    SCOPED_TRACE(c.what);
    std::vector<Text> fields = sampleFields();
    fields[c.field] = c.value;
    // One unreadable field refuses the whole specification, although the other fifteen are good.
    EXPECT_FALSE(ShapeSpec::parse(joined(fields)).has_value());
  }

  std::vector<Text> fifteen = sampleFields();
  fifteen.pop_back();
  std::vector<Text> seventeen = sampleFields();
  seventeen.push_back(u"0");
  for (const Text& text : {joined(fifteen), joined(seventeen), Text(), separator(), Text(u"garbage")}) {
    EXPECT_FALSE(ShapeSpec::parse(text).has_value()) << toUtf8(text);
  }
}

TEST(ShapeSpecTest, EmptyFieldsAtTheEndAreDropped) {
  // An empty row type leaves fifteen fields.
  std::vector<Text> fields = sampleFields();
  // Cleared and not removed, so the text still ends with a separator. The row type is otherwise
  // lenient, but here the count fails first.
  fields.back().clear();
  EXPECT_FALSE(ShapeSpec::parse(joined(fields)).has_value());
  // The extra separator adds an empty seventeenth field, which is dropped, whereas a seventeenth
  // field holding "0" is refused.
  EXPECT_TRUE(ShapeSpec::parse(joined(sampleFields()) + separator()).has_value());
}

// Lenience differs by field: a negative stroke width becomes 0, while one that is no number
// refuses the specification. The angle does not take the exponent form, which x1 must read back.
TEST(ShapeSpecTest, LenientFieldsReadAsZeroWhenTheyDoNotRead) {
  struct Case {
    std::size_t field;
    const char16_t* value;
    int direction;
    float strokeWidth;
    float angle;
    int rowType;
  };
  // The sample reads as direction -1, stroke width 1, angle -12.5 and row type -2.
  const Case cases[] = {
      {12, u"x", 0, 1.0f, -12.5f, -2},        {12, u"-3", -3, 1.0f, -12.5f, -2},
      {12, u"+3", 0, 1.0f, -12.5f, -2},       {12, u"2.0", 0, 1.0f, -12.5f, -2},
      {13, u"-2", -1, 0.0f, -12.5f, -2},      {13, u"-0.5", -1, 0.0f, -12.5f, -2},
      {14, u"1.2.3", -1, 1.0f, 0.0f, -2},     {14, u"1.0E-4", -1, 1.0f, 0.0f, -2},
      {14, u"-45.25", -1, 1.0f, -45.25f, -2}, {14, u"-.", -1, 1.0f, 0.0f, -2},
      {15, u"2a", -1, 1.0f, -12.5f, 0},       {15, u"-3", -1, 1.0f, -12.5f, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.value));
    std::vector<Text> fields = sampleFields();
    fields[c.field] = c.value;
    const std::optional<ShapeSpec> read = ShapeSpec::parse(joined(fields));
    ASSERT_TRUE(read.has_value());
    // All four fields are checked in every case, so a bad value must not disturb its neighbours.
    EXPECT_EQ(read->direction, c.direction);
    EXPECT_EQ(read->strokeWidth, c.strokeWidth);
    EXPECT_EQ(read->angle, c.angle);
    EXPECT_EQ(read->rowType, c.rowType);
  }
}

}  // namespace
}  // namespace vexnor
