// Drawing note parts: piece texts, the extension dash and frames, hidden parts, count bars,
// augmentation and octave dots, accidentals, placeholders, link texts, strike lines, and the
// replay of a note from its drawing key.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/numbers.h"
#include "layout/draw_key.h"
#include "layout/element_drawing_fixture.h"
#include "layout/layout_texts.h"
#include "layout/marker_box.h"
#include "model/document_settings.h"
#include "platform/graphics/glyph_map.h"

namespace vexnor {
namespace {

using test_support::RecordedCall;
using Call = RecordedCall;

class NoteDrawingTest : public test_support::ElementDrawingTest {
 protected:
  // A note at (x, y) with nothing around it.
  static ElementPainter::NoteDrawing at(float x, float y, int rowType = 0) {
    ElementPainter::NoteDrawing note;
    note.x = x;
    note.y = y;
    note.nextX = x;
    note.rowType = rowType;
    return note;
  }
};

TEST_F(NoteDrawingTest, PieceTextsDrawPrefixMainGlyphSuffixAndFrames) {
  struct Case {
    const char16_t* text;
    std::vector<float> lefts;  // of the glyph runs drawn
    Call::Kind frame;          // a frame round the whole text, or FillPath for none
  };
  const Case cases[] = {
      {u"5`b", {100.0f}, Call::Kind::FillPath},                            // the digit with its suffix
      {u"a`5`b`()", {82.0f, 100.0f}, Call::Kind::StrokePath},              // a before, a rounded frame
      {u"a`5`b`[]", {82.0f, 100.0f}, Call::Kind::StrokeRect},              // a plain frame
      {u"a`5`b`x`()", {82.0f, 100.0f}, Call::Kind::StrokePath},            // any piece from the fourth on
      {u"a`5`b`x", {82.0f, 100.0f}, Call::Kind::FillPath},                 // no frame of that name
      {u"a`5`b`[]`()", {82.0f, 100.0f}, Call::Kind::StrokeRect},           // both frames
      {u"a`5`b`x`x`x`x`x`x`x`()", {82.0f, 100.0f}, Call::Kind::FillPath},  // past the tenth piece
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    auto part = makePart(3, c.text);
    measure(*part);
    EXPECT_EQ(part->drawPieceText(*hub_, part->glyphText(), 100.0f, 50.0f, 100.0f, false), 0.0f);
    const std::vector<RectF> runs = glyphBoxes();
    ASSERT_EQ(runs.size(), c.lefts.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_NEAR(runs[i].left, c.lefts[i] + kInset, 1e-3);
      EXPECT_EQ(runs[i].bottom, 50.0f);
    }
    EXPECT_NEAR(runs.back().right, 100.0f + 18.0f + 18.0f - kInset, 1e-3) << "the suffix follows the digit";
    if (c.frame == Call::Kind::StrokeRect) {
      // From 3 strokes left of and above the text's box to 3 strokes right and below.
      const std::vector<Call> frames = surface_->calls(Call::Kind::StrokeRect);
      ASSERT_FALSE(frames.empty());
      EXPECT_EQ(frames[0].args, (std::vector<double>{79.0, -10.0, 60.0, 63.0}));
    } else if (c.frame == Call::Kind::StrokePath) {
      const std::vector<Call> frames = surface_->calls(Call::Kind::StrokePath);
      ASSERT_EQ(frames.size(), 1u);
      const auto box = frames[0].path.bounds();
      EXPECT_EQ(*box, (RectF{79.0f, -10.0f, 139.0f, 53.0f}));
    } else {
      EXPECT_EQ(surface_->count(Call::Kind::StrokeRect) + surface_->count(Call::Kind::StrokePath), 0u);
    }
    EXPECT_TRUE(part->spanDrawn);
    EXPECT_EQ(hub_->paintMode(), 0) << "frames leave the paint mode as it was";
    surface_->clear();
  }
}

TEST_F(NoteDrawingTest, MeasuringAndDrawingMakeNoLinkListsForAPartWithoutItems) {
  auto part = makePart(3, u"a`5`b`()");
  measure(*part);
  part->drawNoteName(*hub_, at(100.0f, 50.0f), false);
  part->drawGlyph(*hub_, 100.0f, 50.0f, 0.0f, false, false);
  EXPECT_EQ(part->drawLinkItem(*hub_, 0, 0.0f, 0.0f), 0);
  EXPECT_FALSE(part->hasLinkLists());
}

TEST_F(NoteDrawingTest, AnAlternativeGlyphIsCentredOnTheMainWidth) {
  auto part = makePart(3, u"5");
  measure(*part);
  part->setAltText(u"AB");
  EXPECT_EQ(part->drawPieceText(*hub_, part->glyphText(), 100.0f, 50.0f, 100.0f, false), 9.0f);
  ASSERT_EQ(glyphBoxes().size(), 1u);
  EXPECT_NEAR(glyphBoxes()[0].left, 91.0f + kInset, 1e-3);
}

TEST_F(NoteDrawingTest, AHeldNoteDrawsItsDashTowardsTheNextNote) {
  struct Case {
    const char16_t* text;
    float nextX;
    int centring;
    float dashLeft;  // -1: no dash
  };
  const Case cases[] = {
      // Midway: (200 - 118) / 2 - 0.6 x 18 = 30.2 after the note's right edge.
      {u"5-", 200.0f, 1, 148.0f},
      {u"5-", 200.0f, 0, 118.0f},
      {u"5-", 100.0f, 1, 118.0f},  // the next note is nearer than the dash: no gap
      {u"-", 200.0f, 1, -1.0f},    // a dash alone is the glyph
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    settings_->value20 = c.centring;
    auto part = makePart(3, c.text);
    measure(*part);
    part->drawPieceText(*hub_, part->glyphText(), 100.0f, 50.0f, c.nextX, false);
    const std::vector<RectF> runs = glyphBoxes();
    ASSERT_EQ(runs.size(), c.dashLeft < 0.0f ? 1u : 2u);
    EXPECT_NEAR(runs[0].left, 100.0f + kInset, 1e-3);
    if (c.dashLeft >= 0.0f) {
      EXPECT_NEAR(runs[1].left, c.dashLeft + kInset, 1e-3);
    }
    surface_->clear();
  }
}

TEST_F(NoteDrawingTest, HiddenPartsAreOutlinedOnlyWhenHiddenThingsAreShown) {
  auto part = makePart(3, u"5");
  measure(*part);
  part->drawFlag = 1;
  part->drawPieceText(*hub_, part->glyphText(), 100.0f, 50.0f, 100.0f, false);
  EXPECT_TRUE(drawings().empty());
  EXPECT_TRUE(hub_->drawingEnabled()) << "drawing is enabled again after the call";

  part->drawPieceText(*hub_, part->glyphText(), 100.0f, 50.0f, 100.0f, true);
  EXPECT_EQ(surface_->count(Call::Kind::StrokePath), 1u);
  EXPECT_EQ(surface_->count(Call::Kind::FillPath), 0u);
}

TEST_F(NoteDrawingTest, ACountNoteDrawsABarWithItsCountOverIt) {
  struct Case {
    float mainWidth;  // after measuring: the layout widens a count note
    int rowType;
    float length;
    float numberLeft;
    float numberSize;
  };
  // The bar 3.6 x 9 thick, its strokes 3.6 x 3 wide and 3.6 x 36 high. The count's size fits
  // the bar's length and 27 hair lines: min(100 x 36 / 18, 97.2 x 36 / 21) = 166.63; a bar of
  // no length keeps the size (36) and still shows the count. On a staff row the note's font is
  // the staff font, which has no height and draws its placeholder 1.2 times as wide (22): the
  // bar is 96 long, centred on the baseline, the count not raised.
  const float fitted = (97.2f * 36.0f) / 21.0f;
  const Case cases[] = {
      {18.0f, 0, 0.0f, 100.0f - 9.0f, 36.0f},
      {118.0f, 0, 100.0f, 109.0f, fitted},
      {118.0f, -3, 96.0f, 107.0f, fitted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mainWidth);
    auto part = makePart(3, u"*=4");
    measure(*part, c.rowType);
    ASSERT_EQ(part->countValue(), 4);
    part->mainWidth = c.mainWidth;
    hub_->setFont(part->fontSpec);
    hub_->setFontSize(36.0f);
    part->drawCountBar(*hub_, c.rowType, 100.0f, 200.0f);

    const float fontHeight = c.rowType == -3 ? 0.0f : 21.0f;
    const float middle = 200.0f - fontHeight / 2.0f;
    const float rise = c.rowType == -3 ? 6.0f * fontHeight : 0.0f;
    const std::vector<Call> bands = surface_->calls(Call::Kind::FillPath);
    ASSERT_EQ(bands.size(), 4u) << "bar, two strokes, the count";
    const RectF bar = *bands[0].path.bounds();
    EXPECT_EQ(bar.left, 100.0f);
    EXPECT_EQ(bar.width(), c.length);
    EXPECT_NEAR(bar.top, middle - 16.2f, 0.5f);
    const RectF stroke = *bands[2].path.bounds();
    EXPECT_EQ(stroke.left, 100.0f + c.length);
    EXPECT_NEAR(stroke.width(), 10.8f, 1e-3);
    EXPECT_NEAR(stroke.height(), 129.6f, 1.0f);
    const RectF number = *bands[3].path.bounds();
    EXPECT_NEAR(number.left, c.numberLeft + 0.05f * c.numberSize, 0.01f);
    EXPECT_NEAR(number.bottom, middle - 16.2f - rise, 0.5f);
    EXPECT_NEAR(number.height(), 0.7f * c.numberSize, 0.01f);

    EXPECT_EQ(part->bounds.x1, 100.0f);
    EXPECT_EQ(part->bounds.x2, 100.0f + c.length);
    EXPECT_NEAR(part->bounds.y1, middle - 64.8f - rise, 1e-3);
    EXPECT_NEAR(part->bounds.y2, middle + 64.8f, 1e-3);
    EXPECT_NEAR(hub_->strokeWidth(), 3.6f, 1e-6);
    surface_->clear();
  }
}

// A count font whose placeholder has no width: no size to fit the count by.
class UnsizedCountTest : public NoteDrawingTest {
 protected:
  void SetUp() override {
    fonts_.metrics.advances = {{U' ', 0.0f}};
    NoteDrawingTest::SetUp();
  }
};

TEST_F(UnsizedCountTest, ACountWithNothingToSizeByIsNotDrawn) {
  auto part = makePart(3, u"*=4");
  measure(*part);
  part->mainWidth = 100.0f;
  hub_->setFont(part->fontSpec);
  hub_->setFontSize(36.0f);
  part->drawCountBar(*hub_, 0, 100.0f, 200.0f);
  EXPECT_EQ(surface_->count(Call::Kind::FillPath), 3u) << "the bar and its strokes, no count";
  EXPECT_EQ(hub_->getFontSize(), 36.0f);
  EXPECT_TRUE(part->bounds.isSet);
}

TEST_F(NoteDrawingTest, AZeroDurationNoteOfASmallNoteRowIsSmallerAndRecentred) {
  // Rows of type -2 draw names in the small note font, half an em high, at 1.2 times the size
  // (font height 22 for 18), lowered by half the difference; a zero-duration note at 0.7
  // (height 13) is raised by half of 22 - 13. Its digits come from the text face at 0.6 of
  // the size.
  constexpr float kSmallRowTop = 18.0f + 10.8f;
  constexpr float kDigitScale = 0.6f;
  struct Case {
    bool zeroDuration;
    float baseline;
    float size;
  };
  const Case cases[] = {{false, 100.0f + 2.0f + kSmallRowTop, 43.2f},
                        {true, 100.0f + 2.0f - 4.5f + kSmallRowTop, 25.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zeroDuration);
    auto part = makePart(3, u"5");
    measure(*part, -2);
    ElementPainter::NoteDrawing note = at(50.0f, 100.0f, -2);
    note.zeroDuration = c.zeroDuration;
    part->drawNoteName(*hub_, note, true);
    const std::vector<RectF> runs = glyphBoxes();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].bottom, static_cast<float>(numbers::roundToInt(c.baseline)));
    EXPECT_NEAR(runs[0].height(), 0.7f * kDigitScale * c.size, 1e-3);
    surface_->clear();
  }
}

TEST_F(NoteDrawingTest, AugmentationDotsByRowType) {
  // Two dots in 20 of room: p = 10; dot diameter 22.32.
  struct Case {
    int rowType;
    const char16_t* name;
    bool showHidden;
    int spanSide;
    int dotCount;
    std::vector<PointF> centres;  // relative to (x + mainWidth, baseline)
    ArgbColor color;
  };
  const Case cases[] = {
      {0, u"5", false, 0, 2, {{3.0f, -4.0f}, {8.0f, -4.0f}}, argb::kBlack},
      // Group-member rows: only where hidden things are shown, light grey, at 0.6 p up.
      {1, u"5", true, 0, 2, {{0.0f, -6.0f}, {5.0f, -6.0f}}, 0xFFCCCCCCu},
      {1, u"5", false, 0, 2, {}, argb::kBlack},
      // Staff rows: from the event's left edge (x - 12), dots a whole dot across.
      {-3, u"5", false, 0, 2, {{3.0f - 12.0f + 5.0f, -2.0f}, {8.0f - 12.0f + 5.0f, -2.0f}}, argb::kBlack},
      {-3, u"5", false, 1, 2, {{3.0f - 12.0f + 5.0f, -10.0f}, {8.0f - 12.0f + 5.0f, -10.0f}}, argb::kBlack},
      {-1, u"5!", false, 0, 2, {}, argb::kBlack},  // the dotless marker
      {0, u"5", false, 0, 0, {}, argb::kBlack},    // no count to share the room: no dots
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rowType << " " << c.dotCount);
    auto part = makePart(3, c.name);
    measure(*part, c.rowType, 0, 20.0f);
    part->setSpanSide(c.spanSide);
    const float keptRight = part->rightWidth;
    ElementPainter::NoteDrawing note = at(100.0f, 50.0f, c.rowType);
    note.dotCount = c.dotCount;
    note.dotWidth = 20.0f;
    note.showHidden = c.showHidden;
    note.leftEdge = 88.0f;
    hub_->setColor(0x000000);
    part->drawNoteName(*hub_, note, true);
    const float baseline = 50.0f + part->topExtent;
    const float right = 100.0f + part->mainWidth + (keptRight - 20.0f);
    const std::vector<PointF> centres = dotCentres();
    ASSERT_EQ(centres.size(), c.centres.size());
    const std::vector<Call> ovals = surface_->calls(Call::Kind::FillOval);
    for (std::size_t i = 0; i < centres.size(); ++i) {
      EXPECT_NEAR(centres[i].x, right + c.centres[i].x, 1.0f) << i;
      EXPECT_NEAR(centres[i].y, baseline + c.centres[i].y, 1.0f) << i;
      EXPECT_EQ(ovals[i].args[2], c.rowType == -3 ? 45.0 : 22.0)
          << "a dot across, or twice that on staff rows";
      EXPECT_EQ(ovals[i].color, c.color);
    }
    EXPECT_EQ(part->rightWidth, keptRight) << "the dots' room comes back";
    EXPECT_EQ(hub_->getColor(), argb::kBlack);
    surface_->clear();
  }
}

TEST_F(NoteDrawingTest, OctaveDotsGoAboveOrBelowTheName) {
  struct Case {
    const char16_t* name;
    int level;
    float centreX;               // from x
    std::vector<float> centres;  // y from the baseline
  };
  // Above: from a gap over the font height; below: from a gap under the baseline; each step
  // a gap and a dot.
  const float step = kGap + kDot;
  const float half = kDot / 2.0f;
  const Case cases[] = {
      {u"5", 2, 9.0f, {-21.0f - kGap - half, -21.0f - kGap - step - half}},
      {u"5", -2, 9.0f, {kGap + half, kGap + step + half}},
      {u"1", -1, 10.8f, {kGap + half}},  // a wide name's dots sit right of its middle
      {u"5", 0, 9.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    auto part = makePart(3, c.name);
    part->level = c.level;
    measure(*part);
    part->drawNoteName(*hub_, at(100.0f, 50.0f), true);
    const float baseline = 50.0f + part->topExtent;
    const std::vector<PointF> centres = dotCentres();
    ASSERT_EQ(centres.size(), c.centres.size());
    for (std::size_t i = 0; i < centres.size(); ++i) {
      EXPECT_NEAR(centres[i].x, 100.0f + c.centreX, 1.0f);
      EXPECT_NEAR(centres[i].y, baseline + c.centres[i], 1.0f);
    }
    surface_->clear();
  }
}

TEST_F(NoteDrawingTest, AccidentalsStandBeforeTheNote) {
  // Ordinary rows: the symbol font's sign raised by 0.3 font heights, the accidental's width
  // left of the note.
  auto part = makePart(3, u"4");
  part->accidental = 1;
  part->accidentalShown = 1;
  measure(*part);
  ASSERT_EQ(part->accidentalWidth, 18.0f);
  part->drawNoteName(*hub_, at(100.0f, 50.0f), true);
  std::vector<RectF> runs = glyphBoxes();
  ASSERT_EQ(runs.size(), 2u) << "the note, then its accidental";
  EXPECT_NEAR(runs[1].left, 82.0f + kInset, 1e-3);
  EXPECT_EQ(runs[1].bottom,
            static_cast<float>(numbers::roundToInt((50.0f + part->topExtent) - 0.3f * 21.0f)));
  EXPECT_EQ(hub_->getFontSpec(), part->fontSpec) << "the note's font comes back";
  surface_->clear();

  // Staff rows: the staff-symbol font's sign ends at the right edge given, drawn at the staff
  // font's scale of the note's size (its ink inset grows with it).
  auto staff = makePart(3, texts::kStaffGlyphText);
  staff->accidental = 2;
  staff->accidentalShown = 2;
  staff->setAccidentalColumn(1);
  measure(*staff, -3);
  ElementPainter::NoteDrawing note = at(100.0f, 50.0f, -3);
  note.rightEdge = 96.0f;
  staff->drawNoteName(*hub_, note, true);
  runs = glyphBoxes();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(runs[1].left, 96.0f - staff->accidentalWidth + kInset * GlyphMap::shape(GlyphSet::Staff).scale,
              1e-3);

  // Other rows show none.
  auto other = makePart(3, u"4");
  other->accidentalShown = 1;
  measure(*other, -1);
  other->drawNoteName(*hub_, at(100.0f, 50.0f, -1), true);
  EXPECT_EQ(glyphBoxes().size(), 1u);
}

TEST_F(NoteDrawingTest, PlaceholderNotesDrawTheirBarOrReplacementOrNothing) {
  struct Case {
    const char16_t* name;
    const char16_t* glyph;
    std::size_t runs;
    bool bar;
  };
  const Case cases[] = {
      {texts::kPlaceholderText, texts::kPlaceholderBarText, 0, true},
      {texts::kSecondPlaceholderText, texts::kPlaceholderHeadText, 0, false},  // a free head
      {texts::kPlaceholderText, u",", 1, false},                               // a breath mark
      {texts::kSecondPlaceholderText, u"x", 1, false},
  };
  state_->alpha = 100;
  for (const Case& c : cases) {
    for (const bool showHidden : {false, true}) {
      SCOPED_TRACE(testing::Message() << toUtf8(c.glyph) << " " << showHidden);
      auto part = makePart(2, c.name);
      measure(*part);
      part->setGlyphText(c.glyph);
      part->bounds.set(90.0f, 40.0f, 130.0f, 90.0f);
      hub_->setColor(0x123456);
      hub_->setPaintMode(0);
      ElementPainter::NoteDrawing note = at(100.0f, 50.0f);
      note.showHidden = showHidden;
      part->drawNotePart(*hub_, note);
      // Outlined where hidden things are shown.
      EXPECT_EQ(showHidden ? glyphBoxes(Call::Kind::StrokePath).size() : glyphBoxes().size(), c.runs);
      const std::vector<Call> boxes = surface_->calls(Call::Kind::StrokeRect);
      ASSERT_EQ(boxes.size(), showHidden ? 1u : 0u);
      if (showHidden) {
        EXPECT_EQ(boxes[0].args, (std::vector<double>{90.0, 40.0, 40.0, 50.0}));
        EXPECT_EQ(boxes[0].color, argb::make(100, 136, 136, 136));
      }
      const std::vector<Call> fills = surface_->calls(Call::Kind::FillPath);
      if (c.bar) {
        ASSERT_EQ(fills.size(), 1u);
        const RectF bar = *fills[0].path.bounds();
        EXPECT_EQ(bar.left, static_cast<float>(numbers::roundToInt(100.0f + part->mainWidth / 2.0f - 0.5f)));
        EXPECT_EQ(bar.top, 50.0f);
        EXPECT_EQ(bar.bottom, static_cast<float>(numbers::roundToInt(50.0f + part->bottomExtent)));
      }
      EXPECT_EQ(hub_->getColor(), 0xFF123456u) << "the colour comes back, opaque";
      surface_->clear();
    }
  }
}

TEST_F(NoteDrawingTest, LinkTextsStandAroundTheNoteColumn) {
  auto part = makePart(3, u"5");
  for (int list = 0; list < ElementPainter::kLinkListCount; ++list) {
    part->editLinks(list).insertItem(ConnectorPainter::kAppend, 0, 0, 0, u"a", texts::kElementDefaultFontSpec,
                                     u"36");
  }
  measure(*part);
  hub_->setStrokeWidth(1.5f);
  ElementPainter::NoteDrawing note = at(100.0f, 50.0f);
  note.columnWidth = 30.0f;
  note.dotWidth = 4.0f;
  part->drawNoteName(*hub_, note, false);
  // The column's left edge: 100 + 9 - 15 = 94; the texts' top: the baseline less the font
  // height. The side lists are measured at 0.7 of the size (13 wide) and stand above it.
  const float top = (50.0f + part->topExtent) - 21.0f;
  EXPECT_EQ(part->links(2).item(0)->bounds.x1, 94.0f - 18.0f);
  EXPECT_EQ(part->links(2).item(0)->bounds.y1, top);
  EXPECT_EQ(part->links(3).item(0)->bounds.x1, 94.0f + 30.0f + 4.0f - 4.0f);
  EXPECT_EQ(part->links(0).item(0)->bounds.x1, 94.0f - 13.0f);
  EXPECT_EQ(part->links(0).item(0)->bounds.y1, top - part->links(0).totalHeight);
  EXPECT_EQ(part->links(1).item(0)->bounds.x1, 94.0f + 30.0f + 4.0f);
  EXPECT_EQ(part->links(1).item(0)->bounds.y1, top - part->links(1).totalHeight);
  EXPECT_EQ(hub_->strokeWidth(), 1.5f) << "the stroke width comes back";
}

TEST_F(NoteDrawingTest, APairAcrossTwoNotesIsDrawnOncePerPass) {
  auto first = makePart(3, u"5");
  auto second = makePart(3, u"3");
  first->editLinks(3).insertItem(ConnectorPainter::kAppend, 0, 0, 0, texts::kBracketOpenLabel,
                                 texts::kElementDefaultFontSpec, u"36");
  second->editLinks(2).insertItem(ConnectorPainter::kAppend, 0, 0, 0, texts::kBracketCloseLabel,
                                  texts::kElementDefaultFontSpec, u"36");
  measure(*first);
  measure(*second);
  ConnectorSpec& opening = *first->links(3).item(0);
  ConnectorSpec& closing = *second->links(2).item(0);
  opening.partner = &closing;
  closing.partner = &opening;
  opening.alignCode = closing.alignCode = 2;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    first->resetLinkMarks();
    second->resetLinkMarks();
    first->drawNotePart(*hub_, at(100.0f, 50.0f));
    second->drawNotePart(*hub_, at(100.0f, 150.0f));
    EXPECT_EQ(surface_->count(Call::Kind::StrokePath), 1u) << "one bracket, no labels";
    surface_->clear();
  }
}

TEST_F(NoteDrawingTest, AStrikeLineRunsThroughThePartOrANeighbour) {
  struct Case {
    int spanSide;
    float y;
  };
  for (const Case& c : {Case{0, 10.0f}, Case{1, 30.0f}, Case{2, 50.0f}}) {
    SCOPED_TRACE(c.spanSide);
    auto part = makePart(17, u"5");
    part->bounds.set(10.0f, 20.0f, 50.0f, 40.0f);
    part->setSpanSide(c.spanSide);
    part->drawStrikeLine(*hub_, 5.0f);
    const std::vector<Call> fills = surface_->calls(Call::Kind::FillPath);
    ASSERT_EQ(fills.size(), 1u);
    // A size-36 part at scale 1 reaches a size unit past both ends.
    const RectF line = *fills[0].path.bounds();
    EXPECT_EQ(line.left, 5.0f - 36.0f);
    EXPECT_EQ(line.right, 50.0f + 36.0f);
    EXPECT_EQ(line.top, c.y);
    surface_->clear();
  }
}

TEST_F(NoteDrawingTest, ANoteIsReplayedFromItsDrawingKey) {
  auto part = makePart(3, u"5");
  part->level = 1;
  part->editLinks(3).insertItem(ConnectorPainter::kAppend, 0, 0, 0, u"a", texts::kElementDefaultFontSpec,
                                u"36");
  measure(*part);
  ElementPainter::NoteDrawing note = at(100.0f, 50.0f);
  note.dotCount = 1;
  note.dotWidth = 6.0f;
  note.columnWidth = 20.0f;
  note.nextX = 160.0f;
  hub_->setStrokeWidth(2.0f);
  part->drawNotePart(*hub_, note);
  const DrawKeyFields key(part->drawKey(), texts::kDrawKeySeparator);
  ASSERT_EQ(key.size(), 16u);
  EXPECT_EQ(key.number(1), 100.0f);
  EXPECT_EQ(key.number(3), 160.0f);
  EXPECT_EQ(key.integer(4), 1);
  EXPECT_EQ(key.flag(7), false);
  EXPECT_EQ(key.number(12), 2.0f) << "the stroke width";

  // Without the link texts, where it was drawn...
  surface_->clear();
  part->drawNoteName(*hub_, note, true);
  const std::vector<Call> inPlace = drawings();
  surface_->clear();
  hub_->setStrokeWidth(7.0f);
  part->paintAtOrigin(*hub_);
  EXPECT_EQ(hub_->strokeWidth(), 2.0f) << "the stroke width it was drawn with";
  std::vector<Call> replayed = drawings();
  ASSERT_EQ(replayed.size(), inPlace.size());
  for (std::size_t i = 0; i < replayed.size(); ++i) {
    EXPECT_EQ(replayed[i].kind, inPlace[i].kind);
    EXPECT_EQ(replayed[i].path, inPlace[i].path);
    EXPECT_EQ(replayed[i].args, inPlace[i].args);
  }

  // ... or at a place given by its left edge, with no next note.
  surface_->clear();
  ElementPainter::NoteDrawing moved = note;
  moved.x = 300.0f + part->leftWidth;
  moved.y = 400.0f;
  moved.nextX = -1.0f;
  part->drawNoteName(*hub_, moved, true);
  const std::vector<Call> there = drawings();
  surface_->clear();
  part->redraw(*hub_, true, 300.0f, 400.0f);
  replayed = drawings();
  ASSERT_EQ(replayed.size(), there.size());
  for (std::size_t i = 0; i < replayed.size(); ++i) EXPECT_EQ(replayed[i].path, there[i].path);
}

TEST_F(NoteDrawingTest, TheKeyFollowsEachDrawingOfTheNote) {
  auto part = makePart(3, u"5");
  measure(*part);
  hub_->setStrokeWidth(2.0f);
  // Each step draws the note again; the key must always say where and how it was drawn last.
  struct Step {
    const char* name;
    float x;
    float strokeWidth;
    bool markBetween;
    std::size_t field;
    float expected;
  };
  const Step steps[] = {
      {"first drawing", 100.0f, 2.0f, false, 1, 100.0f},
      {"the same again", 100.0f, 2.0f, false, 1, 100.0f},
      {"moved", 140.0f, 2.0f, false, 1, 140.0f},
      {"another stroke width", 140.0f, 3.0f, false, 12, 3.0f},
      {"after a mark drawing", 140.0f, 3.0f, true, 1, 140.0f},
      {"back where it was", 100.0f, 2.0f, false, 1, 100.0f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.markBetween) {
      part->drawMark(*hub_, 10.0f, 10.0f, false);
      ASSERT_EQ(DrawKeyFields(part->drawKey(), texts::kDrawKeySeparator).size(), 5u);
    }
    hub_->setStrokeWidth(step.strokeWidth);
    part->drawNotePart(*hub_, at(step.x, 50.0f));
    const DrawKeyFields key(part->drawKey(), texts::kDrawKeySeparator);
    ASSERT_EQ(key.size(), 16u);
    EXPECT_EQ(key.number(step.field), step.expected);
  }
  // A key cleared from outside is made again at the next drawing.
  part->setDrawKey(Text());
  part->drawNotePart(*hub_, at(100.0f, 50.0f));
  EXPECT_EQ(DrawKeyFields(part->drawKey(), texts::kDrawKeySeparator).number(1), 100.0f);
}

// Only a screen drawing is replayed (selection, drag): an export's drawing of the part keeps
// no memory and leaves the screen's drawing in place, in the screen's coordinates.
TEST_F(NoteDrawingTest, AnExportDrawingLeavesTheScreenDrawingKept) {
  const auto drawOn = [&](int target, ElementPainter& note, ElementPainter& mark, float x) {
    auto surface = std::make_unique<test_support::RecordingSurface>();
    surface_ = surface.get();
    hub_->attachTarget(target, std::move(surface));
    note.drawNotePart(*hub_, at(x, 50.0f));
    mark.drawMark(*hub_, x, 50.0f, false);
  };
  for (const int target : {GraphicsHub::kPdfTarget, GraphicsHub::kExportImageTarget, GraphicsHub::kSvgTarget,
                           GraphicsHub::kEmfTarget}) {
    SCOPED_TRACE(target);
    auto note = makePart(3, u"5");
    auto mark = makePart(4, u"tr");
    measure(*note);
    measure(*mark);
    drawOn(target, *note, *mark, 300.0f);
    EXPECT_TRUE(note->drawKey().empty()) << "an export alone keeps nothing";
    EXPECT_TRUE(mark->drawKey().empty());

    drawOn(GraphicsHub::kScreenTarget, *note, *mark, 100.0f);
    drawOn(target, *note, *mark, 300.0f);
    EXPECT_EQ(DrawKeyFields(note->drawKey(), texts::kDrawKeySeparator).number(1), 100.0f);
    EXPECT_EQ(DrawKeyFields(mark->drawKey(), texts::kDrawKeySeparator).number(1), 100.0f);
  }
}

TEST_F(NoteDrawingTest, AKeyThatDoesNotReadReplaysNothing) {
  auto part = makePart(3, u"5");
  measure(*part);
  part->bounds.set(10.0f, 20.0f, 30.0f, 50.0f);
  part->drawNotePart(*hub_, at(100.0f, 50.0f));
  const Text good = part->drawKey();
  const Text damaged[] = {
      Text(u"1.0,100.0,50.0"),                                       // too few fields
      CommonUtil::replaceAll(good, u"100.0", u"wide"),               // a number that does not read
      CommonUtil::replaceAll(good, texts::kDrawKeyFalse, u"maybe"),  // a flag that does not read
      good + texts::kDrawKeySeparator + u"1.0",                      // one field too many
  };
  for (const Text& key : damaged) {
    SCOPED_TRACE(toUtf8(key));
    surface_->clear();
    part->setDrawKey(key);
    part->redraw(*hub_, false, 0.0f, 0.0f);
    part->redraw(*hub_, true, 200.0f, 200.0f);
    EXPECT_TRUE(drawings().empty());
  }
}

TEST_F(NoteDrawingTest, APartNeverDrawnShowsItsBoxAndAPlaceholderItsMagentaBox) {
  auto part = makePart(3, u"5");
  measure(*part);
  part->redraw(*hub_, true, 100.0f, 200.0f);
  EXPECT_TRUE(drawings().empty()) << "no key and no box";
  part->bounds.set(10.0f, 20.0f, 30.0f, 50.0f);
  part->redraw(*hub_, true, 100.0f, 200.0f);
  part->redraw(*hub_, false, 100.0f, 200.0f);
  std::vector<Call> boxes = surface_->calls(Call::Kind::StrokeRect);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].args, (std::vector<double>{100.0, 200.0, 20.0, 30.0}));
  EXPECT_EQ(boxes[1].args, (std::vector<double>{10.0, 20.0, 20.0, 30.0}));

  surface_->clear();
  auto placeholder = makePart(2, texts::kPlaceholderText);
  measure(*placeholder);
  placeholder->bounds.set(10.0f, 20.0f, 30.0f, 50.0f);
  placeholder->drawNotePart(*hub_, at(10.0f, 20.0f));
  surface_->clear();
  hub_->setColor(0x00FF00);
  placeholder->redraw(*hub_, true, 100.0f, 200.0f);
  boxes = surface_->calls(Call::Kind::StrokeRect);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].color, MarkerBox::kReplayMagenta);
  EXPECT_EQ(boxes[0].args, (std::vector<double>{10.0, 20.0, 20.0, 30.0}));
  EXPECT_EQ(hub_->getColor(), 0xFF00FF00u);
}

}  // namespace
}  // namespace vexnor
