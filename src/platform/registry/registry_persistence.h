// Registry files on disk: the store file and hive files, both in the
// registry export text form. Writes never leave a half-written file in the
// target's place (AtomicFileWriter). The store file is read and written under an
// advisory lock on a companion lock file, so two processes never interleave.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/reg_file_key.h"

namespace vexnor {

class RegistryPersistence {
 public:
  // Files larger than this are refused as damaged rather than read whole.
  static constexpr std::uintmax_t kMaxFileBytes = 256u << 20;

  struct LoadResult {
    bool found = false;                           // the file exists
    std::optional<std::vector<RegFileKey>> keys;  // no value: unreadable
    std::string error;
  };

  // Status 0, 183 when `replaceExisting` is false and the target exists, 1016
  // when the file system refuses.
  static int writeAtomically(const std::filesystem::path& target, std::string_view bytes,
                             bool replaceExisting);

  // Reads and parses a file (no lock).
  static LoadResult readFile(const std::filesystem::path& path);
  // Whether the file begins like a hive of the registry's own binary form.
  static bool isBinaryHive(const std::filesystem::path& path);

  // The store file, under its lock.
  static LoadResult loadStore(const std::filesystem::path& path);
  static int saveStore(const std::filesystem::path& path, const std::vector<RegFileKey>& keys);
  // Keeps a copy of an unreadable store file beside it, since the next save
  // replaces the file.
  static void keepUnreadableCopy(const std::filesystem::path& path);
};

}  // namespace vexnor
