/*
 * Cuts backslash-separated key paths into names and converts between stored paths and kernel
 * paths. The split functions check names by isValidKeyName and stop at the first bad one, while
 * components checks nothing and just drops empty pieces. parseKernel peels off the prefix and the
 * root part, then hands the rest to components.
 */
#include "platform/registry/registry_path.h"

#include <algorithm>

#include "platform/registry/registry_codes.h"
#include "platform/registry/registry_name_order.h"
#include "platform/registry/registry_texts.h"

namespace vexnor {
namespace {

bool startsWithIgnoringCase(TextView text, TextView prefix) {
  return text.size() >= prefix.size() && RegistryNameOrder::equal(text.substr(0, prefix.size()), prefix);
}

}  // namespace

bool RegistryPath::isValidKeyName(TextView name) {
  if (name.empty() || name.size() > static_cast<std::size_t>(reglimit::kMaxKeyNameLength)) return false;
  return std::none_of(name.begin(), name.end(), [](char16_t c) { return c < 0x20 || c == u'\\'; });
}

int RegistryPath::split(TextView path, std::vector<Text>& components) {
  components.clear();
  if (path.empty()) return regstatus::kSuccess;
  if (path.front() == u'\\') return regstatus::kBadPathName;
  // Only one trailing backslash is forgiven: `A\B\` gives A and B, but `A\\` still ends in an
  // empty part after this and fails as a bad path name.
  if (path.back() == u'\\') path.remove_suffix(1);
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find(u'\\', start);
    const TextView part = path.substr(start, end == TextView::npos ? TextView::npos : end - start);
    // Tested before isValidKeyName, which also refuses long names, so that an overlong part gets
    // its own status instead of kBadPathName.
    if (part.size() > static_cast<std::size_t>(reglimit::kMaxKeyNameLength))
      return regstatus::kInvalidParameter;
    if (!isValidKeyName(part)) return regstatus::kBadPathName;
    components.emplace_back(part);
    if (components.size() > static_cast<std::size_t>(reglimit::kMaxPathComponents))
      return regstatus::kInvalidParameter;
    if (end == TextView::npos) return regstatus::kSuccess;
    start = end + 1;
  }
}

bool RegistryPath::splitStored(TextView path, std::vector<Text>& components) {
  components.clear();
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find(u'\\', start);
    const TextView part = path.substr(start, end == TextView::npos ? TextView::npos : end - start);
    // An empty path fails here, because its single part is empty; callers that allow one must test
    // for it first.
    if (!isValidKeyName(part)) return false;
    components.emplace_back(part);
    if (end == TextView::npos) return true;
    start = end + 1;
  }
}

std::optional<RegistryPath::KernelRoot> RegistryPath::parseKernel(TextView path,
                                                                  std::vector<Text>& components) {
  const TextView prefix = texts::kKernelRegistryPrefix;
  if (!startsWithIgnoringCase(path, prefix)) return std::nullopt;
  path.remove_prefix(prefix.size());
  std::optional<KernelRoot> root;
  for (const auto& [part, kind] :
       {std::pair<TextView, KernelRoot>{texts::kKernelMachinePart, KernelRoot::Machine},
        {texts::kKernelUserPart, KernelRoot::Users}}) {
    // The part must end at a backslash or at the end of the path, so a longer name that merely
    // begins with the root's name does not match.
    if (startsWithIgnoringCase(path, part) && (path.size() == part.size() || path[part.size()] == u'\\')) {
      root = kind;
      path.remove_prefix(part.size());
      break;
    }
  }
  if (!root) return std::nullopt;
  components = RegistryPath::components(path);
  return root;
}

std::vector<Text> RegistryPath::components(TextView path) {
  std::vector<Text> out;
  std::size_t start = 0;
  while (start <= path.size()) {
    // With no further backslash the end is the path's size, and the next start lies one past it,
    // which ends the loop. `\A\\B` gives A and B.
    const std::size_t end = std::min(path.find(u'\\', start), path.size());
    if (end > start) out.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

Text RegistryPath::kernelPathOf(TextView storedPath) {
  const std::size_t cut = std::min(storedPath.find(u'\\'), storedPath.size());
  const TextView root = storedPath.substr(0, cut);
  Text out = texts::kKernelRegistryPrefix;
  if (root == texts::kRootLocalMachine) {
    out += texts::kKernelMachinePart;
  } else if (root == texts::kRootUsers) {
    out += texts::kKernelUserPart;
  } else {
    return {};
  }
  // The tail begins at the backslash itself, so no separator has to be added; for a bare root the
  // tail is empty.
  out += storedPath.substr(cut);
  return out;
}

}  // namespace vexnor
