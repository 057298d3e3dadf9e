// Paired marks of a bar line: how rows open, continue and close marks, which records survive,
// and how each kind is drawn on a drawing context with fixed font metrics.
#include "layout/glyph_painter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_hub.h"
#include "graphics/graphics_texts.h"
#include "graphics/shape_paths.h"
#include "layout/layout_texts.h"
#include "platform/graphics/system_font_source.h"
#include "support/fixed_font_source.h"
#include "support/prerequisites.h"
#include "support/recording_surface.h"

namespace vexnor {
namespace {

using test_support::RecordedCall;
constexpr int kStart = GlyphPainter::kStartSide;
constexpr int kEnd = GlyphPainter::kEndSide;

// One row's mark kind on one side. Each row's mark box is 5 wide and 10 high, at x 100 on the
// start side and 200 on the end side, from y = 10 x row.
struct RowMark {
  int row;
  int side;
  int kind;
  bool visible = true;
};

struct MarkSummary {
  int kind;
  int side;
  int startRow;
  int endRow;
  int rowCount;
  bool operator==(const MarkSummary&) const = default;
};

std::ostream& operator<<(std::ostream& out, const MarkSummary& m) {
  return out << "{kind " << m.kind << ", side " << m.side << ", rows " << m.startRow << ".." << m.endRow
             << ", count " << m.rowCount << "}";
}

// Feeds the rows as the group's row scan does: the record made or changed is placed when its
// row is visible.
void feed(GlyphPainter& painter, const std::vector<RowMark>& rows) {
  for (const RowMark& r : rows) {
    const float x = r.side == kStart ? 100.0f : 200.0f;
    const float y = 10.0f * static_cast<float>(r.row);
    GlyphBox* mark = painter.openOrCloseMark(r.row, r.side, r.kind, x, y, x + 5.0f, y + 10.0f, r.visible);
    if (mark != nullptr && r.visible) mark->placed = true;
  }
}

std::vector<MarkSummary> summaries(const GlyphPainter& painter) {
  std::vector<MarkSummary> result;
  for (int i = 0; i < painter.getMarkCount(); ++i) {
    const GlyphBox& m = *painter.getMark(i);
    result.push_back({m.kind, m.side, m.startRow, m.endRow, m.rowCount});
  }
  return result;
}

TEST(GlyphPainterPairing, RowSequences) {
  struct Case {
    const char* name;
    std::vector<RowMark> rows;
    std::vector<MarkSummary> marks;
  };
  const std::vector<Case> cases = {
      {"open, continue, close on the start side",
       {{0, kStart, 1}, {1, kStart, 0}, {2, kStart, -1}},
       {{1, kStart, 0, 2, 3}}},
      // A continue on the end side extends the box but hands back no record, so it is not counted.
      {"open, continue, close on the end side",
       {{0, kEnd, 3}, {1, kEnd, 0}, {2, kEnd, -3}},
       {{3, kEnd, 0, 2, 2}}},
      {"hidden rows are not counted",
       {{0, kStart, 2}, {1, kStart, 0, false}, {2, kStart, -2}},
       {{2, kStart, 0, 2, 2}}},
      {"a close without an open mark reaches up from no row", {{0, kStart, -3}}, {{-3, kStart, -1, 0, 1}}},
      {"a close matches only the opposite kind",
       {{0, kStart, 1}, {1, kStart, -2}},
       {{1, kStart, 0, -1, 1}, {-2, kStart, -1, 1, 1}}},
      {"two open marks of one kind: the newer closes first, whichever side opened it",
       {{0, kStart, 1}, {1, kEnd, 1}, {2, kStart, -1}, {3, kStart, -1}},
       {{1, kStart, 0, 3, 2}, {1, kEnd, 1, 2, 2}}},
      {"a mark closed at row 0 is not matched again",
       {{0, kStart, 1}, {0, kEnd, -1}, {1, kStart, -1}},
       {{1, kStart, 0, 0, 2}, {-1, kStart, -1, 1, 1}}},
      {"a continue inside an open start-side bracket extends it and adds no record",
       {{0, kStart, 2}, {1, kStart, 0}, {2, kStart, 0}, {3, kStart, -2}},
       {{2, kStart, 0, 3, 4}}},
      {"a continue with nothing open is a one-row record",
       {{0, kStart, 0}, {1, kEnd, 0}},
       {{0, kStart, 0, 0, 1}}},
      // Closing the end-side mark from the start side leaves the start side's open mark open.
      {"a close from the other side frees only the mark it closes",
       {{0, kStart, 1}, {0, kEnd, 3}, {1, kStart, -3}, {2, kStart, 0}, {3, kStart, -1}},
       {{1, kStart, 0, 3, 3}, {3, kEnd, 0, 1, 2}}},
      {"a closed start-side mark is not extended by a later continue",
       {{0, kStart, 1}, {1, kEnd, -1}, {2, kStart, 0}},
       {{1, kStart, 0, 1, 2}, {0, kStart, 2, 2, 1}}},
  };
  for (const Case& c : cases) {
    GlyphPainter painter;
    feed(painter, c.rows);
    EXPECT_EQ(summaries(painter), c.marks) << c.name;
  }
}

TEST(GlyphPainterPairing, BoxesGrowWithTheVisibleRows) {
  GlyphPainter painter;
  // The first row is hidden: the box starts again at the first visible row.
  feed(painter, {{0, kStart, 1, false}, {1, kStart, 0}, {2, kStart, 0, false}, {3, kStart, -1}});
  // The end side: a visible continue moves the bottom, a hidden one leaves it.
  feed(painter, {{0, kEnd, 4}, {1, kEnd, 0}, {2, kEnd, 0, false}});
  ASSERT_EQ(painter.getMarkCount(), 2);
  const BoxValue& start = painter.getMark(0)->box;
  EXPECT_EQ((std::vector<float>{start.x1, start.y1, start.x2, start.y2}),
            (std::vector<float>{100, 10, 105, 40}));
  const BoxValue& end = painter.getMark(1)->box;
  EXPECT_EQ((std::vector<float>{end.x1, end.y1, end.x2, end.y2}), (std::vector<float>{200, 0, 205, 20}));
  EXPECT_TRUE(end.isSet);
}

TEST(GlyphPainterPairing, RowsOutsideThePageAndUnknownSidesAreNotMarked) {
  GlyphPainter painter;
  // A row box above the page or of no height adds no row to the count.
  GlyphBox* mark = painter.openOrCloseMark(0, kStart, 1, 0, -5, 5, 5, true);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->rowCount, 0);
  painter.openOrCloseMark(1, kStart, 0, 0, 20, 5, 20, true);
  EXPECT_EQ(mark->rowCount, 0);
  // Side 0 would mark the record for removal; no side but start or end makes a record.
  EXPECT_EQ(painter.openOrCloseMark(2, 0, 1, 0, 0, 5, 5, true), nullptr);
  EXPECT_EQ(painter.openOrCloseMark(2, 3, 1, 0, 0, 5, 5, true), nullptr);
  EXPECT_EQ(painter.getMarkCount(), 1);
}

TEST(GlyphPainterPairing, ClearForgetsTheOpenMarks) {
  GlyphPainter painter;
  feed(painter, {{0, kStart, 1}, {0, kEnd, 2}});
  painter.clear();
  EXPECT_EQ(painter.getMarkCount(), 0);
  EXPECT_EQ(painter.getMark(0), nullptr);
  // Nothing is open any more: a continue makes its own record, a close finds nothing.
  feed(painter, {{1, kStart, 0}, {1, kEnd, 0}, {2, kStart, -1}});
  EXPECT_EQ(summaries(painter), (std::vector<MarkSummary>{{0, kStart, 1, 1, 1}, {-1, kStart, -1, 2, 1}}));
}

// A bracket over rows 0 to 4 whose inner brace closes at row 2, so that row 3 is a continue
// with no open mark; row 6 lies after the bracket; the end side has a bracket over rows 5 to 7.
void feedCoveredRows(GlyphPainter& painter) {
  feed(painter, {{0, kStart, 1},
                 {1, kStart, 3},
                 {2, kStart, -3},
                 {3, kStart, 0},
                 {4, kStart, -1},
                 {5, kEnd, 2},
                 {6, kStart, 0},
                 {7, kEnd, -2}});
}

TEST(GlyphPainterCovering, DropCoveredMarksRemovesContinuesInsideStartSideMarks) {
  GlyphPainter painter;
  feedCoveredRows(painter);
  ASSERT_EQ(painter.getMarkCount(), 5);
  painter.dropCoveredMarks();
  EXPECT_EQ(summaries(painter),
            (std::vector<MarkSummary>{
                {1, kStart, 0, 4, 2}, {3, kStart, 1, 2, 2}, {2, kEnd, 5, 7, 2}, {0, kStart, 6, 6, 1}}));
}

TEST(GlyphPainterCovering, DropCoveredMarksKeepsContinuesBesideEndSideAndOpenMarks) {
  GlyphPainter painter;
  // The end-side bracket and the still open start-side bracket cover nothing.
  feed(painter, {{0, kEnd, 1}, {1, kStart, 0}, {2, kEnd, -1}, {3, kStart, 2}});
  GlyphBox* lone = painter.getMark(1);
  ASSERT_NE(lone, nullptr);
  painter.dropCoveredMarks();
  EXPECT_EQ(painter.getMarkCount(), 3);
  EXPECT_EQ(painter.getMark(1), lone);
}

TEST(GlyphPainterCovering, IsCoveredRow) {
  GlyphPainter painter;
  feedCoveredRows(painter);
  // Rows 0..4 under the start-side bracket; the end-side bracket over 5..7 covers nothing.
  const std::vector<std::pair<int, bool>> rows = {{-1, false}, {0, true},  {3, true}, {4, true},
                                                  {5, false},  {6, false}, {7, false}};
  for (const auto& [row, covered] : rows) EXPECT_EQ(painter.isCoveredRow(row), covered) << "row " << row;
  // A close without an open mark reaches up from no row, so it covers every row above it.
  feed(painter, {{9, kStart, -4}});
  EXPECT_TRUE(painter.isCoveredRow(6));
  EXPECT_FALSE(painter.isCoveredRow(10));
}

// ---- Drawing -----------------------------------------------------------------
// Fixed metrics: a glyph of advance a (thousandths of the size) is outlined as the rectangle
// from 0.05 to a - 0.05 of the size across and from the baseline up 0.7 of it. The four end
// glyphs get advances of their own so that each can be told apart by its outline.
// The placement is checked with these metrics as they stand: the symbol font has no music
// fallback, so the glyph map's rows that fit the real bracket ends to the bar do not apply
// (bracket_picture_test checks those on the shipped font).

class GlyphPainterDrawing : public ::testing::Test {
 protected:
  GlyphPainterDrawing() {
    metrics_.advances[U'\uE003'] = 500.0f;  // 18 wide at size 36
    metrics_.advances[U'\uE004'] = 600.0f;
    metrics_.advances[U'\uE005'] = 250.0f;  // 9 wide at size 36
    metrics_.advances[U'\uE006'] = 750.0f;
    build();
  }
  // A new hub whose faces have the metrics as they are now.
  void build() {
    hub_.reset();
    registry_.reset();
    fonts_ = std::make_unique<test_support::FixedFontSource>();
    fonts_->metrics = metrics_;
    fonts_->musicFallback = false;
    registry_ = std::make_unique<FontRegistry>(FontFolder(u"/nonexistent/"), *fonts_);
    hub_ = std::make_unique<GraphicsHub>(*registry_);
    auto surface = std::make_unique<test_support::RecordingSurface>();
    surface_ = surface.get();
    hub_->attachTarget(GraphicsHub::kScreenTarget, std::move(surface));
  }

  // One placed mark of the kind over the box, with the row count.
  void addMark(int kind, float x1, float y1, float x2, float y2, int rowCount = 3) {
    GlyphBox* mark = painter_.openOrCloseMark(painter_.getMarkCount(), kStart, 0, x1, y1, x2, y2, false);
    mark->kind = kind;
    mark->rowCount = rowCount;
    mark->placed = true;
  }
  std::vector<RecordedCall::Kind> drawnKinds() const {
    std::vector<RecordedCall::Kind> kinds;
    for (const RecordedCall& call : surface_->drawings()) kinds.push_back(call.kind);
    return kinds;
  }
  // The outline box of a fixed glyph of advance `advance` at the size, origin (x, y).
  static RectF glyphBounds(float advance, float size, float x, float y) {
    return {x + 0.05f * size, y - 0.7f * size, x + (advance / 1000.0f - 0.05f) * size, y};
  }
  static void expectNear(const RectF& actual, const RectF& expected, const char* what) {
    EXPECT_NEAR(actual.left, expected.left, 1e-3) << what;
    EXPECT_NEAR(actual.top, expected.top, 1e-3) << what;
    EXPECT_NEAR(actual.right, expected.right, 1e-3) << what;
    EXPECT_NEAR(actual.bottom, expected.bottom, 1e-3) << what;
  }

  test_support::FixedMetrics metrics_;
  std::unique_ptr<test_support::FixedFontSource> fonts_;
  std::unique_ptr<FontRegistry> registry_;
  std::unique_ptr<GraphicsHub> hub_;
  test_support::RecordingSurface* surface_ = nullptr;
  GlyphPainter painter_;
};

TEST_F(GlyphPainterDrawing, BracketsScaleTheirEndGlyphsToTheBoxWidth) {
  using K = RecordedCall::Kind;
  struct Case {
    int kind;
    float topAdvance;
    float bottomAdvance;
    float size;  // box width 9 x 36 / width of the top glyph at 36
  };
  const Case cases[] = {{1, 500.0f, 600.0f, 18.0f}, {2, 250.0f, 750.0f, 36.0f}, {-2, 250.0f, 750.0f, 36.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    painter_.clear();
    surface_->clear();
    addMark(c.kind, 100.0f, 200.0f, 109.0f, 300.0f);
    painter_.drawAll(*hub_, 2.0f);
    EXPECT_EQ(painter_.markScale, 2.0f);
    ASSERT_EQ(drawnKinds(), (std::vector<K>{K::FillPath, K::FillRect, K::FillPath}));
    const std::vector<RecordedCall> calls = surface_->drawings();
    EXPECT_EQ(hub_->getFontSpec(), texts::kFontSymbol);
    EXPECT_EQ(hub_->getFontSize(), c.size);
    // The top glyph 3.5 scale units below the top, the bottom one 10 below the bottom.
    expectNear(*calls[0].path.bounds(), glyphBounds(c.topAdvance, c.size, 100.0f, 207.0f), "top glyph");
    EXPECT_EQ(calls[1].args, (std::vector<double>{100, 200, 9, 100}));
    expectNear(*calls[2].path.bounds(), glyphBounds(c.bottomAdvance, c.size, 100.0f, 320.0f), "bottom glyph");
  }
}

TEST_F(GlyphPainterDrawing, BracketWithoutAGlyphWidthDrawsOnlyItsBar) {
  metrics_.advances[U'\uE003'] = 0.0f;
  build();
  addMark(1, 100.0f, 200.0f, 109.0f, 300.0f);
  painter_.drawAll(*hub_, 1.0f);
  const std::vector<RecordedCall> calls = surface_->drawings();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, RecordedCall::Kind::FillRect);
  EXPECT_EQ(hub_->getFontSize(), 36.0f);
}

TEST_F(GlyphPainterDrawing, BracketOfNoWidthKeepsTheFontSize) {
  using K = RecordedCall::Kind;
  // A box of no width: the bar alone (a rectangle of no width); a reversed box: nothing.
  addMark(1, 100.0f, 200.0f, 100.0f, 300.0f);
  addMark(2, 100.0f, 200.0f, 90.0f, 300.0f);
  painter_.drawAll(*hub_, 1.0f);
  EXPECT_EQ(drawnKinds(), (std::vector<K>{K::FillRect}));
  EXPECT_EQ(hub_->getFontSize(), 36.0f);
}

TEST_F(GlyphPainterDrawing, DrawBracketSkipsAMissingGlyph) {
  using K = RecordedCall::Kind;
  GlyphPainter::drawBracket(*hub_, u"", texts::kBracketBottomGlyph, 1.0f, 100.0f, 200.0f, 118.0f, 300.0f);
  ASSERT_EQ(drawnKinds(), (std::vector<K>{K::FillRect, K::FillPath}));
  // Measured by the bottom glyph (21.6 wide at 36, rounded to 22).
  EXPECT_NEAR(hub_->getFontSize(), 18.0f * 36.0f / 22.0f, 1e-4);
  surface_->clear();
  GlyphPainter::drawBracket(*hub_, texts::kBracketTopGlyph, u"", 1.0f, 100.0f, 200.0f, 118.0f, 300.0f);
  EXPECT_EQ(drawnKinds(), (std::vector<K>{K::FillPath, K::FillRect}));
}

TEST_F(GlyphPainterDrawing, BraceBarAndSquareBracket) {
  addMark(3, 100.0f, 200.0f, 110.0f, 300.0f);
  addMark(4, 100.0f, 200.0f, 110.0f, 300.0f);
  addMark(400, 100.0f, 200.0f, 110.0f, 300.0f);
  addMark(7, 100.0f, 200.0f, 110.0f, 300.0f);  // no such kind: nothing
  painter_.drawAll(*hub_, 1.0f);
  const std::vector<RecordedCall> calls = surface_->drawings();
  ASSERT_EQ(calls.size(), 3u);
  // The brace reaches half the box width further left.
  EXPECT_EQ(calls[0].kind, RecordedCall::Kind::FillPath);
  EXPECT_EQ(calls[0].path, ShapePaths::brace(95.0f, 15.0f, 200.0f, 300.0f));
  EXPECT_EQ(calls[1].kind, RecordedCall::Kind::FillRect);
  EXPECT_EQ(calls[1].args, (std::vector<double>{100, 200, 10, 100}));
  // The square bracket's arms reach one box width past the box.
  EXPECT_EQ(calls[2].kind, RecordedCall::Kind::StrokePath);
  EXPECT_EQ(calls[2].path, ShapePaths::openBracket(100.0f, 200.0f, 120.0f, 300.0f));
}

TEST_F(GlyphPainterDrawing, OneRowMarkIsAPlainBarOnlyWhenItIsTheOnlyPlacedMark) {
  using K = RecordedCall::Kind;
  addMark(1, 100.0f, 200.0f, 109.0f, 210.0f, 1);
  painter_.drawAll(*hub_, 1.0f);
  EXPECT_EQ(drawnKinds(), (std::vector<K>{K::FillRect}));

  // Redrawn as the selected mark (n = 2) it keeps its brackets.
  surface_->clear();
  painter_.drawMark(*hub_, 0, 2);
  EXPECT_EQ(drawnKinds(), (std::vector<K>{K::FillPath, K::FillRect, K::FillPath}));

  // A second placed mark: neither is the only one.
  surface_->clear();
  addMark(400, 100.0f, 200.0f, 109.0f, 210.0f, 1);
  painter_.drawAll(*hub_, 1.0f);
  EXPECT_EQ(drawnKinds(), (std::vector<K>{K::FillPath, K::FillRect, K::FillPath, K::StrokePath}));

  // An unplaced mark is not counted and not drawn.
  surface_->clear();
  painter_.getMark(1)->placed = false;
  painter_.drawAll(*hub_, 1.0f);
  EXPECT_EQ(drawnKinds(), (std::vector<K>{K::FillRect}));
}

TEST_F(GlyphPainterDrawing, ContinueRecordsDrawOnlyInTheBarStyle) {
  for (const int style : {0, 3, 4, 5}) {
    painter_.clear();
    surface_->clear();
    painter_.groupStyle = style;
    addMark(0, 100.0f, 200.0f, 110.0f, 300.0f, 1);
    painter_.drawAll(*hub_, 1.0f);
    EXPECT_EQ(surface_->drawings().size(), style == GlyphPainter::kBarGroupStyle ? 1u : 0u) << style;
  }
}

TEST_F(GlyphPainterDrawing, NothingIsDrawnWhileDrawingIsOffOrOutOfRange) {
  for (const int kind : {1, 2, 3, 4, 400}) addMark(kind, 100.0f, 200.0f, 110.0f, 300.0f);
  hub_->setDrawingEnabled(false);
  painter_.drawAll(*hub_, 1.0f);
  EXPECT_TRUE(surface_->drawings().empty());
  hub_->setDrawingEnabled(true);
  painter_.drawMark(*hub_, -1, 1);
  painter_.drawMark(*hub_, painter_.getMarkCount(), 1);
  EXPECT_TRUE(surface_->drawings().empty());
}

TEST_F(GlyphPainterDrawing, OutlineModeStrokesGlyphsAndBar) {
  using K = RecordedCall::Kind;
  hub_->setPaintMode(1);
  addMark(1, 100.0f, 200.0f, 109.0f, 300.0f);
  painter_.drawAll(*hub_, 1.0f);
  EXPECT_EQ(drawnKinds(), (std::vector<K>{K::StrokePath, K::StrokeRect, K::StrokePath}));
}

// The end glyphs must be real glyphs of the shipped symbol font, not fallbacks.
TEST(GlyphPainterFont, EndGlyphsExistInTheSymbolFont) {
  const std::string path = std::string(VEXNOR_FONT_DIR) + "/bravura/bravura.otf";
  SystemFontSource source(VEXNOR_FONT_DIR);
  const FontFacePtr face = std::filesystem::is_regular_file(path) ? source.openFile(path) : nullptr;
  if (face == nullptr) {
    VEXNOR_MISSING_PREREQUISITE("Bravura missing from " VEXNOR_FONT_DIR " (scripts/fonts.sh installs it)");
  }
  for (const char16_t* glyph : {texts::kBracketTopGlyph, texts::kBracketBottomGlyph,
                                texts::kSecondBracketTopGlyph, texts::kSecondBracketBottomGlyph}) {
    const GlyphId id = face->glyphIndex(static_cast<char32_t>(glyph[0]));
    EXPECT_NE(id, 0u) << std::hex << static_cast<int>(glyph[0]);
    EXPECT_GT(face->advance(id), 0.0f) << std::hex << static_cast<int>(glyph[0]);
  }
}

}  // namespace
}  // namespace vexnor
