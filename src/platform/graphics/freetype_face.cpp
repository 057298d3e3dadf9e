/*
 * Turns one FreeType face into plain values and paths in font units. The constructor copies names,
 * style flags and vertical metrics once, so their getters need no lock; glyph ids, advances and
 * outlines are fetched on first request and then answered from the maps. These fetches hold the
 * library's mutex, which guards both the FreeType calls and the maps. An outline passes from the
 * glyph slot through four callbacks into an OutlineBuilder.
 */
#include "platform/graphics/freetype_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <mutex>

#include "foundation/text.h"
#include "platform/graphics/freetype_library.h"

namespace vexnor {
namespace {

constexpr FT_Int32 kUnscaled = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

FT_Face asFace(void* face) { return static_cast<FT_Face>(face); }

// The full face name (name id 4) from the Windows Unicode names, else family plus style.
std::string readFullName(FT_Face face, const std::string& family, const std::string& style) {
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
    if (name.name_id != TT_NAME_ID_FULL_NAME || name.platform_id != TT_PLATFORM_MICROSOFT ||
        name.encoding_id != TT_MS_ID_UNICODE_CS) {
      continue;
    }
    Text utf16;
    // Names are big-endian UTF-16 without a terminator: bytes 0x00 0x41 give 'A'. The bound drops
    // an odd last byte.
    for (FT_UInt k = 0; k + 1 < name.string_len; k += 2) {
      utf16.push_back(static_cast<char16_t>((name.string[k] << 8) | name.string[k + 1]));
    }
    if (!utf16.empty()) return toUtf8(utf16);
  }
  // "DejaVu Sans" with "Bold" gives "DejaVu Sans Bold"; with "Book" it stays "DejaVu Sans".
  if (style.empty() || style == "Regular" || style == "Book") return family;
  return family + " " + style;
}

// FreeType announces a contour's start but not its end, so `open` records that a close is still
// owed, paid at the next move or after the last contour.
struct OutlineBuilder {
  VectorPath path;
  bool open = false;

  void closeContour() {
    if (open) path.close();
    open = false;
  }
};

// FreeType's y axis points up; ours points down.
float px(const FT_Vector* v) { return static_cast<float>(v->x); }
float py(const FT_Vector* v) { return -static_cast<float>(v->y); }

int onMove(const FT_Vector* to, void* user) {
  auto* b = static_cast<OutlineBuilder*>(user);
  b->closeContour();
  b->path.moveTo(px(to), py(to));
  b->open = true;
  // Zero lets the decomposition go on; any other value from a callback would stop it.
  return 0;
}

int onLine(const FT_Vector* to, void* user) {
  static_cast<OutlineBuilder*>(user)->path.lineTo(px(to), py(to));
  return 0;
}

int onConic(const FT_Vector* control, const FT_Vector* to, void* user) {
  static_cast<OutlineBuilder*>(user)->path.quadTo(px(control), py(control), px(to), py(to));
  return 0;
}

int onCubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  static_cast<OutlineBuilder*>(user)->path.curveTo(px(c1), py(c1), px(c2), py(c2), px(to), py(to));
  return 0;
}

}  // namespace

FreeTypeFace::FreeTypeFace(std::shared_ptr<FreeTypeLibrary> library, void* face, std::string path, int index)
    : library_(std::move(library)), face_(face), path_(std::move(path)), index_(index) {
  std::lock_guard lock(library_->mutex());
  FT_Face f = asFace(face_);
  family_ = f->family_name ? f->family_name : "";
  style_ = f->style_name ? f->style_name : "";
  // Runs under the lock taken above; the mutex is not recursive, so the helper must not take it
  // again.
  fullName_ = readFullName(f, family_, style_);
  bold_ = (f->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  italic_ = (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  unitsPerEm_ = f->units_per_EM;
  ascender_ = static_cast<float>(f->ascender);
  descender_ = -static_cast<float>(f->descender);
  // Music fonts centre their vertical metrics on the baseline (Bravura's ascender equals
  // its descender), which would make every font height (ascent minus descent) zero and
  // every symbol fitted to a box vanish. Such a face takes its design space instead: one
  // em above the baseline, the height of a five-line staff.
  if (ascender_ - descender_ <= 0.0f && unitsPerEm_ > 0) {
    // With 1000 units per em, distances of 1000 and 1000 become 1000 and 0, while 800 and 200 stay
    // as they are.
    ascender_ = static_cast<float>(unitsPerEm_);
    descender_ = 0.0f;
  }
}

FreeTypeFace::~FreeTypeFace() {
  // The guard ends with this body, before the member library_ is released, so the mutex and the
  // FreeType library outlive the face.
  std::lock_guard lock(library_->mutex());
  FT_Done_Face(asFace(face_));
}

GlyphId FreeTypeFace::glyphIndex(char32_t codePoint) const {
  std::lock_guard lock(library_->mutex());
  auto it = glyphIds_.find(codePoint);
  if (it != glyphIds_.end()) return it->second;
  const GlyphId glyph = FT_Get_Char_Index(asFace(face_), codePoint);
  // A result of 0 is kept too, so a missing character is looked up only once.
  glyphIds_.emplace(codePoint, glyph);
  return glyph;
}

float FreeTypeFace::advance(GlyphId glyph) const {
  std::lock_guard lock(library_->mutex());
  auto it = advances_.find(glyph);
  if (it != advances_.end()) return it->second;
  float units = 0.0f;
  if (FT_Load_Glyph(asFace(face_), glyph, kUnscaled) == 0) {
    units = static_cast<float>(asFace(face_)->glyph->metrics.horiAdvance);
  }
  // A glyph that fails to load is remembered with advance 0 and not tried again.
  advances_.emplace(glyph, units);
  return units;
}

float FreeTypeFace::emboldenAdvance() const { return static_cast<float>(unitsPerEm_) / 24.0f; }

VectorPath FreeTypeFace::outline(GlyphId glyph, bool embolden) const {
  std::lock_guard lock(library_->mutex());
  auto& cache = embolden ? boldOutlines_ : outlines_;
  auto it = cache.find(glyph);
  if (it != cache.end()) return it->second;

  OutlineBuilder builder;
  FT_Face f = asFace(face_);
  if (FT_Load_Glyph(f, glyph, kUnscaled) == 0 && f->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Outline* outline = &f->glyph->outline;
    if (embolden) {
      const FT_Pos strength = static_cast<FT_Pos>(unitsPerEm_ / 24);
      // Changes only the slot's copy, which the next load overwrites. The strength is whole units:
      // 2048 per em gives 85.
      FT_Outline_EmboldenXY(outline, strength, strength);
    }
    // Zeroed shift and delta leave the coordinates in font units.
    FT_Outline_Funcs funcs{};
    funcs.move_to = onMove;
    funcs.line_to = onLine;
    funcs.conic_to = onConic;
    funcs.cubic_to = onCubic;
    if (FT_Outline_Decompose(outline, &funcs, &builder) == 0) {
      builder.closeContour();
    } else {
      // A partly built path is dropped; the empty one is cached like any other result.
      builder.path = VectorPath();
    }
  }
  return cache.emplace(glyph, std::move(builder.path)).first->second;
}

}  // namespace vexnor
