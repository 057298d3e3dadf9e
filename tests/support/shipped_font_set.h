// The shipped fonts loaded as the program loads them: the font folder below the repository's
// base folder, the system font source over it and the font registry. Where a test needs the
// real fonts, VEXNOR_REQUIRE_SHIPPED_FONTS (shipped_fonts.h) comes first.
#pragma once

#include "foundation/text.h"
#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "platform/graphics/system_font_source.h"

namespace vexnor::test_support {

struct ShippedFontSet {
  ShippedFontSet()
      : folder(fromUtf8(VEXNOR_SHIPPED_BASE_DIR)), source(toUtf8(folder.path())), registry(folder, source) {}
  ShippedFontSet(const ShippedFontSet&) = delete;
  ShippedFontSet& operator=(const ShippedFontSet&) = delete;

  FontFolder folder;
  SystemFontSource source;
  FontRegistry registry;
};

}  // namespace vexnor::test_support
