// Units, font-relative sizes and two small drawing helpers: static functions that every
// painter calls for every symbol, so they allocate nothing and keep no state. The
// application state derives from this class, so they are reached as CommonUtil::gapWidth
// and so on.
//
// Units: millimetres (page, window and panel geometry); device pixels, mm / 25.4 x dpi; the
// internal unit of 1/240 inch (points = units x 72 / 240); font-relative sizes in units of
// 36: a size s stands for s x zoom / 36, where zoom is the application state's size unit
// (initFontScale). All results are 32-bit floats, each step rounded to float in the order
// written, unless a function says otherwise.
//
// Each function comes in the form the painters call, reading the state, and in a form taking
// the values themselves. The helpers that draw are graphics/unit_drawing.h.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/text.h"

namespace vexnor {

class CommonUtil;

class UnitHelpers {
 public:
  // ---- The forms that read the application state ----
  // Millimetres and pixels at the state's resolution.
  static float mmToPixels(const CommonUtil& state, float mm);
  static float pixelsToMm(const CommonUtil& state, float px);
  // Window sizes at the state's ui scale base.
  static int scaleUi(const CommonUtil& state, int a);
  static int unscaleUi(const CommonUtil& state, int a);
  // Font-relative lengths at the state's size unit.
  static float scaleByZoom(const CommonUtil& state, float size);
  static float scaleBySize(const CommonUtil& state, float size, float value);
  static float gapWidth(const CommonUtil& state, float size);
  static float narrowGapWidth(const CommonUtil& state, float size);
  static float decorationOffset(const CommonUtil& state, int count, float size);
  static float stackOffset(const CommonUtil& state, int count, int direction, float size);
  // Line widths at the size unit and the document's scale percentage.
  static float thinLineWidth(const CommonUtil& state);
  static float hairLineWidth(const CommonUtil& state);
  static float mediumLineWidth(const CommonUtil& state);
  static float thickLineWidth(const CommonUtil& state);
  // The document's scale percentage; -1 while the state has no document settings.
  static int scalePercent(const CommonUtil& state);
  // The same with the default percent (100) while it is -1: what font sizes scale by.
  static int scalePercentOrDefault(const CommonUtil& state);

  // ---- Conversions ----
  // mm / 25.4 x resolution in double precision, rounded to float.
  static float mmToPixelsAt(float mm, int resolution);
  // px / resolution in float, then x 25.4 in double precision, rounded to float. A
  // resolution of 0 or below gives 0.
  static float pixelsToMmAt(float px, int resolution);
  // a x (uiScaleBase x 100 / 240) / 100 and its inverse, in integer arithmetic; a zero
  // divisor gives 0.
  static int scaleUi(int a, int uiScaleBase);
  static int unscaleUi(int a, int uiScaleBase);
  // Whole points: round(x x 72 / 240 x 10) half up, then / 10 truncating toward zero.
  static float unitsToPoints(float x);
  static float pointsToUnits(float x);

  // ---- Font-relative lengths ----
  static float scaleByZoom(float zoom, float size);
  static float scaleBySize(float zoom, float size, float value);
  static float gapWidth(float zoom, float size);
  static float narrowGapWidth(float zoom, float size);
  // Room taken by `count` dots after a gap; with count 0, a gap and a sixth of a dot.
  static float decorationOffset(float zoom, int count, float size);
  // Offset of the count-th stacked mark; a negative direction adds a gap.
  static float stackOffset(float zoom, int scalePercent, int count, int direction, float size);

  // ---- Line widths: zoom x k x scalePercent / 100, at least 1 ----
  static float thinLineWidth(float zoom, int scalePercent);
  static float hairLineWidth(float zoom, int scalePercent);
  static float mediumLineWidth(float zoom, int scalePercent);
  static float thickLineWidth(float zoom, int scalePercent);

  // ---- Geometry ----
  // The y coordinate of (x, y) turned by `degrees` about (cx, cy).
  static float rotateY(float degrees, float y, float x, float cy, float cx);

  // ---- Colours ----
  // A hexadecimal RRGGBB colour text as ARGB with alpha 255. None for a text that is unset
  // (empty or the unset marker) or is not a base-16 number in the 32-bit signed range.
  static std::optional<std::uint32_t> colorFromText(TextView text);
  // A hexadecimal ARGB or RGB text (as made from an ARGB int) read as an unsigned 32-bit
  // number, with its alpha replaced by 255. None for an unset text or one that is not such a
  // number.
  static std::optional<std::uint32_t> opaqueColorFromText(TextView text);
};

}  // namespace vexnor
