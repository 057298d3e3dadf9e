// Makes the surfaces of the vector targets (PDF, SVG, EMF) for the drawing context. Those
// surfaces live beside the platform layer; the drawing context knows them only through this
// interface, set once with GraphicsHub::setVectorTargets.
#pragma once

#include <memory>
#include <string>

namespace vexnor {

class DrawSurface;

class VectorTargetFactory {
 public:
  virtual ~VectorTargetFactory() = default;

  // A surface of a vector target type (GraphicsHub::kPdfTarget, kSvgTarget, kEmfTarget) whose
  // page is widthPx x heightPx device units. `path` is the file to write (UTF-8; empty for SVG,
  // whose document stays in memory for the exporter). None when the type is not made here or
  // the file cannot be created.
  virtual std::unique_ptr<DrawSurface> create(int type, int widthPx, int heightPx,
                                              const std::string& path) = 0;

  // Ends the file of a surface this factory made (trailer written, stream closed); false when
  // the surface is not one of its file surfaces or the file could not be completed.
  virtual bool finish(DrawSurface& surface) = 0;
};

}  // namespace vexnor
