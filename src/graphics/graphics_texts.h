// Fixed texts of the drawing layer, each spelled once.
#pragma once

namespace vexnor::texts {

// ---- Font folder -----------------------------------------------------------
// The font folder below the base folder (the folder that holds the shipped data/ folder).
inline constexpr char16_t kFontSubFolder[] = u"data/fonts/";
// A registry file name holding this text after its first character names a file directly
// under the font folder; other names lie in the text-font sub-folder (font_files::kTextFolder).
inline constexpr char16_t kFontPathSeparator[] = u"/";

// ---- Font specifications ---------------------------------------------------
// A spec is the registry name, then style words, joined by the separator: "DejaVu Sans:bold".
inline constexpr char16_t kFontSpecSeparator[] = u":";
inline constexpr char16_t kBoldWord[] = u"bold";
inline constexpr char16_t kItalicWord[] = u"italic";
// A font command starting with the style marker toggles a style part of the current spec;
// the suffixes are what a rebuilt spec gets per bold and italic word.
inline constexpr char16_t kStyleMarker[] = u":";
inline constexpr char16_t kBoldSuffix[] = u":bold";
inline constexpr char16_t kItalicSuffix[] = u":italic";

// ---- Font registry: entry names and files ----------------------------------
// Text fonts are DejaVu files of the text sub-folder; the music entries all draw from Bravura
// and differ by glyph set (glyph_map.h). An empty file name asks the system for the family.
inline constexpr char16_t kFontPlainText[] = u"DejaVu Sans";
inline constexpr char16_t kFontNotes[] = u"Vexnor Notes";
inline constexpr char16_t kFontSymbol[] = u"Bravura";
inline constexpr char16_t kFontSerif[] = u"DejaVu Serif";
inline constexpr char16_t kFontMono[] = u"DejaVu Sans Mono";
inline constexpr char16_t kFontSystemSerif[] = u"Serif";
inline constexpr char16_t kFontSystemSans[] = u"Sans";
inline constexpr char16_t kFontSystemMono[] = u"Monospace";
inline constexpr char16_t kFontLiberationSans[] = u"Liberation Sans";
inline constexpr char16_t kFontLiberationSerif[] = u"Liberation Serif";
inline constexpr char16_t kFontLiberationMono[] = u"Liberation Mono";
inline constexpr char16_t kFontStaff[] = u"Vexnor Staff";
inline constexpr char16_t kFontSmall[] = u"Vexnor Small";
inline constexpr char16_t kFontNotoSans[] = u"Noto Sans";
inline constexpr char16_t kFontPanel[] = u"Vexnor Panel";
inline constexpr char16_t kFontNotoSerif[] = u"Noto Serif";
inline constexpr char16_t kFontNotoMono[] = u"Noto Sans Mono";
inline constexpr char16_t kFontTitle[] = u"Vexnor Title";
inline constexpr char16_t kFontLyrics[] = u"Vexnor Lyrics";
inline constexpr char16_t kFontChords[] = u"Vexnor Chords";
inline constexpr char16_t kFontEastAsian[] = u"Noto Sans CJK SC";
inline constexpr char16_t kFontDirectText[] = u"Vexnor Direct";
inline constexpr char16_t kFontTablature[] = u"Vexnor Tab";

inline constexpr char16_t kFileDejaVuSans[] = u"DejaVuSans.ttf";
inline constexpr char16_t kFileDejaVuSerif[] = u"DejaVuSerif.ttf";
inline constexpr char16_t kFileDejaVuMono[] = u"DejaVuSansMono.ttf";
inline constexpr char16_t kFileBravura[] = u"bravura/bravura.otf";
inline constexpr char16_t kNoFontFile[] = u"";

// ---- Font scale ------------------------------------------------------------
// Measured in the symbol font at size 36 to find the size unit: SMuFL staff5Lines, two staff
// spaces wide, so the unit is one staff space.
inline constexpr char16_t kFontScaleReference[] = u"\uE014";

// ---- File targets ----------------------------------------------------------
// Written into the user data folder when an export names no file (a name under 3 characters).
inline constexpr char16_t kDefaultPdfFileName[] = u"export.pdf";
inline constexpr char16_t kDefaultEmfFileName[] = u"export.emf";
// The outline title of the first page of a PDF target.
inline constexpr char16_t kFirstPdfPageTitle[] = u"Page 1";

// ---- Tag text ----------------------------------------------------------------
// The key of a font tag: "<font=DejaVu Sans:bold>" switches to that spec, "<font=>" back.
inline constexpr char16_t kFontTagKey[] = u"font";

// ---- Shape paths -------------------------------------------------------------
// Measured in the current font: half its width is the hook unit of brackets.
inline constexpr char16_t kHookUnitText[] = u"0";
// A connector column: a vertical wavy line, sized by its own width.
inline constexpr char16_t kColumnSizingGlyph[] = u"\u2307";
inline constexpr char16_t kColumnGlyph[] = u"\u2307";
// A row of symbol glyphs: SMuFL wiggleTrill.
inline constexpr char16_t kRowGlyph[] = u"\uEAA4";

// ---- QR codes ----------------------------------------------------------------
// A QR content is the code text, then optionally the content separator and a caption whose
// lines are split at the caption line separator.
inline constexpr char16_t kBarcodeContentSeparator[] = u"\t";
inline constexpr char16_t kBarcodeCaptionLineSeparator[] = u"\n";
// A caption of exactly the label trigger also puts the label over the middle of the code, on
// a white backdrop of block characters.
inline constexpr char16_t kBarcodeLabelTrigger[] = u"Vexnor";
inline constexpr char16_t kBarcodeLabelText[] = u"VEXNOR";
inline constexpr char16_t kBarcodeLabelBackdrop[] = u"\u2588\u2588\u2588\u2588\u2588\u2588";

}  // namespace vexnor::texts
