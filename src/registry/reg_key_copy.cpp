// Copying what lies below a key into another key: natively where the system
// can, otherwise key by key, re-creating links as links and copying each
// key's security.
#include "platform/registry/registry_texts.h"
#include "registry/reg_key.h"
#include "registry/reg_key_native.h"
#include "registry/reg_native.h"
#include "registry/reg_open_scope.h"
#include "registry/reg_value.h"
#include "registry/reg_value_builder.h"

namespace vexnor {
namespace {

// Copies the values and subkeys of one key into another and, outside the plain mode, its security
// too. copyTo and copySubkeyTo normally hand copyIntoOpened a callback that runs while both keys
// are open and either makes one native tree copy or walks the keys with copyTree. A result of
// kProcNotFound sends them to copyTree as the fallback. Both store the outcome as this key's last
// error and return it. copyContentsTo stands apart: it recurses by itself and copies no security.
constexpr int kRead = static_cast<int>(regaccess::kRead);
constexpr int kSetValue = static_cast<int>(regaccess::kSetValue);
// The access that writes a key's access-control list.
constexpr int kWriteDac = 0x40000;
// Query value, create subkey and write the access-control list.
constexpr int kCopyDestination =
    static_cast<int>(regaccess::kQueryValue | regaccess::kCreateSubKey) | kWriteDac;

using Last = RegOpenScope::Last;

// Copies one key's security to another, each opened as given; the status so
// far when either does not open.
int copySecurityBetween(RegKey& source, Last sourceLast, RegKey& destination, Last destinationLast,
                        int status) {
  const RegOpenScope from(source, kRead, sourceLast);
  const RegOpenScope to(destination, kWriteDac, destinationLast);
  // Both callers pass a success status, so a key that does not open here leaves the copy
  // successful. A failure of the security copy itself is returned and ends the walk.
  if (!from || !to) return status;
  return RegKey::copySecurity(from.handle(), to.handle());
}

}  // namespace

int RegKey::copySecurity(RegistryHandle source, RegistryHandle destination) {
  return RegKeyNative::copySecurity(source, destination);
}

void RegKey::ensureExists(const Ptr& key) {
  // Returns nothing: copyIntoOpened learns of a failed creation when it then opens the
  // destination. A persistent key cannot stand below a volatile parent, so that one status leads
  // to a second try as a volatile key.
  if (key->exists()) return;
  if (key->create(0, true) == regstatus::kChildMustBeVolatile) key->create(0, false);
}

int RegKey::copyTree(const Ptr& source, const Ptr& destination, bool keepLinks, bool plain, int status) {
  // A status that is already a failure passes straight through. With plain set, the walk neither
  // looks for links nor copies security.
  if (status != regstatus::kSuccess) return status;
  bool sourceIsLink = false;
  if (!plain && keepLinks) {
    sourceIsLink = source->isLink();
    if (const Ptr target = sourceIsLink ? source->getLinkTarget() : nullptr) {
      if (const std::optional<Text> kernelPath = target->getKernelPath()) {
        // Opened as the link itself; followed, the open would reach the key it points to and the
        // link value would land there.
        const RegOpenScope opened(*destination, kSetValue, Last::AsLink);
        status = opened ? RegNative::setLinkValue(opened.handle(), texts::kLinkValueName, *kernelPath)
                        : destination->getLastError();
        if (status != regstatus::kSuccess) return status;
      }
    }
  }
  // What shows below a link belongs to its target, so a source kept as a link has neither values
  // nor subkeys copied.
  if (!sourceIsLink) {
    const std::optional<ValueList> values = source->getValues();
    // No list means the read failed and ends the copy; an empty list is a key without values and
    // goes on.
    if (!values) return source->getLastError();
    for (const auto& value : *values) {
      status = source->copyValue(value, destination);
      if (status != regstatus::kSuccess) return status;
    }
    const std::optional<std::vector<Ptr>> subkeys = source->getSubkeys();
    if (!subkeys) return source->getLastError();
    for (const Ptr& subkey : *subkeys) {
      const bool subkeyIsLink = !plain && subkey->isLink();
      // When links are not to be kept, a link below the source ends the walk with an error instead
      // of being followed. Keys and values copied before it stay in the destination.
      if (subkeyIsLink && !keepLinks) return regstatus::kInvalidParameter;
      if (subkeyIsLink) {
        const Ptr link = destination->createLinkSubkey(subkey->getName(), subkey->getLinkTarget(), 0, true);
        if (!link) return destination->getLastError();
        status = copySecurityBetween(*subkey, Last::AsLink, *link, Last::AsLink, status);
        if (status != regstatus::kSuccess) return status;
        continue;
      }
      // Persistent first, volatile only when the parent demands it, as in ensureExists.
      Ptr made = destination->createSubkey(subkey->getName(), 0, true);
      if (!made && destination->getLastError() == regstatus::kChildMustBeVolatile)
        made = destination->createSubkey(subkey->getName(), 0, false);
      if (!made) return destination->getLastError();
      status = copyTree(subkey, made, keepLinks, plain, status);
      if (status != regstatus::kSuccess) return status;
    }
  }
  if (plain) return status;
  // The key's own security comes after its values and subkeys, since an access list applied
  // earlier could refuse the writes that fill the key.
  return copySecurityBetween(*source, sourceIsLink ? Last::AsLink : Last::Follow, *destination, Last::Follow,
                             status);
}

int RegKey::copyIntoOpened(const Ptr& destination,
                           const std::function<int(RegistryHandle from, RegistryHandle to)>& copy) {
  ensureExists(destination);
  const RegOpenScope from(*this, kRead);
  const RegOpenScope to(*destination, kCopyDestination);
  // The failed open's own status: the other one may have succeeded.
  if (!from) return getLastError();
  if (!to) return destination->getLastError();
  // Both scopes live until the callback returns, so the handles are valid inside it and must not
  // be kept beyond it.
  return copy(from.handle(), to.handle());
}

int RegKey::copySubkeyTo(TextView name, const Ptr& destination, bool keepLinks) {
  const Text path = subkeyPath(name);
  if (path.empty() || !destination) {
    setLastError(regstatus::kInvalidParameter);
    return regstatus::kInvalidParameter;
  }
  // The native copy takes the subkey's path below this key's handle. The walk that keeps links
  // opens keys for itself and leaves both handles unused. It puts the subkey's contents directly
  // into the destination: copying A, which holds B, makes destination\B and not destination\A\B.
  setLastError(copyIntoOpened(destination, [&](RegistryHandle from, RegistryHandle to) {
    if (!keepLinks) return RegNative::copyTree(from, path, to);
    const Ptr subkey = getSubkey(name);
    return subkey ? copyTree(subkey, destination, true, false, regstatus::kSuccess) : getLastError();
  }));
  if (getLastError() != regstatus::kProcNotFound) return getLastError();
  const Ptr subkey = getSubkey(name);
  if (!subkey) return getLastError();
  setLastError(copyTree(subkey, destination, keepLinks, false, regstatus::kSuccess));
  return getLastError();
}

int RegKey::copyTo(const Ptr& destination, bool keepLinks) {
  if (!destination) {
    setLastError(regstatus::kInvalidParameter);
    return regstatus::kInvalidParameter;
  }
  if (isOlderPlatform()) {
    // The native road makes a missing destination; so does this one, so both
    // give the same tree.
    ensureExists(destination);
    // The fourth argument selects the plain walk, so on this branch keepLinks has no effect and
    // security is not copied.
    setLastError(copyTree(shared_from_this(), destination, keepLinks, true, regstatus::kSuccess));
    return getLastError();
  }
  setLastError(copyIntoOpened(destination, [&](RegistryHandle from, RegistryHandle to) {
    return keepLinks ? copyTree(shared_from_this(), destination, true, false, regstatus::kSuccess)
                     : RegNative::copyTree(from, u"", to);
  }));
  if (getLastError() != regstatus::kProcNotFound) return getLastError();
  setLastError(copyTree(shared_from_this(), destination, keepLinks, false, regstatus::kSuccess));
  return getLastError();
}

int RegKey::copyContentsTo(const Ptr& destination) {
  if (const std::optional<std::vector<Ptr>> subkeys = getSubkeys()) {
    for (const Ptr& subkey : *subkeys) {
      // A subtree whose destination cannot be made has nowhere to go.
      if (const Ptr made = destination->createSubkey(subkey->getName())) subkey->copyContentsTo(made);
    }
  }
  int status = regstatus::kSuccess;
  if (const std::optional<ValueList> values = getValues()) {
    for (const auto& value : *values) {
      const std::optional<RegValue::Bytes> bytes = value->getByteData();
      // A value whose bytes cannot be read is left out and the others are still copied.
      if (!bytes) continue;
      // The copy takes the source value's name and raw type and is then given the raw bytes, so no
      // conversion to a typed form happens on the way.
      const std::shared_ptr<RegValue> copy =
          RegValueBuilder::build(destination, value->getName(), value->getRawType(), RegTypedData());
      status = copy->setByteData(*bytes);
    }
  }
  return status;
}

}  // namespace vexnor
