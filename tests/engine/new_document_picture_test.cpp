// The document the program starts with must draw as an empty staff ready to write on: its
// empty bar's staff row gets a line system (the lines through its placeholder rest's heads),
// and the clef and bar-line ends are placed on it rather than at the top of the page.
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine_fixture.h"
#include "engine/score_engine.h"
#include "graphics/graphics_hub.h"
#include "layout/shipped_font_page_fixture.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"

namespace vexnor {
namespace {

class NewDocumentPictureTest : public test_support::ShippedFontPageTest {
 protected:
  static constexpr int kViewWidth = 800;
  static constexpr int kViewHeight = 600;

  // An engine as the program starts it, on its new document, laid out and drawn.
  std::unique_ptr<ScoreEngine> started(DocumentSettings& settings) {
    state_->documentSettings = nullptr;
    state_->viewWidth = kViewWidth;
    state_->viewHeight = kViewHeight;
    auto engine = std::make_unique<ScoreEngine>(*state_, settings, fonts_->registry,
                                                ScoreEngine::Links{&window_, nullptr, nullptr});
    settings.attach();
    const float mmPerPixel = 25.4f / static_cast<float>(kDpi);
    EXPECT_TRUE(
        engine->backSurface().setSizeForState(*state_, kViewWidth * mmPerPixel, kViewHeight * mmPerPixel));
    engine->initZoom();
    engine->relayoutAndDraw(false);
    return engine;
  }

  test_support::FakeEngineWindow window_;
};

TEST_F(NewDocumentPictureTest, TheEmptyStaffHasALineSystemItsClefIsDrawnOn) {
  DocumentSettings settings(*state_);
  auto engine = started(settings);
  engine->read([](const ScoreDocument& doc) {
    ASSERT_EQ(doc.root.getPartCount(), 1);
    ASSERT_GE(doc.rows.itemCount(), 1);
    const ItemRecord& head = *doc.rows.getItem(0);
    ASSERT_EQ(head.type, ItemRecord::kStaffType);
    ASSERT_EQ(head.kind, ItemRecord::kHeadKind);

    const ElementRecord& cell = *doc.root.getPart(0)->getRecord(0);
    ASSERT_TRUE(cell.isEmpty);
    // The staff runs from its top line to its bottom line, inside the row's box.
    EXPECT_GT(cell.textBox.y2 - cell.textBox.y1, 1.0f);
    EXPECT_GE(cell.textBox.y1, cell.box.y1);
    EXPECT_LE(cell.textBox.y2, cell.box.y2);

    // The clef stands across the staff.
    const BoxValue* clef = cell.headerPartBox(ElementRecord::kClefItem);
    ASSERT_NE(clef, nullptr);
    ASSERT_TRUE(clef->isSet);
    EXPECT_LT(clef->y1, cell.textBox.y2);
    EXPECT_GT(clef->y2, cell.textBox.y1);
  });

  engine.reset();
  settings_->attach();
}

// The clef is drawn from the staff's own geometry, so what must hold is that the staff is
// spaced for the row's size, the size the row's notes take: a staff row at twice the new
// document's size has its lines twice as far apart.
TEST_F(NewDocumentPictureTest, TheStaffIsSpacedForTheRowsSize) {
  DocumentSettings settings(*state_);
  auto engine = started(settings);
  const ItemRecord newRow = engine->read([](const ScoreDocument& doc) { return *doc.rows.getItem(0); });
  ASSERT_GT(newRow.lineHeight, 0.0f);

  ItemRecord doubled = newRow;
  doubled.fontSize = newRow.fontSize * 2.0f;
  doubled.applyFont(&engine->backSurface());
  EXPECT_NEAR(doubled.lineHeight / newRow.lineHeight, 2.0f, 0.2f);

  engine.reset();
  settings_->attach();
}

}  // namespace
}  // namespace vexnor
