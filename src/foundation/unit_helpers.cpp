/*
 * Converts lengths between millimetres, pixels, internal units, points and font-relative sizes,
 * and reads colour texts. The functions that take the application state load the current values
 * from it and hand them to the forms that take plain numbers, where the arithmetic is done. Window
 * sizes go through a 64-bit integer percentage and are clamped to int, while line widths end in
 * one helper that keeps them at 1 or more. Nothing is cached, so a changed resolution or zoom
 * counts from the next call.
 */
#include "foundation/unit_helpers.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "foundation/common_util.h"
#include "foundation/file_util.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"

namespace vexnor {
namespace {

float lineWidth(float zoom, float k, int scalePercent) {
  // With k 0.1 at 100 percent, zoom 36 gives 3.6, while zoom 5 gives 0.5 and is raised to 1.
  const float w = zoom * k * static_cast<float>(scalePercent) / 100.0f;
  return w < 1.0f ? 1.0f : w;
}

// The ui scale factor in percent: 100 at the fixed base of 240.
std::int64_t uiFactor(int uiScaleBase) {
  // A fractional percent is lost: a base of 250 gives 25000 / 240 = 104, and a base of 360 gives
  // exactly 150.
  return numbers::divide(std::int64_t{uiScaleBase} * 100, std::int64_t{240});
}

int clampedInt(std::int64_t value) {
  constexpr std::int64_t lo = std::numeric_limits<int>::min();
  constexpr std::int64_t hi = std::numeric_limits<int>::max();
  return static_cast<int>(value < lo ? lo : value > hi ? hi : value);
}

int hexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

// ---- The forms that read the application state ----

float UnitHelpers::mmToPixels(const CommonUtil& state, float mm) {
  return mmToPixelsAt(mm, state.dpi.load());
}

float UnitHelpers::pixelsToMm(const CommonUtil& state, float px) {
  return pixelsToMmAt(px, state.dpi.load());
}

int UnitHelpers::scaleUi(const CommonUtil& state, int a) { return scaleUi(a, state.uiScaleBase); }

int UnitHelpers::unscaleUi(const CommonUtil& state, int a) { return unscaleUi(a, state.uiScaleBase); }

float UnitHelpers::scaleByZoom(const CommonUtil& state, float size) {
  return scaleByZoom(state.zoom.load(), size);
}

float UnitHelpers::scaleBySize(const CommonUtil& state, float size, float value) {
  return scaleBySize(state.zoom.load(), size, value);
}

float UnitHelpers::gapWidth(const CommonUtil& state, float size) { return gapWidth(state.zoom.load(), size); }

float UnitHelpers::narrowGapWidth(const CommonUtil& state, float size) {
  return narrowGapWidth(state.zoom.load(), size);
}

float UnitHelpers::decorationOffset(const CommonUtil& state, int count, float size) {
  return decorationOffset(state.zoom.load(), count, size);
}

float UnitHelpers::stackOffset(const CommonUtil& state, int count, int direction, float size) {
  return stackOffset(state.zoom.load(), scalePercent(state), count, direction, size);
}

float UnitHelpers::thinLineWidth(const CommonUtil& state) {
  // The percentage goes in unreplaced: the -1 of a state without document settings makes the
  // product negative at a positive zoom, so the width is the minimum 1.
  return thinLineWidth(state.zoom.load(), scalePercent(state));
}

float UnitHelpers::hairLineWidth(const CommonUtil& state) {
  return hairLineWidth(state.zoom.load(), scalePercent(state));
}

float UnitHelpers::mediumLineWidth(const CommonUtil& state) {
  return mediumLineWidth(state.zoom.load(), scalePercent(state));
}

float UnitHelpers::thickLineWidth(const CommonUtil& state) {
  return thickLineWidth(state.zoom.load(), scalePercent(state));
}

int UnitHelpers::scalePercent(const CommonUtil& state) { return state.documentScalePercent.load(); }

int UnitHelpers::scalePercentOrDefault(const CommonUtil& state) {
  const int percent = scalePercent(state);
  // No settings line read yet: sizes are taken at the default percent.
  return percent < 0 ? FileUtil::defaultPercent : percent;
}

// ---- The forms taking the values ----

float UnitHelpers::mmToPixelsAt(float mm, int resolution) {
  return static_cast<float>(static_cast<double>(mm) / 25.4 * resolution);
}

float UnitHelpers::pixelsToMmAt(float px, int resolution) {
  if (resolution <= 0) return 0.0f;
  const float inches = px / static_cast<float>(resolution);
  return static_cast<float>(static_cast<double>(inches) * 25.4);
}

int UnitHelpers::scaleUi(int a, int uiScaleBase) {
  return clampedInt(numbers::divide(std::int64_t{a} * uiFactor(uiScaleBase), std::int64_t{100}));
}

int UnitHelpers::unscaleUi(int a, int uiScaleBase) {
  // The inverse is not exact, since both directions drop fractions: at base 250, 10 scales to 10
  // and comes back as 1000 / 104 = 9.
  return clampedInt(numbers::divide(std::int64_t{a} * 100, uiFactor(uiScaleBase)));
}

float UnitHelpers::unitsToPoints(float x) {
  // Rounding to tenths comes before the fraction is cut: 33.2 units are 9.96 points, so 100 tenths
  // and 10 points, but 33 units are 9.9 points and give 9.
  const float tenths = x * 72.0f / 240.0f * 10.0f;
  return static_cast<float>(numbers::divide(numbers::roundToInt(tenths), 10));
}

float UnitHelpers::pointsToUnits(float x) { return x * 240.0f / 72.0f; }

float UnitHelpers::scaleByZoom(float zoom, float size) { return size * zoom / 36.0f; }

float UnitHelpers::scaleBySize(float zoom, float size, float value) { return value * zoom * size / 36.0f; }

float UnitHelpers::gapWidth(float zoom, float size) { return zoom * 0.3f * size / 36.0f; }

float UnitHelpers::narrowGapWidth(float zoom, float size) { return zoom * 0.23f * size / 36.0f; }

float UnitHelpers::decorationOffset(float zoom, int count, float size) {
  // At zoom 36 and size 10, g is 3 and d is 6.2. Two dots take 3 + 2 * 9.2 = 21.4, since each dot
  // brings its own gap; with none the result is 3 + 6.2 / 6, about 4.03.
  const float g = size * (zoom * 0.3f) / 36.0f;
  const float d = (zoom * 0.62f) * size / 36.0f;
  if (count == 0) return g + d / 6.0f;
  return g + static_cast<float>(count) * (g + d);
}

float UnitHelpers::stackOffset(float zoom, int scalePercent, int count, int direction, float size) {
  const float w = thinLineWidth(zoom, scalePercent);
  // At zoom 36, size 36 and 100 percent a step is 3.6 + 18 = 21.6, so count 2 gives 43.2. A
  // negative direction adds 10.8 once, whatever the count.
  float offset = static_cast<float>(count) * (w + zoom * 0.5f * size / 36.0f);
  if (direction < 0) offset = offset + zoom * 0.3f * size / 36.0f;
  return offset;
}

float UnitHelpers::thinLineWidth(float zoom, int scalePercent) { return lineWidth(zoom, 0.1f, scalePercent); }

float UnitHelpers::hairLineWidth(float zoom, int scalePercent) { return lineWidth(zoom, 0.1f, scalePercent); }

float UnitHelpers::mediumLineWidth(float zoom, int scalePercent) {
  return lineWidth(zoom, 0.15f, scalePercent);
}

float UnitHelpers::thickLineWidth(float zoom, int scalePercent) {
  return lineWidth(zoom, 0.7f, scalePercent);
}

float UnitHelpers::rotateY(float degrees, float y, float x, float cy, float cx) {
  const float a = static_cast<float>(static_cast<double>(degrees / 180.0f) * std::numbers::pi);
  const float dy = y - cy;
  const float dx = x - cx;
  // The sine term is subtracted, so 90 degrees about the origin takes the point x 1, y 0 to y -1.
  // Callers pass y before x, and cy before cx.
  return static_cast<float>(cy + dy * std::cos(static_cast<double>(a)) -
                            dx * std::sin(static_cast<double>(a)));
}

std::optional<std::uint32_t> UnitHelpers::colorFromText(TextView text) {
  if (TextHelpers::isUnset(text)) return std::nullopt;
  std::size_t i = 0;
  bool negative = false;
  if (text[0] == u'-' || text[0] == u'+') {
    negative = text[0] == u'-';
    i = 1;
  }
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = hexDigit(text[i]);
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
    // One more than the largest int is let through so that "-80000000" can be read; testing after
    // each digit also keeps the 64-bit value from overflowing on long texts.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
  // The low 24 bits of the two's complement form are kept: "FF8000" gives FFFF8000 and "-1" gives
  // FFFFFFFF.
  return 0xFF000000u | (bits & 0x00FFFFFFu);
}

std::optional<std::uint32_t> UnitHelpers::opaqueColorFromText(TextView text) {
  if (TextHelpers::isUnset(text)) return std::nullopt;
  std::uint64_t value = 0;
  // No sign is accepted here, but the full unsigned range is: "80FF0000" gives FFFF0000, where
  // colorFromText gives none.
  for (const char16_t c : text) {
    const int digit = hexDigit(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(digit);
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  return 0xFF000000u | (static_cast<std::uint32_t>(value) & 0x00FFFFFFu);
}

}  // namespace vexnor
