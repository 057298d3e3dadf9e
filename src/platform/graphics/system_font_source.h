// Fonts from files through FreeType and system fonts through fontconfig; the program's
// font folder is added to fontconfig's fonts, so family and style lookups see it too.
// Safe to use from several threads.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/graphics/font_source.h"

namespace vexnor {

class FreeTypeLibrary;

class SystemFontSource final : public FontSource {
 public:
  // `fontFolder` is the program's font folder, with or without a trailing '/'.
  explicit SystemFontSource(std::string fontFolder);
  ~SystemFontSource() override;
  SystemFontSource(const SystemFontSource&) = delete;
  SystemFontSource& operator=(const SystemFontSource&) = delete;

  FontFacePtr openFile(const std::string& path) override;
  SystemFontMatch systemFace(const std::string& family, int style) override;
  StyledFace styledFace(const FontFacePtr& face, int style) override;
  FallbackFaces fallbackFaces() override;

 private:
  struct Match {
    std::string file;
    int index = 0;
    bool familyMatched = false;
  };
  std::optional<Match> match(const std::string& family, int style);
  FontFacePtr openFace(const std::string& path, int index);

  std::string fontFolder_;
  std::shared_ptr<FreeTypeLibrary> library_;
  void* config_ = nullptr;  // FcConfig, used under configMutex_
  std::mutex configMutex_;
  std::mutex facesMutex_;
  std::map<std::pair<std::string, int>, FontFacePtr> faces_;
  // Styled faces by (face, style): the drawing context derives styles per element, and a
  // fontconfig match each time would cost far more than the drawing. Each entry holds its
  // face, so the address in the key stays valid.
  std::map<std::pair<const FontFace*, int>, std::pair<FontFacePtr, StyledFace>> styled_;
  std::optional<FallbackFaces> fallbacks_;
};

}  // namespace vexnor
