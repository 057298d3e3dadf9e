// The glyph name table read from a symbol-name file in the user data folder:
// lines to entries, lookups with respelled names, and the texts resolved for
// six- and four-string chord diagrams.
#include "layout/glyph_name_table.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/app_state_fixture.h"
#include "foundation/common_util.h"
#include "layout/layout_texts.h"

namespace vexnor {
namespace {

class GlyphNameTableTest : public test_support::AppStateTest {
 protected:
  void useFixture() {
    std::filesystem::copy_file(std::filesystem::path(VEXNOR_TEST_DATA) / "layout" / "glyph-names.txt",
                               userPath(texts::kGlyphNameFileName),
                               std::filesystem::copy_options::overwrite_existing);
  }
};

TEST_F(GlyphNameTableTest, LinesWithANameAndAValueBecomeEntriesInFileOrder) {
  useFixture();
  const GlyphNameTable table(*state_);
  // The version line, a name with an empty value and a short line are skipped;
  // fields after the second are ignored.
  ASSERT_GE(table.entries().size(), 3u);
  EXPECT_EQ(table.entries()[0].entryName, u"dup");
  EXPECT_EQ(table.entries()[0].entryValue, u"first");
  EXPECT_EQ(table.entries()[2].entryName, u"extra");
  EXPECT_EQ(table.entries()[2].entryValue, u"a");
  EXPECT_EQ(table.lookup(u"only"), nullptr);
  EXPECT_EQ(table.lookup(u"x"), nullptr);
  // The file is UTF-8: a SMuFL character comes through whole; and a later
  // line overrides an earlier one.
  EXPECT_EQ(table.valueOf(u"segno"), u"\uE047");
  EXPECT_EQ(table.valueOf(u"dup"), u"second");
}

TEST_F(GlyphNameTableTest, MissingShortAndCrLfFiles) {
  EXPECT_TRUE(GlyphNameTable(*state_).entries().empty());
  writeUserFile(texts::kGlyphNameFileName, "");
  EXPECT_TRUE(GlyphNameTable(*state_).entries().empty());

  writeUserFile(texts::kGlyphNameFileName, "ab=1\r\ncd=2\r\n");
  GlyphNameTable table(*state_);
  EXPECT_EQ(table.valueOf(u"cd"), u"2");
  // load reads the file again from scratch.
  writeUserFile(texts::kGlyphNameFileName, "ef=3\n");
  table.load();
  EXPECT_EQ(table.entries().size(), 1u);
  EXPECT_EQ(table.valueOf(u"ab"), u"");
}

TEST_F(GlyphNameTableTest, AMissingFlatNameIsLookedUpUnderItsSharpName) {
  useFixture();
  const GlyphNameTable table(*state_);
  struct Case {
    const char16_t* name;
    const char16_t* value;
  };
  const Case cases[] = {
      {u"C#m", u"X 4 6 6 5 4"},
      {u"Dbm", u"X 4 6 6 5 4"},
      {u"Ab", u"4 6 6 5 4 4"},
      // The table's own flat entry wins; a sharp name is never respelled flat.
      {u"Ab7", u"4 6 4 5 4 4"},
      {u"G#7", u""},
      // The respelled name is looked up once, directly.
      {u"Ebm", u""},
      {u"~Ab", u""},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(table.valueOf(c.name), c.value) << toUtf8(c.name);
}

TEST_F(GlyphNameTableTest, ResolveGivesSixStringValuesAndDerivesFourStringOnes) {
  useFixture();
  const GlyphNameTable table(*state_);
  struct Case {
    const char16_t* name;
    int defaultKind;
    int kind;
    const char16_t* text;
  };
  const Case cases[] = {
      // Not a four-string diagram: the value itself.
      {u"C", 0, 0, u"X 3 2 0 1 0"},
      {u"C", -2, 5, u"X 3 2 0 1 0"},
      {u"Dbm", 0, -1, u"X 4 6 6 5 4"},
      // Kind 0 takes the default kind.
      {u"C", -2, 0, u"0 0 0 3 "},
      // The table's four-string entry, unchanged.
      {u"F", 0, -2, u"2 0 1 0"},
      // The chord a fourth below, from its third string on: sharp name (C# is
      // found as G#), flat name (Db too), and the flat spelling when the sharp
      // one is missing (C#7 under Ab7).
      {u"C#", 0, -2, u"6 5 4 4 "},
      {u"Db", 0, -2, u"6 5 4 4 "},
      {u"A7", 0, -2, u"0 1 0 0 "},
      {u"C#7", 0, -2, u"4 5 4 4 "},
      // Fewer than three strings, no chord, no root.
      {u"D#7", 0, -2, u""},
      {u"Bm", 0, -2, u""},
      {u"segno", 0, -2, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table.resolve(c.name, c.defaultKind, c.kind), c.text)
        << toUtf8(c.name) << " " << c.defaultKind << " " << c.kind;
  }
}

TEST_F(GlyphNameTableTest, TheShippedTableResolvesEveryRootBothWays) {
  std::filesystem::copy_file(std::filesystem::path(VEXNOR_SHIPPED_BASE_DIR) / "data" / "user" / "symbols.txt",
                             userPath(texts::kGlyphNameFileName));
  const GlyphNameTable table(*state_);
  EXPECT_EQ(table.valueOf(u"gClef"), u"\uE050");
  for (const char16_t* suffix : {u"", u"m", u"7"}) {
    for (std::size_t i = 0; i < std::size(texts::kFlatRoots); ++i) {
      const Text name = texts::kFlatRoots[i] + Text(suffix);
      // Six and four fret words.
      EXPECT_EQ(CommonUtil::split(table.resolve(name, 0, 0), u' ').size(), 6u) << toUtf8(name);
      EXPECT_EQ(CommonUtil::split(table.resolve(name, 0, -2), u' ').size(), 4u) << toUtf8(name);
    }
  }
  EXPECT_EQ(table.resolve(u"C", 0, -2), u"0 0 0 3 ");
  EXPECT_EQ(table.resolve(u"Am", 0, -2), u"2 0 0 0 ");
}

}  // namespace
}  // namespace vexnor
