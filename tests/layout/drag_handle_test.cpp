/*
 * Takes a drag handle through its states and checks what it paints by reading the calls back from
 * a recording surface. A drag begins with beginDrag, may get a reference point, and moveTo then
 * places the box and takes the held keys. From these drawDragged chooses between guides, a
 * coordinate display and the element itself, with rulers depending on the ruler mode. The fixture
 * gives each label character its own glyph width, so labels can be decoded from bare outlines. A
 * second fixture adds real elements and compares a dragged drawing with a direct one.
 */
#include "layout/drag_handle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/common_util.h"
#include "foundation/modifier_keys.h"
#include "graphics/graphics_hub.h"
#include "layout/element_group.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "layout/shape_text_painter.h"
#include "layout/text_block.h"
#include "model/document_root_fixture.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "model/row_list_fixture.h"
#include "model/selection_list.h"
#include "model/span_shape_list.h"
#include "support/recording_surface.h"

namespace vexnor {
namespace {

using test_support::RecordedCall;
using Kind = RecordedCall::Kind;

// A level left at U takes no part in the position: at(U, U, U, U, U, 0) names shape 0 alone,
// without bar, row or event.
constexpr int U = PositionRecord::kUnset;
// The characters of the labels, told apart by their glyph widths: character i is
// (200 + 20 i) font units wide and, like every glyph of the fixed faces, 700 units high.
constexpr char16_t kLabelCharacters[] = u"0123456789.=XYm(), -E";

PositionRecord at(int bar, int row, int event = U, int part = U, int subPart = U, int shape = U,
                  int block = U) {
  PositionRecord p;
  // fromArray goes by place in the array, so this order must stay the same as that of the
  // parameters, with the text block last.
  const int levels[] = {bar, row, event, part, subPart, shape, block};
  p.fromArray(levels);
  return p;
}

// The default comparison is exact for each float, so the expected guides have to be met without
// any rounding difference.
struct Line {
  float x1, y1, x2, y2;
  bool operator==(const Line&) const = default;
};

struct Label {
  std::u16string text;
  float left;  // of the first glyph box
  float bottom;
};

// A drawLine band: move, the far end twice, across, back, close.
bool isLineBand(const VectorPath& path) {
  // Six verbs go with five points because the close carries none. The doubled far end tells a band
  // from another closed path of the same length.
  return path.verbs().size() == 6 && path.points().size() == 5 && path.points()[1] == path.points()[2];
}

class DragHandleTest : public test_support::WithDocumentRoot<test_support::RowListTest> {
 protected:
  static constexpr int kDpi = 254;  // ten pixels a millimetre
  static constexpr int kViewWidth = 400;
  static constexpr int kViewHeight = 300;
  static constexpr float kRulerWidth = 50.0f;  // 5 mm

  void SetUp() override {
    for (std::size_t i = 0; kLabelCharacters[i] != 0; ++i) {
      // The advance is 100 units more than the box width from which readRun decodes the same
      // character. For '3', at index 3, the advance is 360 and the box is 260 units wide.
      fonts_.metrics.advances[kLabelCharacters[i]] = 300.0f + 20.0f * static_cast<float>(i);
    }
    WithDocumentRoot::SetUp();
    auto surface = std::make_unique<test_support::RecordingSurface>();
    // The plain pointer has to be taken before the move into the hub, which leaves the unique_ptr
    // empty.
    surface_ = surface.get();
    hub_->attachTarget(GraphicsHub::kScreenTarget, std::move(surface));
    hub_->setFont(texts::kTextFontSpec);
    hub_->setFontSize(50.0f);
    state_->dpi = kDpi;
    state_->viewWidth = kViewWidth;
    state_->viewHeight = kViewHeight;
    state_->rulerMode = kNoRulers;
    selection_ = std::make_unique<SelectionList>(*root_, &spans_, blocks_);
    handle_ = std::make_unique<DragHandle>(*state_);
  }
  // The handle and the selection were built on the state, the document and the lists, so they go
  // first, in the reverse order of their making, while those still exist.
  void TearDown() override {
    handle_.reset();
    selection_.reset();
    spans_.clear();
    WithDocumentRoot::TearDown();
  }

  // A drag of the handle box (100, 50)-(140, 70) from its corner, moved to (x, y).
  void dragHandleBoxTo(float x, float y, TextView modifiers) {
    BoxValue box;
    box.set(100.0f, 50.0f, 140.0f, 70.0f);
    // The pointer goes down on the box's own corner with keep-offset on, so after the move the
    // corner lies exactly at (x, y). A move to (225, 135) gives the box (225, 135)-(265, 155),
    // whose centre is at x = 245.
    handle_->beginDrag(texts::kHandleKind, box, nullptr, 100.0f, true, 100.0f, 50.0f);
    handle_->setReference(100.0f, 50.0f);
    handle_->moveTo(x, y, modifiers);
  }
  // A single element at the position, its box (100, 50)-(140, 70) at zoom 100 grabbed at its
  // corner, moved to (x, y).
  void dragElementTo(const PositionRecord& position, float zoom, float x, float y, TextView modifiers) {
    BoxValue box;
    box.set(100.0f, 50.0f, 140.0f, 70.0f);
    // The box is given at zoom 100 and beginDrag scales it, but the pointer is in view pixels and
    // has to be scaled here. At zoom 200 the grab is at (200, 100), which is the corner of the
    // scaled box.
    const float f = zoom / 100.0f;
    handle_->beginDrag(u";part", box, &position, zoom, true, 100.0f * f, 50.0f * f);
    handle_->setReference(100.0f * f, 50.0f * f);
    handle_->moveTo(x, y, modifiers);
  }
  // Earlier calls are dropped first, so the readers below see this one draw alone. The result
  // tells whether a moved drag was handled: it is false before any move, even if rulers were
  // painted, and true for a moved element that no longer exists.
  bool draw(float displayScale = 100.0f, float zoom = 100.0f, int originX = 0, int originY = 0) {
    surface_->clear();
    return handle_->drawDragged(*hub_, *selection_, originX, originY, zoom, displayScale);
  }

  std::vector<Line> lines() const {
    std::vector<Line> out;
    for (const RecordedCall& call : surface_->calls(Kind::FillPath)) {
      if (!isLineBand(call.path)) continue;
      const auto& p = call.path.points();
      // Points 0 and 1 are the start and the first of the two equal far ends; the remaining points
      // only give the band its width.
      out.push_back({p[0].x, p[0].y, p[1].x, p[1].y});
    }
    return out;
  }
  // The glyph runs, read back from their glyph boxes.
  std::vector<Label> labels() const {
    std::vector<Label> out;
    for (const RecordedCall& call : surface_->calls(Kind::FillPath)) {
      if (isLineBand(call.path)) continue;
      // A path with a box whose width matches no label character gives no label and is left out
      // without failing the test.
      if (std::optional<Label> label = readRun(call.path)) out.push_back(*label);
    }
    return out;
  }
  std::vector<std::u16string> labelTexts() const {
    std::vector<std::u16string> out;
    for (const Label& label : labels()) out.push_back(label.text);
    return out;
  }
  static std::optional<Label> readRun(const VectorPath& path) {
    Label label{u"", 0.0f, 0.0f};
    const auto& verbs = path.verbs();
    const auto& points = path.points();
    // p indexes the points while v indexes the verbs. They run apart because a verb can carry more
    // or fewer points than one, so p advances by each verb's own count.
    std::size_t p = 0;
    for (std::size_t v = 0; v < verbs.size(); ++v) {
      if (verbs[v] != VectorPath::Verb::Move) {
        p += static_cast<std::size_t>(VectorPath::pointCount(verbs[v]));
        continue;
      }
      // One glyph box: the move and the three lines after it.
      float left = points[p].x, right = left, top = points[p].y, bottom = top;
      // The second bound keeps a path that ends soon after a move from being read past its last
      // point.
      for (std::size_t k = p; k < p + 4 && k < points.size(); ++k) {
        left = std::min(left, points[k].x);
        right = std::max(right, points[k].x);
        top = std::min(top, points[k].y);
        bottom = std::max(bottom, points[k].y);
      }
      // The box height stands for 700 font units at any font size, so each glyph brings its own
      // scale. A box 35 pixels high gives 20 units a pixel; if it is 13 pixels wide, that is 260
      // units, and (260 - 200) / 20 is index 3, the character '3'.
      const float unitsPerPixel = 700.0f / (bottom - top);
      const int index = static_cast<int>(std::lround(((right - left) * unitsPerPixel - 200.0f) / 20.0f));
      if (index < 0 || index >= static_cast<int>(std::char_traits<char16_t>::length(kLabelCharacters))) {
        return std::nullopt;
      }
      if (label.text.empty()) {
        label.left = left;
        label.bottom = bottom;
      }
      label.text.push_back(kLabelCharacters[index]);
      // Only the move's own point is passed here. The lines of the box advance p in later turns of
      // the loop.
      p += 1;
    }
    if (label.text.empty()) return std::nullopt;
    return label;
  }

  // In this mode drawDragged paints no rulers, so tests that count lines see only guides. The
  // ruler tests set another mode or call drawRulers themselves.
  static constexpr int kNoRulers = 2;

  SpanShapeList spans_;
  std::unique_ptr<SelectionList> selection_;
  std::unique_ptr<DragHandle> handle_;
  // Borrowed: the hub owns the surface from attachTarget on, so the pointer must not be used after
  // the hub lets go of its target.
  test_support::RecordingSurface* surface_ = nullptr;
};

// ---- The drag state ----

TEST_F(DragHandleTest, AHandleNeverMovedDrawsOnlyTheRulersOfRulerModeOne) {
  struct Case {
    int rulerMode;
    bool begun;
    float rulerWidth;
  };
  for (const Case& c : {Case{0, false, 0.0f}, Case{0, true, 0.0f}, Case{1, false, kRulerWidth},
                        Case{1, true, kRulerWidth}, Case{2, true, 0.0f}}) {
    SCOPED_TRACE(c.rulerMode);
    // The handle is shared by the cases, so a drag begun in the one before has to be ended first.
    handle_->clear();
    if (c.begun)
      handle_->beginDrag(texts::kHandleKind, BoxValue().set(0, 0, 10, 10), nullptr, 100.0f, true, 5, 5);
    state_->rulerMode = c.rulerMode;
    // Neither 0 nor 50, so both expected widths can only come from the draw itself writing the
    // state.
    state_->rulerWidth = 7.0f;
    EXPECT_FALSE(draw());
    EXPECT_EQ(state_->rulerWidth, c.rulerWidth);
    EXPECT_EQ(surface_->drawings().empty(), c.rulerMode != 1);
  }
}

TEST_F(DragHandleTest, BeginScalesTheBoxByTheZoomAndAMoveCarriesItToThePointer) {
  const PositionRecord grabbed = at(2, 1, 3, 0);
  // Zoom 200 doubles the box to (20, 40)-(60, 120), 40 by 80 in view pixels. The pointer starts at
  // (25, 45), inside the box and not at its corner, which is what makes the missing keep-offset
  // visible.
  handle_->beginDrag(u";part", BoxValue().set(10, 20, 30, 60), &grabbed, 200.0f, false, 25.0f, 45.0f);
  EXPECT_FALSE(handle_->isIdle());
  EXPECT_EQ(handle_->getBox().x1, 20.0f);
  EXPECT_EQ(handle_->getBox().y2, 120.0f);
  EXPECT_EQ(handle_->getPosition().toText(), grabbed.toText());

  // Without keep-offset the corner lands on the pointer; the size stays.
  handle_->setReference(5.0f, 15.0f);
  handle_->moveTo(100.0f, 80.0f, u"");
  const BoxValue& box = handle_->getBox();
  EXPECT_EQ((std::vector<float>{box.x1, box.y1, box.x2, box.y2}), (std::vector<float>{100, 80, 140, 160}));
  // The drag is counted from where the pointer went down, 100 - 25 = 75 and 80 - 45 = 35. The
  // distance is counted from the reference point, 100 - 5 = 95 and 80 - 15 = 65.
  EXPECT_EQ(handle_->getDragX(), 75.0f);
  EXPECT_EQ(handle_->getDragY(), 35.0f);
  EXPECT_EQ(handle_->getDistanceX(), 95.0f);
  EXPECT_EQ(handle_->getPointerX(), 100.0f);
  EXPECT_EQ(handle_->getPointerY(), 80.0f);

  // Clearing ends the drag; position, box and distances stay for the release to read, and a
  // drag without a position keeps them too.
  handle_->clear();
  EXPECT_TRUE(handle_->isIdle());
  EXPECT_FALSE(handle_->isMoved());
  EXPECT_EQ(handle_->getBox().x1, 100.0f);
  EXPECT_EQ(handle_->getDistanceY(), 65.0f);
  handle_->beginDrag(texts::kHandleKind, BoxValue().set(0, 0, 1, 1), nullptr, 100.0f, true, 0.0f, 0.0f);
  EXPECT_EQ(handle_->getPosition().toText(), grabbed.toText());
  // The new drag has replaced the kind although it brought no position, so after such a start the
  // handle holds the new kind beside the older position.
  EXPECT_TRUE(handle_->isSameElement(texts::kHandleKind));
  EXPECT_FALSE(handle_->isSameElement(u";part"));
}

TEST_F(DragHandleTest, WithKeepOffsetTheBoxMovesAsThePointerDoes) {
  handle_->beginDrag(u";part", BoxValue().set(10, 20, 30, 60), nullptr, 100.0f, true, 15.0f, 25.0f);
  // The pointer goes 10 right and 5 down and the box does the same. Without the offset its corner
  // would jump to (25, 30).
  handle_->moveTo(25.0f, 30.0f, u"");
  const BoxValue& box = handle_->getBox();
  EXPECT_EQ((std::vector<float>{box.x1, box.y1, box.x2, box.y2}), (std::vector<float>{20, 25, 40, 65}));
  // A second move is measured from the start again.
  handle_->moveTo(15.0f, 25.0f, u"");
  EXPECT_EQ(handle_->getBox().x1, 10.0f);
  EXPECT_EQ(handle_->getBox().y2, 60.0f);
}

TEST_F(DragHandleTest, ScaledOffsetIsTheVerticalDragAtZoom100InPercentOfTheHandleScale) {
  handle_->beginDrag(texts::kHandleKind, BoxValue().set(0, 0, 10, 10), nullptr, 200.0f, true, 0.0f, 0.0f);
  handle_->moveTo(0.0f, 10.0f, u"");
  struct Case {
    float handleScale;
    float zoom;
    float offset;
  };
  // The drag is 10 pixels. At zoom 200 that is 5 at zoom 100, and 5 of a handle scale of 50 is 10
  // percent; at zoom 100 it is 20 percent. A zero scale or a zero zoom would be a divisor here,
  // and both answer 0.
  for (const Case& c : {Case{50.0f, 200.0f, 10.0f}, Case{50.0f, 100.0f, 20.0f}, Case{0.0f, 200.0f, 0.0f},
                        Case{50.0f, 0.0f, 0.0f}}) {
    handle_->handleScale = c.handleScale;
    EXPECT_EQ(handle_->getScaledOffset(c.zoom), c.offset) << c.handleScale << " " << c.zoom;
  }
}

// ---- Guides, coordinates and the free kind follow the held keys ----

TEST_F(DragHandleTest, EveryCombinationOfKeysChoosesGuideCoordinatesAndFreeKind) {
  // Running through all the codes shows that the other keys change nothing, alone or together. For
  // the handle box alt alone decides and turns the guide upright; for an element ctrl alone
  // decides and swaps the element for coordinates.
  for (int codes = 0; codes <= ModifierKeys::kAllKeys; ++codes) {
    const Text modifiers = ModifierKeys::fromCodes(codes).toText();
    const bool alt = (codes & ModifierKeys::kAlt) != 0;
    const bool ctrl = (codes & ModifierKeys::kCtrl) != 0;
    SCOPED_TRACE(codes);

    dragHandleBoxTo(225.0f, 135.0f, modifiers);
    ASSERT_TRUE(draw());
    EXPECT_FALSE(handle_->isFreeKind());
    // The upright guide runs through the middle of the box, 225 + 20 = 245, and the level one
    // along its top at 135. The labels give the way from the reference point (100, 50) instead:
    // 125 pixels are 12.5 mm and 85 pixels are 8.5 mm.
    const Line guide = alt ? Line{245, 0, 245, kViewHeight} : Line{0, 135, kViewWidth, 135};
    EXPECT_EQ(lines(), std::vector<Line>{guide});
    EXPECT_EQ(labelTexts(), std::vector<std::u16string>{alt ? u"X=12.5mm" : u"Y=8.5mm"});

    // The document has no bar 9, so the element itself paints nothing and the lines and labels
    // counted below can only belong to the coordinate display.
    const PositionRecord missing = at(9, 0, 0);
    dragElementTo(missing, 100.0f, 225.0f, 135.0f, modifiers);
    ASSERT_TRUE(draw());
    EXPECT_EQ(handle_->isFreeKind(), !ctrl);
    EXPECT_EQ(lines().size(), ctrl ? 2u : 0u);
    EXPECT_EQ(labels().size(), ctrl ? 1u : 0u);
  }
}

TEST_F(DragHandleTest, GuideLabelsShowThePageDistanceAndCoordinatesTheScreenDistance) {
  struct Case {
    float displayScale;
    const char16_t* vertical;
    const char16_t* horizontal;
  };
  // The guide label is divided by the display scale: 125 pixels are 12.5 mm at 100 percent, 6.25
  // mm at 200 and 25.0 mm at 50. The coordinate display leaves the scale out and reads (12.5, 8.5)
  // in all three cases.
  for (const Case& c : {Case{100.0f, u"X=12.5mm", u"Y=8.5mm"}, Case{200.0f, u"X=6.25mm", u"Y=4.25mm"},
                        Case{50.0f, u"X=25.0mm", u"Y=17.0mm"}}) {
    SCOPED_TRACE(c.displayScale);
    dragHandleBoxTo(225.0f, 135.0f, u"8");
    ASSERT_TRUE(draw(c.displayScale));
    ASSERT_EQ(labels().size(), 1u);
    EXPECT_EQ(labels()[0].text, c.vertical);
    dragHandleBoxTo(225.0f, 135.0f, u"");
    ASSERT_TRUE(draw(c.displayScale));
    EXPECT_EQ(labelTexts(), std::vector<std::u16string>{c.horizontal});

    // The coordinates display crosses its guides at the box's top and centre.
    dragElementTo(at(9, 0, 0), 100.0f, 225.0f, 135.0f, u"2");
    ASSERT_TRUE(draw(c.displayScale));
    EXPECT_EQ(lines(), (std::vector<Line>{{0, 135, kViewWidth, 135}, {245, 0, 245, kViewHeight}}));
    EXPECT_EQ(labelTexts(), std::vector<std::u16string>{u"(12.5, 8.5) mm"});
  }
}

TEST_F(DragHandleTest, ADisplayScaleOfNoSizeDrawsTheGuideWithoutALabel) {
  // The guide is placed in pixels and needs no scale, so it stays; only the label would have to
  // divide by it. NaN is listed apart because it compares false with everything, so a plain test
  // for zero or less would let it through.
  for (float displayScale : {0.0f, -100.0f, std::numeric_limits<float>::quiet_NaN()}) {
    dragHandleBoxTo(225.0f, 135.0f, u"");
    ASSERT_TRUE(draw(displayScale));
    EXPECT_EQ(lines().size(), 1u) << displayScale;
    EXPECT_TRUE(labels().empty()) << displayScale;
  }
}

TEST_F(DragHandleTest, RulerModeZeroShowsTheRulersOnlyWithGuidesOrCoordinates) {
  state_->rulerMode = 0;
  struct Case {
    bool handle;
    const char16_t* modifiers;
    float rulerWidth;
  };
  // A dragged handle has a guide whatever keys are held, so it brings the rulers in both rows. An
  // element does so only with the coordinate display, and without keys it resets the width to 0.
  for (const Case& c : {Case{true, u"", kRulerWidth}, Case{true, u"8", kRulerWidth},
                        Case{false, u"2", kRulerWidth}, Case{false, u"", 0.0f}}) {
    SCOPED_TRACE(toUtf8(c.modifiers));
    if (c.handle) {
      dragHandleBoxTo(225.0f, 135.0f, c.modifiers);
    } else {
      dragElementTo(at(9, 0, 0), 100.0f, 225.0f, 135.0f, c.modifiers);
    }
    ASSERT_TRUE(draw());
    EXPECT_EQ(state_->rulerWidth, c.rulerWidth);
  }
}

// ---- The dragged element ----

class DraggedElementTest : public DragHandleTest {
 protected:
  // Builds one of each thing that can be dragged: an event in bar 0, a text block and a span shape
  // at index 0. The tests reach them by position, as the drag does.
  void SetUp() override {
    DragHandleTest::SetUp();
    rows_.insertDefaultItem(ElementBuilder::kAppend, blocks_);
    ElementOps& bar = *root_->getPart(root_->insertPart(ElementReader::kAppend, u"4/4"));
    ASSERT_NE(bar.addNodeDefault(0, ElementOps::kAppend, 0, 0, 0, 0, 0, u"5", Text(), rows_), nullptr);
    part_ = root_->resolveElement(&eventPosition_);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use part_
    // without a check of their own.
    ASSERT_NE(part_, nullptr);
    part_->bounds.set(0.0f, 0.0f, 20.0f, 10.0f);

    blockIndex_ = blocks_.insertDefaultBlock(TextBlockList::kAppend);
    blocks_.at(blockIndex_)->mainText = u"00";

    ShapeDrawing shape;
    shape.kind = ShapeTextPainter::kBracketKind;
    shape.startBar = 0;
    shape.endBar = 0;
    shape.x1 = 0.0f;
    shape.y1 = 0.0f;
    shape.x2 = 60.0f;
    shape.y2 = 10.0f;
    shape.bow = 8.0f;
    shape.size = 36.0f;
    shape.fontSpec = texts::kTextFontSpec;
    ShapeTextPainter* painter =
        spans_.addShape(*root_, 7, at(0, 0, 0), at(0, 0, 0), 0.0f, 0.0f, 60.0f, 10.0f);
    ASSERT_NE(painter, nullptr);
    // The ShapeDrawing lives only in this method. Later draws go through drawFromFields, which is
    // given just a place, so the painter must have its data from this one layout.
    painter->layoutAndDraw(*hub_, shape);
  }

  // What drawing the element straight at the place gives, at the zoom.
  std::vector<VectorPath> drawnDirectly(float zoom, float x, float y, const PositionRecord& p) {
    // This wipes what the surface has recorded, so a caller that wants to compare with an earlier
    // draw must copy its paths out first.
    surface_->clear();
    hub_->setZoom(zoom);
    hub_->setPaintMode(0);
    // The block is asked for first, then the shape, and whatever is left counts as the part. This
    // relies on an unset index being below zero.
    if (p.textBlockIndex >= 0) {
      blocks_.at(p.textBlockIndex)->drawContent(*hub_, x, y, true);
    } else if (p.shapeIndex >= 0) {
      spans_.getShape(p.shapeIndex)->drawFromFields(*hub_, true, x, y);
    } else {
      part_->redraw(*hub_, true, x, y);
    }
    hub_->undoZoom();
    return paths();
  }
  // Brings each drawing call to one form, an outline in surface coordinates, so that two draws
  // compare equal when they reach the same place through different transforms. Colours are
  // dropped, and a stroked rectangle looks the same as a filled one.
  std::vector<VectorPath> paths() const {
    std::vector<VectorPath> out;
    for (const RecordedCall& call : surface_->drawings()) {
      VectorPath path = call.path;
      if (call.kind == Kind::StrokeRect || call.kind == Kind::FillRect) {
        path = VectorPath::rectangle(static_cast<float>(call.args[0]), static_cast<float>(call.args[1]),
                                     static_cast<float>(call.args[2]), static_cast<float>(call.args[3]));
      }
      out.push_back(path.transformed(call.transform));
    }
    return out;
  }

  const PositionRecord eventPosition_ = at(0, 0, 0);
  int blockIndex_ = 0;
  ElementPainter* part_ = nullptr;
};

TEST_F(DraggedElementTest, TheElementOfEachLevelIsDrawnAtThePointerAtTheViewZoom) {
  struct Case {
    const char* what;
    PositionRecord position;
  };
  for (const Case& c : {Case{"text block", at(U, U, U, U, U, U, blockIndex_)},
                        Case{"span shape", at(U, U, U, U, U, 0)}, Case{"part", at(0, 0, 0)}}) {
    for (float zoom : {100.0f, 200.0f}) {
      SCOPED_TRACE(std::string(c.what) + " " + std::to_string(zoom));
      const float f = zoom / 100.0f;
      dragElementTo(c.position, zoom, 250.0f, 140.0f, u"18");
      ASSERT_TRUE(draw(100.0f, zoom));
      const std::vector<VectorPath> drawn = paths();
      // Two empty lists would compare equal, so an element that paints nothing has to fail here,
      // before the comparison.
      ASSERT_FALSE(drawn.empty());
      // The box's corner went to (250, 140) in the view: at zoom f that is (250, 140) / f on the page.
      EXPECT_EQ(drawn, drawnDirectly(zoom, 250.0f / f, 140.0f / f, c.position));
      EXPECT_EQ(hub_->target()->transform(), AffineTransform()) << "the zoom is taken back";
    }
  }
}

TEST_F(DraggedElementTest, WhatNoLongerExistsDrawsNothingAndStillCountsAsDrawn) {
  ElementGroup& group = root_->getPart(0)->openingGroup;
  // Kept for the check after the loop: looking for a part past the end of the group must not add
  // parts to it.
  const int groupParts = group.partCount();
  struct Case {
    const char* what;
    PositionRecord position;
  };
  // The block and shape rows use an index equal to the list size, the first one that is not valid,
  // where a check that is off by one would show.
  for (const Case& c :
       {Case{"block at the list size", at(U, U, U, U, U, U, blocks_.size())},
        Case{"shape at the list size", at(U, U, U, U, U, 1)}, Case{"bar gone", at(3, 0, 0)},
        Case{"event gone", at(0, 0, 5)},
        Case{"group part past the list", at(0, PositionRecord::kOpeningGroup, groupParts + 2)}}) {
    SCOPED_TRACE(c.what);
    dragElementTo(c.position, 100.0f, 250.0f, 140.0f, u"");
    EXPECT_TRUE(draw());
    EXPECT_TRUE(surface_->drawings().empty());
  }
  EXPECT_EQ(group.partCount(), groupParts);

  // A specification that does not read.
  spans_.getShape(0)->spec = u"x";
  dragElementTo(at(U, U, U, U, U, 0), 100.0f, 250.0f, 140.0f, u"");
  EXPECT_TRUE(draw());
  EXPECT_TRUE(surface_->drawings().empty());
}

TEST_F(DraggedElementTest, CoordinatesOrASelectionOfSeveralEventsHideTheElement) {
  dragElementTo(at(U, U, U, U, U, U, blockIndex_), 100.0f, 250.0f, 140.0f, u"2");
  ASSERT_TRUE(draw());
  EXPECT_EQ(lines().size(), 2u);
  // The box corner went from (100, 50) to (250, 140), so 150 and 90 pixels give 15.0 and 9.0 mm.
  EXPECT_EQ(labelTexts(), std::vector<std::u16string>{u"(15.0, 9.0) mm"});

  // The block still exists and no key is held, so the empty surface comes from this flag alone.
  // The draw still answers true.
  selection_->singleEvent = false;
  dragElementTo(at(U, U, U, U, U, U, blockIndex_), 100.0f, 250.0f, 140.0f, u"");
  ASSERT_TRUE(draw());
  EXPECT_TRUE(surface_->drawings().empty());
}

TEST_F(DragHandleTest, AGroupIsATranslucentBox) {
  handle_->beginDrag(u";group", BoxValue().set(10, 20, 30, 60), nullptr, 100.0f, false, 10.0f, 20.0f);
  handle_->moveTo(100.0f, 80.0f, u"");
  ASSERT_TRUE(draw());
  const std::vector<RecordedCall> rects = surface_->calls(Kind::FillRect);
  ASSERT_EQ(rects.size(), 1u);
  // The arguments are left, top, width and height. The box keeps its size of 20 by 40, and without
  // keep-offset its corner lies on the pointer.
  EXPECT_EQ(rects[0].args, (std::vector<double>{100, 80, 20, 40}));
  EXPECT_EQ(rects[0].color, argb::make(50, 0, 0, 255));
}

// ---- Rulers ----

TEST_F(DragHandleTest, RulerLabelsCountCentimetresFromThePageOriginUnderTheCornerToo) {
  struct Case {
    int origin;
    std::vector<float> longTicks;
    std::vector<std::u16string> labels;
  };
  // Each tenth tick is long and carries its centimetre. From origin 20 the tick at 20 is hidden
  // under the corner, so the first long one shown is at 120 and reads 1, not 0: hidden ticks still
  // count.
  const Case cases[] = {
      {60, {60, 160, 260, 360}, {u"0", u"1", u"2", u"3"}},
      // Ticks 0 to 13 lie left of the corner's edge at 50; tick 10 among them.
      {-80, {120, 220, 320}, {u"2", u"3", u"4"}},
      {20, {120, 220, 320}, {u"1", u"2", u"3"}},
      {kViewWidth, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.origin);
    surface_->clear();
    // With its origin at the view's lower edge the vertical ruler has no ticks or labels, so the
    // labels read below all come from the horizontal one.
    handle_->drawRulers(*hub_, c.origin, kViewHeight, 100.0f);
    EXPECT_EQ(state_->rulerWidth, kRulerWidth);
    std::vector<float> longTicks;
    int shortTicks = 0;
    for (const Line& line : lines()) {
      if (line.y1 != 0.0f || line.x1 != line.x2) continue;  // the horizontal ruler's ticks
      // A long tick crosses the whole ruler, 50 pixels, and a short one reaches half of that.
      if (line.y2 == kRulerWidth) {
        longTicks.push_back(line.x1);
      } else {
        EXPECT_EQ(line.y2, 25.0f);
        ++shortTicks;
      }
    }
    EXPECT_EQ(longTicks, c.longTicks);
    EXPECT_EQ(labelTexts(), c.labels);
    // A tick per millimetre right of the corner up to the view's edge.
    int expectedShort = 0;
    for (int x = c.origin; x < kViewWidth; x += 10) {
      // A tick exactly on the corner's edge is left out, as tick 13 is for origin -80, where -80 +
      // 130 = 50. For origin 60 there are 34 ticks from 60 to 390, of which 4 are long and 30
      // short.
      if (x > 50 && (x - c.origin) % 100 != 0) ++expectedShort;
    }
    EXPECT_EQ(shortTicks, expectedShort);
  }
}

TEST_F(DragHandleTest, VerticalRulerLabelsAreTurnedAboutTheirTick) {
  surface_->clear();
  handle_->drawRulers(*hub_, kViewWidth, 60, 100.0f);
  // The labels are decoded from the paths as they were before the transform, so turned text reads
  // like upright text.
  EXPECT_EQ(labelTexts(), (std::vector<std::u16string>{u"0", u"1", u"2"}));
  const std::vector<RecordedCall> turns = surface_->calls(Kind::Rotate);
  // Each of the three labels makes two calls, a quarter turn and the turn back about the same
  // pivot. Calls 3 and 5 are therefore the turns back of the second and third label.
  ASSERT_EQ(turns.size(), 6u);
  // Stroke width 1: the pivot is (50, 61) for the label of the tick at 60, then 161 and 261.
  EXPECT_NEAR(turns[0].args[0], M_PI / 2, 1e-6);
  EXPECT_EQ((std::vector<double>{turns[0].args[1], turns[0].args[2]}), (std::vector<double>{50, 61}));
  EXPECT_NEAR(turns[1].args[0], -M_PI / 2, 1e-6);
  EXPECT_EQ((std::vector<double>{turns[3].args[1], turns[3].args[2]}), (std::vector<double>{50, 161}));
  EXPECT_EQ((std::vector<double>{turns[5].args[1], turns[5].args[2]}), (std::vector<double>{50, 261}));
  // Turned back after each label.
  const AffineTransform after = hub_->target()->transform();
  // The turns go through sines and cosines of a rounded angle, so the transform returns to the
  // identity only nearly and is compared with a tolerance.
  EXPECT_NEAR(after.xx, 1.0, 1e-9);
  EXPECT_NEAR(after.xy, 0.0, 1e-9);
  EXPECT_NEAR(after.x0, 0.0, 1e-6);
  EXPECT_NEAR(after.y0, 0.0, 1e-6);
}

TEST_F(DragHandleTest, AStepThatDoesNotAdvanceDrawsNoTicks) {
  // With a step of zero, or one so small that it is lost when added to 60 in float, a loop over
  // the ticks would never reach the view's edge. Such scales must leave out the ticks and labels
  // while the rest of the rulers is still painted.
  for (float displayScale : {0.0f, -100.0f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(), 1e-30f}) {
    SCOPED_TRACE(displayScale);
    surface_->clear();
    handle_->drawRulers(*hub_, 60, 60, displayScale);
    // The two white grounds and the two edges along the view.
    EXPECT_EQ(surface_->count(Kind::FillRect), 2u);
    EXPECT_EQ(lines().size(), 2u);
    EXPECT_TRUE(labels().empty());
  }
}

}  // namespace
}  // namespace vexnor
