/*
 * Checks how a font folder and a font source become the registry's list of named entries, and how
 * lookup, derived fonts and composed specs work on top of that list. Tests that need font files
 * put them into a temporary base folder before they build the registry, because a file's presence
 * decides between loading it and asking the source for a system font. The fixed source records
 * both kinds of request, so a test can tell which way an entry went. The last test loads the
 * shipped fonts instead.
 */
#include "graphics/font_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "foundation/diagnostics.h"
#include "graphics/font_folder.h"
#include "graphics/graphics_texts.h"
#include "support/diagnostic_capture.h"
#include "support/fixed_font_source.h"
#include "support/shipped_font_set.h"
#include "support/shipped_fonts.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

// A base folder of its own with the font files a test puts there (their contents do not
// matter to the fixed font source).
class FontFolderFixture : public ::testing::Test {
 protected:
  void putFile(const std::string& relative) {
    const fs::path path = base_ / "data/fonts" / relative;
    // An ofstream creates no folders, so the parent has to exist before the file is opened.
    fs::create_directories(path.parent_path());
    // The unnamed stream closes at the end of this statement, so the file is complete before a
    // registry looks for it.
    std::ofstream(path) << "font";
  }
  // Built from the same parts as in putFile. The result is compared as text, both in the path test
  // and in the source's failingFiles, so it has to match the registry's spelling character for
  // character.
  std::string fontPath(const std::string& relative) const {
    return (base_ / "data/fonts" / relative).string();
  }
  // The base is handed over as text that ends in a slash, like the literal folder in the tests
  // without this fixture.
  FontFolder folder() const { return FontFolder(fromUtf8(base_.string() + "/")); }

  test_support::TestFolder base_{"vexnor-fonts"};
  // GoogleTest builds a new fixture object for each test, so requests recorded or failures
  // arranged in one test do not reach the next.
  test_support::FixedFontSource source_;
};

// Positions matter as well as names: entries 0, 2 and 21 are checked by index, so inserting an
// entry ahead of them breaks this test even if each name can still be found.
TEST_F(FontFolderFixture, RegistersTwentyThreeNamedEntriesWithTheirRoles) {
  const FontRegistry registry(folder(), source_);
  const auto& entries = registry.entries();
  ASSERT_EQ(entries.size(), 23u);
  // The set collapses equal names, so 23 names from 23 entries means that no two entries share
  // one.
  std::set<Text> names;
  for (const FontEntry& entry : entries) names.insert(entry.name());
  EXPECT_EQ(names.size(), 23u);
  EXPECT_EQ(entries[0].name(), texts::kFontPlainText);
  EXPECT_EQ(entries[2].name(), texts::kFontSymbol);
  EXPECT_EQ(entries[21].name(), texts::kFontDirectText);
  // Exactly one entry, the one at index 1, carries the flag; the index is printed when another one
  // does.
  for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].flagged(), i == 1) << i;
  EXPECT_EQ(entries[2].glyphSet(), GlyphSet::Symbol);
  EXPECT_EQ(registry.find(texts::kFontStaff)->glyphSet(), GlyphSet::Staff);
  EXPECT_EQ(registry.find(texts::kFontSmall)->glyphSet(), GlyphSet::Small);
  EXPECT_EQ(registry.find(texts::kFontNotes)->glyphSet(), GlyphSet::Small);
}

// A slash inside the name makes it relative to the font folder, while a bare name goes into its
// text folder. A slash at the very start does not count as a folder part: "/Root.ttf" also lands
// in text, and the doubled slash stays because fs::path does not normalise it.
TEST_F(FontFolderFixture, FileNamesWithAFolderPartLieDirectlyUnderTheFontFolder) {
  struct Case {
    const char16_t* fileName;
    const char* expected;
  };
  for (const Case& c : {Case{u"bravura/bravura.otf", "bravura/bravura.otf"},
                        Case{u"Plain.ttf", "text/Plain.ttf"}, Case{u"/Root.ttf", "text//Root.ttf"}}) {
    EXPECT_EQ(toUtf8(FontEntry::filePath(folder(), c.fileName)), fontPath(c.expected)) << c.expected;
  }
}

TEST_F(FontFolderFixture, FontsComeFromFilesThatExist) {
  putFile("text/DejaVuSans.ttf");
  putFile("bravura/bravura.otf");
  const FontRegistry registry(folder(), source_);
  const FontEntry* plain = registry.find(texts::kFontPlainText);
  // Asserted rather than expected, since the next lines dereference the font.
  ASSERT_NE(plain->font(), nullptr);
  EXPECT_EQ(plain->font()->familyName(), "DejaVuSans");  // the fixed source names faces by file
  EXPECT_EQ(plain->font()->size(), 25.0f);
  ASSERT_NE(registry.find(texts::kFontSymbol)->font(), nullptr);
  // The glyph set is declared on the entry, and the font loaded for it has to carry the same one.
  EXPECT_EQ(registry.find(texts::kFontSymbol)->font()->glyphSet(), GlyphSet::Symbol);
  EXPECT_EQ(registry.find(texts::kFontSymbol)->font()->familyName(), "bravura");
}

// With an empty base folder no file is even tried: the source gets no open request, and each entry
// asks for a system family under its own name, at size 25 and in plain style.
TEST_F(FontFolderFixture, MissingFilesFallBackToTheSystemFontOfTheName) {
  const FontRegistry registry(folder(), source_);
  EXPECT_TRUE(source_.openedFiles.empty());
  for (const FontEntry& entry : registry.entries()) {
    ASSERT_NE(entry.font(), nullptr) << toUtf8(entry.name());
    EXPECT_EQ(entry.font()->familyName(), toUtf8(entry.name()));
    EXPECT_EQ(entry.font()->size(), 25.0f);
    EXPECT_EQ(entry.font()->style(), kFontPlain);
  }
}

// A file that exists but fails to load is treated differently from a missing one: the failure is
// reported and no system font takes its place, so callers of font() have to expect null.
TEST_F(FontFolderFixture, AFileThatDoesNotLoadLeavesTheEntryWithoutAFont) {
  putFile("text/DejaVuSerif.ttf");
  // The failing path and the capture are both set up before the registry exists, so they cover the
  // load whenever it takes place.
  source_.failingFiles.insert(fontPath("text/DejaVuSerif.ttf"));
  test_support::DiagnosticCapture reports;
  const FontRegistry registry(folder(), source_);
  EXPECT_EQ(registry.find(texts::kFontSerif)->font(), nullptr);
  EXPECT_TRUE(reports.contains("DejaVuSerif.ttf"));
  // Proves that the null font is not a failed fallback: the source was never asked for this
  // family.
  for (const std::string& family : source_.systemRequests) EXPECT_NE(family, "DejaVu Serif");
  // The title entry loads the same file and fails the same way; the others are untouched.
  EXPECT_EQ(registry.find(texts::kFontTitle)->font(), nullptr);
  // No file was put down for this entry, so it takes the system font and does not suffer from the
  // broken one.
  EXPECT_NE(registry.find(texts::kFontPlainText)->font(), nullptr);
}

// Neither letter case nor a leading part of a name is enough for a match, and an empty name finds
// nothing.
TEST_F(FontFolderFixture, LookupIsExactAndDuplicatesAreIgnored) {
  FontRegistry registry(folder(), source_);
  EXPECT_NE(registry.find(u"DejaVu Sans"), nullptr);
  EXPECT_EQ(registry.find(u"dejavu sans"), nullptr);
  EXPECT_EQ(registry.find(u"DejaVu"), nullptr);
  EXPECT_EQ(registry.find(u""), nullptr);
  // The first entry of a name wins. The second registration asks for the flag, yet the count stays
  // 23 and the existing entry stays unflagged. A new name is appended at the end.
  registry.addFlaggedFont(folder(), texts::kFontPlainText, u"", true);
  EXPECT_EQ(registry.entries().size(), 23u);
  EXPECT_FALSE(registry.find(texts::kFontPlainText)->flagged());
  registry.addFont(folder(), u"Extra", u"");
  EXPECT_EQ(registry.entries().back().name(), u"Extra");
}

TEST(FontRegistry, DerivesStylesAndSizes) {
  test_support::FixedFontSource source;
  const FontRegistry registry(FontFolder(u"/nonexistent/"), source);
  const Font& plain = *registry.find(texts::kFontPlainText)->font();
  const Font bold = registry.derive(plain, kFontBold, 12.0f);
  EXPECT_TRUE(bold.styledFace().face->isBold());
  EXPECT_EQ(bold.style(), kFontBold);
  EXPECT_EQ(bold.size(), 12.0f);
  // Going back to plain from the bold font yields the very face object the plain font uses, so
  // derive picks the face by style and does not alter the one it is given.
  EXPECT_EQ(registry.derive(bold, kFontPlain, 12.0f).styledFace().face, plain.styledFace().face);
}

// Style words that are switched on go to the end, and those left keep their order: italic plus
// ":bold" gives ":italic:bold". A word that is neither bold nor italic is dropped when a new name
// takes over.
TEST(FontRegistry, ComposeFontSpec) {
  struct Case {
    const char16_t* current;
    const char16_t* request;
    const char16_t* result;
  };
  const Case cases[] = {
      // A new name keeps the style words of the current spec.
      {u"DejaVu Sans:bold", u"Vexnor Title", u"Vexnor Title:bold"},
      {u"DejaVu Sans:italic:bold", u"Serif", u"Serif:italic:bold"},
      {u"DejaVu Sans:other", u"Serif", u"Serif"},
      // A style request toggles that part.
      {u"DejaVu Sans", u":bold", u"DejaVu Sans:bold"},
      {u"DejaVu Sans:bold", u":bold", u"DejaVu Sans"},
      {u"DejaVu Sans:bold:italic", u":bold", u"DejaVu Sans:italic"},
      {u"DejaVu Sans:italic", u":bold", u"DejaVu Sans:italic:bold"},
      // Nothing to split: the current spec stays.
      {u"", u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FontRegistry::composeFontSpec(c.current, c.request), c.result)
        << toUtf8(c.current) << " + " << toUtf8(c.request);
  }
}

TEST(FontRegistry, ShippedFontsLoadFromTheFontFolder) {
  VEXNOR_REQUIRE_SHIPPED_FONTS();
  const test_support::ShippedFontSet fonts;
  const FontRegistry& registry = fonts.registry;
  ASSERT_EQ(registry.entries().size(), 23u);
  const Font* symbol = registry.find(texts::kFontSymbol)->font();
  ASSERT_NE(symbol, nullptr);
  // The real fonts give "Bravura" and "DejaVu Sans" here, where the fixed source would give the
  // file stems "bravura" and "DejaVuSans".
  EXPECT_EQ(symbol->faceName(), "Bravura");
  EXPECT_EQ(registry.find(texts::kFontPlainText)->font()->faceName(), "DejaVu Sans");
  // A family the system lacks still gets its substitute font.
  for (const FontEntry& entry : registry.entries()) EXPECT_NE(entry.font(), nullptr) << toUtf8(entry.name());
}

}  // namespace
}  // namespace vexnor
