#include "graphics/font_entry.h"

#include "foundation/text_file_util.h"
#include "graphics/font_folder.h"
#include "graphics/graphics_texts.h"
#include "platform/graphics/font_files.h"
#include "platform/graphics/font_source.h"

namespace vexnor {

Text FontEntry::filePath(const FontFolder& folder, TextView fileName) {
  const std::size_t separator = fileName.find(texts::kFontPathSeparator);
  if (separator != TextView::npos && separator > 0) return folder.path() + Text(fileName);
  return folder.path() + fromUtf8(font_files::kTextFolder) + Text(fileName);
}

FontEntry::FontEntry(const FontFolder& folder, FontSource& source, TextView name, TextView fileName,
                     bool flagged, GlyphSet glyphSet)
    : name_(name), flagged_(flagged), glyphSet_(glyphSet) {
  if (!fileName.empty()) {
    const Text path = filePath(folder, fileName);
    if (TextFileUtil::fileExists(path)) {
      // A file that is there but does not load gives no font: the system font of the same
      // name would be some other font under a name that promises this one.
      if (FontFacePtr face = source.openFile(toUtf8(path))) {
        font_ = Font(StyledFace{face}, kLoadedSize, kFontPlain, glyphSet_, source.fallbackFaces());
      }
      return;
    }
  }
  // The system always offers a font; a family it lacks gets its substitute, as asked.
  SystemFontMatch match = source.systemFace(toUtf8(name_), kFontPlain);
  if (match.face) {
    font_ = Font(StyledFace{match.face}, kLoadedSize, kFontPlain, glyphSet_, source.fallbackFaces());
  }
}

}  // namespace vexnor
