// Key paths of the in-process registry: the rules for paths that callers
// pass, for paths stored in files, and for link targets in the kernel's
// namespace (\REGISTRY\MACHINE\... and \REGISTRY\USER\...).
#pragma once

#include <optional>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

class RegistryPath {
 public:
  enum class KernelRoot { Machine, Users };

  // 1 to 255 units, no backslash, no control character.
  static bool isValidKeyName(TextView name);
  // A path passed to an open or create: no leading backslash, no empty
  // component, one trailing backslash allowed, at most 32 components.
  // Answers a status code (0, 87 or 161).
  static int split(TextView path, std::vector<Text>& components);
  // A path read from a file: every component must be a valid name.
  static bool splitStored(TextView path, std::vector<Text>& components);
  // The non-empty pieces between backslashes.
  static std::vector<Text> components(TextView path);
  // The root and the components below it; no value for a path outside the
  // two kernel roots.
  static std::optional<KernelRoot> parseKernel(TextView path, std::vector<Text>& components);
  // The kernel path of a stored path (root name first); empty for a root
  // without one.
  static Text kernelPathOf(TextView storedPath);
};

}  // namespace vexnor
