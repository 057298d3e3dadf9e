// Where the shipped fonts lie inside the program's font folder (data/fonts/; the folder
// layout is described in data/fonts/README.md and made by scripts/fonts.sh).
#pragma once

namespace vexnor::font_files {

// Sub-folder of the font folder that holds the text fonts.
inline constexpr char kTextFolder[] = "text/";
// The music font, relative to the font folder.
inline constexpr char kMusicFont[] = "bravura/bravura.otf";
// The text fallback face, relative to the font folder, and its family for the system lookup.
inline constexpr char kFallbackTextFont[] = "text/DejaVuSans.ttf";
inline constexpr char kFallbackTextFamily[] = "DejaVu Sans";

}  // namespace vexnor::font_files
