/*
 * Connects the parts of a score by address, so that the renderer and selection work on the
 * document's own rows, blocks and shapes.
 */
#include "engine/score_document.h"

#include "foundation/common_util.h"
#include "graphics/graphics_hub.h"
#include "model/document_settings.h"

namespace vexnor {

// Members initialise in the header's declaration order, which puts rows, spanShapes and textBlocks
// before the root and selection that refer to them.
ScoreDocument::ScoreDocument(CommonUtil& appState, DocumentSettings& documentSettings, GraphicsHub& layoutHub)
    : settings(documentSettings), root(appState, rows, layoutHub), selection(root, &spanShapes, textBlocks) {
  rows.appState = &appState;
  rows.drawingContext = &layoutHub;
  textBlocks.setContext(&appState, &layoutHub);
  renderer.reader = &root;
  renderer.rows = &rows;
  renderer.textBlocks = &textBlocks;
  renderer.indexTable = &indexTable;
  renderer.spanShapes = &spanShapes;
  renderer.appState = &appState;
  renderer.hub = &layoutHub;
  renderer.selection = &selection;
  renderer.settings = &documentSettings;
}

}  // namespace vexnor
