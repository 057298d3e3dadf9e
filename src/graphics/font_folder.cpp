/*
 * Joins base folder and sub-folder as they are, adding no separator.
 */
#include "graphics/font_folder.h"

#include "graphics/graphics_texts.h"

namespace vexnor {

FontFolder::FontFolder(TextView directory) : path_(Text(directory) + texts::kFontSubFolder) {}

}  // namespace vexnor
