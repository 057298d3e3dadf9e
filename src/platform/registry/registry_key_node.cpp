/*
 * Looks up children and values by name and answers questions about a key's place by climbing raw
 * parent pointers. Those answers hold only while the key is linked into the tree: once it is
 * deleted its parent is null and the climb ends at the key itself.
 */
#include "platform/registry/registry_key_node.h"

namespace vexnor {

RegistryKeyNode* RegistryKeyNode::child(TextView childName) const {
  const auto it = children.find(childName);
  return it == children.end() ? nullptr : it->second.get();
}

RegistryValue* RegistryKeyNode::value(TextView valueName) {
  for (RegistryValue& v : values)
    if (RegistryNameOrder::equal(v.name, valueName)) return &v;
  return nullptr;
}

bool RegistryKeyNode::isWithin(const RegistryKeyNode* ancestor) const {
  for (const RegistryKeyNode* n = this; n != nullptr; n = n->parent)
    if (n == ancestor) return true;
  return false;
}

const std::shared_ptr<LoadedHive>* RegistryKeyNode::owningHive() const {
  for (const RegistryKeyNode* n = this; n != nullptr; n = n->parent)
    if (n->hive) return &n->hive;
  return nullptr;
}

int RegistryKeyNode::depth() const {
  int d = 0;
  for (const RegistryKeyNode* n = parent; n != nullptr; n = n->parent) ++d;
  return d;
}

Text RegistryKeyNode::path() const {
  Text out = name;
  for (const RegistryKeyNode* n = parent; n != nullptr; n = n->parent) out = n->name + u"\\" + out;
  return out;
}

void RegistryKeyNode::markDeleted() {
  for (auto& [childName, node] : children) {
    node->markDeleted();
    // A handle may keep this child alive after the clear below, so its raw parent pointer is cut
    // first. The parent of the key the call started on is left to the caller.
    node->parent = nullptr;
  }
  children.clear();
  values.clear();
  deleted = true;
}

}  // namespace vexnor
