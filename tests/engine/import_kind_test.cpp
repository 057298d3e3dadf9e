// The importer a file goes to: its first bytes decide where they plainly show
// a kind, the kind named for it (by its extension) where they do not.
#include "engine/import_kind.h"

#include <gtest/gtest.h>

#include <string>

namespace vexnor {
namespace {

using Kind = ScoreImporter::Kind;

// The cases pin how far content overrides the name. A zip start or a tune header wins over another
// text or XML name, but not over Guitar Pro, while the BCFZ start wins over score XML. Empty or
// unrecognised content leaves the named kind.
TEST(ImportKindTest, TheContentDecidesWhereItShowsAKind) {
  struct Case {
    const char* name;
    std::string start;
    Kind named;
    Kind expected;
  };
  // The length is given because the text holds zero bytes: without it the string would end after
  // three bytes, at the first zero.
  const std::string utf16Xml("\xFF\xFE<\0s\0", 6);
  const Case cases[] = {
      {"a Guitar Pro container named as score XML", "BCFZ\x01\x02", Kind::kScoreXml, Kind::kGuitarPro},
      {"a compressed score XML file", std::string("PK\x03\x04\x14\0", 6), Kind::kScoreXml, Kind::kScoreXml},
      {"a compressed score XML file named as text notation", std::string("PK\x03\x04", 4),
       Kind::kTextNotation, Kind::kScoreXml},
      {"a zip archive named as Guitar Pro", std::string("PK\x03\x04", 4), Kind::kGuitarPro, Kind::kGuitarPro},
      {"score XML after a byte-order mark and blank lines", "\xEF\xBB\xBF\r\n\n  <?xml version=\"1.0\"?>",
       Kind::kTextNotation, Kind::kScoreXml},
      {"UTF-16 score XML", utf16Xml, Kind::kTextNotation, Kind::kScoreXml},
      {"a tune named as score XML", "X:1\nT:Tune\nV:1 clef=treble\n", Kind::kScoreXml, Kind::kTextNotation},
      {"a tune named as Guitar Pro", "X:1\n", Kind::kGuitarPro, Kind::kGuitarPro},
      {"an empty file", "", Kind::kTextNotation, Kind::kTextNotation},
      {"control characters", "\x01\x02\x03", Kind::kScoreXml, Kind::kScoreXml},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(importKindOfContent(c.start, c.named), c.expected);
  }
}

// The extension here differs from the named kind on purpose: the result must come from the
// argument, not from the path.
TEST(ImportKindTest, AFileThatCannotBeReadKeepsTheNamedKind) {
  EXPECT_EQ(importKindOf(u"/nonexistent/folder/score.mxl", Kind::kTextNotation), Kind::kTextNotation);
}

}  // namespace
}  // namespace vexnor
