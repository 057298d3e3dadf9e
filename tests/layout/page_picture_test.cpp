// Whole pages laid out and drawn by the page renderer with the shipped fonts onto an export
// image, compared with stored PNGs that were checked by eye: a staff with a title and bar
// numbers; a piano system with its brace and a bracket over bars; a staff over tablature.
// VEXNOR_UPDATE_GOLDEN=1 writes the pictures over the stored files. VEXNOR_PAGE_PICTURE_DPI
// draws a sharper copy into the temporary folder instead of comparing, for looking at details.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "layout/area_record.h"
#include "layout/glyph_painter.h"
#include "layout/layout_texts.h"
#include "layout/page_renderer.h"
#include "layout/shape_text_painter.h"
#include "layout/text_block.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/index_table.h"
#include "model/item_record.h"
#include "model/model_texts.h"
#include "model/selection_list.h"
#include "model/span_shape_list.h"
#include "model/text_block_list.h"
#include "platform/graphics/image_file_writer.h"
#include "score_builder.h"
#include "shipped_font_page_fixture.h"

namespace vexnor {
namespace {

constexpr int kQuarter = 0;
constexpr int kHalf = -1;
constexpr int kStaffHeads = 9;
constexpr int kTabStrings = 6;
constexpr int kTabType = -1;

// A staff event: one head at each staff step given (0 the bottom line, 8 the top line); the
// heads text lists the steps from the bottom line up.
Text staffHeads(const std::vector<int>& steps) {
  Text heads = u"_;_;_;_;_;_;_;_;_";
  for (int step : steps) {
    if (step >= 0 && step <= 8) heads[static_cast<std::size_t>(step) * 2] = u'o';
  }
  return heads;
}

class PagePictureTest : public test_support::ShippedFontPageTest {
 protected:
  static constexpr float kPaperWidthMm = 150.0f;
  static constexpr float kPaperHeightMm = 100.0f;
  static constexpr float kMarginMm = 10.0f;

  void SetUp() override {
    ShippedFontPageTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (const char* dpi = std::getenv("VEXNOR_PAGE_PICTURE_DPI")) {
      inspectDpi_ = numbers::parseInt(fromUtf8(dpi)).value_or(0);
    }
    blocks_.setContext(state_.get(), hub_.get());
    rows_.appState = state_.get();
    rows_.drawingContext = hub_.get();
    root_ = std::make_unique<ElementReader>(*state_, rows_, *hub_);
    selection_ = std::make_unique<SelectionList>(*root_, &shapes_, blocks_);
    score_ = std::make_unique<test_support::ScoreBuilder>(*root_, rows_, blocks_);

    const float unitsPerMm = static_cast<float>(state_->uiScaleBase) / 25.4f;
    renderer_.reader = root_.get();
    renderer_.rows = &rows_;
    renderer_.textBlocks = &blocks_;
    renderer_.indexTable = &index_;
    renderer_.spanShapes = &shapes_;
    renderer_.appState = state_.get();
    renderer_.hub = hub_.get();
    renderer_.selection = selection_.get();
    renderer_.settings = settings_.get();
    renderer_.pageArea = &area_;
    renderer_.paperWidthMm = kPaperWidthMm;
    renderer_.paperHeightMm = kPaperHeightMm;
    renderer_.pageWidth = static_cast<float>(numbers::toInt(kPaperWidthMm * unitsPerMm));
    renderer_.pageHeight = static_cast<float>(numbers::toInt(kPaperHeightMm * unitsPerMm));
  }
  void TearDown() override {
    score_.reset();
    selection_.reset();
    root_.reset();
    rows_.clear();
    blocks_.clearBlocks();
    ShippedFontPageTest::TearDown();
  }

  // The size the fixture's notes are built at (their parts' default).
  static constexpr float kNoteSize = 36.0f;

  int addRow(int type, TextView clef) {
    const int index = score_->addRow(type);
    ItemRecord& row = *rows_.getItem(index);
    row.clef = Text(clef);
    // A row's notes take its size.
    row.fontSize = kNoteSize;
    row.applyFont(hub_.get());
    return index;
  }

  // A header block of the text (two are needed before the layout places any).
  void addTitle(TextView text, int alignment, float size) {
    const int index = blocks_.insertDefaultBlock(headerBlocks_++);
    TextBlock& block = *blocks_.at(index);
    block.anchorId = 0;
    block.mainText = Text(text);
    block.fontSpec = texts::kFontPlainText;
    block.fontSize = size;
    block.alignment = alignment;
    block.rowEnd = 1;
    block.applyFont();
  }

  void add(int bar, int row, int valueCode, TextView text, int heads = kStaffHeads) {
    ASSERT_NE(
        score_->bar(bar).addNode(row, ElementOps::kAppend, valueCode, 0, 0, 0, 0, text, Text(), rows_, heads),
        nullptr);
  }

  // Every cell draws its bar lines, as the cells of a document made by the program do.
  void connectCells() {
    const Text flag = Text(texts::kCellKeyFlag) + u'=' + texts::kTruthWord;
    for (int b = 0; b < root_->getPartCount(); ++b) {
      ElementOps& bar = score_->bar(b);
      for (int r = 0; r < bar.cellCount(); ++r)
        bar.getRecord(r)->applyAttributes(flag, rows_.getItem(r), false);
    }
  }

  void layOut() {
    for (int b = 0; b < root_->getPartCount(); ++b) score_->bar(b).layout(rows_);
    renderer_.invalidateLines();
    // No time signature is in force before the first bar, which shows its own.
    renderer_.layoutPages(u"", u"");
    ASSERT_GE(renderer_.getPageCount(), 1);
  }

  // Six bars of quarters stepping up and down between the second line and the third space.
  void addMelody(int staff) {
    score_->addBars(6);
    const std::vector<int> melody = {2, 3, 4, 5, 6, 5, 4, 3};
    for (int b = 0; b < 6; ++b) {
      for (int i = 0; i < 4; ++i)
        add(b, staff, kQuarter, staffHeads({melody[static_cast<std::size_t>(b + i) % 8]}));
    }
  }

  // A title and a composer over a staff of the melody, numbered every bar, laid out; the
  // staff's row.
  int layOutTitledMelody() {
    addTitle(u"Title", 1, 48.0f);
    addTitle(u"Composer", 2, 24.0f);
    const int staff = addRow(ItemRecord::kStaffType, texts::kClefTreble);
    settings_->value6 = 1;
    addMelody(staff);
    connectCells();
    layOut();
    return staff;
  }

  // The last bar of the first line of bars.
  int firstLineEnd() const {
    for (const auto& line : renderer_.pages.front().lines) {
      if (line->isTextLine == 0) return line->lastIndex;
    }
    return -1;
  }

  // Page 1 drawn on a white export image at the fixture's resolution (or the inspection one).
  void drawFirstPage(int dpi) {
    state_->dpi = dpi;
    ASSERT_TRUE(hub_->setSizeForState(*state_, kPaperWidthMm, kPaperHeightMm));
    const float zoom = static_cast<float>(dpi * 100) / static_cast<float>(state_->uiScaleBase);
    hub_->undoZoom();
    hub_->setZoom(zoom);
    renderer_.zoomPercent = zoom;
    ASSERT_TRUE(hub_->openTarget(GraphicsHub::kExportImageTarget, kPaperWidthMm, kPaperHeightMm, Text()));
    hub_->setPaintMode(0);
    hub_->setColor(0xFFFFFF);
    hub_->drawRect(0.0f, 0.0f, renderer_.pageWidth, renderer_.pageHeight);
    std::array<float, 2> extent{};
    renderer_.drawPage(0, -1, 0.0f, 0.0f, extent, false);
  }

  void expectPageAsStored(const std::string& name) {
    if (inspectDpi_ > 0) {
      drawFirstPage(inspectDpi_);
      const std::filesystem::path file = std::filesystem::temp_directory_path() / (name + ".png");
      ImageFileWriter::write(*hub_->image(), file.string(), "png");
      GTEST_SKIP() << "drawn at " << inspectDpi_ << " dpi to " << file;
    }
    drawFirstPage(kDpi);
    expectAsStored(name);
  }

  TextBlockList blocks_;
  ElementBuilder rows_;
  std::unique_ptr<ElementReader> root_;
  IndexTable index_;
  SpanShapeList shapes_;
  std::unique_ptr<SelectionList> selection_;
  std::unique_ptr<test_support::ScoreBuilder> score_;
  AreaRecord area_{kPaperWidthMm, kPaperHeightMm, kMarginMm, kMarginMm, kMarginMm, kMarginMm};
  PageRenderer renderer_;
  int headerBlocks_ = 0;
  int inspectDpi_ = 0;
};

// One staff over two lines: a title and a composer above it, bar numbers every bar, the time
// signature at the start, bar lines closing every line.
TEST_F(PagePictureTest, StaffWithTitleAndBarNumbers) {
  layOutTitledMelody();
  ASSERT_FALSE(HasFatalFailure());
  expectPageAsStored("golden_page_staff");
}

// The same staff with a slur and a crescendo hairpin that both run from the first line's last
// bar into the second line: each is drawn to the first line's end and carried on after the
// second line's clef.
TEST_F(PagePictureTest, StaffWithSlurAndHairpinOverALineEnd) {
  const int staff = layOutTitledMelody();
  ASSERT_FALSE(HasFatalFailure());
  const int end = firstLineEnd();
  ASSERT_GE(end, 0);
  ASSERT_LT(end, 5);
  // The slur from the line's last note to the next line's second; the hairpin below from the
  // line's second note to the next line's third.
  score_->addPart(end, staff, 3, ShapeTextPainter::kCurveKind, texts::kSpanBowText);
  score_->addPart(end + 1, staff, 1, -ShapeTextPainter::kCurveKind);
  score_->addPart(end, staff, 1, ShapeTextPainter::kCrescendoKind, {},
                  test_support::ScoreBuilder::Side::kBelow);
  score_->addPart(end + 1, staff, 2, -ShapeTextPainter::kCrescendoKind, {},
                  test_support::ScoreBuilder::Side::kBelow);
  layOut();
  ASSERT_FALSE(HasFatalFailure());
  expectPageAsStored("golden_page_spans");
}

// A piano system: treble over bass joined by a brace, quarters over halves, with a bracket over
// the second and third bars.
TEST_F(PagePictureTest, PianoSystemWithBraceAndBracketOverBars) {
  const int upper = addRow(ItemRecord::kStaffType, texts::kClefTreble);
  const int lower = addRow(ItemRecord::kStaffType, texts::kClefBass);
  rows_.getItem(upper)->layoutCodeA = GlyphPainter::kBraceKind;
  rows_.getItem(lower)->layoutCodeA = -GlyphPainter::kBraceKind;
  score_->addBars(4);
  for (int b = 0; b < 4; ++b) {
    for (int i = 0; i < 4; ++i) add(b, upper, kQuarter, staffHeads({(b + i) % 5 + 2, (b + i) % 5 + 4}));
    add(b, lower, kHalf, staffHeads({b + 1}));
    add(b, lower, kHalf, staffHeads({b + 3}));
  }
  ElementPainter& opening = score_->bar(1).openingGroup.symbolPart;
  opening.kind = ShapeTextPainter::kBracketKind;
  opening.nameText = u"1.";
  ElementPainter& closing = score_->bar(2).closingGroup.symbolPart;
  closing.kind = -ShapeTextPainter::kBracketKind;
  connectCells();
  layOut();
  ASSERT_FALSE(HasFatalFailure());
  expectPageAsStored("golden_page_piano");
}

// A staff over the tablature that plays it: single notes and a chord, frets on their strings.
TEST_F(PagePictureTest, StaffOverTablature) {
  const int staff = addRow(ItemRecord::kStaffType, texts::kClefTreble);
  const int tab = addRow(kTabType, texts::kRowDefaultClefA);
  score_->addBars(2);
  // G4, B4, D5 and F5 on the second, middle, fourth and top lines, played on strings 3, 2, 2
  // and 1; a G major chord.
  struct Note {
    std::vector<int> steps;
    const char16_t* frets;
  };
  // The frets text lists the strings from the lowest (the bottom line) up.
  const Note notes[] = {
      {{2}, u"_;_;_;0;_;_"},       {{4}, u"_;_;_;_;0;_"}, {{6}, u"_;_;_;_;3;_"}, {{8}, u"_;_;_;_;_;1"},
      {{2, 4, 6}, u"_;_;5;7;0;_"}, {{6}, u"_;_;_;_;3;_"}, {{4}, u"_;_;_;_;0;_"}, {{2}, u"_;_;_;0;_;_"},
  };
  for (int i = 0; i < 8; ++i) {
    const int bar = i / 4;
    add(bar, staff, kQuarter, staffHeads(notes[i].steps));
    add(bar, tab, kQuarter, notes[i].frets, kTabStrings);
  }
  connectCells();
  layOut();
  ASSERT_FALSE(HasFatalFailure());
  expectPageAsStored("golden_page_tablature");
}

}  // namespace
}  // namespace vexnor
