/*
 * Walks the display keys for EDID blocks, gathers their width bytes as one separated text, and
 * takes the first part as the monitor's width in centimetres. screenResolution does not read the
 * registry: its caller passes the width in, and a width of 0 selects the platform's dpi.
 */
#include "registry/monitor_width.h"

#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "platform/registry/registry_texts.h"
#include "registry/reg_texts.h"
#include "registry/reg_value.h"

namespace vexnor {
namespace {

constexpr int kMinimumDpi = 96;

}  // namespace

Text MonitorWidth::collectMonitorWidths(const RegKey::Ptr& key) {
  Text widths;
  if (!key) return widths;
  if (key->hasValues()) {
    if (const auto values = key->getValues()) {
      for (const auto& value : *values) {
        if (value->getName() != texts::kEdidValueName) continue;
        const std::optional<RegValue::Bytes> block = value->getByteData();
        // The index must lie below the size, so a block of exactly 21 bytes, whose last index is
        // 20, is skipped.
        if (!block || block->size() <= kEdidWidthByte) continue;
        // Unsigned: sizes of 128 cm and more are real sizes, not negative ones.
        widths += numbers::formatInt((*block)[kEdidWidthByte]);
        widths += texts::kMonitorWidthSeparator;
      }
    }
  }
  if (key->hasSubkeys()) {
    if (const auto subkeys = key->getSubkeys()) {
      for (const auto& subkey : *subkeys) widths += collectMonitorWidths(subkey);
    }
  }
  return widths;
}

int MonitorWidth::readMonitorWidthCm() {
  const RegKey::Ptr branch = RegKey::child(RegKey::rootAt(2), texts::kDisplayEnumPath);
  const std::vector<Text> widths =
      TextHelpers::split(collectMonitorWidths(branch), TextView(texts::kMonitorWidthSeparator));
  if (widths.empty() || !TextHelpers::isInteger(widths.front())) return 0;
  return numbers::parseInt(widths.front()).value_or(0);
}

int MonitorWidth::screenResolution(int platformDpi, int screenWidthPixels, int widthCm) {
  int dpi = platformDpi;
  const long long widthMm = static_cast<long long>(widthCm) * 10;
  if (widthMm > 0) {
    // The division drops the fraction before the scaling: 3840 pixels on 60 cm give 3840 / 600 =
    // 6, then 152 dpi; 1920 pixels give 3, then 76, which is raised to 96.
    const std::int64_t pixelsPerMm = numbers::divide(static_cast<std::int64_t>(screenWidthPixels), widthMm);
    dpi = numbers::toInt(static_cast<double>(pixelsPerMm) * 25.4);
  }
  return dpi < kMinimumDpi ? kMinimumDpi : dpi;
}

}  // namespace vexnor
