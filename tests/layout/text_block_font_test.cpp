// What a text block draws with and where: its own text font whatever music was drawn before it,
// and its placeholders' bare names only as a greyed hint on the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/app_state_fixture.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_hub.h"
#include "graphics/graphics_texts.h"
#include "graphics/recording_hub.h"
#include "layout/text_block.h"
#include "support/recording_surface.h"
#include "support/shipped_font_set.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

using test_support::RecordedCall;
using Kind = RecordedCall::Kind;

// The music drawn just before the block, leaving the hub in one of the states its memos keep.
enum class Before { StaffRun, SymbolGlyph, KeptMusicState, PushedAndPopped, SmallDigits };

// Each test gets its own hub over the shipped fonts, with a recording surface as the screen
// target. A test alternates music and text on that one hub, so whatever font state the music
// leaves is what the block meets. The hub is built on the font set's registry, and fonts_ is
// declared before hub_ so that it is destroyed after it.
class TextBlockFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VEXNOR_REQUIRE_SHIPPED_FONTS();
    fonts_ = std::make_unique<test_support::ShippedFontSet>();
    hub_ = std::make_unique<GraphicsHub>(fonts_->registry);
    auto surface = std::make_unique<test_support::RecordingSurface>();
    // The plain pointer is taken before the move. The hub owns the surface from the next line on,
    // so surface_ must not be used once hub_ is gone.
    surface_ = surface.get();
    hub_->attachTarget(GraphicsHub::kScreenTarget, std::move(surface));
  }

  // Leaves the hub's font and size as the music set them and restores nothing, since that leftover
  // state is what the block has to cope with.
  void drawMusic(Before before) {
    switch (before) {
      case Before::StaffRun:
        hub_->setFont(texts::kFontStaff);
        hub_->setFontSize(36.0f);
        hub_->drawTextRun(u"aBt", 10.0f, 10.0f, 1.0f, 1.0f);
        break;
      case Before::SymbolGlyph:
        hub_->drawSymbolGlyph(u"\uE050", 10.0f, 10.0f, 30.0f, 60.0f);
        break;
      case Before::KeptMusicState: {
        hub_->setFont(texts::kFontStaff);
        // The state is taken while the staff font is in force. Another font is then set and
        // measured with, so restoring the state has a real change to undo.
        const GraphicsHub::DrawState music = hub_->drawState();
        hub_->setFont(texts::kFontPlainText);
        hub_->getTextWidth(u"A Song of the Sea");
        // A repeated piece of drawing puts back the state after it.
        hub_->restoreDrawState(music);
        break;
      }
      case Before::PushedAndPopped:
        hub_->setFont(texts::kFontSymbol);
        // Text drawn between a push and a pop makes the block follow a pop rather than a plain
        // font change.
        hub_->pushFont(texts::kFontNotes, 20.0f);
        hub_->drawText(u"a", 10.0f, 10.0f);
        hub_->popFont();
        break;
      case Before::SmallDigits:
        hub_->setFont(texts::kFontSmall);
        hub_->setFontSize(24.0f);
        hub_->drawText(u"12", 10.0f, 10.0f);
        break;
    }
  }

  std::unique_ptr<test_support::ShippedFontSet> fonts_;
  std::unique_ptr<GraphicsHub> hub_;
  test_support::RecordingSurface* surface_ = nullptr;
};

// Runs three font choices against five kinds of music, with a new block each time. It checks both
// the face the outlines are filled with and the width the layout arrived at.
TEST_F(TextBlockFontTest, TheBlockDrawsInItsTextFontAfterAnyMusic) {
  struct Case {
    const char* name;
    const char16_t* attributes;
    std::string face;
  };
  const std::vector<Case> cases = {
      {"no font named", u"size=20", "DejaVu Sans"},
      {"the title font", u"font=Vexnor Title;size=20", "DejaVu Serif"},
      {"a font not installed", u"font=No Such Font;size=20", "DejaVu Sans"},
  };
  for (const Case& c : cases) {
    for (const Before before : {Before::StaffRun, Before::SymbolGlyph, Before::KeptMusicState,
                                Before::PushedAndPopped, Before::SmallDigits}) {
      // The trace shows the enumerator's number, from 0 for StaffRun to 4 for SmallDigits.
      SCOPED_TRACE(std::string(c.name) + ", music drawn before " + std::to_string(static_cast<int>(before)));
      TextBlock block;
      block.attach(nullptr, hub_.get());
      block.applyAttributes(c.attributes);
      drawMusic(before);
      // The block is laid out where it is set, after the music too.
      block.applyAttributes(u"text=A Song of the Sea");
      // Laying out the text may itself have changed the hub's font, so the music is drawn again
      // and drawing also starts from the music's state.
      drawMusic(before);
      // Drops the music's own fills, which would otherwise be compared with the text face.
      surface_->clear();
      block.drawContent(*hub_, 0.0f, 100.0f, false);
      const std::vector<RecordedCall> fills = surface_->calls(Kind::FillPath);
      // Without this, a block that drew nothing would pass the loop below.
      ASSERT_FALSE(fills.empty());
      for (const RecordedCall& fill : fills) EXPECT_EQ(fill.fontName, c.face);
      // Laid out in that font: the spaces are there.
      hub_->setTextFont(c.face == "DejaVu Serif" ? texts::kFontTitle : texts::kFontPlainText);
      hub_->setFontSize(20.0f);
      EXPECT_EQ(block.width, static_cast<float>(hub_->getTextWidth(u"A Song of the Sea")));
      // The sentence has four spaces, so together they must add more than 4 * 5 = 20 to the width
      // of the same letters run together.
      EXPECT_GT(block.width, static_cast<float>(hub_->getTextWidth(u"ASongoftheSea")) + 4 * 5.0f);
    }
  }
}

// Through the recording hub's direct-text font: each run is recorded with its colour.
class PlaceholderHintTest : public test_support::AppStateTest {
 protected:
  // The runs a block with the template and values draws on a target of the type.
  std::vector<RecordedCall> drawnRuns(const char16_t* templateText, const char16_t* values, int targetType,
                                      ArgbColor ink) {
    test_support::RecordingHub recording;
    auto surface = std::make_unique<test_support::RecordingSurface>();
    // The reference stays good after the move because the hub, which then owns the surface, lives
    // until the function returns.
    test_support::RecordingSurface& drawn = *surface;
    recording.hub().attachTarget(targetType, std::move(surface));
    TextBlock block;
    block.attach(state_.get(), &recording.hub());
    block.applyAttributes(u"font=Vexnor Direct;size=20");
    // Assigning the field expands nothing. The applySettings call after it builds the drawn text
    // from the template and the values, so the two must stay in this order.
    block.templateText = templateText;
    block.applySettings(values);
    recording.hub().setColor(ink);
    block.drawContent(recording.hub(), 0.0f, 0.0f, false);
    // The colour in force after the block is the ink it was given.
    EXPECT_EQ(recording.hub().getColor(), 0xFF000000u | ink);
    return drawn.calls(Kind::DirectText);
  }
};

TEST_F(PlaceholderHintTest, UnfilledPlaceholdersAreAGreyHintOnTheScreenOnly) {
  // The ink carries no alpha, while recorded colours are opaque: 0x102030 is expected back as
  // 0xFF102030.
  constexpr ArgbColor kInk = 0x102030;
  constexpr ArgbColor kGrey = 0xFF999999;
  struct Case {
    const char* name;
    const char16_t* templateText;
    const char16_t* values;
    int target;
    std::vector<Text> texts;
    ArgbColor color;
  };
  // Grey is expected only when no placeholder got a value and the target is the screen; the other
  // targets then get no run. One filled placeholder is enough for the whole text to be drawn in
  // ink, bare names included, as in "composer Anon".
  const std::vector<Case> cases = {
      {"filled, on the screen",
       u"%title%",
       u"title=A Song of the Sea",
       GraphicsHub::kScreenTarget,
       {u"A Song of the Sea"},
       0xFF000000u | kInk},
      {"filled, in a PDF",
       u"%title%",
       u"title=A Song of the Sea",
       GraphicsHub::kPdfTarget,
       {u"A Song of the Sea"},
       0xFF000000u | kInk},
      {"unfilled, on the screen", u"%composer%", u"", GraphicsHub::kScreenTarget, {u"composer"}, kGrey},
      {"unfilled, in a PDF", u"%composer%", u"", GraphicsHub::kPdfTarget, {}, 0},
      {"unfilled, in an image", u"%header%", u"", GraphicsHub::kExportImageTarget, {}, 0},
      {"unfilled, in SVG", u"%header%", u"", GraphicsHub::kSvgTarget, {}, 0},
      {"unfilled, in EMF", u"%header%", u"", GraphicsHub::kEmfTarget, {}, 0},
      {"an empty value fills nothing", u"%lyricist%", u"lyricist=", GraphicsHub::kPdfTarget, {}, 0},
      {"one of two filled",
       u"%composer% %lyricist%",
       u"lyricist=Anon",
       GraphicsHub::kPdfTarget,
       {u"composer Anon"},
       0xFF000000u | kInk},
      {"no placeholder at all", u"Fine", u"", GraphicsHub::kPdfTarget, {u"Fine"}, 0xFF000000u | kInk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<RecordedCall> runs = drawnRuns(c.templateText, c.values, c.target, kInk);
    std::vector<Text> texts;
    for (const RecordedCall& run : runs) {
      texts.push_back(run.text);
      // Rows that expect no runs give 0 as their colour, which is never compared because this loop
      // does not run for them.
      EXPECT_EQ(run.color, c.color);
    }
    // Comparing the whole list also catches runs that should not be there, which is the point of
    // the rows with no texts.
    EXPECT_EQ(texts, c.texts);
  }
}

TEST_F(PlaceholderHintTest, AnUnfilledBlockKeepsItsPlaceOnExportedPages) {
  test_support::RecordingHub recording;
  recording.hub().attachTarget(GraphicsHub::kPdfTarget, std::make_unique<test_support::RecordingSurface>());
  TextBlock block;
  block.attach(state_.get(), &recording.hub());
  // With no value for it, the placeholder expands to its bare name, "tempo", and the block is
  // measured with that text even though an export does not show it.
  block.applyAttributes(u"font=Vexnor Direct;size=20;text=%tempo%");
  const float bottom = block.drawContent(recording.hub(), 5.0f, 7.0f, true);
  EXPECT_EQ(bottom, 7.0f + block.height);
  EXPECT_EQ(block.box.x2, 5.0f + block.width);
  // A block laid out as empty could satisfy the two checks above with zero sizes, so the width
  // must be shown to be real.
  EXPECT_GT(block.width, 0.0f);
}

}  // namespace
}  // namespace vexnor
