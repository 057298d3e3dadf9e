// A font source of fixed-metrics faces (see FixedMetricsFace), so tests of the drawing and
// layout code do not depend on the fonts installed. It records what it was asked for.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/font_source.h"
#include "support/fixed_metrics_face.h"

namespace vexnor::test_support {

class FixedFontSource final : public FontSource {
 public:
  // The family of faces opened from files: the file name without folder and extension.
  // The system knows every family unless `knownFamilies` is set; others get "Fixed Sans".
  FixedFontSource() = default;

  FontFacePtr openFile(const std::string& path) override;
  SystemFontMatch systemFace(const std::string& family, int style) override;
  StyledFace styledFace(const FontFacePtr& face, int style) override;
  FallbackFaces fallbackFaces() override;

  // Files that fail to load (openFile reports and returns none).
  std::set<std::string> failingFiles;
  // When not empty, the only families the system has.
  std::set<std::string> knownFamilies;
  // Metrics of every face made from now on.
  FixedMetrics metrics;
  // Without a music fallback face, characters the glyph map sends to the music face are drawn
  // from the font's own face with `metrics`, unsized and unmoved by the map (set it before
  // the first fonts are made).
  bool musicFallback = true;

  std::vector<std::string> openedFiles;
  std::vector<std::string> systemRequests;

 private:
  FontFacePtr face(const std::string& family, bool bold, bool italic);

  std::map<std::string, FontFacePtr> faces_;
  FallbackFaces fallbacks_;
};

}  // namespace vexnor::test_support
