// Stems and group bars drawn on a recording surface with fixed font metrics.
// Size unit 10 and document scale 100%: stems are 1.5 wide, bars 7 thick
// with 7 between levels, the group stroke 1 wide.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <vector>

#include "foundation/app_state_fixture.h"
#include "foundation/common_util.h"
#include "graphics/recording_hub.h"
#include "layout/element_painter.h"
#include "layout/stem_item.h"
#include "model/document_settings.h"
#include "model/item_record.h"
#include "model/layout_node.h"

namespace vexnor::test_support {

// A stem as drawn: the two ends the hub's line band runs between.
struct DrawnLine {
  float x1;
  float y1;
  float x2;
  float y2;
  bool operator==(const DrawnLine&) const = default;
};

// A filled quadrilateral (a bar level or a stub), corners in path order.
using DrawnBand = std::array<PointF, 4>;

inline void PrintTo(const DrawnLine& line, std::ostream* os) {
  *os << "(" << line.x1 << ", " << line.y1 << ") - (" << line.x2 << ", " << line.y2 << ")";
}

class StemTest : public AppStateTest {
 protected:
  static constexpr float kSizeUnit = 10.0f;
  // Height of the heads; the m of the stem rules.
  static constexpr float kHeadHeight = 8.0f;
  static constexpr float kHeadWidth = 10.0f;

  void SetUp() override {
    AppStateTest::SetUp();
    settings_ = std::make_unique<DocumentSettings>(*state_);
    setScalePercent(100);
    state_->zoom = kSizeUnit;
    row_.type = ItemRecord::kStaffType;
  }
  void TearDown() override {
    events_.clear();
    state_->documentSettings = nullptr;
    AppStateTest::TearDown();
  }

  void setScalePercent(int percent) {
    settings_->scalePercent = percent;
    settings_->attach();
  }

  GraphicsHub& hub() { return recording_.hub(); }
  test_support::RecordingSurface& surface() { return recording_.surface(); }

  // An event with its bounds from top to bottom and, unless `heads` is
  // false, two heads: the upper one (part 0) from top to top + 8, the lower
  // one (part 1) from bottom - 8 to bottom.
  LayoutNode& makeEvent(float top, float bottom, bool heads = true) {
    auto event = std::make_unique<LayoutNode>(state_.get(), &hub());
    event->box.set(0.0f, top, kHeadWidth, bottom);
    if (heads) {
      ElementPainter& upper = event->addPart(LayoutNode::kAppend, LayoutNode::kHeadKind, 0, 0, u"5");
      upper.bounds.set(0.0f, top, kHeadWidth, top + kHeadHeight);
      upper.fontHeight = kHeadHeight;
      ElementPainter& lower = event->addPart(LayoutNode::kAppend, LayoutNode::kMainKind, 0, 0, u"1");
      lower.bounds.set(0.0f, bottom - kHeadHeight, kHeadWidth, bottom);
      lower.fontHeight = kHeadHeight;
    }
    events_.push_back(std::move(event));
    return *events_.back();
  }

  // An item over a new event with heads, a fixed stem length and the heads
  // as parts 0 (upper) and 1 (lower).
  StemItem makeItem(float x, int valueCode, float top = 100.0f, float bottom = 140.0f,
                    float stemLength = 30.0f) {
    // The heads stand where the item's stem meets them, as drawn heads do.
    LayoutNode& event = makeEvent(top, bottom);
    for (int i = 0; i < 2; ++i) {
      BoxValue& b = event.getPart(i)->bounds;
      b.set(x, b.y1, x + kHeadWidth, b.y2);
    }
    StemItem item;
    item.initInstance(&event, valueCode, 0, x, kHeadWidth, stemLength, 0, StemItem::kAutomatic, 0, 1, true);
    return item;
  }

  std::vector<DrawnLine> stems() {
    std::vector<DrawnLine> lines;
    for (const test_support::RecordedCall& call :
         recording_.surface().calls(test_support::RecordedCall::Kind::FillPath)) {
      // The hub's line band: both ends, the far end again, then the two ends moved.
      const std::vector<PointF>& p = call.path.points();
      if (p.size() == 5 && p[1] == p[2]) lines.push_back({p[0].x, p[0].y, p[1].x, p[1].y});
    }
    return lines;
  }

  std::vector<DrawnBand> bands() {
    std::vector<DrawnBand> found;
    for (const test_support::RecordedCall& call :
         recording_.surface().calls(test_support::RecordedCall::Kind::FillPath)) {
      const std::vector<PointF>& p = call.path.points();
      if (p.size() == 4) found.push_back({p[0], p[1], p[2], p[3]});
    }
    return found;
  }

  // The fill paths that drawing `text` at (x, y) in the font draws.
  std::vector<VectorPath> textPaths(TextView spec, float size, TextView text, float x, float y) const {
    test_support::RecordingHub reference;
    reference.hub().pushFont(spec, size);
    reference.hub().drawText(text, x, y);
    std::vector<VectorPath> paths;
    for (const test_support::RecordedCall& call :
         reference.surface().calls(test_support::RecordedCall::Kind::FillPath)) {
      paths.push_back(call.path);
    }
    return paths;
  }

  std::vector<VectorPath> fillPaths() {
    std::vector<VectorPath> paths;
    for (const test_support::RecordedCall& call :
         recording_.surface().calls(test_support::RecordedCall::Kind::FillPath)) {
      paths.push_back(call.path);
    }
    return paths;
  }

  std::unique_ptr<DocumentSettings> settings_;
  test_support::RecordingHub recording_;
  ItemRecord row_;
  std::vector<std::unique_ptr<LayoutNode>> events_;
};

}  // namespace vexnor::test_support
