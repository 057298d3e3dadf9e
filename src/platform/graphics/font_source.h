// Where fonts come from: font files and the system's fonts. The drawing layer asks this
// interface, so tests can put fixed metrics in place of installed fonts.
#pragma once

#include <string>

#include "platform/graphics/font.h"
#include "platform/graphics/font_face.h"

namespace vexnor {

struct SystemFontMatch {
  // The face the system chose; the system always offers some font, so this is set unless
  // no font could be loaded at all.
  FontFacePtr face;
  // Whether that face's family is the one asked for (compared without regard to case).
  bool familyMatched = false;
};

class FontSource {
 public:
  virtual ~FontSource() = default;

  // The first face of a font file; none (with a diagnostic) when the file cannot be loaded.
  // Opening the same file again gives the same face.
  virtual FontFacePtr openFile(const std::string& path) = 0;
  // A system font by family (UTF-8) and style code.
  virtual SystemFontMatch systemFace(const std::string& family, int style) = 0;
  // The face of `face`'s family in the given style: the family's own face for that style
  // when there is one, else `face` with the missing bold or italic drawn synthetically.
  virtual StyledFace styledFace(const FontFacePtr& face, int style) = 0;
  // The music and text faces that characters missing from a font are drawn from.
  virtual FallbackFaces fallbackFaces() = 0;
};

}  // namespace vexnor
