// What one overlay frame draws, call by call through the recording surface, and the frame as
// pixels: the QR code read back from it and one golden picture with the shipped fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "control/render/render_frame_painter.h"
#include "control/render/render_request.h"
#include "control/render/render_texts.h"
#include "control/render_fixture.h"
#include "graphics/recording_hub.h"
#include "support/golden_picture.h"
#include "support/qr_code_reader.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

using test_support::RecordedCall;
using Kind = RecordedCall::Kind;

constexpr std::int64_t kNow = 1'700'000'012'345;
// 254 dpi: 10 pixels a millimetre, so buttons are 200 wide with gaps of 10.
const RenderCanvas kCanvas{600.0f, 100.0f, 254, false};

// Counts the Move verbs, which start contours. It equals the number of glyphs only while the
// recording's font draws each glyph as a single contour.
int glyphCount(const VectorPath& path) {
  return static_cast<int>(std::count(path.verbs().begin(), path.verbs().end(), VectorPath::Verb::Move));
}

// The first fields are what the painter is given, the last three what it must draw from them.
struct FrameCase {
  const char* what;
  const char16_t* background;
  std::int64_t start;
  const char16_t* itemText;
  const char16_t* codeText;
  ArgbColor backgroundDrawn;
  // Glyphs of the seconds text; 0 when it is not drawn.
  int secondsGlyphs;
  int buttons;
};

// The painter draws in a fixed order: background, text line, seconds if any, a rectangle and a
// label for each button, then the code. The index next walks the recorded calls in that order, so
// an extra or missing call shifts all later checks. In the table, 12'345 elapsed gives one glyph
// more than 0 or 900, as its whole seconds have two digits.
TEST(RenderFramePainter, DrawsWhatTheRequestHolds) {
  const std::vector<FrameCase> cases = {
      {"a plain text with its seconds", u"336699", kNow - 12'345, u"", u"", 0xFF336699u, 6, 0},
      {"no seconds before the epoch", u"336699", 0, u"", u"", 0xFF336699u, 0, 0},
      {"no seconds beside buttons", u"336699", kNow - 12'345, u"a|A;b|B;", u"", 0xFF336699u, 0, 2},
      {"a code after the buttons", u"336699", kNow, u"a|A;b|B;", u"42", 0xFF336699u, 0, 2},
      {"a code with no buttons", u"336699", kNow - 900, u"", u"42", 0xFF336699u, 5, 0},
      {"a colour that is not hexadecimal", u"overlay", kNow, u"", u"", 0xFF404040u, 5, 0},
      {"an entry with one field", u"336699", kNow, u"a;b|B;", u"", 0xFF336699u, 0, 1},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new recording for each case, so the indices start from this frame's first call.
    test_support::RecordingHub recording;
    RenderRequest request{u"Text", c.start, c.itemText, c.codeText};
    // The painter writes the bounds into this vector, which is why it is kept and checked after
    // the paint.
    std::vector<PanelItem> buttons = request.buttons();
    RenderFramePainter(recording.hub(), kCanvas).paint(request, buttons, c.background, kNow);

    std::vector<RecordedCall> drawn = recording.surface().drawings();
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].kind, Kind::FillRect);
    // The background covers the whole canvas, 600 by 100.
    EXPECT_EQ(drawn[0].args, (std::vector<double>{0, 0, 600, 100}));
    EXPECT_EQ(drawn[0].color, c.backgroundDrawn);
    EXPECT_EQ(drawn[1].kind, Kind::FillPath);  // the text line
    EXPECT_EQ(drawn[1].color, 0xFFFFFFFFu);
    std::size_t next = 2;
    if (c.secondsGlyphs > 0) {
      ASSERT_GT(drawn.size(), next);
      EXPECT_EQ(glyphCount(drawn[next].path), c.secondsGlyphs);
      // The seconds end at the same height as the lower edge of the buttons.
      EXPECT_FLOAT_EQ(drawn[next].path.bounds()->bottom, 80.0f);
      ++next;
    }

    // Stops here on a wrong count, as the loop below indexes the vector by the expected one.
    ASSERT_EQ(static_cast<int>(buttons.size()), c.buttons);
    for (int i = 0; i < c.buttons; ++i) {
      const BoxValue& box = buttons[static_cast<std::size_t>(i)].bounds;
      EXPECT_TRUE(box.isSet);
      // Width plus gap is 210, so the first button spans 0 to 200 and the second 210 to 410.
      EXPECT_FLOAT_EQ(box.x1, 210.0f * static_cast<float>(i));
      EXPECT_FLOAT_EQ(box.x2, box.x1 + 200.0f);
      EXPECT_FLOAT_EQ(box.y1, 60.0f);
      EXPECT_FLOAT_EQ(box.y2, 80.0f);
      ASSERT_GT(drawn.size(), next + 1);
      EXPECT_EQ(drawn[next].kind, Kind::FillRect);  // the button, then its label
      EXPECT_EQ(drawn[next + 1].kind, Kind::FillPath);
      next += 2;
    }

    if (c.codeText[0] != u'\0') {
      // A white square of the canvas height right after the buttons, and every dark module
      // in one path on it.
      const double left = 210.0 * c.buttons;
      // Exactly two more calls: nothing may be drawn after the code. With two buttons its square
      // runs from 420 to 520, and with none it starts at 0.
      ASSERT_EQ(drawn.size(), next + 2);
      EXPECT_EQ(drawn[next].kind, Kind::FillRect);
      EXPECT_EQ(drawn[next].args, (std::vector<double>{left, 0, 100, 100}));
      EXPECT_EQ(drawn[next].color, 0xFFFFFFFFu);
      const RecordedCall& code = drawn[next + 1];
      EXPECT_EQ(code.kind, Kind::FillPath);
      EXPECT_EQ(code.color, 0xFF000000u);
      const auto box = code.path.bounds();
      ASSERT_TRUE(box.has_value());
      // The dark modules must stay strictly inside the square, since a QR reader needs a light
      // margin around them.
      EXPECT_GT(box->left, left);
      EXPECT_LT(box->right, left + 100.0);
      EXPECT_GT(box->top, 0.0f);
      EXPECT_LT(box->bottom, 100.0f);
    } else {
      EXPECT_EQ(drawn.size(), next);
    }
  }
}

// The question is read on any background: dark letters on a light one, light on a dark one.
TEST(RenderFramePainter, TheTextLineContrastsWithTheBackground) {
  // The last case is not a colour, so the dark fallback 404040 is painted and the letters come out
  // white.
  const struct {
    const char16_t* background;
    ArgbColor text;
  } cases[] = {{u"f4f4f4", 0xFF202020u},
               {u"ffffff", 0xFF202020u},
               {u"336699", 0xFFFFFFFFu},
               {u"overlay", 0xFFFFFFFFu}};
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.background));
    test_support::RecordingHub recording;
    // A start of 0 keeps the seconds away, leaving the background and the text line as the two
    // calls.
    RenderRequest request{u"Save them first?", 0, u"", u""};
    std::vector<PanelItem> buttons;
    RenderFramePainter(recording.hub(), kCanvas).paint(request, buttons, c.background, kNow);
    const std::vector<RecordedCall> drawn = recording.surface().drawings();
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].color, c.text);
  }
}

// A long answer widens its button instead of shrinking its words: every label has the letters'
// height of the others.
TEST(RenderFramePainter, LongAnswersKeepTheLettersOfShortOnes) {
  test_support::RecordingHub recording;
  RenderRequest request{u"Text", 0, u"a|Save first;b|Discard all the changes made so far;c|Cancel;", u""};
  std::vector<PanelItem> buttons = request.buttons();
  RenderFramePainter(recording.hub(), kCanvas).paint(request, buttons, u"336699", kNow);
  ASSERT_EQ(buttons.size(), 3u);
  // 200 is the width of a button whose label fits.
  EXPECT_GT(buttons[1].bounds.x2 - buttons[1].bounds.x1, 200.0f);
  // The widened button has to push the next one to the right, not run under it.
  EXPECT_LE(buttons[1].bounds.x2, buttons[2].bounds.x1);
  std::vector<float> capitalHeights;
  for (const RecordedCall& call : recording.surface().drawings()) {
    // Labels are dark while the text line is white on this background, so the colour alone picks
    // out the three labels.
    if (call.kind != Kind::FillPath || call.color != 0xFF202020u) continue;
    const auto box = call.path.bounds();
    ASSERT_TRUE(box.has_value());
    capitalHeights.push_back(box->bottom - box->top);
  }
  ASSERT_EQ(capitalHeights.size(), 3u);
  // One pixel of tolerance allows for rounding; a label squeezed into 200 pixels would differ by
  // far more.
  EXPECT_NEAR(capitalHeights[1], capitalHeights[0], 1.0f);
  EXPECT_NEAR(capitalHeights[2], capitalHeights[0], 1.0f);
}

class RenderFramePictures : public test_support::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    VEXNOR_REQUIRE_SHIPPED_FONTS();
    // The same 10 pixels a millimetre as kCanvas, so the layout sizes match the tests above.
    state_->dpi = 254;
    fonts_.emplace();
  }
};

// Goes the whole way from a posted request to pixels. With buttons present no seconds are drawn,
// so elapsed time cannot change the picture.
TEST_F(RenderFramePictures, TextTwoButtonsAndACode) {
  RenderWorker& worker = makeWorker(fonts_->registry);
  worker.setCanvasSize(800.0f, 160.0f);
  worker.postRequest(u"Export the score", u"pdf|PDF;svg|SVG;", u"score-4711");
  ASSERT_TRUE(worker.runTurn());
  const auto frame = worker.frame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->image().width(), 800);
  EXPECT_EQ(frame->image().height(), 160);
  // The code holds the posted text behind a "vexnor:" prefix, and reading it back shows that the
  // drawn modules can be decoded, which a picture comparison alone would not explain on failure.
  EXPECT_EQ(test_support::readQrCode(frame->image()), std::string("vexnor:score-4711"));
  test_support::expectLikeGolden(frame->image(), std::string(VEXNOR_TEST_DATA) + "/control/render_frame.png");
}

}  // namespace
}  // namespace vexnor
