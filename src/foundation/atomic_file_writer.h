// Replaces a file whole. The bytes go to a temporary file beside the target,
// which is synced and renamed over the target only once everything has been
// written, and the folder synced after the rename, so the target holds either
// its old content or the new, never a part of it. A writer dropped before
// commit removes its temporary file; one whose process ended first leaves it,
// and the next writer of the same target removes it.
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

  // Replaces the target, whole, by a second name of the source's file (a hard
  // link; a symbolic link as the source is followed), without copying a
  // byte. False when the filesystem will not link the two (another device, a
  // source that is no regular file) or the target cannot be replaced; the
  // target is then left as it was. Both names share the one file from then
  // on, so it stands for a copy only while the source is replaced by renaming,
  // as commit does, and never written in place.
  static bool linkOver(const std::filesystem::path& source, const std::filesystem::path& target);

 private:
  void discard();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
};

}  // namespace vexnor
