// Element parts drawn on a recording surface with fixed font metrics: every character is half
// the size wide and its glyph a box from 0.05 to 0.45 of the size across and 0.7 of it up from
// the baseline; the font height at size 36 is 21. The size unit is 36, so at size 36 a gap is
// 10.8, a dot 22.32 across and the hair line 3.6.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/common_util.h"
#include "graphics/graphics_hub.h"
#include "layout/element_painter.h"
#include "model/document_state_fixture.h"
#include "support/recording_surface.h"

namespace vexnor::test_support {

class ElementDrawingTest : public DocumentStateTest {
 protected:
  using Call = RecordedCall;
  static constexpr float kZoom = 36.0f;
  static constexpr float kFontHeight = 21.0f;
  static constexpr float kGap = 10.8f;
  static constexpr float kDot = 22.32f;
  // Glyph boxes at size 36: inset 1.8 from the pen, 25.2 high.
  static constexpr float kInset = 1.8f;
  static constexpr float kGlyphHeight = 25.2f;

  void SetUp() override {
    DocumentStateTest::SetUp();
    auto surface = std::make_unique<RecordingSurface>();
    surface_ = surface.get();
    hub_->attachTarget(GraphicsHub::kScreenTarget, std::move(surface));
    state_->zoom = kZoom;
  }

  std::unique_ptr<ElementPainter> makePart(int kind, TextView name) {
    auto part = std::make_unique<ElementPainter>(state_.get(), hub_.get());
    part->kind = kind;
    part->nameText = Text(name);
    return part;
  }
  // One layout pass: the glyph text starts again from the name.
  void measure(ElementPainter& part, int rowType = 0, int valueCode = 0, float rightStart = 0.0f) {
    part.resetGlyph();
    part.measure(*hub_, 1.0f, rightStart, rowType, valueCode, {});
    surface_->clear();
  }

  std::vector<Call> drawings() const { return surface_->drawings(); }
  // The boxes of the glyph runs filled (or outlined): paths larger than a line band.
  std::vector<RectF> glyphBoxes(Call::Kind kind = Call::Kind::FillPath) const {
    std::vector<RectF> boxes;
    for (const Call& call : surface_->calls(kind)) {
      const auto box = call.path.bounds();
      if (box && box->width() > 2.0f && box->height() > 2.0f) boxes.push_back(*box);
    }
    return boxes;
  }
  // The centres of the filled ovals.
  std::vector<PointF> dotCentres() const {
    std::vector<PointF> centres;
    for (const Call& call : surface_->calls(Call::Kind::FillOval)) {
      centres.push_back({static_cast<float>(call.args[0] + call.args[2] / 2.0),
                         static_cast<float>(call.args[1] + call.args[3] / 2.0)});
    }
    return centres;
  }

  RecordingSurface* surface_ = nullptr;
};

}  // namespace vexnor::test_support
