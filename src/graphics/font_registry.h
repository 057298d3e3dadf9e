// The program's fixed set of named fonts: one entry per name, built once at start-up and
// read-only afterwards, so the drawing contexts of every thread share it without a lock.
//
// Entries with a role elsewhere in the program: the 1st is the plain text font, the 2nd the
// only flagged one, the 3rd the symbol font, the 22nd the direct-text font (graphics_texts.h
// names all of them).
#pragma once

#include <vector>

#include "foundation/text.h"
#include "graphics/font_entry.h"

namespace vexnor {

class FontFolder;
class FontSource;

class FontRegistry {
 public:
  // Makes the fixed registration requests in their order. `source` must outlive the registry;
  // it is asked again whenever a drawing context derives a style.
  FontRegistry(const FontFolder& folder, FontSource& source);
  FontRegistry(const FontRegistry&) = delete;
  FontRegistry& operator=(const FontRegistry&) = delete;

  // Registers an unflagged (or flagged) entry; a name already registered is ignored.
  void addFont(const FontFolder& folder, TextView name, TextView fileName,
               GlyphSet glyphSet = GlyphSet::None);
  void addFlaggedFont(const FontFolder& folder, TextView name, TextView fileName, bool flag,
                      GlyphSet glyphSet = GlyphSet::None);

  // The first entry whose name equals `name` exactly (case-sensitive); none otherwise.
  const FontEntry* find(TextView name) const;
  const std::vector<FontEntry>& entries() const { return entries_; }

  // `font` in another style and size: the family's own face for the style when it has one,
  // else the missing bold or italic drawn synthetically. Loads nothing when the style stays.
  Font derive(const Font& font, int style, float size) const;

  // Rewrites a font spec for a font command. A request not starting with the style marker
  // replaces the name and keeps the style words of `current`; one starting with it toggles
  // that style part in `current`. A spec that yields no parts at all leaves `current` as it is.
  static Text composeFontSpec(TextView current, TextView request);

 private:
  FontSource& source_;
  std::vector<FontEntry> entries_;
};

}  // namespace vexnor
