/*
 * Builds registry key objects and works out their place in the tree: path, root, parent, order and
 * hash. The factories end in one constructor, which derives the relative path and registers the
 * key's closer with the reaper. The seven local roots and the computer's name live in one class
 * state built on first use. A key made from a path has no parent object until getParent makes it,
 * and parentMutex_ guards that field.
 */
#include "registry/reg_key.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/registry/registry_name_order.h"
#include "platform/registry/registry_store.h"
#include "platform/registry/registry_texts.h"
#include "registry/reg_exception.h"
#include "registry/reg_handle_closer.h"
#include "registry/reg_handle_reaper.h"
#include "registry/reg_key_native.h"
#include "registry/reg_native.h"
#include "registry/reg_texts.h"

namespace vexnor {
namespace {

constexpr const char16_t* kRootNames[RegKey::kRootCount] = {
    texts::kRootClassesRoot,     texts::kRootCurrentUser,   texts::kRootLocalMachine, texts::kRootUsers,
    texts::kRootPerformanceData, texts::kRootCurrentConfig, texts::kRootDynData,
};

// A handle outside the predefined roots gets an empty name; the test must come before the index,
// which could otherwise leave the array.
Text rootName(RegistryHandle handle) {
  if (!regroot::isPredefined(handle)) return {};
  return kRootNames[handle - regroot::kClassesRoot];
}

int componentCount(TextView path) {
  int count = 0;
  bool inComponent = false;
  for (const char16_t c : path) {
    if (c == u'\\') {
      inComponent = false;
    } else if (!inComponent) {
      inComponent = true;
      ++count;
    }
  }
  return count;
}

// The text hash over upper-cased units, the fold that key equality uses.
std::uint32_t foldedHash(TextView text) {
  // Unsigned arithmetic wraps on long texts, where a signed product could overflow. For ab the
  // units count as 65 and 66: 31 * 65 + 66 = 2081.
  std::uint32_t hash = 0;
  for (const char16_t unit : text) hash = 31u * hash + RegistryNameOrder::upper(unit);
  return hash;
}

std::atomic<bool>& expandFlag() {
  static std::atomic<bool> flag{false};
  return flag;
}

// An unset variable means false. olderPlatformFlag calls this once, at the first use of the flag,
// so a later change of the environment has no effect.
bool olderPlatformFromProperty() {
  const char* value = std::getenv(texts::kRegOlderPlatformProperty);
  return value != nullptr &&
         RegistryNameOrder::equal(fromUtf8(value), fromUtf8(texts::kRegOlderPlatformValue));
}

std::atomic<bool>& olderPlatformFlag() {
  static std::atomic<bool> flag{olderPlatformFromProperty()};
  return flag;
}

}  // namespace

struct RegKey::ClassState {
  std::vector<Ptr> roots;
  Text computerName;
};

RegKey::ClassState& RegKey::classState() {
  // The static's initializer runs once, and other threads wait for it. It has to call makeRoot,
  // because root calls classState and would re-enter the unfinished initialization.
  static ClassState state = [] {
    // The reaper comes first, so that it outlives the root keys at exit.
    RegHandleReaper::getInstance();
    ClassState made;
    // The list is filled in handle order, so a root's index is its handle minus kClassesRoot, as
    // getRootIndex and rootName count it too.
    for (int i = 0; i < kRootCount; ++i) made.roots.push_back(makeRoot(regroot::kClassesRoot + i));
    made.computerName = RegNative::getNativeObject()->localComputerName();
    return made;
  }();
  return state;
}

// Members are set up in the order of their declaration: handles_ before closer_, which takes the
// list, and closer_ before tracking_, which registers it. tracking_ is declared last and so goes
// first on destruction, while closer_ is still there.
RegKey::RegKey(Passkey, RegistryHandle rootHandle, Text name, Text parentPath, int depth, int viewFlags,
               std::optional<Text> remoteComputer, Ptr parent)
    : parent_(std::move(parent)),
      rootHandle_(rootHandle),
      name_(std::move(name)),
      parentPath_(std::move(parentPath)),
      handles_(std::make_shared<RegHandleList>()),
      depth_(depth),
      viewFlags_(viewFlags),
      remoteComputer_(std::move(remoteComputer)),
      closer_(std::make_shared<RegHandleCloser>(handles_)),
      tracking_(RegHandleReaper::registerKey(closer_)) {
  // The relative path is what follows the first backslash: R\A\B gives A\B. A path without a
  // backslash, such as a root's, leaves it empty.
  const Text path = getPath();
  const std::size_t slash = path.find(u'\\');
  if (slash != Text::npos) relativePath_ = slash + 1 < path.size() ? path.substr(slash + 1) : name_;
}

RegKey::~RegKey() = default;

// ---- Making keys --------------------------------------------------------------

RegKey::Ptr RegKey::makeRoot(RegistryHandle handle, std::optional<Text> remoteComputer) {
  return std::make_shared<RegKey>(Passkey{}, handle, rootName(handle), Text(), 0, 0,
                                  std::move(remoteComputer), nullptr);
}

RegKey::Ptr RegKey::root(RegistryHandle handle) {
  classState();
  return makeRoot(handle);
}

RegKey::Ptr RegKey::makePathChild(const Ptr& parent, TextView path) {
  if (!parent) throw std::invalid_argument(texts::kRegNullParentMessage);
  if (path.empty()) throw std::invalid_argument(texts::kRegEmptyPathMessage);
  // For A\B\C below a key R at depth 0 the name is C, the parent path R\A\B and the depth 3. The
  // given parent is not stored, as it need not be the direct one; getParent makes that later.
  const Text rel = normalizePath(path);
  const std::size_t last = rel.rfind(u'\\');
  Text parentPath = parent->getPath();
  Text name = rel;
  if (last != Text::npos) {
    parentPath += u'\\';
    parentPath += rel.substr(0, last);
    name = rel.substr(last + 1);
  }
  // A child of another computer's key belongs to that computer too.
  return std::make_shared<RegKey>(Passkey{}, parent->rootHandle_, std::move(name), std::move(parentPath),
                                  parent->depth_ + componentCount(rel), 0, parent->remoteComputer_, nullptr);
}

RegKey::Ptr RegKey::child(const Ptr& parent, TextView path) {
  classState();
  return makePathChild(parent, path);
}

RegKey::Ptr RegKey::child(const Ptr& parent, TextView path, bool create) {
  return child(parent, path, create, 0, true);
}

RegKey::Ptr RegKey::child(const Ptr& parent, TextView path, bool create, int extra) {
  return child(parent, path, create, extra, true);
}

RegKey::Ptr RegKey::child(const Ptr& parent, TextView path, bool create, bool nonVolatile) {
  return child(parent, path, create, 0, nonVolatile);
}

RegKey::Ptr RegKey::child(const Ptr& parent, TextView path, bool create, int extra, bool nonVolatile) {
  Ptr key = child(parent, path);
  if (!create) return key;
  const int status = key->create(extra, nonVolatile);
  if (status != regstatus::kSuccess)
    throw RegException(texts::kRegCreateFailedMessage + std::to_string(status));
  return key;
}

RegKey::Ptr RegKey::currentUser(TextView path) { return child(rootAt(1), path); }

RegKey::Ptr RegKey::currentUser(TextView path, bool create) { return child(rootAt(1), path, create); }

RegKey::Ptr RegKey::currentUser(TextView path, bool create, int extra) {
  return child(rootAt(1), path, create, extra);
}

RegKey::Ptr RegKey::currentUser(TextView path, bool create, bool nonVolatile) {
  return child(rootAt(1), path, create, nonVolatile);
}

RegKey::Ptr RegKey::currentUser(TextView path, bool create, int extra, bool nonVolatile) {
  return child(rootAt(1), path, create, extra, nonVolatile);
}

RegKey::Ptr RegKey::connect(const Ptr& root, TextView computerName) {
  if (!root) throw std::invalid_argument(texts::kRegNullRootMessage);
  const ClassState& state = classState();
  if (computerName.empty() || RegistryNameOrder::equal(computerName, state.computerName))
    return makeRoot(root->rootHandle_);
  // Indexes 2, 3 and 4 are the machine, users and performance-data roots. equals compares paths as
  // well as handles, so a key below one of them is refused.
  const bool reachable = root->equals(state.roots[2].get()) || root->equals(state.roots[3].get()) ||
                         root->equals(state.roots[4].get());
  if (!reachable) throw RegException(texts::kRegRemoteRootMessage);
  Text folded(computerName);
  for (char16_t& unit : folded) unit = RegistryNameOrder::upper(unit);
  return makeRoot(root->rootHandle_, std::move(folded));
}

RegKey::Ptr RegKey::makeChild(TextView name) {
  // shared_from_this needs a key owned by a shared_ptr, which the factories see to. The child
  // thereby keeps this key alive, and getParent can hand it back as it is.
  return std::make_shared<RegKey>(Passkey{}, rootHandle_, Text(name), getPath(), depth_ + 1, viewFlags_,
                                  remoteComputer_, shared_from_this());
}

RegKey::Ptr RegKey::makeDescendant(TextView relativePath) {
  // A\B below a key at depth 2 gives the name B, depth 4 and a parent path ending in \A. A single
  // component goes to makeChild, which can store this key as the parent.
  const std::size_t last = relativePath.rfind(u'\\');
  if (last == TextView::npos) return makeChild(relativePath);
  // The parent is made from the path when asked for.
  return std::make_shared<RegKey>(Passkey{}, rootHandle_, Text(relativePath.substr(last + 1)),
                                  getPath() + u'\\' + Text(relativePath.substr(0, last)),
                                  depth_ + componentCount(relativePath), viewFlags_, remoteComputer_,
                                  nullptr);
}

Text RegKey::subkeyPath(TextView name) {
  Text path = normalizePath(name);
  // normalizePath leaves at most one trailing backslash, so taking off one is enough.
  if (!path.empty() && path.back() == u'\\') path.pop_back();
  return path;
}

Text RegKey::pathBelow(TextView name) const {
  const Text below = subkeyPath(name);
  // Below a root the name is already the whole relative path. Elsewhere an empty name gives this
  // key's own path, as subkeyPath takes off the backslash left at the end.
  if (relativePath_.empty()) return below;
  return subkeyPath(relativePath_ + u'\\' + below);
}

// ---- Paths and fields -----------------------------------------------------------

Text RegKey::normalizePath(TextView path) {
  Text out;
  for (const char16_t c : path) {
    if (c == u'\\' && (out.empty() || out.back() == u'\\')) continue;
    out.push_back(c);
  }
  return out;
}

Text RegKey::getPath() const {
  if (parentPath_.empty()) return name_;
  return parentPath_ + u'\\' + name_;
}

RegKey::Ptr RegKey::rootAt(int index) {
  if (index < 0 || index >= kRootCount) return nullptr;
  return classState().roots[static_cast<std::size_t>(index)];
}

std::vector<RegKey::Ptr> RegKey::getRoots() { return classState().roots; }

int RegKey::getRootIndex() const {
  return regroot::isPredefined(rootHandle_) ? static_cast<int>(rootHandle_ - regroot::kClassesRoot)
                                            : kNoRootIndex;
}

RegKey::Ptr RegKey::getRoot() const { return rootAt(getRootIndex()); }

RegKey::Ptr RegKey::getParent() {
  if (parentPath_.empty()) return nullptr;
  // The lock covers both the test and the filling of parent_, so threads asking at once get the
  // same object, and clone, which takes it too, cannot copy the pointer while it is being set.
  std::lock_guard lock(parentMutex_);
  if (parent_) return parent_;
  if (!regroot::isPredefined(rootHandle_)) return nullptr;
  const std::size_t last = relativePath_.rfind(u'\\');
  // The shared root list holds local roots only, so a remote key needs a root made with its
  // computer. From there A\B\C has A\B as its parent, while a single component has the root
  // itself.
  const Ptr root = remoteComputer_ ? makeRoot(rootHandle_, remoteComputer_) : getRoot();
  parent_ = last == Text::npos ? root : makePathChild(root, TextView(relativePath_).substr(0, last));
  return parent_;
}

bool RegKey::exists() {
  const OpenResult opened = open(static_cast<int>(regaccess::kRead));
  closeOwnHandles(opened.position);
  return opened.handle != 0 || getLastError() == regstatus::kAccessDenied;
}

void RegKey::attachHandle(std::shared_ptr<RegHandleList> list) { closer_->attach(std::move(list)); }

// ---- Class-level entries -------------------------------------------------------------

Text RegKey::libraryFolder() {
  // The library is linked into the program, so its folder is the program's.
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return fromUtf8(program.parent_path().string());
}

Text RegKey::localComputerName() { return classState().computerName; }

void RegKey::setExpandStrings(bool expand) { expandFlag().store(expand); }

bool RegKey::getExpandStrings() { return expandFlag().load(); }

Text RegKey::expandString(TextView text) { return RegNative::expandEnvironmentStrings(text); }

void RegKey::setOlderPlatform(bool older) { olderPlatformFlag().store(older); }

bool RegKey::isOlderPlatform() { return olderPlatformFlag().load(); }

Text RegKey::errorText(int status) { return RegKeyNative::errorText(status); }

// ---- Identity ------------------------------------------------------------------------

int RegKey::compareTo(const RegKey* other) const {
  if (other == nullptr) return 1;
  if (rootHandle_ == other->rootHandle_) {
    const int order = RegistryNameOrder::compare(getPath(), other->getPath());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
  }
  // Only the low 32 bits count, read as signed: 0x80000002 becomes -2147483646 and sorts before 5.
  const auto low = [](RegistryHandle h) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(h)); };
  if (low(rootHandle_) == low(other->rootHandle_)) return 0;
  return low(rootHandle_) < low(other->rootHandle_) ? -1 : 1;
}

int RegKey::hashCode() const {
  return static_cast<std::int32_t>(foldedHash(name_) ^ foldedHash(parentPath_));
}

Text RegKey::toString() const {
  if (remoteComputer_) return *remoteComputer_ + u'\\' + getPath();
  return getPath();
}

RegKey::Ptr RegKey::clone() const {
  Ptr copy;
  {
    std::lock_guard lock(parentMutex_);
    copy = std::make_shared<RegKey>(Passkey{}, rootHandle_, name_, parentPath_, depth_, viewFlags_,
                                    remoteComputer_, parent_);
  }
  copy->relativePath_ = relativePath_;
  // The constructor starts created_ at false and the status at 0, so both are carried over by
  // hand.
  copy->created_ = created_;
  copy->setLastError(getLastError());
  return copy;
}

}  // namespace vexnor
