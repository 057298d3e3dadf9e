// Makes the connected displays known to the registry, where the registry
// library's monitor-width lookup finds them: each connector under
// <sysfs>/class/drm/ that reports "connected" (or reports nothing) and holds
// an EDID block of at least 128 bytes becomes a volatile key
//   HKLM\SYSTEM\CurrentControlSet\Enum\DISPLAY\<id>\<connector>\Device Parameters
// with the block as the binary value EDID. <id> is the display's maker code
// and product number, as the block gives them (for example DEL4082).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

class RegistryStore;

class DisplayEdidImport {
 public:
  // Number of displays written to the store.
  static int run(RegistryStore& store, const std::filesystem::path& sysfsRoot);
  // The display's id from its EDID block (at least 12 bytes), or a fixed text
  // when the maker code is not three letters.
  static Text displayId(const std::vector<std::uint8_t>& edid);
};

}  // namespace vexnor
