// The vector targets of the drawing context on the platform's surfaces: PDF (one document,
// its first page opened here), SVG (one page in memory) and EMF (one picture).
#pragma once

#include "graphics/vector_target_factory.h"

namespace vexnor {

class PlatformVectorTargets final : public VectorTargetFactory {
 public:
  std::unique_ptr<DrawSurface> create(int type, int widthPx, int heightPx, const std::string& path) override;
  // EMF: the picture is written. PDF: an open page is closed and the document written.
  bool finish(DrawSurface& surface) override;
};

}  // namespace vexnor
