// The monitor's physical width from the display identification blocks (EDID)
// that the registry keeps below the display branch, and the screen resolution
// that start-up makes of it.
//
// These are the foundation FileUtil's monitor-width operations. They live in
// the registry library because the foundation does not depend on it; start-up
// calls them from here.
#pragma once

#include "foundation/text.h"
#include "registry/reg_key.h"

namespace vexnor {

class MonitorWidth {
 public:
  // Byte 21 of an EDID block: the largest horizontal image size in cm.
  static constexpr std::size_t kEdidWidthByte = 21;

  // Pre-order walk: the key's own EDID widths, then each subkey's subtree in
  // enumeration order; each width in decimal followed by the separator.
  // Blocks too short to hold the width byte are skipped.
  static Text collectMonitorWidths(const RegKey::Ptr& key);
  // The first width found below the display branch; 0 (unknown) when there
  // is none.
  static int readMonitorWidthCm();
  // Start-up's rule: with a positive width, whole pixels per millimetre times
  // 25.4, truncated; otherwise the platform's resolution. Never below 96.
  static int screenResolution(int platformDpi, int screenWidthPixels, int widthCm);
};

}  // namespace vexnor
