// One named font of the registry, loaded once at start-up.
#pragma once

#include "foundation/text.h"
#include "platform/graphics/font.h"
#include "platform/graphics/glyph_map.h"

namespace vexnor {

class FontFolder;
class FontSource;

class FontEntry {
 public:
  // The size of every registered font; the drawing context derives the size it draws at.
  static constexpr float kLoadedSize = 25.0f;

  // Loads the font: from the file when `fileName` names one that exists under the folder
  // (filePath); a file that exists but does not load leaves the entry without a font (the
  // source reports it). Without a file, the system font of the entry's name, plain.
  FontEntry(const FontFolder& folder, FontSource& source, TextView name, TextView fileName, bool flagged,
            GlyphSet glyphSet);

  // Where a registry file name is looked for: directly under the font folder when it holds
  // the path separator after its first character, else in the text-font sub-folder.
  static Text filePath(const FontFolder& folder, TextView fileName);

  const Text& name() const { return name_; }
  // None when the file could not be loaded.
  const Font* font() const { return font_.valid() ? &font_ : nullptr; }
  bool flagged() const { return flagged_; }
  GlyphSet glyphSet() const { return glyphSet_; }

 private:
  Text name_;
  Font font_;
  bool flagged_;
  GlyphSet glyphSet_;
};

}  // namespace vexnor
