// A page renderer over a document as the engine wires it, on A4 portrait paper with 20 mm
// margins at the state's units per inch: what the page layout and export stages lay out with.
#pragma once

#include "layout/area_record.h"
#include "layout/page_renderer.h"
#include "model/index_table.h"
#include "model/selection_list.h"
#include "model/span_shape_list.h"

namespace vexnor {
class CommonUtil;
class ElementBuilder;
class ElementReader;
class GraphicsHub;
class TextBlockList;
}  // namespace vexnor

namespace vexnor::bench {

struct A4Pages {
  static constexpr int kPaperWidthMm = 210;
  static constexpr int kPaperHeightMm = 297;
  static constexpr float kMarginMm = 20.0f;

  A4Pages(CommonUtil& state, GraphicsHub& hub, ElementReader& root, ElementBuilder& rows,
          TextBlockList& blocks);
  A4Pages(const A4Pages&) = delete;
  A4Pages& operator=(const A4Pages&) = delete;

  IndexTable index;
  SpanShapeList shapes;
  SelectionList selection;
  AreaRecord area;
  PageRenderer renderer;
};

}  // namespace vexnor::bench
