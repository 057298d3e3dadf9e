// Symbolic-link keys, kernel paths, and keys made from full path texts.
#include "platform/registry/registry_name_order.h"
#include "platform/registry/registry_path.h"
#include "platform/registry/registry_texts.h"
#include "registry/reg_key.h"
#include "registry/reg_key_native.h"
#include "registry/reg_native.h"
#include "registry/reg_open_scope.h"
#include "registry/reg_texts.h"

namespace vexnor {
namespace {

// Makes, reads, retargets and deletes symbolic-link keys, and converts between key objects and
// full path texts. A link stores its target as a kernel path, so getKernelPath supplies the text
// when a link is written and parse turns it back into a key when one is read. Operations on a link
// open it as the link itself, because a followed open would act on the target. isLink records the
// status of its query, and deleteLink depends on that to explain a refusal.
constexpr int kQueryAndSet = static_cast<int>(regaccess::kQueryValue | regaccess::kSetValue);
constexpr int kSetValue = static_cast<int>(regaccess::kSetValue);
constexpr int kQueryValue = static_cast<int>(regaccess::kQueryValue);
constexpr int kDeleteAndSet = static_cast<int>(regaccess::kDelete | regaccess::kSetValue);
constexpr int kCreateLinkAccess = static_cast<int>(regaccess::kCreateSubKey | regaccess::kCreateLink);

// The position in this table is the root index. RootIndex, rootAt and the short-name table must
// keep the same order.
constexpr const char16_t* kRootLongNames[RegKey::kRootCount] = {
    texts::kRootClassesRoot,     texts::kRootCurrentUser,   texts::kRootLocalMachine, texts::kRootUsers,
    texts::kRootPerformanceData, texts::kRootCurrentConfig, texts::kRootDynData,
};

// Indexes 4 and 6, performance data and dynamic data, are absent because they have no kernel path
// here.
enum RootIndex { kClasses = 0, kCurrentUser = 1, kMachine = 2, kUsers = 3, kCurrentConfig = 5 };

int linkOptions(bool nonVolatile) {
  return static_cast<int>(nonVolatile ? regoption::kCreateLink
                                      : regoption::kCreateLink | regoption::kVolatile);
}

// The store's kernel texts begin with a backslash; as path components they
// stand without it.
TextView withoutLeadingBackslash(TextView part) { return part.substr(1); }

// Drops `prefix` from the front of `parts` when they begin with it.
bool dropPrefix(std::vector<Text>& parts, const std::vector<Text>& prefix) {
  // The whole prefix is compared before anything is erased, so a mismatch leaves the parts intact
  // and kernelRoot can try one prefix after another.
  if (parts.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (!RegistryNameOrder::equal(parts[i], prefix[i])) return false;
  parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(prefix.size()));
  return true;
}

// The root a kernel path below the top name stands for, its parts dropped;
// none for a path outside the machine and user parts.
std::optional<int> kernelRoot(std::vector<Text>& parts) {
  if (dropPrefix(parts, {Text(withoutLeadingBackslash(texts::kKernelMachinePart))})) {
    // The classes and current-config roots lie inside the machine part, so they must be tried
    // before the plain machine root, which would otherwise take their paths.
    if (dropPrefix(parts, RegistryPath::components(texts::kClassesPath))) return kClasses;
    if (dropPrefix(parts, RegistryPath::components(texts::kCurrentConfigPath))) return kCurrentConfig;
    return kMachine;
  }
  if (dropPrefix(parts, {Text(withoutLeadingBackslash(texts::kKernelUserPart))})) {
    // With the user part gone, the current user's SID followed by Software gives the current-user
    // root and leaves Software. Another SID gives the users root and stays as the first remaining
    // part.
    if (dropPrefix(parts, {RegKey::currentUserSid()})) return kCurrentUser;
    return kUsers;
  }
  return std::nullopt;
}

std::optional<int> namedRoot(TextView name) {
  for (int i = 0; i < RegKey::kRootCount; ++i)
    if (RegistryNameOrder::equal(name, kRootLongNames[i]) ||
        RegistryNameOrder::equal(name, texts::kRegRootShortNames[i]))
      return i;
  return std::nullopt;
}

}  // namespace

bool RegKey::isLink() {
  const RegOpenScope opened(*this, kQueryAndSet, RegOpenScope::Last::AsLink);
  if (!opened) return false;
  const RegLinkState state = RegNative::queryLinkState(opened.handle());
  // Kept so that a caller who gets false can tell a key that is not a link from a query that
  // failed.
  setLastError(state.status);
  return state.isLink == 1;
}

bool RegKey::isLinkSubkey(TextView name) {
  if (subkeyPath(name).empty()) {
    setLastError(regstatus::kInvalidParameter);
    return false;
  }
  const OpenResult opened = openPath(pathBelow(name), kQueryAndSet, *handles_, true);
  bool link = false;
  if (opened.handle != 0) {
    const RegLinkState state = RegNative::queryLinkState(opened.handle);
    setLastError(state.status);
    link = state.isLink == 1;
  }
  // Runs after a failed open as well, with the position that openPath reported.
  closeOwnHandles(opened.position);
  return link;
}

int RegKey::createLink(const Ptr& target, int extra, bool nonVolatile) {
  const Creation made =
      createAt(subkeyPath(relativePath_), linkOptions(nonVolatile), kCreateLinkAccess, extra);
  // An existing key is accepted too: it is not marked as created, but its target is set again.
  // setLinkTarget checks isLink first, so an existing ordinary key gets no link value.
  if (made.status == regstatus::kSuccess || made.status == regstatus::kAlreadyExists) {
    if (made.createdNew) created_ = true;
    setLinkTarget(target);
  }
  setLastError(made.status);
  return made.status;
}

RegKey::Ptr RegKey::createLinkSubkey(TextView name, const Ptr& target, int extra, bool nonVolatile) {
  Ptr child = createDescendant(name, linkOptions(nonVolatile), kCreateLinkAccess, extra, true);
  if (!child) return nullptr;
  // A null target is allowed and leaves the link value alone, which parse uses to step through
  // existing links. The status of writing the value is stored on the child, since the child is
  // returned either way.
  if (child->isLink() && target) {
    if (const std::optional<Text> kernelPath = target->getKernelPath()) {
      const RegOpenScope opened(*child, kSetValue, RegOpenScope::Last::AsLink);
      if (opened)
        child->setLastError(RegNative::setLinkValue(opened.handle(), texts::kLinkValueName, *kernelPath));
    }
  }
  return child;
}

bool RegKey::setLinkTarget(const Ptr& target) {
  if (!target || !isLink()) return false;
  const std::optional<Text> kernelPath = target->getKernelPath();
  // Targets below a root without a kernel path cannot be linked to.
  if (!kernelPath) return false;
  const RegOpenScope opened(*this, kSetValue, RegOpenScope::Last::AsLink);
  if (!opened) return false;
  const int status = RegNative::setLinkValue(opened.handle(), texts::kLinkValueName, *kernelPath);
  setLastError(status);
  return status == regstatus::kSuccess;
}

RegKey::Ptr RegKey::getLinkTarget() {
  if (!isLink()) return nullptr;
  // The block closes the link's handle before parse starts opening keys of its own.
  std::optional<Text> target;
  {
    const RegOpenScope opened(*this, kQueryValue, RegOpenScope::Last::AsLink);
    if (opened) target = RegNative::queryLinkTarget(opened.handle());
  }
  // parse is told not to create, so a target that cannot be found gives null, just like a key that
  // is not a link.
  return target ? parse(*target, false, false) : nullptr;
}

int RegKey::deleteLink() {
  if (!isLink()) {
    // Nothing was deleted: say why rather than report success.
    if (getLastError() == regstatus::kSuccess) setLastError(regstatus::kInvalidParameter);
    return getLastError();
  }
  const RegOpenScope opened(*this, kDeleteAndSet, RegOpenScope::Last::AsLink);
  if (!opened) return getLastError();
  // Deletes through the open link handle, so the link goes and its target stays.
  const int status = RegNative::deleteOpenKey(opened.handle());
  setLastError(status);
  return status;
}

int RegKey::deleteAllLinks(const std::vector<Ptr>& keys) {
  for (const Ptr& key : keys) {
    // A null entry counts as an invalid parameter. The first failure ends the loop with earlier
    // links already deleted; an empty list succeeds.
    const int status = key ? key->deleteLink() : regstatus::kInvalidParameter;
    if (status != regstatus::kSuccess) return status;
  }
  return regstatus::kSuccess;
}

std::optional<Text> RegKey::getKernelPath() const {
  // The reverse of kernelRoot. For Software\X under the current user the result is the registry
  // prefix, the user part, the SID and then Software\X, joined by backslashes.
  Text path = texts::kKernelRegistryPrefix;
  switch (getRootIndex()) {
    case kClasses:
      path += Text(texts::kKernelMachinePart) + u'\\' + texts::kClassesPath;
      break;
    case kCurrentUser:
      path += Text(texts::kKernelUserPart) + u'\\' + currentUserSid();
      break;
    case kMachine:
      path += texts::kKernelMachinePart;
      break;
    case kUsers:
      path += texts::kKernelUserPart;
      break;
    case kCurrentConfig:
      path += Text(texts::kKernelMachinePart) + u'\\' + texts::kCurrentConfigPath;
      break;
    default:
      return std::nullopt;
  }
  const Text below = subkeyPath(relativePath_);
  // A root itself gets no trailing backslash.
  if (!below.empty()) path += u'\\' + below;
  return path;
}

Text RegKey::currentUserSid() { return RegKeyNative::currentUserSid(); }

RegKey::Ptr RegKey::parse(TextView path, bool create, bool nonVolatile) {
  const Text rel = normalizePath(path);
  const std::size_t slash = rel.find(u'\\');
  // The text is cut at the first backslash: root\A\B gives root and the parts A and B. Without a
  // backslash the whole text is the root name, no parts remain and the root key itself is
  // returned.
  const TextView first = TextView(rel).substr(0, slash);
  std::vector<Text> rest =
      slash == Text::npos ? std::vector<Text>() : RegistryPath::components(rel.substr(slash + 1));

  std::optional<int> rootIndex = namedRoot(first);
  // The kernel prefix counts only when the first part is not a known root name. kernelRoot also
  // removes from rest the parts that the root stands for.
  if (!rootIndex && RegistryNameOrder::equal(first, withoutLeadingBackslash(texts::kKernelRegistryPrefix)))
    rootIndex = kernelRoot(rest);
  if (!rootIndex) return nullptr;

  Ptr key = rootAt(*rootIndex);
  for (const Text& name : rest) {
    if (create) {
      // An existing link is passed through as a link with a null target, so its stored target is
      // not changed.
      key = key->isLinkSubkey(name) ? key->createLinkSubkey(name, nullptr, 0, nonVolatile)
                                    : key->createSubkey(name, 0, nonVolatile);
    } else {
      // The link test also admits a link that hasSubkey does not report. The condition covers both
      // tests, and a part that passes neither ends the walk with null.
      key = key->hasSubkey(name) || key->isLinkSubkey(name) ? key->makeChild(name) : nullptr;
    }
    if (!key) return nullptr;
  }
  return key;
}

}  // namespace vexnor
