/*
 * Forwards reads, size queries and writes of a value's bytes to the process-wide registry store.
 * Both queries turn a status other than success into an empty result or -1, whereas a write
 * returns what the store reports.
 */
#include "registry/reg_value_native.h"

#include <climits>

#include "platform/registry/registry_store.h"

namespace vexnor {

std::optional<std::vector<std::uint8_t>> RegValueNative::readRawData(RegistryHandle handle, TextView name) {
  RegistryStore::ValueResult r = RegistryStore::process()->queryValue(handle, name);
  if (r.status != regstatus::kSuccess) return std::nullopt;
  return std::move(r.data);
}

int RegValueNative::queryDataSize(RegistryHandle handle, TextView name) {
  const RegistryStore::ValueResult r = RegistryStore::process()->queryValue(handle, name);
  if (r.status != regstatus::kSuccess) return -1;
  // Capped at INT_MAX: a larger size could turn negative in the cast.
  return static_cast<int>(std::min<std::size_t>(r.data.size(), INT_MAX));
}

int RegValueNative::writeRawData(RegistryHandle handle, TextView name, int type,
                                 const std::vector<std::uint8_t>& bytes) {
  return RegistryStore::process()->setValue(handle, name, static_cast<std::uint32_t>(type), bytes);
}

}  // namespace vexnor
