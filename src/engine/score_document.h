// Everything a score is made of: the bars and rows, the text blocks, span
// shapes and index table, the selection, the edit history, the page layout
// and the document's texts and paper. The engine owns the one document and
// guards it with its model lock; other code sees it only through the engine's
// read and change doors (score_engine.h), never by its fields.
#pragma once

#include <array>

#include "engine/edit_history.h"
#include "foundation/text.h"
#include "layout/area_list.h"
#include "layout/page_renderer.h"
#include "model/box_value.h"
#include "model/element_builder.h"
#include "model/element_reader.h"
#include "model/index_table.h"
#include "model/selection_list.h"
#include "model/span_shape_list.h"
#include "model/text_block_list.h"

namespace vexnor {

class CommonUtil;
class DocumentSettings;
class GraphicsHub;

struct ScoreDocument {
  // Wires the parts to each other, to the application state and settings
  // and to the surface layout measures on.
  ScoreDocument(CommonUtil& appState, DocumentSettings& settings, GraphicsHub& layoutHub);
  ScoreDocument(const ScoreDocument&) = delete;
  ScoreDocument& operator=(const ScoreDocument&) = delete;

  // Shared with the window, which made them.
  DocumentSettings& settings;
  ElementBuilder rows;
  TextBlockList textBlocks;
  SpanShapeList spanShapes;
  IndexTable indexTable;
  ElementReader root;
  SelectionList selection;
  EditHistory history;
  PageRenderer renderer;
  // The nine document texts: six free texts, the default bar text, the
  // time-signature text and one more free text.
  std::array<Text, 9> docTexts;
  Text settingsTextCache;
  // The page areas by paper size.
  AreaList areas;
  int paperWidthMm = 0;
  int paperHeightMm = 0;
  int totalLength = 0;
  // The strip of pages at the last draw, pixels (the frame carries a copy).
  BoxValue drawnExtent;
};

}  // namespace vexnor
