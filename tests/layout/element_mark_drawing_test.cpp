// Drawing marks, single link items and chord diagrams, and replaying a mark from its drawing
// key.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/numbers.h"
#include "layout/draw_key.h"
#include "layout/element_drawing_fixture.h"
#include "layout/layout_texts.h"
#include "layout/marker_box.h"
#include "model/document_settings.h"

namespace vexnor {
namespace {

using Call = test_support::RecordedCall;

class MarkDrawingTest : public test_support::ElementDrawingTest {};

// ---- Marks -------------------------------------------------------------------------

TEST_F(MarkDrawingTest, APlaceholderMarkIsAGreyBoxOnlyWhereHiddenThingsAreShown) {
  for (const bool showHidden : {true, false}) {
    SCOPED_TRACE(showHidden);
    auto mark = makePart(4, texts::kEmptyMarkText);
    measure(*mark);
    ASSERT_EQ(mark->glyphText(), texts::kPlaceholderText);
    mark->bounds.set(10.0f, 20.0f, 30.0f, 50.0f);
    hub_->setColor(0x445566);
    mark->drawMark(*hub_, 10.0f, 20.0f, showHidden);
    const std::vector<Call> boxes = surface_->calls(Call::Kind::StrokeRect);
    ASSERT_EQ(boxes.size(), showHidden ? 1u : 0u);
    if (showHidden) {
      EXPECT_EQ(drawings().size(), 1u) << "nothing but the box";
      EXPECT_EQ(boxes[0].color, MarkerBox::kPlaceholderGrey);
      EXPECT_EQ(boxes[0].args, (std::vector<double>{10.0, 20.0, 20.0, 30.0}));
    }
    EXPECT_EQ(hub_->getColor(), 0xFF445566u);
    EXPECT_EQ(DrawKeyFields(mark->drawKey(), texts::kDrawKeySeparator).size(), 5u);
    surface_->clear();
  }
}

TEST_F(MarkDrawingTest, ATurnedMarkTurnsAboutItsMiddleAndBack) {
  auto mark = makePart(4, u"tr");
  measure(*mark);
  mark->drawMarkRotated(*hub_, 100.0f, 50.0f, 90.0f, false);
  const std::vector<Call> turns = surface_->calls(Call::Kind::Rotate);
  ASSERT_EQ(turns.size(), 2u);
  // The middle of the glyph box: half the main width across, half the font height down.
  const double quarter = std::numbers::pi / 2.0;
  EXPECT_NEAR(turns[0].args[0], quarter, 1e-6);
  EXPECT_EQ(turns[0].args[1], 100.0 + 18.0);
  EXPECT_EQ(turns[0].args[2], 50.0 + 10.5);
  EXPECT_NEAR(turns[1].args[0], -quarter, 1e-6);
  EXPECT_EQ(turns[1].args[1], turns[0].args[1]);
  EXPECT_EQ(turns[1].args[2], turns[0].args[2]);
  // The glyph is drawn turned; the hub is upright again afterwards.
  const std::vector<Call> fills = surface_->calls(Call::Kind::FillPath);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_NEAR(fills[0].transform.xy, -1.0, 1e-6);
  const AffineTransform after = surface_->transform();
  EXPECT_NEAR(after.xx, 1.0, 1e-6);
  EXPECT_NEAR(after.xy, 0.0, 1e-6);
  EXPECT_NEAR(after.x0, 0.0, 1e-4);
  EXPECT_NEAR(after.y0, 0.0, 1e-4);
  // The angle is not kept: the key has the five fields of an upright mark.
  EXPECT_EQ(DrawKeyFields(mark->drawKey(), texts::kDrawKeySeparator).size(), 5u);

  surface_->clear();
  mark->drawMark(*hub_, 100.0f, 50.0f, false);
  EXPECT_EQ(surface_->count(Call::Kind::Rotate), 0u);
}

TEST_F(MarkDrawingTest, AMarkDrawsItsThirdAndFourthLinkListsBesideIt) {
  auto mark = makePart(4, u"mf");
  mark->editLinks(2).insertItem(ConnectorPainter::kAppend, 0, 0, 0, u"(", texts::kElementDefaultFontSpec,
                                u"36");
  mark->editLinks(3).insertItem(ConnectorPainter::kAppend, 0, 0, 0, u")", texts::kElementDefaultFontSpec,
                                u"36");
  mark->editLinks(0).insertItem(ConnectorPainter::kAppend, 0, 0, 0, u"x", texts::kElementDefaultFontSpec,
                                u"36");
  measure(*mark);
  mark->setExtraAdvance(5.0f);
  mark->drawMark(*hub_, 100.0f, 50.0f, false);
  // The top of the texts: the baseline less the font height, that is the part's top.
  EXPECT_EQ(mark->links(2).item(0)->bounds.x1, 100.0f - 18.0f);
  EXPECT_EQ(mark->links(2).item(0)->bounds.y1, (50.0f + mark->topExtent) - 21.0f);
  EXPECT_EQ(mark->links(3).item(0)->bounds.x1, 100.0f + 36.0f + 5.0f);
  EXPECT_FALSE(mark->links(0).item(0)->drawn) << "marks draw no first or second list";
  EXPECT_EQ(glyphBoxes().size(), 3u);
}

TEST_F(MarkDrawingTest, ALinkItemIsDrawnByItsSubPartCode) {
  auto part = makePart(3, u"5");
  for (int i = 0; i < 501; ++i) {
    part->editLinks(2).insertItem(ConnectorPainter::kAppend, 0, 0, 0, u"a", texts::kElementDefaultFontSpec,
                                  u"36");
  }
  measure(*part);
  part->editLinks(2).drawBetween(*hub_, 1.0f, 1.0f, 21.0f, 0.0f, 0.0f, 3, false);
  surface_->clear();

  EXPECT_EQ(part->drawLinkItem(*hub_, 2500, 300.0f, 400.0f), 500);
  const std::vector<RectF> drawn = glyphBoxes();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_NEAR(drawn[0].left, 300.0f + kInset, 1e-3);
  EXPECT_EQ(drawn[0].bottom, 400.0f + part->links(2).aboveExtent) << "relative to the list";
  surface_->clear();

  EXPECT_EQ(part->drawLinkItem(*hub_, -1, 300.0f, 400.0f), -1);
  EXPECT_EQ(part->drawLinkItem(*hub_, 2501, 300.0f, 400.0f), 501) << "past the list's end";
  EXPECT_EQ(part->drawLinkItem(*hub_, 1000, 300.0f, 400.0f), 0) << "an empty list";
  EXPECT_TRUE(drawings().empty());
}

TEST_F(MarkDrawingTest, AMarkIsReplayedFromItsDrawingKey) {
  auto mark = makePart(4, u"mf");
  mark->editLinks(3).insertItem(ConnectorPainter::kAppend, 0, 0, 0, u")", texts::kElementDefaultFontSpec,
                                u"36");
  measure(*mark);
  hub_->setStrokeWidth(2.0f);
  mark->drawMark(*hub_, 100.0f, 50.0f, false);

  surface_->clear();
  mark->drawGlyph(*hub_, 300.0f + mark->leftWidth, 400.0f, 0.0f, false, true);
  const std::vector<Call> expected = drawings();
  surface_->clear();
  hub_->setStrokeWidth(9.0f);
  mark->redraw(*hub_, true, 300.0f, 400.0f);
  const std::vector<Call> replayed = drawings();
  ASSERT_EQ(replayed.size(), expected.size());
  ASSERT_EQ(replayed.size(), 1u) << "the glyph without its links";
  EXPECT_EQ(replayed[0].path, expected[0].path);
  EXPECT_EQ(hub_->strokeWidth(), 2.0f);

  // A stroke width that does not read keeps the hub's; a position that does not read
  // replays nothing.
  const Text good = mark->drawKey();
  mark->setDrawKey(CommonUtil::replaceAll(good, u",2.0", u",thin"));
  hub_->setStrokeWidth(9.0f);
  surface_->clear();
  mark->paintAtOrigin(*hub_);
  EXPECT_EQ(drawings().size(), 1u);
  EXPECT_EQ(hub_->strokeWidth(), 9.0f);
  mark->setDrawKey(CommonUtil::replaceAll(good, u"100.0", u"left"));
  surface_->clear();
  mark->paintAtOrigin(*hub_);
  EXPECT_TRUE(drawings().empty());
}

TEST_F(MarkDrawingTest, APlaceholderMarkReplaysAsAMagentaBoxWhereItGoes) {
  auto mark = makePart(4, texts::kEmptyMarkText);
  measure(*mark);
  mark->bounds.set(100.0f, 50.0f, 120.0f, 80.0f);
  mark->drawMark(*hub_, 100.0f, 50.0f, false);
  surface_->clear();
  mark->redraw(*hub_, true, 300.0f, 400.0f);
  const std::vector<Call> boxes = surface_->calls(Call::Kind::StrokeRect);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].color, MarkerBox::kReplayMagenta);
  EXPECT_EQ(boxes[0].args, (std::vector<double>{300.0 + mark->leftWidth, 400.0, 20.0, 30.0}));
}

// ---- Chord diagrams --------------------------------------------------------------------

class DiagramDrawingTest : public test_support::ElementDrawingTest {
 protected:
  // A diagram of the text, measured on the row, drawn at (100, 50). At size 36 a six-string
  // diagram is 6 x 18 wide with 5 rows: strings 21.6 apart, frets 25.8 apart.
  std::unique_ptr<ElementPainter> draw(TextView text, int rowType = 0, int level = 0) {
    auto diagram = makePart(10, text);
    diagram->level = level;
    measure(*diagram, rowType);
    diagram->setGlyphText(Text(text));
    diagram->drawDiagram(*hub_, 100.0f, 50.0f, rowType);
    return diagram;
  }
  // Upright bands: the string segments.
  std::size_t segmentCount() const {
    std::size_t count = 0;
    for (const Call& call : surface_->calls(Call::Kind::FillPath)) {
      const RectF box = *call.path.bounds();
      if (box.width() <= 1.0f && box.height() > 2.0f) ++count;
    }
    return count;
  }
  // Filled rectangles thicker than the nut: barres.
  std::vector<Call> barres() const {
    std::vector<Call> out;
    for (const Call& call : surface_->calls(Call::Kind::FillRect)) {
      if (call.args[3] > 3.0) out.push_back(call);
    }
    return out;
  }

  static constexpr float kStringStep = 21.6f;
  static constexpr float kFretStep = 25.8f;
  // The grid's top line: 2.5 font heights below the top.
  static constexpr float kGridTop = 50.0f + 2.5f * 21.0f;
};

TEST_F(DiagramDrawingTest, WithoutRowsOrFretsOnlyTheNameIsDrawn) {
  struct Case {
    const char16_t* text;
    int accidental;
    float nameWidth;
  };
  const Case cases[] = {
      {u"C", 0, 18.0f},              // no frets text
      {u"C=X 3 2 0 1 0", 1, 18.0f},  // no rows
      {u"C=1 2 3", 0, 18.0f},        // a frets text of five characters
      {u"Am@2=", 0, 36.0f},          // only the name before the separator
      {u"@m=", 0, 36.0f},            // ... when it comes after the first character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    auto diagram = makePart(10, c.text);
    diagram->accidental = c.accidental;
    measure(*diagram);
    diagram->setGlyphText(c.text);
    diagram->mainWidth = 108.0f;
    diagram->drawDiagram(*hub_, 100.0f, 50.0f, 0);
    const std::vector<Call> drawn = drawings();
    ASSERT_EQ(drawn.size(), 1u);
    const RectF name = *drawn[0].path.bounds();
    // Centred over the diagram, its baseline a font height below the top.
    EXPECT_NEAR(name.left, 100.0f + (108.0f - c.nameWidth) / 2.0f + kInset, 1e-3);
    EXPECT_NEAR(name.width(), c.nameWidth - 2.0f * kInset, 1e-3);
    EXPECT_EQ(name.bottom, 71.0f);
    surface_->clear();
  }
}

TEST_F(DiagramDrawingTest, AChordUpTheNeckShowsItsBaseFretAndABarre) {
  // Base fret 7: the label stands left of row 1, the top line is a plain line, a barre spans
  // all six strings in row 1; strings 1 and 2 get dots in row 3, string 3 in row 2.
  draw(u"B=7 9 9 8 7 7");
  EXPECT_EQ(surface_->count(Call::Kind::FillRect), 1u) << "the barre, and no nut";
  const std::vector<Call> bars = barres();
  ASSERT_EQ(bars.size(), 1u);
  const float barTop = kGridTop + (kFretStep - kFretStep / 4.0f) / 2.0f;
  EXPECT_EQ(bars[0].args[0], static_cast<double>(numbers::roundToInt(100.0f - kStringStep / 2.0f)));
  EXPECT_EQ(bars[0].args[1], static_cast<double>(numbers::roundToInt(barTop)));
  EXPECT_EQ(bars[0].args[0] + bars[0].args[2],
            static_cast<double>(numbers::roundToInt(100.0f + 5.0f * kStringStep + kStringStep / 2.0f)));

  // The glyphs: the name, the label, then the markers string by string. Markers fill 0.8 of
  // a cell (font size 34.56, height 21) and stand in the middle of their row.
  const std::vector<RectF> glyphs = glyphBoxes();
  ASSERT_EQ(glyphs.size(), 5u);
  const float rowMiddle = kGridTop + 21.0f + (kFretStep - 21.0f) / 2.0f;
  EXPECT_LT(glyphs[1].right, 100.0f) << "the label stands left of the grid";
  EXPECT_NEAR(glyphs[1].bottom, rowMiddle, 0.5f);
  struct Marker {
    int string;
    int row;
  };
  const Marker markers[] = {{1, 3}, {2, 3}, {3, 2}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(markers[i].string);
    const RectF& glyph = glyphs[i + 2];
    EXPECT_NEAR((glyph.left + glyph.right) / 2.0f, 100.0f + markers[i].string * kStringStep, 1.0f);
    // The baseline is rounded to a whole unit.
    EXPECT_NEAR(glyph.bottom, rowMiddle + (markers[i].row - 1) * kFretStep, 0.5f);
  }
}

TEST_F(DiagramDrawingTest, TheLevelChoosesFourOrSixStringsWhateverTheRow) {
  struct Case {
    int rowType;
    int level;
    std::size_t strings;
  };
  const Case cases[] = {{0, 0, 6}, {-2, 0, 4}, {0, -2, 4}, {-2, -1, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rowType << " " << c.level);
    // Every string fretted at 1: a barre, no markers, and every segment of rows 1 to 5.
    draw(u"D=1 1 1 1 1 1", c.rowType, c.level);
    EXPECT_EQ(segmentCount(), 5u * c.strings);
    surface_->clear();
  }
}

TEST_F(DiagramDrawingTest, OpenMutedAndUnreadableStrings) {
  // String 0's word is neither a fret nor the mute word: no marker, only its segments; the
  // muted string shows the mute glyph, the open ones the open glyph, all above the grid.
  draw(u"C=XX X 0 0 0 0");
  EXPECT_EQ(segmentCount(), 30u);
  const std::vector<RectF> glyphs = glyphBoxes();
  ASSERT_EQ(glyphs.size(), 6u) << "the name and five markers";
  const float rowZeroMiddle = kGridTop - kFretStep + 21.0f + (kFretStep - 21.0f) / 2.0f;
  for (int s = 1; s < 6; ++s) {
    SCOPED_TRACE(s);
    const RectF& glyph = glyphs[static_cast<std::size_t>(s)];
    EXPECT_NEAR((glyph.left + glyph.right) / 2.0f, 100.0f + s * kStringStep, 1.0f);
    EXPECT_NEAR(glyph.bottom, rowZeroMiddle, 0.5f);
  }
}

TEST_F(DiagramDrawingTest, ABarreNeedsTheWholeNeckAndNoLowerString) {
  struct Case {
    const char16_t* text;
    float left;  // string of the barre's left end, -1 for no barre
    float right;
  };
  const Case cases[] = {
      {u"F=1 3 3 2 1 1", 0.0f, 5.0f},   {u"F=0 1 1 1 1 1", -1.0f, 0.0f},  // the open string lies lower
      {u"F=0 1b 1 1 1 1", 1.0f, 5.0f},                                    // the barre word asks for it anyway
      {u"F=1n 3 3 2 1 1", -1.0f, 0.0f},                                   // the no-barre word refuses it
      {u"F=3 3 2 4 5 3", -1.0f, 0.0f},  // a string lower than the outer ones
      {u"F=X 3 3 3 3 3", -1.0f, 0.0f},  // not from the first string
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    draw(c.text);
    const std::vector<Call> bars = barres();
    ASSERT_EQ(bars.size(), c.left < 0.0f ? 0u : 1u);
    if (!bars.empty()) {
      EXPECT_EQ(bars[0].args[0], static_cast<double>(numbers::roundToInt((100.0f + c.left * kStringStep) -
                                                                         kStringStep / 2.0f)));
      EXPECT_EQ(
          bars[0].args[0] + bars[0].args[2],
          static_cast<double>(numbers::roundToInt((100.0f + c.right * kStringStep) + kStringStep / 2.0f)));
    }
    surface_->clear();
  }
}

TEST_F(DiagramDrawingTest, FingerNumbersOnABarreStandOnWhiteDiscs) {
  hub_->setColor(0x000000);
  draw(u"F=1f1 3f3 3f4 2f2 1b 1");
  ASSERT_EQ(barres().size(), 1u);
  // String 0's finger on the barre: a white disc, then the number in the ink colour.
  const std::vector<Call> fills = surface_->calls(Call::Kind::FillPath);
  std::vector<Call> onBarre;
  for (const Call& call : fills) {
    const RectF box = *call.path.bounds();
    if (box.width() > 2.0f && std::abs((box.left + box.right) / 2.0f - 100.0f) < 2.0f)
      onBarre.push_back(call);
  }
  ASSERT_EQ(onBarre.size(), 2u);
  EXPECT_EQ(onBarre[0].color, argb::kWhite);
  EXPECT_EQ(onBarre[1].color, argb::kBlack);
  EXPECT_EQ(hub_->getColor(), argb::kBlack);
}

TEST(DiagramSymbols, FingeringNamesHaveGlyphs) {
  for (std::size_t i = 0; i < std::size(texts::kFingerNames); ++i) {
    EXPECT_EQ(ElementPainter::symbolGlyph(texts::kFingerNames[i]), texts::kFingerGlyphs[i]);
  }
  EXPECT_EQ(ElementPainter::symbolGlyph(u"b"), u"");
  EXPECT_EQ(ElementPainter::symbolGlyph(u""), u"");
}

}  // namespace
}  // namespace vexnor
