// A bar of two rows laid out and drawn with the shipped fonts, compared with a stored PNG that
// was checked by eye: a five-line staff opening a line (treble clef, a key of one sharp, 3/4)
// with three G major chords, and a tablature row below it playing them. The bar draws its
// headers and bar lines; the test draws what the page renderer would (the lines of the rows,
// the events' heads and stems, the frets) on the rows' staff geometry, at the places the bar
// layout gave. VEXNOR_UPDATE_GOLDEN=1 writes the picture over the stored file.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "layout/staff_geometry.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/item_record.h"
#include "model/text_block_list.h"
#include "shipped_font_page_fixture.h"
#include "support/recording_surface.h"

namespace vexnor {
namespace {

// SMuFL noteheadBlack.
constexpr char16_t kNoteHead[] = u"\uE0A4";
constexpr float kBarLeft = 12.0f;
constexpr float kBarRight = 440.0f;
constexpr float kStaffMiddle = 110.0f;
constexpr float kTabMiddle = 220.0f;
// The chord as entered (nine staff heads, the top line first): G4 B4 D5, heads on the
// second, middle and fourth lines; the tablature plays it on strings 4, 3 and 2.
constexpr char16_t kChord[] = u"_;_;o;_;o;_;o;_;_";
const std::vector<int> kChordPositions = {2, 4, 6};
constexpr char16_t kFrets[] = u"_;3;4;5;_;_";
struct Fret {
  int string;  // 1 the top line
  const char16_t* text;
};
const Fret kChordFrets[] = {{2, u"3"}, {3, u"4"}, {4, u"5"}};

class BarPictureTest : public test_support::ShippedFontPageTest {
 protected:
  void SetUp() override {
    ShippedFontPageTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    blocks_.setContext(state_.get(), hub_.get());
    rows_.appState = state_.get();
    rows_.drawingContext = hub_.get();
  }
  void TearDown() override {
    bar_.reset();
    rows_.clear();
    blocks_.clearBlocks();
    ShippedFontPageTest::TearDown();
  }

  // The size the fixture's notes are built at (their parts' default).
  static constexpr float kNoteSize = 36.0f;

  int addRow(int type, TextView clef, float fontSize) {
    const int index = rows_.insertDefaultItem(ElementBuilder::kAppend, blocks_);
    ItemRecord& row = *rows_.getItem(index);
    row.type = type;
    row.clef = Text(clef);
    row.fontSize = fontSize;
    row.applyFont(hub_.get());
    return index;
  }

  // The cell's boxes as the page layout sets them: its line system centred on middle.
  void place(int row, float middle) {
    ElementRecord& cell = *bar_->getRecord(row);
    const float h = rows_.getItem(row)->lineHeight;
    cell.box.set(kBarLeft, middle - h / 2.0f - 10.0f, kBarRight, middle + h / 2.0f + 10.0f);
    cell.textBox.set(kBarLeft, middle - h / 2.0f, kBarRight, middle + h / 2.0f);
    cell.headerFlag = true;
    // Bar lines on both sides of the row.
    cell.flagValue = 1;
    // The cell shows its row's clef (header item 1), as a document's cells do.
    cell.getOrCreateHeaderItem(ElementRecord::kClefItem).nameText = rows_.getItem(row)->clef;
  }

  void drawLines(const StaffGeometry& staff, float right) {
    hub_->setStrokeWidth(1.0f);
    for (int i = 0; i < staff.lineCount(); ++i)
      hub_->drawLine(kBarLeft, staff.lineY(i), right, staff.lineY(i));
  }

  // Black heads at the staff positions (0 the bottom line) with a stem up from the lowest.
  void drawChord(const StaffGeometry& staff, float x, const std::vector<int>& positions) {
    hub_->setFont(texts::kFontSymbol);
    hub_->setFontSize(staff.glyphSize());
    for (int p : positions) hub_->drawText(kNoteHead, x, staff.positionY(p));
    // An up stem runs along the right edge of the heads.
    const float stem = staff.stemThickness();
    const float stemX = x + static_cast<float>(hub_->getTextWidth(kNoteHead)) - stem / 2.0f;
    const float lowest = staff.positionY(positions.front());
    const float highest = staff.positionY(positions.back());
    hub_->setStrokeWidth(stem);
    hub_->drawLine(stemX, highest - staff.stemLength(), stemX, lowest);
  }

  void drawFret(const StaffGeometry& tab, float x, const Fret& fret) {
    const float y = tab.lineY(fret.string - 1);
    const float gap = tab.lineGap();
    hub_->setFont(texts::kFontPlainText);
    hub_->setFontSize(gap * 1.4f);
    const float w = static_cast<float>(hub_->getTextWidth(fret.text));
    const float fh = static_cast<float>(hub_->getFontHeight());
    hub_->setColor(0xFFFFFF);
    hub_->drawRect(x - 1.0f, y - fh / 2.0f, x + w + 1.0f, y + fh / 2.0f);
    hub_->setColor(0x000000);
    hub_->drawText(fret.text, x, y + fh / 2.0f);
  }

  // The bar laid out and given what the page layout gives a line's first bar: a staff
  // (treble clef, G major, 3/4) over tablature, three chords each.
  void layOutLineStart(int barLineStyle) {
    // The rows take the size of their notes.
    staff_ = addRow(ItemRecord::kStaffType, texts::kClefTreble, kNoteSize);
    tab_ = addRow(-2, texts::kRowDefaultClefA, kNoteSize);
    bar_ = std::make_unique<ElementOps>(*state_, *hub_, u"3/4");
    bar_->insertRecord(staff_);
    bar_->insertRecord(tab_);
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(bar_->addNode(staff_, ElementOps::kAppend, 0, 0, 0, 0, 0, kChord, Text(), rows_, 9), nullptr);
      ASSERT_NE(bar_->addNode(tab_, ElementOps::kAppend, 0, 0, 0, 0, 0, kFrets, Text(), rows_, 6), nullptr);
    }
    bar_->label.readFromText(bar_->cells, u"0,G", bar_->timeSignature.unitLength);
    place(staff_, kStaffMiddle);
    place(tab_, kTabMiddle);
    bar_->layout(rows_);
    bar_->drawLabel(rows_, u"C", nullptr);

    const float h = rows_.getItem(staff_)->lineHeight;
    bar_->linePosition = 0;
    bar_->nameColumn = rows_.getItem(staff_)->headWidth;
    bar_->labelWidth = bar_->label.offset + bar_->label.width;
    bar_->timeSignatureColumn = bar_->timeSignatureWidth;
    bar_->leadGap = bar_->standardLeadGap;
    bar_->openingGroup.effectiveStyle = barLineStyle;
    bar_->closingGroup.effectiveStyle = barLineStyle;
    bar_->updateWidth();
    bar_->secondBox.set(kBarLeft, kStaffMiddle - h / 2.0f, kBarLeft + bar_->fullWidth(),
                        kTabMiddle + h / 2.0f);
    bar_->label.x = headersLeft() + bar_->timeSignatureColumn;
    bar_->label.shown = true;
  }

  // Where the time signature and key columns start.
  float headersLeft() const { return kBarLeft + bar_->tailGap + bar_->nameColumn; }

  StaffGeometry staffOf(int row) const {
    const float middle = row == staff_ ? kStaffMiddle : kTabMiddle;
    const int lines = row == staff_ ? StaffGeometry::kStaffLines : StaffGeometry::kTablatureLines;
    return StaffGeometry::around(middle, rows_.getItem(row)->lineHeight, lines);
  }

  // A bar-line style that draws nothing.
  static constexpr int kUndrawnStyle = 10;

  TextBlockList blocks_;
  ElementBuilder rows_;
  std::unique_ptr<ElementOps> bar_;
  int staff_ = 0;
  int tab_ = 0;
};

TEST_F(BarPictureTest, AStaffWithClefKeyTimeAndAChordOverTablatureLooksAsStored) {
  openPage(120.0f, 75.0f);
  layOutLineStart(1);
  ASSERT_FALSE(HasFatalFailure());

  const StaffGeometry staffLines = staffOf(staff_);
  const StaffGeometry tabLines = staffOf(tab_);
  drawLines(staffLines, bar_->secondBox.x2);
  drawLines(tabLines, bar_->secondBox.x2);
  bar_->drawBar(*hub_, 0, rows_, false, 0.0f, 0.0f, BarEdgeFlags{});

  // The events at the room the layout gave them, after the headers.
  float x = headersLeft() + bar_->labelWidth + bar_->timeSignatureColumn + bar_->leadGap;
  const ElementRecord& staffCell = *bar_->getRecord(staff_);
  for (const auto& event : staffCell.events) {
    drawChord(staffLines, x, kChordPositions);
    for (const Fret& fret : kChordFrets) drawFret(tabLines, x + staffLines.space() * 0.2f, fret);
    x += event->width;
  }
  bar_->drawBar(*hub_, 1, rows_, false, 0.0f, 0.0f, BarEdgeFlags{});

  expectAsStored("golden_bar");
}

// The ink of the headers the bar draws with the shipped music font, in staff spaces: the
// sharp of G major on the top line, the treble clef about seven spaces high around the G
// line, each time-signature figure half an em of its row's clef size (on the staff, half the
// staff), the tablature clef within its lines.
TEST_F(BarPictureTest, HeadersStandOnTheStaffAsEngraved) {
  openPage(120.0f, 75.0f);
  // The bar-line groups draw nothing, so the opening side draws only the headers.
  layOutLineStart(kUndrawnStyle);
  ASSERT_FALSE(HasFatalFailure());
  auto recording = std::make_unique<test_support::RecordingSurface>();
  const test_support::RecordingSurface& surface = *recording;
  hub_->attachTarget(GraphicsHub::kScreenTarget, std::move(recording));
  hub_->setPaintMode(0);
  bar_->drawBar(*hub_, 0, rows_, false, 0.0f, 0.0f, BarEdgeFlags{});

  // Keys, then the time signature of each row, then the clefs.
  std::vector<RectF> ink;
  for (const auto& call : surface.calls(test_support::RecordedCall::Kind::FillPath)) {
    const std::optional<RectF> bounds = call.path.bounds();
    ASSERT_TRUE(bounds.has_value());
    ink.push_back(*bounds);
  }
  ASSERT_EQ(ink.size(), 7u);
  const RectF& sharp = ink[0];
  const StaffGeometry staff = staffOf(staff_);
  const StaffGeometry tab = staffOf(tab_);
  const float s = staff.space();
  const float near = 0.15f * s;

  EXPECT_NEAR((sharp.top + sharp.bottom) / 2.0f, staff.positionY(StaffGeometry::kTopLine), near);
  struct Figures {
    const RectF& numerator;
    const RectF& denominator;
    StaffGeometry lines;
  };
  for (const Figures& f : {Figures{ink[1], ink[2], staff}, Figures{ink[3], ink[4], tab}}) {
    // Half an em of the row's clef size each: the staff's upper and lower halves.
    const float figure = f.lines.headerGlyphSize() / 2.0f;
    EXPECT_NEAR(f.numerator.top, f.lines.middle() - figure, near);
    EXPECT_NEAR(f.numerator.bottom, f.lines.middle(), near);
    EXPECT_NEAR(f.denominator.top, f.lines.middle(), near);
    EXPECT_NEAR(f.denominator.bottom, f.lines.middle() + figure, near);
  }

  const RectF& treble = ink[5];
  EXPECT_NEAR(treble.height() / s, 7.0f, 0.3f);
  EXPECT_LT(treble.top, staff.top() - s);
  EXPECT_GT(treble.bottom, staff.bottom() + s);
  // Its curl sits on the G line: the glyph reaches 4.4 spaces above it and 2.6 below.
  EXPECT_NEAR(treble.bottom - staff.positionY(2), 2.6f * s, near);

  const RectF& tabClef = ink[6];
  EXPECT_GT(tabClef.top, tab.top());
  EXPECT_LT(tabClef.bottom, tab.bottom());
  EXPECT_NEAR((tabClef.top + tabClef.bottom) / 2.0f, tab.middle(), near);
}

}  // namespace
}  // namespace vexnor
