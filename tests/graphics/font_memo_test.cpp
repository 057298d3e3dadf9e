// The drawing context keeps the font it left, the facts of both fonts and the widths it has
// measured, so that switching back and forth costs nothing. Whatever sequence of font changes,
// kept states and pushes it went through, what it hands out must be what its font in force
// says: the font of its spec at its size, that font's height and that font's widths.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/numbers.h"
#include "graphics/font_registry.h"
#include "graphics/font_spec.h"
#include "graphics/graphics_hub.h"
#include "graphics/graphics_texts.h"
#include "support/shipped_font_set.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

const std::vector<Text> kSpecs = {
    texts::kFontPlainText, Text(texts::kFontPlainText) + u":bold",
    texts::kFontSerif,     Text(texts::kFontSerif) + u":italic",
    texts::kFontTitle,     texts::kFontLyrics,
    texts::kFontStaff,     texts::kFontSmall,
    texts::kFontSymbol,    texts::kFontNotes,
    u"No Such Font",       u"",
};
const std::vector<float> kSizes = {12.0f, 12.4f, 25.0f, 36.0f, 20.5f, 9.0f};
// Texts as pages measure them: titles with spaces, digits, and glyph texts the music fonts map.
const std::vector<Text> kTexts = {u"A Song of the Sea", u"tempo bpm", u"0", u"12", u"a", u"tBo", u"\uE050"};

class FontMemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VEXNOR_REQUIRE_SHIPPED_FONTS();
    fonts_ = std::make_unique<test_support::ShippedFontSet>();
    hub_ = std::make_unique<GraphicsHub>(fonts_->registry);
  }

  // What the hub hands out against what its font in force says, and that font against its spec.
  void expectTrueToItsFont(const std::string& steps) {
    const Font& font = hub_->font();
    for (const Text& text : kTexts) {
      const int width = numbers::roundToInt(font.advance(text));
      ASSERT_EQ(hub_->getTextWidth(text), width) << toUtf8(text) << " after" << steps;
      ASSERT_EQ(hub_->getSampleWidth(text), width) << toUtf8(text) << " after" << steps;
    }
    ASSERT_EQ(hub_->getFontHeight(), font.wholeAscent() - font.wholeDescent()) << "after" << steps;
    const std::optional<Text> name = FontSpec::name(hub_->getFontSpec());
    const FontEntry* entry = name ? fonts_->registry.find(*name) : nullptr;
    if (entry == nullptr || entry->font() == nullptr) return;
    const Font expected =
        fonts_->registry.derive(*entry->font(), FontSpec::style(hub_->getFontSpec()), hub_->getFontSize());
    ASSERT_EQ(font.glyphSet(), expected.glyphSet()) << "after" << steps;
    ASSERT_EQ(font.faceName(), expected.faceName()) << "after" << steps;
    ASSERT_EQ(font.styledFace().syntheticBold, expected.styledFace().syntheticBold) << "after" << steps;
    ASSERT_EQ(font.styledFace().syntheticItalic, expected.styledFace().syntheticItalic) << "after" << steps;
    ASSERT_EQ(font.size(), expected.size()) << "after" << steps;
  }

  // Random font changes, kept states and pushes, checked after each.
  void walkFontChanges(unsigned seed);

  std::unique_ptr<test_support::ShippedFontSet> fonts_;
  std::unique_ptr<GraphicsHub> hub_;
};

TEST_F(FontMemoTest, EveryFontChangeLeavesWidthsAndHeightOfTheFontInForce) {
  for (const unsigned seed : {79u, 1u, 2u, 3u, 4u, 5u, 6u, 7u}) {
    SCOPED_TRACE(seed);
    hub_ = std::make_unique<GraphicsHub>(fonts_->registry);
    walkFontChanges(seed);
    if (HasFatalFailure()) return;
  }
}

void FontMemoTest::walkFontChanges(unsigned seed) {
  std::mt19937 random(seed);
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  std::vector<GraphicsHub::DrawState> kept;
  std::ostringstream steps;
  for (int step = 0; step < 3000; ++step) {
    const std::size_t what = pick(8);
    const Text& spec = kSpecs[pick(kSpecs.size())];
    const float size = kSizes[pick(kSizes.size())];
    steps << "\n  " << what << " '" << toUtf8(spec) << "' " << size;
    switch (what) {
      case 0:
      case 1:
        hub_->setFont(spec);
        break;
      case 2:
        hub_->setFontSize(size);
        break;
      case 3:
        hub_->pushFont(spec, size);
        break;
      case 4:
        hub_->popFont();
        break;
      case 5:
        kept.push_back(hub_->drawState());
        break;
      case 6:
        if (!kept.empty()) hub_->restoreDrawState(kept[pick(kept.size())]);
        break;
      default:
        hub_->setTextFont(spec);
        break;
    }
    // The trail of the last steps is enough to replay a failure.
    if (step % 64 == 0) steps.str("");
    expectTrueToItsFont(steps.str());
    if (HasFatalFailure()) return;
  }
}

// A text of the page names its font, or none: it is drawn in a text font of its own whatever the
// drawing before it left in force.
TEST_F(FontMemoTest, ATextFontIsItsOwnAfterAnyMusicFont) {
  struct Case {
    const char* name;
    Text spec;
    std::string face;
  };
  const std::vector<Case> cases = {
      {"no spec", u"", "DejaVu Sans"},
      {"an unknown name", u"No Such Font", "DejaVu Sans"},
      {"an unknown name in bold", u"No Such Font:bold", "DejaVu Sans Bold"},
      {"the title font", texts::kFontTitle, "DejaVu Serif"},
      {"the plain font in bold", Text(texts::kFontPlainText) + u":bold", "DejaVu Sans Bold"},
  };
  for (const Case& c : cases) {
    for (const TextView before : {TextView(texts::kFontStaff), TextView(texts::kFontSymbol),
                                  TextView(texts::kFontSmall), TextView(texts::kFontNotes)}) {
      SCOPED_TRACE(std::string(c.name) + " after " + toUtf8(before));
      hub_->setFont(before);
      hub_->setFontSize(36.0f);
      hub_->setTextFont(c.spec);
      EXPECT_EQ(hub_->font().faceName(), c.face);
      EXPECT_EQ(hub_->font().glyphSet(), GlyphSet::None);
      // And again with the state memo of a music font kept before it.
      const GraphicsHub::DrawState music = hub_->drawState();
      hub_->setTextFont(c.spec);
      hub_->restoreDrawState(music);
      hub_->setTextFont(c.spec);
      EXPECT_EQ(hub_->font().faceName(), c.face);
    }
  }
}

// Naming the face in force keeps a drawn style for setFont; a text of the page gets the style
// its spec names.
TEST_F(FontMemoTest, ATextFontTakesTheStyleOfItsSpecOnTheFaceInForce) {
  hub_->setFont(Text(texts::kFontSerif) + u":italic");
  ASSERT_EQ(hub_->font().style(), kFontItalic);
  hub_->setTextFont(u"DejaVu Serif");
  EXPECT_EQ(hub_->font().style(), kFontPlain);
  EXPECT_EQ(hub_->font().faceName(), "DejaVu Serif");
  EXPECT_EQ(hub_->getFontSpec(), u"DejaVu Serif");
}

}  // namespace
}  // namespace vexnor
