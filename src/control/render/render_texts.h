// Fixed texts of the render overlay, each spelled once.
#pragma once

namespace vexnor::texts {

// A posted text holding this is a signal for the controller, never drawn.
inline constexpr char16_t kRenderSignalMarker[] = u"#signal#";
// A request's buttons: entries "name|Label" each followed by the entry separator, so even a
// single button has the separator after its first character.
inline constexpr char16_t kRenderItemEntrySeparator[] = u";";
inline constexpr char16_t kRenderItemFieldSeparator[] = u"|";
// Around the seconds since the text was posted: "(12 s)".
inline constexpr char16_t kRenderElapsedPrefix[] = u"(";
inline constexpr char16_t kRenderElapsedSuffix[] = u" s)";
// Put in front of a request's code text before it is encoded.
inline constexpr char16_t kRenderCodePrefix[] = u"vexnor:";
// The overlay's buttons: dark labels on light grey.
inline constexpr char16_t kRenderButtonFill[] = u"e0e0e0";
inline constexpr char16_t kRenderButtonText[] = u"202020";

}  // namespace vexnor::texts
