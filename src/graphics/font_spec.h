// Reading a font specification: the registry name, then style words after the font-spec separator
// ("DejaVu Sans:bold:italic"). Each bold word adds kFontBold and each italic word kFontItalic,
// so a repeated word counts again (two bold words give the italic style); a sum beyond bold
// italic is plain.
#pragma once

#include <optional>

#include "foundation/text.h"

namespace vexnor {

class FontSpec {
 public:
  FontSpec() = delete;

  // The first part; none for an empty spec or one made of separators only.
  static std::optional<Text> name(TextView spec);
  // The style code of the parts after the first; 0 with fewer than two parts.
  static int style(TextView spec);
};

}  // namespace vexnor
