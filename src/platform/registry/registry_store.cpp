/*
 * Holds a registry tree in memory and answers key, value, link, notification and hive calls on it.
 * A typical call takes mutex_, turns the handle into a node, splits the path, walks it from that
 * node and then acts. Edits to saved data go through touch or childAddedOrRemoved, which stamp the
 * time, fire watches and mark the store dirty; flush later writes a snapshot to the store file.
 * Loaded hives hang directly below the machine or users root and are written to their own files.
 * Where both locks are needed, saveMutex_ is taken before mutex_.
 */
#include "platform/registry/registry_store.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>

#include "foundation/diagnostics.h"
#include "platform/registry/display_edid_import.h"
#include "platform/registry/reg_file_text.h"
#include "platform/registry/registry_path.h"
#include "platform/registry/registry_persistence.h"
#include "platform/registry/registry_text_bytes.h"
#include "platform/registry/registry_texts.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

// Widens generic rights into the specific bits they cover, because denied and needed rights are
// compared bit by bit. Bits are only added, so the generic ones stay set in the result.
std::uint32_t effectiveAccess(std::uint32_t access) {
  if (access & (regaccess::kMaximumAllowed | regaccess::kGenericAll)) access |= regaccess::kAllAccess;
  if (access & regaccess::kGenericRead) access |= regaccess::kRead;
  if (access & regaccess::kGenericWrite) access |= regaccess::kWrite;
  return access;
}

// Whether an open asking for `access` is refused by the key's security.
bool refused(const RegistryKeyNode& node, std::uint32_t access) {
  // This request takes whatever the key grants, so denied rights do not refuse it. Without the
  // early return, effectiveAccess would widen it to all access and a single denied bit would fail
  // the open.
  if (access & regaccess::kMaximumAllowed) return false;
  return (effectiveAccess(access) & node.deniedAccess) != 0;
}

Text hostName() {
  // The buffer is zeroed and its last byte is kept out of the call's reach, so the name is
  // terminated even if it fills the rest.
  char buffer[HOST_NAME_MAX + 1] = {};
  if (::gethostname(buffer, sizeof buffer - 1) != 0) return {};
  return fromUtf8(buffer);
}

// A key with everything below it, detached from the tree, for copying.
struct TreeCopy {
  Text name;
  Text className;
  std::vector<RegistryValue> values;
  std::vector<std::uint8_t> security;
  bool isVolatile = false;
  bool isLink = false;
  std::vector<TreeCopy> children;
};

TreeCopy copyOf(const RegistryKeyNode& node) {
  // The write time, denied rights and the fixed and hive marks are left behind: a pasted key gets
  // a time of its own and is an ordinary key of the destination.
  TreeCopy copy{node.name, node.className, node.values, node.security, node.isVolatile, node.isLink, {}};
  for (const auto& [name, child] : node.children) copy.children.push_back(copyOf(*child));
  return copy;
}

// Guards processStore. Being a local static, it is built on first use and does not depend on the
// order in which other statics are set up.
std::mutex& processMutex() {
  static std::mutex m;
  return m;
}

// Reach this only with processMutex held, since the reference gives direct access to the shared
// pointer.
std::shared_ptr<RegistryStore>& processStore() {
  static std::shared_ptr<RegistryStore> store;
  return store;
}

}  // namespace

// ---- Set-up -------------------------------------------------------------------

RegistryStore::RegistryStore() : RegistryStore(Options()) {}

// The order counts: buildRoots names the current user's key after userSid_, and loadStoreFile
// fills the roots that buildRoots has made. Without a configured SID the user id is appended to
// the prefix, so user 1000 gets the prefix followed by `1000`.
RegistryStore::RegistryStore(Options options) : options_(std::move(options)) {
  userSid_ = options_.userSid.empty() ? Text(texts::kUserSidPrefix) + fromUtf8(std::to_string(::getuid()))
                                      : options_.userSid;
  computerName_ = options_.computerName.empty() ? hostName() : options_.computerName;
  buildRoots();
  loadStoreFile();
}

// The flush comes before the lock because it takes saveMutex_ and mutex_ itself. It leaves loaded
// hives out, so they are written separately here, and closeAll comes last to wake threads still
// waiting for an event.
RegistryStore::~RegistryStore() {
  flush();
  std::lock_guard lock(mutex_);
  // Loaded hives keep their changes too; they sit right below the two roots.
  for (const auto& root : {machine_, users_})
    for (const auto& [name, child] : root->children)
      if (child->hive) writeHive(*child);
  notifications_.closeAll();
}

std::shared_ptr<RegistryStore> RegistryStore::process() {
  std::lock_guard lock(processMutex());
  // Creation and import both happen under processMutex, so two threads cannot build two stores and
  // no caller is handed one whose display data is still being imported. A store installed earlier
  // is returned as it is.
  if (!processStore()) {
    processStore() = std::make_shared<RegistryStore>();
    DisplayEdidImport::run(*processStore(), texts::kSysfsRoot);
  }
  return processStore();
}

std::shared_ptr<RegistryStore> RegistryStore::startProcess(const fs::path& file, const fs::path& sysfsRoot) {
  Options options;
  options.file = file;
  auto store = std::make_shared<RegistryStore>(std::move(options));
  // Imported before it is installed, so process() does not hand out this store until the display
  // data is in.
  DisplayEdidImport::run(*store, sysfsRoot);
  installProcess(store);
  return store;
}

void RegistryStore::installProcess(std::shared_ptr<RegistryStore> store) {
  std::lock_guard lock(processMutex());
  // If this drops the last reference to the earlier store, that store's destructor runs here and
  // writes its files while processMutex is held. Passing null makes the next process() call build
  // a new store.
  processStore() = std::move(store);
}

std::int64_t RegistryStore::now() const {
  // A clock from the options must count milliseconds since 1970 like the system clock below, since
  // the result goes into lastWriteMillis and from there into files.
  if (options_.clock) return options_.clock();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Runs in the constructor and again when the store file turns out to be unreadable, so it first
// drops handles and watches that point into the old tree. classes_, currentConfig_ and
// currentUser_ are not trees of their own but share nodes inside machine_ and users_, so a change
// made through one of them also shows under the full path.
void RegistryStore::buildRoots() {
  const auto makeRoot = [this](const char16_t* name) {
    auto root = std::make_shared<RegistryKeyNode>();
    root->name = name;
    root->isFixed = true;
    root->lastWriteMillis = now();
    return root;
  };
  handles_.clear();
  notifications_.clear();
  machine_ = makeRoot(texts::kRootLocalMachine);
  users_ = makeRoot(texts::kRootUsers);
  performance_ = makeRoot(texts::kRootPerformanceData);
  performance_->isReadOnly = true;
  classes_ = makeFixedPath(machine_, texts::kClassesPath);
  currentConfig_ = makeFixedPath(machine_, texts::kCurrentConfigPath);
  currentUser_ = makeFixedPath(users_, userSid_);
  makeFixedPath(users_, texts::kDefaultUserKey);
}

// Marks the whole chain of keys as fixed, not just the last one, because deleting or renaming a
// parent would cut the alias off as well. Existing keys are reused, so paths with a common start
// share their nodes.
std::shared_ptr<RegistryKeyNode> RegistryStore::makeFixedPath(const std::shared_ptr<RegistryKeyNode>& root,
                                                              TextView path) {
  std::vector<Text> components;
  RegistryPath::splitStored(path, components);
  std::shared_ptr<RegistryKeyNode> node = root;
  for (const Text& name : components) {
    auto it = node->children.find(name);
    if (it == node->children.end()) {
      auto child = std::make_shared<RegistryKeyNode>();
      child->name = name;
      child->parent = node.get();
      child->lastWriteMillis = now();
      it = node->children.emplace(name, std::move(child)).first;
    }
    it->second->isFixed = true;
    node = it->second;
  }
  return node;
}

void RegistryStore::loadStoreFile() {
  // Without a file name the store lives in memory only, and flush returns early for the same
  // reason. A file that does not exist is an ordinary first start and leaves the bare roots.
  if (options_.file.empty()) return;
  const RegistryPersistence::LoadResult loaded = RegistryPersistence::loadStore(options_.file);
  if (!loaded.found) return;
  std::string error = loaded.error;
  if (loaded.keys && applyFileKeys(*loaded.keys, error)) return;
  diagnostics::report("registry: " + options_.file.string() + " is unreadable (" + error +
                      "); starting empty");
  // The copy is made before anything can save over the file. The roots are then built afresh,
  // because applyFileKeys may have added some keys before it failed.
  RegistryPersistence::keepUnreadableCopy(options_.file);
  buildRoots();
}

bool RegistryStore::applyFileKeys(const std::vector<RegFileKey>& keys, std::string& error) {
  std::lock_guard lock(mutex_);
  // The keys are sorted by root first, since buildFrom works below a single top key. A key outside
  // both roots is thus refused before the tree is touched.
  std::vector<RegFileKey> machineKeys;
  std::vector<RegFileKey> userKeys;
  for (const RegFileKey& key : keys) {
    if (RegistryNameOrder::isWithin(key.path, texts::kRootLocalMachine)) {
      machineKeys.push_back(key);
    } else if (RegistryNameOrder::isWithin(key.path, texts::kRootUsers)) {
      userKeys.push_back(key);
    } else {
      error = "key outside the machine and users roots";
      return false;
    }
  }
  if (!buildFrom(*machine_, machineKeys, texts::kRootLocalMachine, false, error) ||
      !buildFrom(*users_, userKeys, texts::kRootUsers, false, error))
    return false;
  // The tree now matches the file, so the next flush has nothing to write until something changes.
  dirty_ = false;
  return true;
}

// ---- Resolving handles and paths -------------------------------------------------

RegistryStore::Resolved RegistryStore::resolveHandle(RegistryHandle handle) const {
  // Predefined handles have no entry in handles_ and their nodes are fixed, so they cannot go
  // stale. They carry all access, except for the performance data root, which carries read access
  // only.
  Resolved r;
  r.access = regaccess::kAllAccess;
  switch (handle) {
    case regroot::kClassesRoot:
      r.node = classes_;
      return r;
    case regroot::kCurrentUser:
      r.node = currentUser_;
      return r;
    case regroot::kLocalMachine:
      r.node = machine_;
      return r;
    case regroot::kUsers:
      r.node = users_;
      return r;
    case regroot::kCurrentConfig:
      r.node = currentConfig_;
      return r;
    case regroot::kPerformanceData:
      r.node = performance_;
      r.access = regaccess::kRead;
      return r;
    default:
      break;
  }
  const auto it = handles_.find(handle);
  if (it == handles_.end()) return {regstatus::kInvalidHandle, nullptr, 0};
  // The entry's shared pointer keeps a deleted node alive, which is what lets a stale handle be
  // told apart from one that was never issued or is already closed.
  if (it->second.node->deleted) return {regstatus::kKeyDeleted, nullptr, 0};
  return {regstatus::kSuccess, it->second.node, it->second.access};
}

// All the needed bits must be there: if two rights are needed, a handle with one of them is
// refused. The handle's generic rights are widened first, so one opened for generic read passes a
// check for the specific read rights.
RegistryStore::Resolved RegistryStore::resolveHandle(RegistryHandle handle, std::uint32_t needed) const {
  Resolved r = resolveHandle(handle);
  if (r.status == regstatus::kSuccess && (effectiveAccess(r.access) & needed) != needed)
    return {regstatus::kAccessDenied, nullptr, 0};
  return r;
}

// Goes down one component at a time. A link in the middle of the path has to be followed, because
// the rest of the path lies below its target; a link at the end is followed only when followLast
// is set. With no components the start node itself comes back. The access in the result is 0, so
// callers take it from the handle or the request instead.
RegistryStore::Resolved RegistryStore::walk(std::shared_ptr<RegistryKeyNode> start,
                                            const std::vector<Text>& components, bool followLast,
                                            int& hops) const {
  std::shared_ptr<RegistryKeyNode> node = std::move(start);
  for (std::size_t i = 0; i < components.size(); ++i) {
    const auto it = node->children.find(components[i]);
    if (it == node->children.end()) return {regstatus::kFileNotFound, nullptr, 0};
    std::shared_ptr<RegistryKeyNode> next = it->second;
    if (next->isLink && (i + 1 < components.size() || followLast)) {
      Resolved target = followLink(next, hops);
      if (target.status != regstatus::kSuccess) return target;
      next = target.node;
    }
    node = std::move(next);
  }
  return {regstatus::kSuccess, node, 0};
}

RegistryStore::Resolved RegistryStore::followLink(std::shared_ptr<RegistryKeyNode> link, int& hops) const {
  // walk and followLink call each other with the same counter, so it covers the whole resolution,
  // links within link targets included. A link that points to itself therefore ends with this
  // status instead of recursing without end.
  if (++hops > reglimit::kMaxLinkHops) return {regstatus::kCantResolveFilename, nullptr, 0};
  const RegistryValue* target = link->value(texts::kLinkValueName);
  if (target == nullptr) return {regstatus::kFileNotFound, nullptr, 0};
  std::vector<Text> components;
  const auto root = RegistryPath::parseKernel(RegistryTextBytes::decode(target->data, true), components);
  if (!root) return {regstatus::kFileNotFound, nullptr, 0};
  // The target starts again at a root, and its last component is followed too, so a chain of links
  // ends at a key that is not a link.
  return walk(*root == RegistryPath::KernelRoot::Machine ? machine_ : users_, components, true, hops);
}

// createEvent draws from the same counter, so key and event handles do not share numbers. The
// requested access is stored as given and widened only when it is checked.
RegistryHandle RegistryStore::addHandle(std::shared_ptr<RegistryKeyNode> node, std::uint32_t access) {
  nextHandle_ += 4;
  handles_[nextHandle_] = HandleEntry{std::move(node), access};
  return nextHandle_;
}

// ---- Change bookkeeping -------------------------------------------------------

void RegistryStore::changed(const RegistryKeyNode& node) {
  // Only keys that go into the store file make it dirty: volatile keys are not saved, and hive
  // keys belong to their hive's file. owningHive climbs the parents, so the node must still be
  // linked when this runs.
  if (!node.isVolatile && node.owningHive() == nullptr) dirty_ = true;
}

// For changes to a key's own data. The `change` bits say what kind it was, and only watches whose
// filter shares a bit with them fire.
void RegistryStore::touch(RegistryKeyNode& node, std::uint32_t change) {
  node.lastWriteMillis = now();
  notifications_.changed(node, change);
  changed(node);
}

// Call this while the child's parent pointer is set, because the search for an owning hive climbs
// from the child. Adding a volatile key below a saved one, for example, stamps and notifies the
// parent but leaves dirty_ alone.
void RegistryStore::childAddedOrRemoved(RegistryKeyNode& parent, const RegistryKeyNode& child) {
  // The parent's time changes either way; the file only when the child is
  // kept in it.
  parent.lastWriteMillis = now();
  notifications_.changed(parent, regnotify::kName);
  changed(child);
}

// Looks at the whole handle table, so the cost grows with the number of open handles. Handles to
// deleted keys do not count, as they no longer hold anything in the tree. restoreKey passes false
// for includeSelf, since its own handle is open on the key.
bool RegistryStore::hasHandlesBelow(const RegistryKeyNode& node, bool includeSelf) const {
  return std::any_of(handles_.begin(), handles_.end(), [&](const auto& entry) {
    const RegistryKeyNode* n = entry.second.node.get();
    return (includeSelf || n != &node) && !n->deleted && n->isWithin(&node);
  });
}

int RegistryStore::removeKey(const std::shared_ptr<RegistryKeyNode>& target) {
  std::shared_ptr<RegistryKeyNode> node = target;  // the map's own pointer goes below
  // The top of a hive leaves the tree through unloadKey only, which writes it first. Subkeys are
  // not removed along with their parent here; deleteTree clears them with removeBelow beforehand.
  if (node->isFixed || node->hive || node->parent == nullptr) return regstatus::kAccessDenied;
  if (!node->children.empty()) return regstatus::kAccessDenied;
  if (node->deniedAccess & regaccess::kDelete) return regstatus::kAccessDenied;
  RegistryKeyNode* parent = node->parent;
  // Both calls climb parent pointers, so they must run before the erase and before the parent is
  // cleared. The first ends watches on the key itself, the second tells watches on the parent.
  notifications_.removing(*node);
  childAddedOrRemoved(*parent, *node);
  parent->children.erase(node->name);
  node->markDeleted();
  node->parent = nullptr;
  return regstatus::kSuccess;
}

int RegistryStore::removeBelow(RegistryKeyNode& node) {
  // The whole subtree is searched before anything is removed, so a refusal leaves it as it was.
  // The lambda is handed itself as `self` because it cannot otherwise call itself by name.
  const auto holdsFixed = [](const auto& self, const RegistryKeyNode& n) -> bool {
    for (const auto& [name, child] : n.children)
      if (child->isFixed || child->hive || self(self, *child)) return true;
    return false;
  };
  if (holdsFixed(holdsFixed, node)) return regstatus::kAccessDenied;
  // One call per direct child is enough, since removing and markDeleted both cover what lies below
  // it. The watches must end while the links are still there, and the child's own parent is
  // cleared here because markDeleted does not do it.
  for (auto& [name, child] : node.children) {
    notifications_.removing(*child);
    child->markDeleted();
    child->parent = nullptr;
  }
  node.children.clear();
  node.values.clear();
  touch(node, regnotify::kName | regnotify::kLastSet);
  return regstatus::kSuccess;
}

// ---- Keys -----------------------------------------------------------------------

RegistryStore::OpenResult RegistryStore::openKey(RegistryHandle handle, TextView path, std::uint32_t access) {
  std::lock_guard lock(mutex_);
  const Resolved start = resolveHandle(handle);
  if (start.status != regstatus::kSuccess) return {start.status, 0};
  std::vector<Text> components;
  if (const int status = RegistryPath::split(path, components); status != regstatus::kSuccess)
    return {status, 0};
  // A predefined handle is given back as it is, without a table entry, which matches closeKey
  // doing nothing for it. On an ordinary handle an empty path goes on and yields a second handle
  // to the same key, with its own access.
  if (components.empty() && regroot::isPredefined(handle)) return {regstatus::kSuccess, handle};
  int hops = 0;
  const Resolved found = walk(start.node, components, true, hops);
  if (found.status != regstatus::kSuccess) return {found.status, 0};
  if (refused(*found.node, access)) return {regstatus::kAccessDenied, 0};
  return {regstatus::kSuccess, addHandle(found.node, access)};
}

// Opens the components that exist and makes those that are missing. With only `A` present, `A\B\C`
// makes B and C, but only C gets the class name and the link mark. The disposition likewise speaks
// of the last component alone.
RegistryStore::CreateResult RegistryStore::createKey(RegistryHandle handle, TextView path,
                                                     std::uint32_t options, std::uint32_t access,
                                                     TextView className) {
  std::lock_guard lock(mutex_);
  const Resolved start = resolveHandle(handle);
  if (start.status != regstatus::kSuccess) return {start.status, 0, 0};
  if (start.node->isReadOnly) return {regstatus::kAccessDenied, 0, 0};
  std::vector<Text> components;
  if (const int status = RegistryPath::split(path, components); status != regstatus::kSuccess)
    return {status, 0, 0};
  const bool makeVolatile = (options & regoption::kVolatile) != 0;
  const bool makeLink = (options & regoption::kCreateLink) != 0;
  // Decides whether a link at the end of the path stands for itself. It does so when creating a
  // link too, so that an existing one is reported as existing rather than followed to its target.
  const bool keepLastLink = (options & (regoption::kOpenLink | regoption::kCreateLink)) != 0;
  if (components.empty()) {
    if (makeLink) return {regstatus::kAlreadyExists, 0, regdisposition::kOpenedExisting};
    const RegistryHandle h = regroot::isPredefined(handle) ? handle : addHandle(start.node, access);
    return {regstatus::kSuccess, h, regdisposition::kOpenedExisting};
  }
  std::shared_ptr<RegistryKeyNode> node = start.node;
  bool created = false;
  int hops = 0;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const bool last = i + 1 == components.size();
    const auto it = node->children.find(components[i]);
    if (it != node->children.end()) {
      std::shared_ptr<RegistryKeyNode> next = it->second;
      if (next->isLink && (!last || !keepLastLink)) {
        const Resolved target = followLink(next, hops);
        if (target.status != regstatus::kSuccess) return {target.status, 0, 0};
        next = target.node;
      }
      node = std::move(next);
      continue;
    }
    // A saved key below a volatile one would be lost, because snapshot skips a volatile key
    // together with everything below it.
    if (node->isVolatile && !makeVolatile) return {regstatus::kChildMustBeVolatile, 0, 0};
    if (refused(*node, regaccess::kCreateSubKey)) return {regstatus::kAccessDenied, 0, 0};
    // A root has depth 0, so a parent one level above the limit may still get a child, and that
    // child may get none. buildFrom applies the same limit to keys from files.
    if (node->depth() >= reglimit::kMaxKeyDepth) return {regstatus::kInvalidParameter, 0, 0};
    auto child = std::make_shared<RegistryKeyNode>();
    child->name = components[i];
    child->parent = node.get();
    child->isVolatile = makeVolatile;
    child->isLink = last && makeLink;
    child->lastWriteMillis = now();
    if (last) child->className = Text(className);
    // The map gets a copy of the pointer, because the child is still needed as the parent for the
    // next component. It has to be linked before childAddedOrRemoved looks for its hive.
    node->children.emplace(child->name, child);
    childAddedOrRemoved(*node, *child);
    node = std::move(child);
    // Stays false for keys made on the way, so it is true only when the last component is new.
    created = last;
  }
  if (!created && makeLink) return {regstatus::kAlreadyExists, 0, regdisposition::kOpenedExisting};
  // Only a key that already existed can have denied rights; a new one starts with none, so it
  // needs no check.
  if (!created && refused(*node, access)) return {regstatus::kAccessDenied, 0, 0};
  return {regstatus::kSuccess, addHandle(node, access),
          created ? regdisposition::kCreatedNew : regdisposition::kOpenedExisting};
}

int RegistryStore::closeKey(RegistryHandle handle) {
  std::lock_guard lock(mutex_);
  // Closing a predefined handle succeeds and changes nothing, so callers need not tell the two
  // kinds apart. For others, erasing the entry gives up the handle's hold on a key that may
  // already be deleted.
  if (regroot::isPredefined(handle)) return regstatus::kSuccess;
  if (handles_.erase(handle) == 0) return regstatus::kInvalidHandle;
  notifications_.handleClosed(handle);  // a pending notification ends with it, and says so
  return regstatus::kSuccess;
}

int RegistryStore::deleteKey(RegistryHandle handle, TextView path) {
  std::lock_guard lock(mutex_);
  const Resolved start = resolveHandle(handle);
  if (start.status != regstatus::kSuccess) return start.status;
  std::vector<Text> components;
  if (const int status = RegistryPath::split(path, components); status != regstatus::kSuccess) return status;
  int hops = 0;
  // A link at the end is followed, so it is the target that gets deleted; deleteTree below stops
  // at the link itself. An empty path means the handle's own key.
  const Resolved found = walk(start.node, components, true, hops);
  if (found.status != regstatus::kSuccess) return found.status;
  return removeKey(found.node);
}

int RegistryStore::deleteOpenKey(RegistryHandle handle) {
  std::lock_guard lock(mutex_);
  const Resolved found = resolveHandle(handle, regaccess::kDelete);
  if (found.status != regstatus::kSuccess) return found.status;
  return removeKey(found.node);
}

int RegistryStore::deleteTree(RegistryHandle handle, TextView path) {
  std::lock_guard lock(mutex_);
  const Resolved start = resolveHandle(handle);
  if (start.status != regstatus::kSuccess) return start.status;
  std::vector<Text> components;
  if (const int status = RegistryPath::split(path, components); status != regstatus::kSuccess) return status;
  // Without a path the key is emptied but stays, and the handle remains usable. With a path the
  // named key goes as well.
  if (components.empty()) return removeBelow(*start.node);
  int hops = 0;
  const Resolved found = walk(start.node, components, false, hops);
  if (found.status != regstatus::kSuccess) return found.status;
  // removeBelow looks only at what lies below the key, not at the key itself. Without this test a
  // fixed key or a hive top would lose its contents before removeKey refused it.
  if (found.node->isFixed || found.node->hive) return regstatus::kAccessDenied;
  if (const int status = removeBelow(*found.node); status != regstatus::kSuccess) return status;
  return removeKey(found.node);
}

int RegistryStore::copyTree(RegistryHandle source, TextView path, RegistryHandle destination) {
  std::lock_guard lock(mutex_);
  const Resolved from = resolveHandle(source, regaccess::kQueryValue | regaccess::kEnumerateSubKeys);
  if (from.status != regstatus::kSuccess) return from.status;
  const Resolved to = resolveHandle(destination, regaccess::kCreateSubKey);
  if (to.status != regstatus::kSuccess) return to.status;
  if (to.node->isReadOnly) return regstatus::kAccessDenied;
  std::vector<Text> components;
  if (const int status = RegistryPath::split(path, components); status != regstatus::kSuccess) return status;
  int hops = 0;
  const Resolved found = walk(from.node, components, true, hops);
  if (found.status != regstatus::kSuccess) return found.status;
  // Copied first, so a destination inside the source does not copy itself.
  const TreeCopy copy = copyOf(*found.node);
  // Merges the copy into the destination. Values of the same name are overwritten and others are
  // kept; subkeys that exist are entered and keep their class and security, and missing ones are
  // made. The top key's own name is not used, so the source's contents land directly in the
  // destination.
  const auto paste = [this](const auto& self, RegistryKeyNode& into, const TreeCopy& from) -> void {
    for (const RegistryValue& value : from.values) {
      if (RegistryValue* existing = into.value(value.name)) {
        existing->type = value.type;
        existing->data = value.data;
      } else {
        into.values.push_back(value);
      }
    }
    if (!from.values.empty()) touch(into, regnotify::kLastSet);
    for (const TreeCopy& sub : from.children) {
      RegistryKeyNode* child = into.child(sub.name);
      if (child == nullptr) {
        auto made = std::make_shared<RegistryKeyNode>();
        made->name = sub.name;
        made->parent = &into;
        made->className = sub.className;
        made->security = sub.security;
        // A key made below a volatile one must be volatile as well, even if its source was not.
        made->isVolatile = sub.isVolatile || into.isVolatile;
        made->isLink = sub.isLink;
        made->lastWriteMillis = now();
        // The plain pointer is taken before `made` is moved into the map, which owns the node from
        // then on.
        child = made.get();
        into.children.emplace(sub.name, std::move(made));
        childAddedOrRemoved(into, *child);
      }
      self(self, *child, sub);
    }
  };
  paste(paste, *to.node, copy);
  return regstatus::kSuccess;
}

int RegistryStore::renameKey(RegistryHandle handle, TextView newName) {
  std::lock_guard lock(mutex_);
  const Resolved found = resolveHandle(handle);
  if (found.status != regstatus::kSuccess) return found.status;
  if (!RegistryPath::isValidKeyName(newName)) return regstatus::kInvalidParameter;
  RegistryKeyNode& node = *found.node;
  if (node.isFixed || node.hive || node.parent == nullptr) return regstatus::kAccessDenied;
  RegistryKeyNode* parent = node.parent;
  const RegistryKeyNode* sibling = parent->child(newName);
  // Finding the key itself means the new name differs in case only, such as `Abc` to `ABC`, and
  // that is allowed.
  if (sibling != nullptr && sibling != &node) return regstatus::kAlreadyExists;
  // A map's key cannot be changed in place, so the entry is taken out, given its new name and put
  // back at its new spot. The node itself does not move, so handles to it stay valid. Its name and
  // the map key must change together, because removeKey finds the entry by the node's name.
  auto entry = parent->children.extract(node.name);
  entry.key() = Text(newName);
  node.name = Text(newName);
  parent->children.insert(std::move(entry));
  touch(node, regnotify::kName);
  childAddedOrRemoved(*parent, node);
  return regstatus::kSuccess;
}

RegistryStore::KeyInfo RegistryStore::queryInfoKey(RegistryHandle handle) {
  std::lock_guard lock(mutex_);
  const Resolved found = resolveHandle(handle, regaccess::kQueryValue);
  KeyInfo info;
  info.status = found.status;
  if (found.status != regstatus::kSuccess) return info;
  const RegistryKeyNode& node = *found.node;
  // The results are plain ints, so a larger count is capped at INT_MAX rather than wrapped.
  const auto length = [](std::size_t n) { return static_cast<int>(std::min<std::size_t>(n, INT_MAX)); };
  info.subkeyCount = length(node.children.size());
  for (const auto& [name, child] : node.children) {
    // Name lengths count 16-bit units, while the value data length further down counts bytes.
    // Subkeys `ab` and `abcd` give 4, and a key without subkeys leaves the starting value.
    info.maxSubkeyNameLength = std::max(info.maxSubkeyNameLength, length(name.size()));
    info.maxClassLength = std::max(info.maxClassLength, length(child->className.size()));
  }
  info.valueCount = length(node.values.size());
  for (const RegistryValue& value : node.values) {
    info.maxValueNameLength = std::max(info.maxValueNameLength, length(value.name.size()));
    info.maxValueDataLength = std::max(info.maxValueDataLength, length(value.data.size()));
  }
  info.securityLength = length(node.security.size());
  info.lastWriteMillis = node.lastWriteMillis;
  info.className = node.className;
  return info;
}

RegistryStore::NameResult RegistryStore::enumKey(RegistryHandle handle, int index) {
  std::lock_guard lock(mutex_);
  const Resolved found = resolveHandle(handle, regaccess::kEnumerateSubKeys);
  if (found.status != regstatus::kSuccess) return {found.status, {}};
  const auto& children = found.node->children;
  if (index < 0 || static_cast<std::size_t>(index) >= children.size()) return {regstatus::kNoMoreItems, {}};
  // A map has no direct access by index, so this steps from the first child and takes longer for
  // higher indexes. Keys added or deleted between calls shift the positions.
  return {regstatus::kSuccess, std::next(children.begin(), index)->first};
}

// ---- Values ---------------------------------------------------------------------

int RegistryStore::setValue(RegistryHandle handle, TextView name, std::uint32_t type,
                            std::span<const std::uint8_t> data) {
  std::lock_guard lock(mutex_);
  const Resolved found = resolveHandle(handle, regaccess::kSetValue);
  if (found.status != regstatus::kSuccess) return found.status;
  if (found.node->isReadOnly) return regstatus::kAccessDenied;
  if (name.size() > static_cast<std::size_t>(reglimit::kMaxValueNameLength))
    return regstatus::kInvalidParameter;
  // An existing value keeps its place and the spelling it was first given, so the enumeration
  // order does not change; a new one goes to the end.
  if (RegistryValue* existing = found.node->value(name)) {
    existing->type = type;
    existing->data.assign(data.begin(), data.end());
  } else {
    found.node->values.push_back(RegistryValue{Text(name), type, {data.begin(), data.end()}});
  }
  touch(*found.node, regnotify::kLastSet);
  return regstatus::kSuccess;
}

RegistryStore::ValueResult RegistryStore::queryValue(RegistryHandle handle, TextView name) {
  std::lock_guard lock(mutex_);
  const Resolved found = resolveHandle(handle, regaccess::kQueryValue);
  if (found.status != regstatus::kSuccess) return {found.status, 0, {}};
  // The pointer leads into the node's vector, which a later setValue may move, so it must not be
  // used after the lock is released.
  const RegistryValue* value = found.node->value(name);
  if (value == nullptr) return {regstatus::kFileNotFound, 0, {}};
  return {regstatus::kSuccess, value->type, value->data};
}

int RegistryStore::deleteValue(RegistryHandle handle, TextView name) {
  std::lock_guard lock(mutex_);
  const Resolved found = resolveHandle(handle, regaccess::kSetValue);
  if (found.status != regstatus::kSuccess) return found.status;
  auto& values = found.node->values;
  const auto it = std::find_if(values.begin(), values.end(), [&](const RegistryValue& v) {
    return RegistryNameOrder::equal(v.name, name);
  });
  if (it == values.end()) return regstatus::kFileNotFound;
  values.erase(it);
  // Reached only when a value was really erased, so a failed delete neither changes the write time
  // nor wakes a watch.
  touch(*found.node, regnotify::kLastSet);
  return regstatus::kSuccess;
}

int RegistryStore::deleteKeyValue(RegistryHandle handle, TextView path, TextView name) {
  // Takes no lock here, because openKey, deleteValue and closeKey each take mutex_ in turn. The
  // temporary handle is closed whether or not the delete worked, and the caller's own handle is
  // left open.
  RegistryHandle target = handle;
  if (!path.empty()) {
    const OpenResult opened = openKey(handle, path, regaccess::kSetValue);
    if (opened.status != regstatus::kSuccess) return opened.status;
    target = opened.handle;
  }
  const int status = deleteValue(target, name);
  if (target != handle) closeKey(target);
  return status;
}

RegistryStore::NameResult RegistryStore::enumValue(RegistryHandle handle, int index) {
  std::lock_guard lock(mutex_);
  const Resolved found = resolveHandle(handle, regaccess::kQueryValue);
  if (found.status != regstatus::kSuccess) return {found.status, {}};
  const auto& values = found.node->values;
  if (index < 0 || static_cast<std::size_t>(index) >= values.size()) return {regstatus::kNoMoreItems, {}};
  // Values are numbered by insertion. Erasing one moves the later ones down: with a, b and c,
  // deleting index 0 puts b there, and a caller that goes on to index 1 sees c.
  return {regstatus::kSuccess, values[static_cast<std::size_t>(index)].name};
}

// ---- Links ----------------------------------------------------------------------

int RegistryStore::setLinkValue(RegistryHandle handle, TextView name, TextView target) {
  // The bytes must be in the form that followLink and queryLinkTarget decode. The target is not
  // examined here, so one outside the two kernel roots shows up only when the link is followed.
  const std::vector<std::uint8_t> bytes = RegistryTextBytes::encode(target);
  return setValue(handle, name, regtype::kLink, bytes);
}

std::optional<Text> RegistryStore::queryLinkTarget(RegistryHandle handle) {
  std::lock_guard lock(mutex_);
  const Resolved found = resolveHandle(handle, regaccess::kQueryValue);
  // The handle must be open on the link itself, as createKey gives with kOpenLink; openKey follows
  // a link at the end of the path and so yields its target.
  if (found.status != regstatus::kSuccess || !found.node->isLink) return std::nullopt;
  const RegistryValue* value = found.node->value(texts::kLinkValueName);
  if (value == nullptr) return std::nullopt;
  return RegistryTextBytes::decode(value->data, true);
}

RegistryStore::FlagResult RegistryStore::queryLinkState(RegistryHandle handle) {
  std::lock_guard lock(mutex_);
  const Resolved found = resolveHandle(handle);
  if (found.status != regstatus::kSuccess) return {found.status, false};
  return {regstatus::kSuccess, found.node->isLink};
}

Text RegistryStore::kernelPath(RegistryHandle handle) {
  std::lock_guard lock(mutex_);
  const Resolved found = resolveHandle(handle);
  if (found.status != regstatus::kSuccess) return {};
  // The path is that of the node the handle ended up on, so after following a link it names the
  // target. Keys below the performance data root have no kernel path and give an empty text.
  return RegistryPath::kernelPathOf(found.node->path());
}

// ---- Notifications and events -------------------------------------------------------

int RegistryStore::notifyChangeKeyValue(RegistryHandle handle, bool watchSubtree, std::uint32_t filter,
                                        RegistryHandle event, bool asynchronous) {
  constexpr std::uint32_t kKnownFilters =
      regnotify::kName | regnotify::kAttributes | regnotify::kLastSet | regnotify::kSecurity;
  std::unique_lock lock(mutex_);
  const Resolved found = resolveHandle(handle, regaccess::kNotify);
  if (found.status != regstatus::kSuccess) return found.status;
  if ((filter & kKnownFilters) == 0) return regstatus::kInvalidParameter;
  // A blocking call gets a private event, held only by this function and its watch. An
  // asynchronous one uses an event from createEvent, and an unknown handle gives null.
  const std::shared_ptr<RegistryEvent> signalled =
      asynchronous ? notifications_.event(event) : std::make_shared<RegistryEvent>();
  if (!signalled) return regstatus::kInvalidHandle;
  // Unknown filter bits are dropped before the watch is stored; the check above made sure that at
  // least one known bit is left.
  notifications_.watch(found.node, handle, watchSubtree, filter & kKnownFilters, signalled);
  if (asynchronous) return regstatus::kSuccess;
  // The lock has to go before the wait, since the change that would end the wait needs it. The
  // local pointer keeps the event alive after fire has dropped the watch.
  lock.unlock();
  signalled->wait(-1);
  return regstatus::kSuccess;
}

RegistryHandle RegistryStore::createEvent() {
  std::lock_guard lock(mutex_);
  nextHandle_ += 4;
  notifications_.addEvent(nextHandle_);
  return nextHandle_;
}

int RegistryStore::waitForEvent(RegistryHandle event, long long timeoutMillis) {
  std::shared_ptr<RegistryEvent> waited;
  {
    std::lock_guard lock(mutex_);
    // Only the lookup is done under the lock; the wait runs without it, so other calls, closeEvent
    // among them, can proceed meanwhile. The copied pointer keeps the event alive even if it is
    // closed during the wait.
    waited = notifications_.event(event);
    if (!waited) return regwait::kFailed;
  }
  return waited->wait(timeoutMillis);
}

std::size_t RegistryStore::pendingNotificationCount() const {
  std::lock_guard lock(mutex_);
  return notifications_.watchCount();
}

int RegistryStore::setEvent(RegistryHandle event) {
  std::shared_ptr<RegistryEvent> target;
  {
    std::lock_guard lock(mutex_);
    // Copied under the lock and set after it, so a woken thread does not run straight into mutex_
    // still being held here.
    target = notifications_.event(event);
  }
  if (!target) return regstatus::kInvalidHandle;
  target->set();
  return regstatus::kSuccess;
}

int RegistryStore::closeEvent(RegistryHandle event) {
  std::lock_guard lock(mutex_);
  return notifications_.closeEvent(event) ? regstatus::kSuccess : regstatus::kInvalidHandle;
}

// ---- Hives, flushing, privileges ----------------------------------------------------

std::vector<RegFileKey> RegistryStore::snapshot(const RegistryKeyNode& top, bool stopAtHives) const {
  // A node is added before its children, so the first entry is the top key, whose path loadKey and
  // restoreKey take as the base of the file. A volatile child is skipped with its whole subtree,
  // but the top itself is not tested. The store file passes true for stopAtHives, because hives
  // have their own files; saveKey and writeHive pass false to get everything below the top.
  std::vector<RegFileKey> keys;
  const auto visit = [&](const auto& self, const RegistryKeyNode& node) -> void {
    keys.push_back(RegFileKey{node.path(), node.className, node.lastWriteMillis, node.isLink, node.security,
                              node.values});
    for (const auto& [name, child] : node.children) {
      if (child->isVolatile || (stopAtHives && child->hive)) continue;
      self(self, *child);
    }
  };
  visit(visit, top);
  return keys;
}

// Adds the keys of a file below `top` without firing watches or setting dirty_, which is left to
// the caller. Keys built before an error stay where they are, so callers must be able to throw the
// result away: loadStoreFile rebuilds the roots, while loadKey and restoreKey build on a node that
// is not yet in the tree.
bool RegistryStore::buildFrom(RegistryKeyNode& top, const std::vector<RegFileKey>& keys, TextView base,
                              bool makeVolatile, std::string& error) {
  for (const RegFileKey& key : keys) {
    if (!RegistryNameOrder::isWithin(key.path, base)) {
      error = "key outside the file's first key";
      return false;
    }
    std::vector<Text> components;
    // Skips the base and the backslash after it. With base `Top` and path `Top\A\B`, the cut at 4
    // leaves `A\B`. When the path equals the base, the cut is held at 3, and the empty rest means
    // the top key itself.
    const TextView rest = TextView(key.path).substr(std::min(key.path.size(), base.size() + 1));
    if (!rest.empty() && !RegistryPath::splitStored(rest, components)) {
      error = "bad key path";
      return false;
    }
    if (top.depth() + static_cast<int>(components.size()) > reglimit::kMaxKeyDepth) {
      error = "keys nested too deep";
      return false;
    }
    RegistryKeyNode* node = &top;
    // Missing parents are made on the way, so the file need not list them first; if a parent's own
    // entry comes later, it fills in the node made here.
    for (const Text& name : components) {
      RegistryKeyNode* child = node->child(name);
      if (child == nullptr) {
        auto made = std::make_shared<RegistryKeyNode>();
        made->name = name;
        made->parent = node;
        made->isVolatile = makeVolatile || node->isVolatile;
        made->lastWriteMillis = now();
        child = made.get();
        node->children.emplace(name, std::move(made));
      }
      node = child;
    }
    // The entry replaces what the node held, so if a path is listed twice the last entry wins. A
    // missing write time keeps the time the node already has.
    node->className = key.className;
    if (key.lastWriteMillis) node->lastWriteMillis = *key.lastWriteMillis;
    node->isLink = key.isLink;
    node->security = key.security;
    node->values = key.values;
  }
  return true;
}

int RegistryStore::writeHive(const RegistryKeyNode& top) {
  // After replaceKey the hive's file name is that of the replacement, and writing the old tree
  // there would destroy it. The caller must pass the top key of a hive, since the pointer is not
  // tested.
  if (top.hive->replaced) return regstatus::kSuccess;
  return RegistryPersistence::writeAtomically(top.hive->file, RegFileText::encodeFile(snapshot(top, false)),
                                              true);
}

// Takes no lock, so the caller must hold mutex_; isPrivilegeEnabled is the form that locks.
bool RegistryStore::holdsPrivilege(TextView name) const { return privileges_.count(name) != 0; }

std::size_t RegistryStore::openHandleCount() const {
  std::lock_guard lock(mutex_);
  return handles_.size();
}

bool RegistryStore::isPrivilegeEnabled(TextView name) const {
  std::lock_guard lock(mutex_);
  return holdsPrivilege(name);
}

int RegistryStore::flushKey(RegistryHandle handle) {
  {
    std::lock_guard lock(mutex_);
    const Resolved found = resolveHandle(handle);
    if (found.status != regstatus::kSuccess) return found.status;
    // The climb finds the nearest hive that holds the key and writes only that. The block ends
    // before flush is called, because flush takes saveMutex_ first, and coming to it with mutex_
    // held would reverse the order and could deadlock with another flush.
    for (const RegistryKeyNode* n = found.node.get(); n != nullptr; n = n->parent)
      if (n->hive) return writeHive(*n);
  }
  return flush();
}

int RegistryStore::saveKey(RegistryHandle handle, const fs::path& file) {
  std::vector<RegFileKey> keys;
  {
    std::lock_guard lock(mutex_);
    const Resolved found = resolveHandle(handle);
    if (found.status != regstatus::kSuccess) return found.status;
    if (!holdsPrivilege(texts::kBackupPrivilege)) return regstatus::kPrivilegeNotHeld;
    keys = snapshot(*found.node, false);
  }
  // The snapshot is a copy, so encoding and writing happen without the lock and do not hold up
  // other calls. An existing file is not replaced and gives kAlreadyExists.
  return RegistryPersistence::writeAtomically(file, RegFileText::encodeFile(keys), false);
}

int RegistryStore::loadKey(RegistryHandle root, TextView name, const fs::path& file) {
  std::lock_guard lock(mutex_);
  const Resolved found = resolveHandle(root);
  if (found.status != regstatus::kSuccess) return found.status;
  if (!holdsPrivilege(texts::kBackupPrivilege) || !holdsPrivilege(texts::kRestorePrivilege))
    return regstatus::kPrivilegeNotHeld;
  // Hives may sit only directly below these two roots. The destructor relies on that, as it looks
  // no deeper for hives to write.
  if (found.node != machine_ && found.node != users_) return regstatus::kInvalidParameter;
  if (!RegistryPath::isValidKeyName(name)) return regstatus::kInvalidParameter;
  if (found.node->child(name) != nullptr) return regstatus::kAlreadyExists;
  if (RegistryPersistence::isBinaryHive(file)) return regstatus::kNotRegistryFile;
  const RegistryPersistence::LoadResult loaded = RegistryPersistence::readFile(file);
  if (!loaded.found) return regstatus::kFileNotFound;
  if (!loaded.keys) return regstatus::kNotRegistryFile;
  auto hiveTop = std::make_shared<RegistryKeyNode>();
  hiveTop->name = Text(name);
  hiveTop->parent = found.node.get();
  hiveTop->lastWriteMillis = now();
  hiveTop->hive = std::make_shared<LoadedHive>(LoadedHive{file, false});
  std::string error;
  // hiveTop already knows its parent, so depth() counts from the root, but it is not yet among the
  // parent's children, and a bad file leaves the tree as it was. The base is the first key's path,
  // so a hive saved under one name can be loaded under another. A file without keys gives an empty
  // hive.
  if (!loaded.keys->empty() && !buildFrom(*hiveTop, *loaded.keys, loaded.keys->front().path, false, error))
    return regstatus::kNotRegistryFile;
  found.node->children.emplace(hiveTop->name, hiveTop);
  touch(*found.node, regnotify::kName);
  return regstatus::kSuccess;
}

int RegistryStore::unloadKey(RegistryHandle root, TextView name) {
  std::lock_guard lock(mutex_);
  const Resolved found = resolveHandle(root);
  if (found.status != regstatus::kSuccess) return found.status;
  if (!holdsPrivilege(texts::kBackupPrivilege) || !holdsPrivilege(texts::kRestorePrivilege))
    return regstatus::kPrivilegeNotHeld;
  if (found.node != machine_ && found.node != users_) return regstatus::kInvalidParameter;
  const auto it = found.node->children.find(name);
  if (it == found.node->children.end()) return regstatus::kFileNotFound;
  const std::shared_ptr<RegistryKeyNode> hiveTop = it->second;
  if (!hiveTop->hive) return regstatus::kInvalidParameter;
  // The top key itself counts here, so a handle open anywhere in the hive blocks the unload.
  if (hasHandlesBelow(*hiveTop, true)) return regstatus::kAccessDenied;
  // Written before anything is detached, so when the write fails the hive stays loaded with its
  // changes. The watches then end while the keys are still linked, as removing needs the parent
  // pointers.
  if (const int status = writeHive(*hiveTop); status != regstatus::kSuccess) return status;
  notifications_.removing(*hiveTop);
  found.node->children.erase(it);
  hiveTop->markDeleted();
  hiveTop->parent = nullptr;
  touch(*found.node, regnotify::kName);
  return regstatus::kSuccess;
}

int RegistryStore::restoreKey(RegistryHandle handle, const fs::path& file, std::uint32_t flags) {
  std::lock_guard lock(mutex_);
  const Resolved found = resolveHandle(handle);
  if (found.status != regstatus::kSuccess) return found.status;
  if (!holdsPrivilege(texts::kRestorePrivilege)) return regstatus::kPrivilegeNotHeld;
  RegistryKeyNode& node = *found.node;
  if (node.isReadOnly) return regstatus::kAccessDenied;
  if (RegistryPersistence::isBinaryHive(file)) return regstatus::kNotRegistryFile;
  const RegistryPersistence::LoadResult loaded = RegistryPersistence::readFile(file);
  if (!loaded.found) return regstatus::kFileNotFound;
  if (!loaded.keys) return regstatus::kNotRegistryFile;
  // Keys below would be deleted under their open handles, so this is refused unless the caller
  // forces it. The key itself survives the restore, and handles to it do not count.
  if ((flags & reghive::kForceRestore) == 0 && hasHandlesBelow(node, false)) return regstatus::kAccessDenied;
  // Built aside first, so a damaged file changes nothing.
  RegistryKeyNode restored;
  restored.isVolatile = (flags & reghive::kWholeHiveVolatile) != 0 || node.isVolatile;
  std::string error;
  if (!loaded.keys->empty() &&
      !buildFrom(restored, *loaded.keys, loaded.keys->front().path, restored.isVolatile, error))
    return regstatus::kNotRegistryFile;
  // Done only after the new tree has been built. It can still refuse, when a fixed key or a hive
  // lies below, and in that case nothing has been removed.
  if (const int status = removeBelow(node); status != regstatus::kSuccess) return status;
  node.children = std::move(restored.children);
  // The direct children still point to the local `restored`, which is about to go. Deeper keys
  // point to nodes that moved along unchanged, so one level is enough.
  for (auto& [childName, child] : node.children) child->parent = &node;
  node.values = std::move(restored.values);
  node.className = std::move(restored.className);
  node.security = std::move(restored.security);
  touch(node, regnotify::kName | regnotify::kLastSet);
  return regstatus::kSuccess;
}

int RegistryStore::replaceKey(RegistryHandle handle, TextView path, const fs::path& newFile,
                              const fs::path& oldFile) {
  std::lock_guard lock(mutex_);
  const Resolved start = resolveHandle(handle);
  if (start.status != regstatus::kSuccess) return start.status;
  if (!holdsPrivilege(texts::kBackupPrivilege) || !holdsPrivilege(texts::kRestorePrivilege))
    return regstatus::kPrivilegeNotHeld;
  std::vector<Text> components;
  if (const int status = RegistryPath::split(path, components); status != regstatus::kSuccess) return status;
  int hops = 0;
  const Resolved found = walk(start.node, components, true, hops);
  if (found.status != regstatus::kSuccess) return found.status;
  // The path must lead to the top key of a hive, not to a key inside one.
  if (!found.node->hive) return regstatus::kInvalidParameter;
  if (RegistryPersistence::isBinaryHive(newFile)) return regstatus::kNotRegistryFile;
  const RegistryPersistence::LoadResult replacement = RegistryPersistence::readFile(newFile);
  if (!replacement.found) return regstatus::kFileNotFound;
  if (!replacement.keys) return regstatus::kNotRegistryFile;
  // The present state goes to oldFile before the hive is switched over. An oldFile that already
  // exists is refused, and the hive then keeps its file and goes on as before.
  const int status = RegistryPersistence::writeAtomically(
      oldFile, RegFileText::encodeFile(snapshot(*found.node, false)), false);
  if (status != regstatus::kSuccess) return status;
  // Only the file name changes; the keys in memory stay until the hive is loaded again. From here
  // on writeHive skips this hive, so later edits do not reach the replacement. Both fields must be
  // set together.
  found.node->hive->file = newFile;
  found.node->hive->replaced = true;
  return regstatus::kSuccess;
}

bool RegistryStore::setPrivilege(TextView name, bool enable) {
  const TextView prefix = texts::kPrivilegePrefix;
  const TextView suffix = texts::kPrivilegeSuffix;
  // At least one unit must stand between prefix and suffix: if they had 2 and 9 units, a name of
  // 11 would be refused and one of 12 could pass. The comparison is exact here, while the refused
  // list below ignores case.
  if (name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
      name.substr(name.size() - suffix.size()) != suffix)
    return false;
  const auto& refused = options_.refusedPrivileges;
  // The list is looked at only when enabling, so a privilege on it can still be switched off.
  if (enable && std::any_of(refused.begin(), refused.end(),
                            [&](const Text& r) { return RegistryNameOrder::equal(r, name); }))
    return false;
  std::lock_guard lock(mutex_);
  if (enable) {
    privileges_.emplace(name);
  } else {
    privileges_.erase(Text(name));
  }
  return true;
}

// ---- Remote registries, reflection, details ---------------------------------------

RegistryStore::OpenResult RegistryStore::connectRegistry(TextView computerName, RegistryHandle root) {
  while (!computerName.empty() && computerName.front() == u'\\') computerName.remove_prefix(1);
  // Leading backslashes are gone by now, so `\\HOST` and `HOST` are the same name, and an empty
  // name means this computer.
  const bool local = computerName.empty() || RegistryNameOrder::equal(computerName, computerName_);
  if (local) {
    if (!regroot::isPredefined(root) || root == regroot::kDynData) return {regstatus::kInvalidHandle, 0};
    return {regstatus::kSuccess, root};
  }
  // Another computer is not contacted at all. The root is checked first, so an unsuitable one
  // gives kInvalidHandle and the others give kBadNetPath.
  if (root != regroot::kLocalMachine && root != regroot::kUsers && root != regroot::kPerformanceData)
    return {regstatus::kInvalidHandle, 0};
  return {regstatus::kBadNetPath, 0};
}

int RegistryStore::setReflection(RegistryHandle handle, bool disabled) {
  std::lock_guard lock(mutex_);
  const Resolved found = resolveHandle(handle);
  if (found.status != regstatus::kSuccess) return found.status;
  // Does not go through touch and is not part of a snapshot, so it changes no write time, wakes no
  // watch and is gone after a restart.
  found.node->reflectionDisabled = disabled;
  return regstatus::kSuccess;
}

RegistryStore::FlagResult RegistryStore::queryReflection(RegistryHandle handle) {
  std::lock_guard lock(mutex_);
  const Resolved found = resolveHandle(handle);
  if (found.status != regstatus::kSuccess) return {found.status, false};
  return {regstatus::kSuccess, found.node->reflectionDisabled};
}

int RegistryStore::copySecurity(RegistryHandle source, RegistryHandle destination) {
  std::lock_guard lock(mutex_);
  const Resolved from = resolveHandle(source);
  if (from.status != regstatus::kSuccess) return from.status;
  const Resolved to = resolveHandle(destination);
  if (to.status != regstatus::kSuccess) return to.status;
  to.node->security = from.node->security;
  touch(*to.node, regnotify::kSecurity);
  return regstatus::kSuccess;
}

int RegistryStore::setSecurity(RegistryHandle handle, std::span<const std::uint8_t> descriptor) {
  std::lock_guard lock(mutex_);
  const Resolved found = resolveHandle(handle);
  if (found.status != regstatus::kSuccess) return found.status;
  // The descriptor is kept as plain bytes and saved with the key. Opens are decided by
  // deniedAccess, which this does not change.
  found.node->security.assign(descriptor.begin(), descriptor.end());
  touch(*found.node, regnotify::kSecurity);
  return regstatus::kSuccess;
}

int RegistryStore::restrictAccess(RegistryHandle handle, std::uint32_t deniedAccess) {
  std::lock_guard lock(mutex_);
  const Resolved found = resolveHandle(handle);
  if (found.status != regstatus::kSuccess) return found.status;
  // Looked at when a key is opened, created below or deleted; handles that are already open keep
  // their access. It is not part of a snapshot, so it does not outlive the store.
  found.node->deniedAccess = deniedAccess;
  return regstatus::kSuccess;
}

int RegistryStore::flush() {
  if (options_.file.empty()) return regstatus::kSuccess;
  // Held until the file is written, so two flushes cannot finish in the wrong order and leave an
  // older snapshot on disk. It must be taken before mutex_, as mutex_ is released and taken again
  // while it is held.
  std::lock_guard saving(saveMutex_);
  std::vector<RegFileKey> keys;
  {
    std::lock_guard lock(mutex_);
    if (!dirty_) return regstatus::kSuccess;
    keys = snapshot(*machine_, true);
    std::vector<RegFileKey> userKeys = snapshot(*users_, true);
    keys.insert(keys.end(), userKeys.begin(), userKeys.end());
    // Cleared together with taking the snapshot, not after the write: an edit made while the file
    // is being written sets it again and is picked up by the next flush.
    dirty_ = false;
  }
  const int status = RegistryPersistence::saveStore(options_.file, keys);
  if (status != regstatus::kSuccess) {
    std::lock_guard lock(mutex_);
    // The snapshot did not reach the disk, so the next flush has to try again even if nothing else
    // changes.
    dirty_ = true;
  }
  return status;
}

}  // namespace vexnor
