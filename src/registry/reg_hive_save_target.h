// Where a hive save writes. The native save refuses an existing file, so a
// save over one goes to a new, unused file in the target's own folder, which
// is renamed over the target once the save succeeded. The target is never
// deleted first: a failed save or rename leaves it as it was, and the new
// file goes.
#pragma once

#include <filesystem>

namespace vexnor {

class RegHiveSaveTarget {
 public:
  explicit RegHiveSaveTarget(std::filesystem::path target);
  ~RegHiveSaveTarget();
  RegHiveSaveTarget(const RegHiveSaveTarget&) = delete;
  RegHiveSaveTarget& operator=(const RegHiveSaveTarget&) = delete;

  // The file the native save is to write.
  const std::filesystem::path& savePath() const { return savePath_; }
  // Takes the save's status and answers the operation's: a successful save
  // into the new file is renamed over the target (1016 when that fails).
  int finish(int saveStatus);

 private:
  void removeNewFile();

  std::filesystem::path target_;
  std::filesystem::path savePath_;
  bool throughNewFile_ = false;
};

}  // namespace vexnor
