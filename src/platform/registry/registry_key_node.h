// One key of the in-process registry tree. The store owns every node and
// guards all of them with its one lock; a handle keeps its node alive, so a
// key deleted under an open handle is marked deleted rather than freed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "foundation/text.h"
#include "platform/registry/registry_name_order.h"
#include "platform/registry/registry_value.h"

namespace vexnor {

// A subtree loaded from a hive file; set on the subtree's top key.
struct LoadedHive {
  std::filesystem::path file;
  bool replaced = false;  // a replacement file waits for the next load
};

class RegistryKeyNode {
 public:
  using Children = std::map<Text, std::shared_ptr<RegistryKeyNode>, RegistryNameOrder::Less>;

  Text name;
  RegistryKeyNode* parent = nullptr;  // null for a root and once deleted
  Children children;                  // enumerated in name order
  std::vector<RegistryValue> values;  // enumerated in insertion order
  Text className;
  std::int64_t lastWriteMillis = 0;  // since 1970-01-01 UTC
  std::vector<std::uint8_t> security;
  std::uint32_t deniedAccess = 0;  // access rights an open of this key is refused
  bool isVolatile = false;
  bool isLink = false;
  bool deleted = false;
  bool reflectionDisabled = false;
  bool isFixed = false;     // a root or an alias target: never deleted or renamed
  bool isReadOnly = false;  // the performance-data root
  std::shared_ptr<LoadedHive> hive;

  RegistryKeyNode* child(TextView childName) const;
  RegistryValue* value(TextView valueName);
  // This key is `ancestor` or lies below it.
  bool isWithin(const RegistryKeyNode* ancestor) const;
  // The hive this key belongs to, or null for keys of the store file.
  const std::shared_ptr<LoadedHive>* owningHive() const;
  int depth() const;
  // Root name, then each key's name, joined by backslashes.
  Text path() const;
  // Marks this key and every key below it deleted and drops their contents.
  void markDeleted();
};

}  // namespace vexnor
