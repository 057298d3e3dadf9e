// The spans of a row over two lines, one of each kind the drawing knows (curves with and
// without a bow, wedges, brackets, text lines, end marks, point parts above and below, a
// close without an open and spans carried over the line end), written out as text: each
// band's spans with their stacked offsets, every shape the drawing registered and every
// call it drew and where it put the parts. The text is compared with a recorded result, so a change in how
// the spans are held cannot move any of them (VEXNOR_UPDATE_GOLDEN=1 records it again).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "layout/layout_texts.h"
#include "layout/score_builder.h"
#include "layout/span_layout.h"
#include "model/span_shape_list.h"

namespace vexnor {
namespace {

using test_support::ScoreBuilder;
using Side = ScoreBuilder::Side;

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class SpanResultTest : public test_support::ScoreTest {
 protected:
  static constexpr int kBars = 4;

  // Every kind on events 0..3 of bars 0..3: line one holds bars 0 and 1, line two bars 2 and 3.
  int makeScore(int rowType) {
    const int row = score_->addRow(rowType);
    score_->addBars(kBars);
    for (int b = 0; b < kBars; ++b) {
      for (int k = 0; k < 4; ++k) score_->addEvent(b, row);
    }
    const auto add = [&](int bar, int event, int kind, TextView text = {}, Side side = Side::kAbove) {
      score_->addPart(bar, row, event, kind, text, side);
    };
    add(0, 0, -5);                      // closes what an earlier line opened
    add(0, 0, 1, texts::kSpanBowText);  // slur over the line end
    add(0, 1, 1);                       // tie to the next event
    add(0, 2, -1);
    add(0, 1, 5);  // crescendo inside the slur
    add(0, 3, -5);
    add(0, 2, 4, u"dolce");             // text mark
    add(0, 2, 11, u"x", Side::kBelow);  // point parts below
    add(0, 3, 12, u"y", Side::kBelow);
    add(0, 0, 6, {}, Side::kBelow);  // decrescendo below
    add(1, 0, -6, {}, Side::kBelow);
    add(1, 0, 8, Text(u"rit ") + texts::kSpanEndTextPlaceholder);  // text line with its end text
    add(1, 2, -8, u"a tempo");
    add(1, 1, 13, u"m");  // dashed line with end marks
    add(1, 3, -13, texts::kSpanEndMarkText);
    add(1, 1, 15);  // runs to the cell's right edge
    add(1, 2, 16);  // runs from the cell's left edge
    add(1, 3, 7);   // bracket carried into line two
    add(2, 1, -1);  // the slur closes on line two
    add(2, 0, 9);   // tuplet bracket
    add(2, 2, -9);
    add(2, 1, 14, u"~");  // glyph row
    add(3, 0, -14);
    add(3, 1, -7);
    add(3, 2, 18, u"end");  // line with an end text, open at the score's end
    add(3, 3, 19, u"t");
    if (rowType == LayoutNode::kStaffMode) {
      // A chord whose upper head the measuring moved to the other side of the stem.
      const PositionRecord head = score_->addPart(2, row, 3, LayoutNode::kHeadKind, u"6");
      score_->part(head).setDisplacedForward(1);
      score_->event(2, row, 3).displacedHeads = true;
    }
    score_->setPartSizes(10.0f, 20.0f);
    score_->placeBoxes();
    return row;
  }

  void drawLine(SpanLayout& layout, int row, int firstBar, int lastBar, SpanShapeList& shapes) {
    SpanDrawing request;
    request.hub = hub_.get();
    request.appState = state_.get();
    request.reader = root_.get();
    request.rows = &rows_;
    request.shapes = &shapes;
    request.settings = settings_.get();
    request.firstBar = firstBar;
    request.lastBar = lastBar;
    request.lineLeft = ScoreBuilder::kBarWidth * static_cast<float>(firstBar);
    request.lineWidth = ScoreBuilder::kBarWidth * static_cast<float>(lastBar - firstBar + 1);
    request.rowType = rows_.getItem(row)->type;
    for (const bool above : {true, false}) {
      request.above = above;
      request.baseY = above ? 50.0f : 80.0f;
      layout.drawSpans(request);
    }
  }

  static void writeBand(std::ostringstream& out, const char* name, const SpanLayout::Band& band) {
    out << name << " " << band.size() << "\n";
    for (const SpanRecord& span : band) {
      out << "  kind " << span.kind << " from " << span.start.bar << "," << span.start.event << ","
          << span.start.part << " to " << span.end.bar << "," << span.end.event << "," << span.end.part
          << " offset " << number(span.offset) << "\n";
    }
  }

  static void writeShapes(std::ostringstream& out, const SpanShapeList& shapes) {
    for (int i = 0; i < shapes.size(); ++i) {
      const ShapeTextPainter& shape = *shapes.getShape(i);
      out << "shape " << shape.kind << " " << toUtf8(shape.startPos.toText()) << " "
          << toUtf8(shape.endPos.toText()) << " box " << number(shape.box.x1) << " " << number(shape.box.y1)
          << " " << number(shape.box.x2) << " " << number(shape.box.y2) << " " << number(shape.box.rotation)
          << " spec " << toUtf8(shape.spec) << "\n";
    }
  }

  // Where the drawing put the parts of the line's events.
  void writeParts(std::ostringstream& out, int row, int firstBar, int lastBar) const {
    for (int b = firstBar; b <= lastBar; ++b) {
      const ElementRecord& cell = score_->cell(b, row);
      for (std::size_t k = 0; k < cell.events.size(); ++k) {
        const LayoutNode& event = *cell.events[k];
        for (int p = 0; p < event.partCount(); ++p) {
          const BoxValue& bounds = event.getPart(p)->bounds;
          if (!bounds.isSet) continue;
          out << "part " << b << "," << k << "," << p << " bounds " << number(bounds.x1) << " "
              << number(bounds.y1) << " " << number(bounds.x2) << " " << number(bounds.y2) << "\n";
        }
      }
    }
  }

  void writeCalls(std::ostringstream& out) const {
    for (const test_support::RecordedCall& call : surface_->drawings()) {
      out << "call " << test_support::kindName(call.kind);
      for (const double arg : call.args) out << " " << number(arg);
      if (const auto bounds = call.path.bounds()) {
        out << " path " << call.path.points().size() << " " << number(bounds->left) << " "
            << number(bounds->top) << " " << number(bounds->right) << " " << number(bounds->bottom);
      }
      out << "\n";
    }
  }

  // Both lines collected, stacked and drawn, as text.
  std::string result(int rowType) {
    const int row = makeScore(rowType);
    std::ostringstream out;
    SpanLayout first;
    SpanLayout second;
    const struct {
      SpanLayout& layout;
      const SpanLayout* previous;
      int firstBar;
      int lastBar;
    } lines[] = {{first, nullptr, 0, 1}, {second, &first, 2, 3}};
    for (const auto& line : lines) {
      SpanShapeList shapes;
      const float above = line.layout.collectSpans(*root_, rows_, line.firstBar, line.lastBar, row, 1.0f,
                                                   line.previous, 4.0f, 1);
      drawLine(line.layout, row, line.firstBar, line.lastBar, shapes);
      out << "line " << line.firstBar << "-" << line.lastBar << " above " << number(above) << " below "
          << number(line.layout.belowHeight) << " carried " << toUtf8(line.layout.carriedKinds()) << "\n";
      writeBand(out, "above", line.layout.aboveSpans);
      writeBand(out, "below", line.layout.belowSpans);
      writeShapes(out, shapes);
      writeParts(out, row, line.firstBar, line.lastBar);
    }
    writeCalls(out);
    return out.str();
  }
};

TEST_F(SpanResultTest, EverySpanKindStacksAndDrawsAsRecorded) {
  struct Case {
    int rowType;
    const char* file;
  };
  for (const Case c : {Case{0, "spans-staff-row.txt"}, Case{-2, "spans-string-row.txt"},
                       Case{LayoutNode::kStaffMode, "spans-positional-staff-row.txt"}}) {
    const std::string text = result(c.rowType);
    const std::filesystem::path golden = std::filesystem::path(VEXNOR_TEST_DATA) / "layout" / c.file;
    if (std::getenv("VEXNOR_UPDATE_GOLDEN") != nullptr) {
      std::ofstream(golden, std::ios::binary) << text;
    } else {
      EXPECT_EQ(text, readFile(golden)) << c.file << " (VEXNOR_UPDATE_GOLDEN=1 writes it)";
    }
    startOver();
  }
}

}  // namespace
}  // namespace vexnor
