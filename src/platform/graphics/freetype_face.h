// A font face loaded by FreeType from a TrueType (quadratic) or OpenType/CFF (cubic) file.
// Advances and outlines are read unscaled and unhinted, so measures do not change with
// zoom, and are kept per glyph for the face's lifetime.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/graphics/font_face.h"

namespace vexnor {

class FreeTypeLibrary;

class FreeTypeFace final : public FontFace {
 public:
  // Made by FreeTypeLibrary::openFace; `face` is an FT_Face it hands over.
  FreeTypeFace(std::shared_ptr<FreeTypeLibrary> library, void* face, std::string path, int index);
  ~FreeTypeFace() override;
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;

  std::string familyName() const override { return family_; }
  std::string styleName() const override { return style_; }
  std::string fullName() const override { return fullName_; }
  bool isBold() const override { return bold_; }
  bool isItalic() const override { return italic_; }
  std::string filePath() const override { return path_; }
  int faceIndex() const override { return index_; }
  int unitsPerEm() const override { return unitsPerEm_; }
  float ascender() const override { return ascender_; }
  float descender() const override { return descender_; }
  GlyphId glyphIndex(char32_t codePoint) const override;
  float advance(GlyphId glyph) const override;
  VectorPath outline(GlyphId glyph, bool embolden) const override;
  float emboldenAdvance() const override;

 private:
  std::shared_ptr<FreeTypeLibrary> library_;
  void* face_;  // FT_Face; every use holds the library's lock
  std::string path_;
  int index_;
  std::string family_;
  std::string style_;
  std::string fullName_;
  bool bold_ = false;
  bool italic_ = false;
  int unitsPerEm_ = 0;
  float ascender_ = 0.0f;
  float descender_ = 0.0f;
  // Guarded by the library's lock.
  mutable std::unordered_map<char32_t, GlyphId> glyphIds_;
  mutable std::unordered_map<GlyphId, float> advances_;
  mutable std::unordered_map<GlyphId, VectorPath> outlines_;
  mutable std::unordered_map<GlyphId, VectorPath> boldOutlines_;
};

}  // namespace vexnor
