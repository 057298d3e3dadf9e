/*
 * Makes fixed-metrics faces on demand and shares them by family and style. Opening a file, asking
 * the system and restyling a face all end in face(), which caches; the fallback faces are built
 * apart, once. Metrics are copied into a face when it is made, so later changes do not reach
 * cached faces.
 */
#include "support/fixed_font_source.h"

#include <filesystem>

#include "foundation/diagnostics.h"

namespace vexnor::test_support {

FontFacePtr FixedFontSource::face(const std::string& family, bool bold, bool italic) {
  // Bold and italic are part of the key: "Sans" gives "Sans/" when regular and "Sans/bi" when
  // both.
  const std::string key = family + (bold ? "/b" : "/") + (italic ? "i" : "");
  auto it = faces_.find(key);
  if (it != faces_.end()) return it->second;
  FontFacePtr made = std::make_shared<FixedMetricsFace>(family, metrics, bold, italic);
  faces_.emplace(key, made);
  return made;
}

FontFacePtr FixedFontSource::openFile(const std::string& path) {
  openedFiles.push_back(path);
  if (failingFiles.count(path) != 0) {
    diagnostics::report("font file could not be loaded: " + path);
    return nullptr;
  }
  return face(std::filesystem::path(path).stem().string(), false, false);
}

SystemFontMatch FixedFontSource::systemFace(const std::string& family, int style) {
  systemRequests.push_back(family);
  // An empty set means the system has every family.
  const bool known = knownFamilies.empty() || knownFamilies.count(family) != 0;
  return {face(known ? family : "Fixed Sans", (style & kFontBold) != 0, (style & kFontItalic) != 0), known};
}

StyledFace FixedFontSource::styledFace(const FontFacePtr& base, int style) {
  if (!base) return {};
  return {face(base->familyName(), (style & kFontBold) != 0, (style & kFontItalic) != 0)};
}

FallbackFaces FixedFontSource::fallbackFaces() {
  // The text face doubles as the mark that the set is built, so changing musicFallback or metrics
  // afterwards has no effect here.
  if (!fallbacks_.text) {
    // Fallback faces have every glyph of their kind, whatever `metrics` leaves out.
    FixedMetrics text = metrics;
    text.missing.clear();
    text.only.clear();
    FixedMetrics music = text;
    // The music face has the glyphs of the private-use area only, as a SMuFL font does.
    for (char32_t c = 0xE000; c < 0xF900; ++c) music.only.insert(c);
    if (musicFallback) fallbacks_.music = std::make_shared<FixedMetricsFace>("Fixed Music", music);
    fallbacks_.text = std::make_shared<FixedMetricsFace>("Fixed Sans", text);
  }
  return fallbacks_;
}

}  // namespace vexnor::test_support
