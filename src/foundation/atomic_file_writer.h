// Replaces a file whole. The bytes go to a temporary file beside the target,
// which is synced and renamed over the target only once everything has been
// written, so the target holds either its old content or the new, never a
// part of it. A writer dropped before commit removes its temporary file.
#pragma once

#include <filesystem>
#include <string_view>

namespace vexnor {

class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter();

  // Creates the temporary file; false when it cannot be made (a missing
  // folder, no permission, a path without a file name).
  bool open(const std::filesystem::path& target);
  bool write(std::string_view bytes);
  // Syncs, closes and renames over the target; on failure the temporary file
  // is removed and the target left as it was.
  bool commit();

 private:
  void discard();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
};

}  // namespace vexnor
