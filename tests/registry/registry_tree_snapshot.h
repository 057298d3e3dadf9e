// What a key tree holds, for comparing two trees: every key below the top (by
// its path from the top) and every value (name, type code and bytes), read
// through the key objects, in a fixed order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <tuple>
#include <vector>

#include "registry/reg_key.h"
#include "registry/reg_value.h"

namespace vexnor::test_support {

struct TreeEntry {
  Text key;   // below the top, components joined by backslashes
  Text name;  // empty with type -1 for the key's own entry
  int type = -1;
  std::vector<std::uint8_t> bytes;

  bool operator==(const TreeEntry&) const = default;
  bool operator<(const TreeEntry& other) const {
    return std::tie(key, name, type, bytes) < std::tie(other.key, other.name, other.type, other.bytes);
  }
  friend std::ostream& operator<<(std::ostream& out, const TreeEntry& e) {
    return out << toUtf8(e.key) << " | " << toUtf8(e.name) << " | " << e.type << " | " << e.bytes.size()
               << " bytes";
  }
};

inline void collectTree(const RegKey::Ptr& key, const Text& at, std::vector<TreeEntry>& out) {
  out.push_back({at, {}, -1, {}});
  if (const auto values = key->getValues()) {
    for (const auto& value : *values)
      out.push_back(
          {at, value->getName(), value->getRawType(), value->getByteData().value_or(RegValue::Bytes())});
  }
  if (const auto subkeys = key->getSubkeys()) {
    for (const auto& subkey : *subkeys)
      collectTree(subkey, at.empty() ? subkey->getName() : at + u"\\" + subkey->getName(), out);
  }
}

inline std::vector<TreeEntry> treeOf(const RegKey::Ptr& top) {
  std::vector<TreeEntry> out;
  collectTree(top, {}, out);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace vexnor::test_support
