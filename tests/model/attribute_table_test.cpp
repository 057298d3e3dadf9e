// Numbers a record's table writes go into the element in place: the text each
// stores, and which values are left out because a missing attribute reads as them.
#include "model/attribute_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

namespace vexnor {
namespace {

struct Sample {
  // Built by a constructor rather than as a nested aggregate: GCC 12's optimiser takes the text
  // of an aggregate nested in the case table for one that may be left uninitialised.
  Sample() = default;
  Sample(int count, std::int64_t id, float size, Text name)
      : count(count), id(id), size(size), name(std::move(name)) {}

  int count = 0;
  std::int64_t id = 0;
  float size = 0.0f;
  Text name;
};

using Row = attributes::Spec<Sample, int>;
const Row kRows[] = {
    {.key = u"count", .field = &Sample::count},
    {.key = u"id", .field = &Sample::id, .missing = u"7"},
    {.key = u"size", .field = &Sample::size, .missing = u"1.5"},
    {.key = u"name", .field = &Sample::name, .storage = attributes::Storage::kEncoded},
};

// Missing texts of every kind: one a field cannot parse, a text field's own, and a number
// stored encoded.
const Row kOddRows[] = {
    {.key = u"count", .field = &Sample::count, .missing = u"x"},
    {.key = u"id", .field = &Sample::id, .storage = attributes::Storage::kEncoded},
    {.key = u"size", .field = &Sample::size, .missing = u"1.50"},
    {.key = u"name", .field = &Sample::name, .missing = u"none"},
};

using Rows = Row[std::size(kRows)];

Text written(const Sample& sample, attributes::Reading reading, const Rows& rows = kRows,
             attributes::WrittenForm form = attributes::WrittenForm::kShort) {
  Text out = u"<s";
  attributes::appendAttributes(out, sample, rows, reading, form);
  return out;
}

TEST(AttributeTable, NumbersAreWrittenInPlaceAndDefaultsLeftOut) {
  using attributes::Reading;
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* what;
    Sample sample;
    Text byField;  // what a reader parsing into the field needs
    Text byText;   // what a reader of the stored text needs
    const Rows* rows = &kRows;
  } cases[] = {
      {"every value as a missing one reads", {0, 7, 1.5f, u""}, u"<s", u"<s"},
      {"negative zero is no zero", {0, 7, -0.0f, u""}, u"<s size=\"-0.0\"", u"<s size=\"-0.0\""},
      {"exponent form and extremes",
       {-1, std::numeric_limits<std::int64_t>::min(), 1e-4f, u""},
       u"<s count=\"-1\" id=\"-9223372036854775808\" size=\"1.0E-4\"",
       u"<s count=\"-1\" id=\"-9223372036854775808\" size=\"1.0E-4\""},
      {"not a number", {0, 7, kNaN, u""}, u"<s size=\"NaN\"", u"<s size=\"NaN\""},
      {"a whole float and an encoded text",
       {12, 70, 3.0f, u"a\"b"},
       u"<s count=\"12\" id=\"70\" size=\"3.0\" name=\"YSJi\"",
       u"<s count=\"12\" id=\"70\" size=\"3.0\" name=\"YSJi\""},
      // Missing texts of other kinds: an unparsable one leaves the field as it was, so a reader
      // of fields needs every value; "1.50" parses to 1.5 but is not its text.
      {"zeros and the odd missing values",
       {0, 0, 1.5f, u"none"},
       u"<s count=\"0\" id=\"MA\"",
       u"<s count=\"0\" id=\"MA\" size=\"1.5\"",
       &kOddRows},
      {"other values, an encoded number",
       {-3, 12, 2.0f, u"a<b"},
       u"<s count=\"-3\" id=\"MTI\" size=\"2.0\" name=\"a&lt;b\"",
       u"<s count=\"-3\" id=\"MTI\" size=\"2.0\" name=\"a&lt;b\"",
       &kOddRows},
      {"an empty text reads as a missing one",
       {0, 0, 1.5f, u""},
       u"<s count=\"0\" id=\"MA\"",
       u"<s count=\"0\" id=\"MA\" size=\"1.5\"",
       &kOddRows},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(written(c.sample, Reading::kField, *c.rows), c.byField);
    EXPECT_EQ(written(c.sample, Reading::kText, *c.rows), c.byText);
  }
  EXPECT_EQ(written(Sample{0, 7, 1.5f, u""}, Reading::kField, kRows, attributes::WrittenForm::kEvery),
            u"<s count=\"0\" id=\"7\" size=\"1.5\" name=\"\"");
}

TEST(AttributeTable, TablesOfOneTypeWriteTheirOwnKeys) {
  // kRows and kOddRows share their type; each writes its own keys, in turns.
  const Sample sample{5, 70, 3.0f, u"n"};
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(written(sample, attributes::Reading::kText),
              u"<s count=\"5\" id=\"70\" size=\"3.0\" name=\"bg\"");
    EXPECT_EQ(written(sample, attributes::Reading::kText, kOddRows),
              u"<s count=\"5\" id=\"NzA\" size=\"3.0\" name=\"n\"");
  }
}

}  // namespace
}  // namespace vexnor
