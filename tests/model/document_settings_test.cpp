#include "model/document_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "foundation/app_state_fixture.h"
#include "foundation/attribute_text.h"
#include "foundation/file_util.h"
#include "foundation/text_codec.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

using DocumentSettingsTest = test_support::AppStateTest;

// A line of the given items at their positions, the rest empty.
Text lineOf(const std::map<int, Text>& items) {
  Text line;
  for (int position = 0; position < DocumentSettings::kFieldCount; ++position) {
    const auto found = items.find(position);
    if (found != items.end()) line.append(found->second);
    line.push_back(texts::kSettingsFieldSeparator);
  }
  return line;
}

TEST_F(DocumentSettingsTest, ConstructorDefaults) {
  const DocumentSettings settings(*state_);
  EXPECT_EQ(settings.scalePercent, -1);
  EXPECT_EQ(settings.value5, 70);
  EXPECT_EQ(settings.documentId, 1000);
  EXPECT_EQ(settings.value8, 75);
  EXPECT_EQ(settings.layoutPercent, 100);
  EXPECT_EQ(settings.pagePercent, 60);
  EXPECT_EQ(settings.spacingValue, 0);
  EXPECT_EQ(settings.value14, 5);
  EXPECT_EQ(settings.value20, 1);
  EXPECT_EQ(settings.shownRows, u"");
}

TEST_F(DocumentSettingsTest, EmptyLineGivesEveryParseDefault) {
  DocumentSettings settings(*state_);
  settings.value0 = 9;
  settings.paramList = u"k=v|";
  settings.parse(0, false, u"");
  EXPECT_EQ(settings.value0, 0);
  EXPECT_EQ(settings.paramList, u"");
  EXPECT_EQ(settings.scalePercent, FileUtil::defaultPercent);
  EXPECT_EQ(settings.value5, 70);
  EXPECT_EQ(settings.value6, -1);
  EXPECT_EQ(settings.value8, 75);
  EXPECT_EQ(settings.layoutPercent, 100);
  EXPECT_EQ(settings.pagePercent, 60);
  EXPECT_EQ(settings.spacingValue, 75);
  EXPECT_EQ(settings.value14, 5);
  EXPECT_EQ(settings.value20, 1);
  EXPECT_EQ(settings.value24, -1);
  EXPECT_EQ(settings.value26, 1);
  EXPECT_EQ(settings.shownRows, texts::kIdListSeparator);
  EXPECT_EQ(AttributeText::idKind(settings.documentId), texts::kIdKindDocument);

  settings.parse(0, true, u"");
  EXPECT_EQ(settings.value24, 0);
}

TEST_F(DocumentSettingsTest, UnreadableItemsTakeTheirDefaults) {
  DocumentSettings settings(*state_);
  settings.parse(0, false,
                 lineOf({{0, u"-7"}, {5, u"x"}, {6, u"--3"}, {7, u"12ab"}, {8, u"99999999999"}, {9, u" 5"}}));
  EXPECT_EQ(settings.value0, -7);
  EXPECT_EQ(settings.value5, 70);
  EXPECT_EQ(settings.value6, -1);
  EXPECT_EQ(settings.value8, 75);
  EXPECT_EQ(settings.layoutPercent, 100);
  // An id of non-digits becomes a new document id.
  EXPECT_EQ(settings.documentId % 100, 13);
  EXPECT_GT(settings.documentId, 1000);

  // An older, shorter line without the trailing separator reads completely.
  settings.parse(0, false, u"4\t\t2");
  EXPECT_EQ(settings.value0, 4);
  EXPECT_EQ(settings.value2, 2);
  EXPECT_EQ(settings.value5, 70);
}

TEST_F(DocumentSettingsTest, SizeOverride) {
  const struct {
    Text stored;
    int sizeOverride;
    int scalePercent;
  } cases[] = {
      {u"80", 150, 150},
      {u"80", -50, 40},
      {u"-1", -50, 0},  // -1 x 50 / 100 truncates to 0
      {u"80", 0, 80},
      {u"-1", 0, FileUtil::defaultPercent},
      {u"-300", -50, FileUtil::defaultPercent},
      {u"2147483647", -2147483647, 2147483647},
      {u"2147483647", -200, 2147483647},
  };
  for (const auto& c : cases) {
    DocumentSettings settings(*state_);
    settings.parse(c.sizeOverride, false, lineOf({{3, c.stored}}));
    EXPECT_EQ(settings.scalePercent, c.scalePercent) << toUtf8(c.stored) << " " << c.sizeOverride;
  }
}

TEST_F(DocumentSettingsTest, LineRoundTrip) {
  DocumentSettings written(*state_);
  int next = 1;
  written.value0 = next++;
  written.paramList = u"a=1|b=2,3|";
  written.value2 = next++;
  written.scalePercent = 85;
  written.value5 = next++;
  written.value6 = next++;
  written.documentId = 1234567890123456713;
  written.value8 = next++;
  written.layoutPercent = 120;
  written.pagePercent = next++;
  written.value11 = next++;
  written.spacingValue = 0;  // differs from its parse default
  written.value13 = next++;
  written.value14 = next++;
  written.value15 = next++;
  written.value20 = next++;
  written.layoutMode21 = 1;
  written.value22 = next++;
  written.value23 = next++;
  written.value24 = next++;
  written.shownRows = u",1001,2011,";
  written.value26 = next++;
  written.value28 = -next;
  const Text line = written.toText();
  EXPECT_EQ(std::count(line.begin(), line.end(), texts::kSettingsFieldSeparator),
            DocumentSettings::kFieldCount);

  DocumentSettings read(*state_);
  read.parse(0, false, line);
  EXPECT_EQ(read.toText(), line);
  EXPECT_EQ(read.paramList, written.paramList);
  EXPECT_EQ(read.documentId, written.documentId);
  EXPECT_EQ(read.shownRows, written.shownRows);
  EXPECT_EQ(read.spacingValue, 0);
  EXPECT_EQ(read.value28, written.value28);
}

TEST_F(DocumentSettingsTest, NameGroupsTravelWithTheLine) {
  state_->nameGroups.addEntries(u"7/8", u"2,2,3", 4);
  DocumentSettings settings(*state_);
  const Text line = settings.toText();
  EXPECT_NE(settings.nameGroupText.find(u"7/8=2,2,3:4"), Text::npos);

  auto other = restart();
  DocumentSettings read(*other);
  read.parse(0, false, line);
  const auto entry = other->nameGroups.findEntry(u"7/8", 4, false);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->pattern, u"2,2,3");
}

TEST_F(DocumentSettingsTest, ATextFieldCannotShiftTheLaterPositions) {
  DocumentSettings written(*state_);
  written.paramList = u"a=1\t2|";
  written.value5 = 33;
  DocumentSettings read(*state_);
  read.parse(0, false, written.toText());
  EXPECT_EQ(read.paramList, u"a=12|");
  EXPECT_EQ(read.value5, 33);
}

TEST_F(DocumentSettingsTest, ShownRowsWithoutSeparatorShowEveryRow) {
  for (const Text stored : {u"", u"   ", u"1001"}) {
    DocumentSettings settings(*state_);
    settings.parse(0, false, lineOf({{25, TextCodec::encodeUrlSafe(stored, texts::kSettingsCharset)}}));
    EXPECT_EQ(settings.shownRows, texts::kIdListSeparator) << toUtf8(stored);
  }
}

TEST_F(DocumentSettingsTest, ListedItemText) {
  const std::map<std::int64_t, Text> rows = {
      {1001, u"Violin I|Vl. I"}, {2011, u"Cello|Vc."}, {3021, u"|"}, {4031, u"Flute"}};
  const auto rowName = [&rows](std::int64_t id) -> std::optional<Text> {
    const auto found = rows.find(id);
    return found == rows.end() ? std::nullopt : std::optional<Text>(found->second);
  };
  DocumentSettings settings(*state_);
  const struct {
    Text shownRows;
    Text listed;
  } cases[] = {
      {u",1001,2011,", u"Violin I+Cello"},
      {u",2011,1001,", u"Cello+Violin I"},
      {u",9999,x,,4031,", u"Flute"},  // unknown ids and non-numbers are passed over
      {u",3021,2011,", u"Cello"},     // a name of separators only adds nothing
      {u",", u""},
  };
  for (const auto& c : cases) {
    settings.shownRows = c.shownRows;
    EXPECT_EQ(settings.listedItemText(rowName), c.listed) << toUtf8(c.shownRows);
  }
}

}  // namespace
}  // namespace vexnor
