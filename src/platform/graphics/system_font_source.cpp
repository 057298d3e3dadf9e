/*
 * Finds and opens font faces: fontconfig turns a family and style into a file and face index,
 * FreeType opens that file, and the caches keep the results for the object's lifetime. New faces
 * come from openFace alone, so one path and index gives one shared face. configMutex_ guards
 * fontconfig and facesMutex_ the caches; neither is held while the other is taken. Neither is
 * recursive, so a method must let go of facesMutex_ before it calls openFace.
 */
#include "platform/graphics/system_font_source.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

#include "platform/graphics/font_files.h"
#include "platform/graphics/freetype_face.h"
#include "platform/graphics/freetype_library.h"

namespace vexnor {
namespace {

FcConfig* asConfig(void* config) { return static_cast<FcConfig*>(config); }

// The error_code overload makes a path that cannot be examined count as missing instead of
// throwing.
bool fileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

SystemFontSource::SystemFontSource(std::string fontFolder)
    : fontFolder_(std::move(fontFolder)), library_(FreeTypeLibrary::create()) {
  // fallbackFaces joins folder and file name by plain concatenation, so the separator has to be in
  // place here.
  if (!fontFolder_.empty() && fontFolder_.back() != '/') fontFolder_ += '/';
  // May be null; match then finds nothing, and only faces opened by path remain available.
  FcConfig* config = FcInitLoadConfigAndFonts();
  std::error_code error;
  if (config && !fontFolder_.empty() && std::filesystem::is_directory(fontFolder_, error)) {
    FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(fontFolder_.c_str()));
  }
  config_ = config;
}

SystemFontSource::~SystemFontSource() {
  {
    // The cached faces are let go first, while library_ and the fontconfig configuration still
    // exist.
    std::lock_guard lock(facesMutex_);
    styled_.clear();
    faces_.clear();
    fallbacks_.reset();
  }
  if (config_) FcConfigDestroy(asConfig(config_));
}

// The file is opened with the lock held, so two threads asking for the same face cannot both open
// it.
FontFacePtr SystemFontSource::openFace(const std::string& path, int index) {
  std::lock_guard lock(facesMutex_);
  auto key = std::make_pair(path, index);
  auto it = faces_.find(key);
  if (it != faces_.end()) return it->second;
  FontFacePtr face = library_->openFace(path, index);
  // A file that failed stays failed: it is not read again on every request.
  faces_.emplace(std::move(key), face);
  return face;
}

FontFacePtr SystemFontSource::openFile(const std::string& path) { return openFace(path, 0); }

std::optional<SystemFontSource::Match> SystemFontSource::match(const std::string& family, int style) {
  std::lock_guard lock(configMutex_);
  if (!config_) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, (style & kFontBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, (style & kFontItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Both substitutions have to come before FcFontMatch: the first applies the configuration's
  // rules, such as aliases, and the second fills in properties the pattern leaves open.
  FcConfigSubstitute(asConfig(config_), pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(asConfig(config_), pattern, &result);
  FcPatternDestroy(pattern);
  if (!found) return std::nullopt;

  std::optional<Match> out;
  FcChar8* file = nullptr;
  if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
    Match m;
    // Copied, because `file` points into `found`, which is destroyed below.
    m.file = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch) m.index = index;
    // fontconfig always answers with some font: only a family equal to the one asked
    // for is a real match.
    FcChar8* foundFamily = nullptr;
    // A font can carry several family names, for example in different languages, so the search
    // goes on until one fits or the list ends.
    for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &foundFamily) == FcResultMatch; ++i) {
      if (FcStrCmpIgnoreCase(foundFamily, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) {
        m.familyMatched = true;
        break;
      }
    }
    out = std::move(m);
  }
  FcPatternDestroy(found);
  return out;
}

SystemFontMatch SystemFontSource::systemFace(const std::string& family, int style) {
  SystemFontMatch result;
  if (auto m = match(family, style)) {
    result.face = openFace(m->file, m->index);
    // A substitute's face is still returned, with familyMatched false; a real match whose file
    // does not open gives a null face and false too.
    result.familyMatched = m->familyMatched && result.face != nullptr;
  }
  return result;
}

StyledFace SystemFontSource::styledFace(const FontFacePtr& face, int style) {
  if (!face) return {};
  const bool wantBold = (style & kFontBold) != 0;
  const bool wantItalic = (style & kFontItalic) != 0;
  if (face->isBold() == wantBold && face->isItalic() == wantItalic) return {face};
  const auto key = std::make_pair(face.get(), style & (kFontBold | kFontItalic));
  {
    std::lock_guard lock(facesMutex_);
    auto it = styled_.find(key);
    if (it != styled_.end()) return it->second.second;
  }
  // This stands when no sibling is found: the given face with a flag for each asked trait it
  // lacks. A regular face asked for bold gives {face, true, false}; a bold face asked for plain
  // gives {face, false, false} and stays bold.
  StyledFace styled{face, wantBold && !face->isBold(), wantItalic && !face->isItalic()};
  if (auto m = match(face->familyName(), style); m && m->familyMatched) {
    FontFacePtr sibling = openFace(m->file, m->index);
    // The traits are checked again on the opened face, since fontconfig answers with the nearest
    // style, which may be bold alone for bold italic.
    if (sibling && sibling->isBold() == wantBold && sibling->isItalic() == wantItalic) styled = {sibling};
  }
  // Another thread may have stored this key since the first look; emplace then keeps that entry,
  // and both callers get the same result.
  std::lock_guard lock(facesMutex_);
  return styled_.emplace(key, std::make_pair(face, styled)).first->second.second;
}

FallbackFaces SystemFontSource::fallbackFaces() {
  {
    std::lock_guard lock(facesMutex_);
    if (fallbacks_) return *fallbacks_;
  }
  FallbackFaces faces;
  const std::string music = fontFolder_ + font_files::kMusicFont;
  if (fileExists(music)) faces.music = openFile(music);
  const std::string text = fontFolder_ + font_files::kFallbackTextFont;
  if (fileExists(text)) faces.text = openFile(text);
  // Reached when the folder's file is absent or does not open. Only the face is taken, so a
  // substitute for the family is accepted as well.
  if (!faces.text) faces.text = systemFace(font_files::kFallbackTextFamily, kFontPlain).face;
  std::lock_guard lock(facesMutex_);
  // The first thread to get here decides for all. The result is kept even when a face is missing,
  // so later calls do not search again.
  if (!fallbacks_) fallbacks_ = faces;
  return *fallbacks_;
}

}  // namespace vexnor
