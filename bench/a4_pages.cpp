/*
 * Wires a page renderer by address to the caller's document objects and to this object's own
 * members, so all of them must outlive its use and stay in place.
 */
#include "a4_pages.h"

#include "foundation/common_util.h"

namespace vexnor::bench {

A4Pages::A4Pages(CommonUtil& state, GraphicsHub& hub, ElementReader& root, ElementBuilder& rows,
                 TextBlockList& blocks)
    : selection(root, &shapes, blocks),
      area(static_cast<float>(kPaperWidthMm), static_cast<float>(kPaperHeightMm), kMarginMm, kMarginMm,
           kMarginMm, kMarginMm) {
  renderer.reader = &root;
  renderer.rows = &rows;
  renderer.textBlocks = &blocks;
  renderer.indexTable = &index;
  renderer.spanShapes = &shapes;
  renderer.appState = &state;
  renderer.hub = &hub;
  renderer.selection = &selection;
  renderer.settings = state.documentSettings;
  renderer.pageArea = &area;
  renderer.paperWidthMm = static_cast<float>(kPaperWidthMm);
  renderer.paperHeightMm = static_cast<float>(kPaperHeightMm);
  // An inch is 25.4 mm. The casts to int below then drop the fraction: at 96 units per inch, 210
  // mm comes to 793.7 and is kept as 793, and 297 mm as 1122.
  const float unitsPerMm = static_cast<float>(state.uiScaleBase) / 25.4f;
  renderer.pageWidth = static_cast<float>(static_cast<int>(static_cast<float>(kPaperWidthMm) * unitsPerMm));
  renderer.pageHeight = static_cast<float>(static_cast<int>(static_cast<float>(kPaperHeightMm) * unitsPerMm));
}

}  // namespace vexnor::bench
