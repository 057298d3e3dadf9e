/*
 * Fills the registry from a fixed table, each row passing the same name check as a later addition,
 * so the first entry of a name wins. Lookups hand out pointers into the entry vector, and derive
 * turns a font into the style and size asked for, going to the font source only when the style
 * changes. Composing a font spec is text work apart from this and touches no entry.
 */
#include "graphics/font_registry.h"

#include "foundation/text_helpers.h"
#include "graphics/graphics_texts.h"
#include "platform/graphics/font_source.h"

namespace vexnor {
namespace {

struct Registration {
  const char16_t* name;
  const char16_t* fileName;
  bool flagged;
  GlyphSet glyphSet;
};

// In registration order. The Liberation Mono request is made twice; the second is dropped.
constexpr Registration kRegistrations[] = {
    {texts::kFontPlainText, texts::kFileDejaVuSans, false, GlyphSet::None},
    {texts::kFontNotes, texts::kFileBravura, true, GlyphSet::Small},
    {texts::kFontSymbol, texts::kFileBravura, false, GlyphSet::Symbol},
    {texts::kFontSerif, texts::kFileDejaVuSerif, false, GlyphSet::None},
    {texts::kFontMono, texts::kFileDejaVuMono, false, GlyphSet::None},
    {texts::kFontSystemSerif, texts::kNoFontFile, false, GlyphSet::None},
    {texts::kFontSystemSans, texts::kNoFontFile, false, GlyphSet::None},
    {texts::kFontSystemMono, texts::kNoFontFile, false, GlyphSet::None},
    {texts::kFontLiberationSans, texts::kNoFontFile, false, GlyphSet::None},
    {texts::kFontLiberationSerif, texts::kNoFontFile, false, GlyphSet::None},
    {texts::kFontLiberationMono, texts::kNoFontFile, false, GlyphSet::None},
    {texts::kFontLiberationMono, texts::kNoFontFile, false, GlyphSet::None},
    {texts::kFontStaff, texts::kFileBravura, false, GlyphSet::Staff},
    {texts::kFontSmall, texts::kFileBravura, false, GlyphSet::Small},
    {texts::kFontNotoSans, texts::kNoFontFile, false, GlyphSet::None},
    {texts::kFontPanel, texts::kFileDejaVuSans, false, GlyphSet::None},
    {texts::kFontNotoSerif, texts::kNoFontFile, false, GlyphSet::None},
    {texts::kFontNotoMono, texts::kNoFontFile, false, GlyphSet::None},
    {texts::kFontTitle, texts::kFileDejaVuSerif, false, GlyphSet::None},
    {texts::kFontLyrics, texts::kFileDejaVuSans, false, GlyphSet::None},
    {texts::kFontChords, texts::kFileDejaVuSans, false, GlyphSet::None},
    {texts::kFontEastAsian, texts::kNoFontFile, false, GlyphSet::None},
    {texts::kFontDirectText, texts::kFileDejaVuSans, false, GlyphSet::None},
    {texts::kFontTablature, texts::kFileDejaVuMono, false, GlyphSet::None},
};

}  // namespace

FontRegistry::FontRegistry(const FontFolder& folder, FontSource& source) : source_(source) {
  // Table order becomes entry order, less the dropped repeat: the 12th row finds its name taken,
  // so the 13th row, the staff font, becomes the 12th entry.
  for (const Registration& r : kRegistrations)
    addFlaggedFont(folder, r.name, r.fileName, r.flagged, r.glyphSet);
}

void FontRegistry::addFont(const FontFolder& folder, TextView name, TextView fileName, GlyphSet glyphSet) {
  addFlaggedFont(folder, name, fileName, false, glyphSet);
}

void FontRegistry::addFlaggedFont(const FontFolder& folder, TextView name, TextView fileName, bool flag,
                                  GlyphSet glyphSet) {
  if (find(name) != nullptr) return;
  // Growing the vector may move the entries, which invalidates pointers that find returned
  // earlier.
  entries_.emplace_back(folder, source_, name, fileName, flag, glyphSet);
}

const FontEntry* FontRegistry::find(TextView name) const {
  for (const FontEntry& entry : entries_) {
    if (entry.name() == name) return &entry;
  }
  return nullptr;
}

Font FontRegistry::derive(const Font& font, int style, float size) const {
  // Without a valid font there is no face to derive from, so it goes back unchanged.
  if (!font.valid()) return font;
  if (style == font.style()) return font.withSize(size);
  return font.withStyle(source_.styledFace(font.styledFace().face, style), style).withSize(size);
}

Text FontRegistry::composeFontSpec(TextView current, TextView request) {
  Text name;
  std::vector<Text> words;
  if (!TextView(request).starts_with(texts::kStyleMarker)) {
    name = Text(request);
    // The old name is among these pieces but matches no style word below: "DejaVu Serif" asked
    // over "DejaVu Sans:bold" keeps only the bold.
    words = TextHelpers::split(current, texts::kFontSpecSeparator);
  } else {
    // A request found past the start of the spec is switched off by removing every occurrence; one
    // that is absent, or found at position 0 where the name belongs, is appended.
    const std::size_t at = current.find(request);
    Text combined = at != TextView::npos && at > 0 ? TextHelpers::replaceAll(current, request, {})
                                                   : Text(current) + texts::kFontSpecSeparator +
                                                         Text(request) + texts::kFontSpecSeparator;
    words = TextHelpers::split(combined, texts::kFontSpecSeparator);
  }
  if (name.empty() && words.empty()) return Text(current);
  // The check above ensures a first piece exists whenever the name is empty.
  Text result = !name.empty() ? name : words.front();
  // Pieces that are neither style word drop out, and a repeated style word adds its suffix again.
  for (const Text& word : words) {
    if (word == texts::kBoldWord) result += texts::kBoldSuffix;
    if (word == texts::kItalicWord) result += texts::kItalicSuffix;
  }
  return result;
}

}  // namespace vexnor
