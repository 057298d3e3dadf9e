// Creating, deleting and renaming keys, and the questions whether that can be
// done.
#include "registry/reg_key.h"
#include "registry/reg_native.h"
#include "registry/reg_open_scope.h"

namespace vexnor {
namespace {

constexpr int kCreateSubKey = static_cast<int>(regaccess::kCreateSubKey);
constexpr int kDelete = static_cast<int>(regaccess::kDelete);
constexpr int kWrite = static_cast<int>(regaccess::kWrite);
// Delete, query value, set value and enumerate subkeys: what a tree delete
// needs.
constexpr int kDeleteTree = static_cast<int>(regaccess::kDelete | regaccess::kQueryValue |
                                             regaccess::kSetValue | regaccess::kEnumerateSubKeys);

// A volatile key lives in memory and is gone after a restart, so callers must ask for a lasting
// key explicitly.
int creationOptions(bool nonVolatile) { return nonVolatile ? 0 : static_cast<int>(regoption::kVolatile); }

}  // namespace

// Makes the key and closes its handle again, since callers need just the outcome. It leaves the
// last error alone: create and createDescendant record the returned status.
RegKey::Creation RegKey::createAt(TextView path, int options, int access, int extra) {
  RegistryHandle start = rootHandle_;
  if (remoteComputer_) {
    // A remote key is made on its own computer, never in the local registry.
    const RegHandlePair connected = RegNative::connectRegistry(*remoteComputer_, rootHandle_);
    if (connected.status != regstatus::kSuccess || connected.handle == 0)
      return {connected.status != regstatus::kSuccess ? static_cast<int>(connected.status)
                                                      : regstatus::kOutOfMemory};
    start = connected.handle;
  }
  // The view bits go into the access mask here, so the key lands in the same registry view in
  // which openPath later looks for it.
  const RegCreateTriple made = RegNative::createKey(start, path, options, access | viewFlags_, extra);
  if (remoteComputer_) RegNative::closeKey(start);
  if (made.handle != 0) RegNative::closeKey(made.handle);
  if (made.status == regstatus::kSuccess && made.handle == 0) return {regstatus::kOutOfMemory};
  // The system's create call also opens a key that is already there. Both cases report success,
  // and the disposition alone tells whether the key is new.
  return {static_cast<int>(made.status), made.disposition == regdisposition::kCreatedNew};
}

RegKey::Ptr RegKey::createDescendant(TextView name, int options, int access, int extra,
                                     bool existingIsSuccess) {
  // A name that leaves no path below this key would address the key itself, so it is refused
  // before any call.
  const Text below = subkeyPath(name);
  if (below.empty()) {
    setLastError(regstatus::kInvalidParameter);
    return nullptr;
  }
  const Creation made = createAt(pathBelow(name), options, access, extra);
  setLastError(made.status);
  // kAlreadyExists passes as success only when the caller allows it. The child then has created_
  // set to false.
  const bool done =
      made.status == regstatus::kSuccess || (existingIsSuccess && made.status == regstatus::kAlreadyExists);
  if (!done) return nullptr;
  Ptr child = makeDescendant(below);
  child->created_ = made.createdNew;
  return child;
}

// ---- Creating ----------------------------------------------------------------------

int RegKey::create(int extra, bool nonVolatile) {
  const Creation made =
      createAt(subkeyPath(relativePath_), creationOptions(nonVolatile), kCreateSubKey, extra);
  // The mark is set and never cleared here: calling create() again on a key this object made finds
  // it existing, but the object still counts as its creator.
  if (made.createdNew) created_ = true;
  setLastError(made.status);
  return made.status;
}

RegKey::Ptr RegKey::createSubkey(TextView name, int extra, bool nonVolatile) {
  // An existing subkey that the system opens with kSuccess is returned too. A status of
  // kAlreadyExists gives null.
  return createDescendant(name, creationOptions(nonVolatile), kCreateSubKey, extra, false);
}

// ---- Deleting ----------------------------------------------------------------------

int RegKey::deleteKey() {
  // A key is deleted by name through its parent. One without a parent is a root, which cannot be
  // removed, so the answer is access denied.
  const Ptr parent = getParent();
  if (!parent) {
    setLastError(regstatus::kAccessDenied);
    return regstatus::kAccessDenied;
  }
  const RegOpenScope opened(*parent, kDelete);
  // The open runs on the parent object, which holds the reason if it fails. The next line copies
  // the status here so that callers can ask this key.
  const int status = opened ? RegNative::deleteKey(opened.handle(), name_) : parent->getLastError();
  setLastError(status);
  return status;
}

// Stops at the first failure, and the keys before it stay deleted. A null entry gives
// kInvalidParameter, and an empty list succeeds.
int RegKey::deleteAll(const std::vector<Ptr>& keys) {
  for (const Ptr& key : keys) {
    const int status = key ? key->deleteKey() : regstatus::kInvalidParameter;
    if (status != regstatus::kSuccess) return status;
  }
  return regstatus::kSuccess;
}

int RegKey::deleteSubkey(TextView name) {
  if (subkeyPath(name).empty()) {
    setLastError(regstatus::kInvalidParameter);
    return regstatus::kInvalidParameter;
  }
  // A braced list of one name goes through the same path as many, after the name has been checked
  // without opening anything.
  return deleteSubkeys({Text(name)});
}

int RegKey::deleteSubkeyInView(TextView name) {
  if (subkeyPath(name).empty()) {
    setLastError(regstatus::kInvalidParameter);
    return regstatus::kInvalidParameter;
  }
  return deleteSubkeysInView({Text(name)});
}

int RegKey::deleteSubkeys(const std::vector<Text>& names) {
  // One open serves all the names, and the scope closes it on every return.
  const RegOpenScope opened(*this, kDelete);
  if (!opened) return getLastError();
  for (const Text& name : names) {
    const Text path = subkeyPath(name);
    setLastError(path.empty() ? regstatus::kInvalidParameter : RegNative::deleteKey(opened.handle(), path));
    // The first failure ends the run and remains the last error. Names already handled stay
    // deleted, and there is no rollback.
    if (getLastError() != regstatus::kSuccess) break;
  }
  return getLastError();
}

int RegKey::deleteSubkeysInView(const std::vector<Text>& names) {
  const RegOpenScope opened(*this, kDelete);
  if (!opened) return getLastError();
  for (const Text& name : names) {
    const Text path = subkeyPath(name);
    // Same rules as deleteSubkeys, but the view bits are handed to the delete call itself, so it
    // acts in this key's registry view.
    setLastError(path.empty() ? regstatus::kInvalidParameter
                              : RegNative::deleteKeyEx(opened.handle(), path, viewFlags_));
    if (getLastError() != regstatus::kSuccess) break;
  }
  return getLastError();
}

// Deletes bottom up, since the system refuses to remove a key that still has subkeys. For A with B
// and C\D the order is B, D, C, A. A failing status passed in is returned untouched.
int RegKey::deleteWalk(const Ptr& key, int status) {
  if (status != regstatus::kSuccess) return status;
  // A link inside a tree goes as a link: its target lies outside the tree.
  if (key->isLink()) return key->deleteLink();
  status = deleteWalkBelow(key, status);
  if (status != regstatus::kSuccess) return status;
  return key->deleteKey();
}

int RegKey::deleteWalkBelow(const Ptr& key, int status) {
  // All subkeys are listed before the first one goes. Deleting while enumerating by index would
  // shift the rest and skip some.
  const std::optional<std::vector<Ptr>> subkeys = key->getSubkeys();
  if (!subkeys) return key->getLastError();
  for (const Ptr& subkey : *subkeys) {
    status = deleteWalk(subkey, status);
    if (status != regstatus::kSuccess) break;
  }
  return status;
}

int RegKey::deleteTree(bool keepLinks) {
  if (isOlderPlatform()) {
    int status = regstatus::kSuccess;
    // A link is removed as a link, because walking below it would delete the keys of its target.
    if (keepLinks && isLink()) {
      status = deleteLink();
    } else {
      status = deleteWalkBelow(shared_from_this(), status);
      if (status == regstatus::kSuccess) status = deleteKey();
    }
    setLastError(status);
    return status;
  }
  const RegOpenScope opened(*this, kDeleteTree);
  if (!opened) return getLastError();
  if (!keepLinks) {
    const int status = RegNative::deleteTree(opened.handle(), u"");
    setLastError(status);
    // kProcNotFound means the system lacks the tree call, so the walk below takes over. Any other
    // status, success or failure, is the final answer.
    if (status != regstatus::kProcNotFound) return status;
  }
  const int status = deleteWalkBelow(shared_from_this(), regstatus::kSuccess);
  setLastError(status);
  return status;
}

int RegKey::deleteSubtree(bool keepLinks, TextView name) {
  const Text path = subkeyPath(name);
  if (path.empty()) {
    setLastError(regstatus::kInvalidParameter);
    return regstatus::kInvalidParameter;
  }
  const RegOpenScope opened(*this, kDeleteTree);
  if (!opened) return getLastError();
  // With keepLinks the system call is skipped, and the made-up kProcNotFound leads into the walk,
  // which deletes links as links.
  int status = keepLinks ? regstatus::kProcNotFound : RegNative::deleteTree(opened.handle(), path);
  if (status == regstatus::kProcNotFound) {
    // Key by key: through the subkey object when there is one.
    if (isLinkSubkey(path)) {
      status = makeDescendant(path)->deleteLink();
    } else if (const Ptr subkey = getSubkey(name)) {
      // The walk clears what lies below the subkey but not the subkey itself. That one goes last,
      // through the handle already open here, and only if everything below it is gone.
      status = deleteWalkBelow(subkey, regstatus::kSuccess);
      subkey->setLastError(status);
      if (status == regstatus::kSuccess) status = RegNative::deleteKey(opened.handle(), path);
    } else {
      // getSubkey has just recorded why there is no such subkey, and that reason becomes the
      // result.
      status = getLastError();
    }
  }
  setLastError(status);
  return status;
}

// ---- Renaming -------------------------------------------------------------------------

bool RegKey::rename(TextView newName) {
  int status = regstatus::kSuccess;
  {
    // The block ends the scope, and with it the handle, before the fields change. AsLink makes a
    // link itself get the new name, not the key it points to.
    const RegOpenScope opened(*this, kWrite, RegOpenScope::Last::AsLink);
    if (!opened) return false;
    status = RegNative::renameKey(opened.handle(), newName);
    setLastError(status);
  }
  if (status != regstatus::kSuccess) return false;
  // The name is set before getPath is asked for the path. The relative path is what follows the
  // first backslash: ROOT\A\New has it at index 4, so A\New remains. Later opens walk this text,
  // so it must follow the rename.
  name_ = Text(newName);
  const Text path = getPath();
  relativePath_ = path.substr(path.find(u'\\') + 1);
  return true;
}

// ---- Capability questions -----------------------------------------------------------------

bool RegKey::canDeleteLeaf() {
  bool leaf = false;
  {
    // This handle is closed before hasSubkeys opens the key again with query access. A predefined
    // root is refused even though it opens.
    const RegOpenScope opened(*this, kDelete);
    if (!opened || isPredefinedHandle(opened.handle())) return false;
    leaf = true;
  }
  return leaf && !hasSubkeys();
}

bool RegKey::canDelete() {
  // Asks about the link itself when the key is one. Without AsLink the answer would describe its
  // target.
  const RegOpenScope opened(*this, kDelete, RegOpenScope::Last::AsLink);
  return opened && !isPredefinedHandle(opened.handle());
}

bool RegKey::canDeleteTree() {
  // The rights asked for are those deleteTree uses: older platforms delete key by key, while newer
  // ones open once with the full set.
  const RegOpenScope opened(*this, isOlderPlatform() ? kDelete : kDeleteTree);
  return opened && !isPredefinedHandle(opened.handle());
}

bool RegKey::canWrite() {
  const RegOpenScope opened(*this, kWrite);
  // Being able to open the key with this access is the test, and nothing is written. A predefined
  // root gives false whatever it grants.
  return opened && !isPredefinedHandle(opened.handle());
}

bool RegKey::canSetValues() {
  const RegOpenScope opened(*this, static_cast<int>(regaccess::kSetValue));
  return opened && !isPredefinedHandle(opened.handle());
}

}  // namespace vexnor
