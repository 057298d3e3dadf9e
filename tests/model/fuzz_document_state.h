// What the fuzz targets read documents into, made once per process: a
// document's rows lay themselves out on the state's settings and the drawing
// context's fonts (fixed test fonts, so no font files are opened).
#pragma once

#include "foundation/common_util.h"
#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_hub.h"
#include "model/document_settings.h"
#include "support/fixed_font_source.h"

namespace vexnor::test_support {

struct FuzzDocumentState {
  FuzzDocumentState() {
    CommonUtil::initStatics();
    settings.scalePercent = 100;
    settings.attach();
  }
  FixedFontSource fonts;
  FontRegistry registry{FontFolder(u"/nonexistent/"), fonts};
  GraphicsHub hub{registry};
  CommonUtil state{nullptr};
  DocumentSettings settings{state};
};

}  // namespace vexnor::test_support
