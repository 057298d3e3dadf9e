/*
 * Lets a save replace an existing file only once it has succeeded. The constructor chooses the
 * path to save to, and finish, given the save's status, renames a new file over the target or
 * removes it. While throughNewFile_ is set, such a file is still to be renamed or removed, and the
 * destructor removes it if finish was not reached.
 */
#include "registry/reg_hive_save_target.h"

#include <unistd.h>

#include <atomic>
#include <string>
#include <system_error>

#include "platform/registry/registry_codes.h"
#include "registry/reg_texts.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

bool isTaken(const fs::path& path) {
  // Links are not followed, so a dangling link counts as taken; so does a path whose status cannot
  // be read, as its type is not not_found.
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// A name beside the target that nothing uses yet; the target itself when
// none is found.
fs::path unusedNameBeside(const fs::path& target) {
  static std::atomic<unsigned long> counter{0};
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // The process id keeps processes apart and the counter keeps the threads and attempts of one
    // process apart.
    const std::string name = "." + target.filename().string() + texts::kRegHiveSaveMarker +
                             std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    fs::path candidate = target.parent_path() / name;
    if (!isTaken(candidate)) return candidate;
  }
  return target;
}

}  // namespace

RegHiveSaveTarget::RegHiveSaveTarget(fs::path target) : target_(std::move(target)), savePath_(target_) {
  if (!isTaken(target_)) return;
  savePath_ = unusedNameBeside(target_);
  // If no free name was found the two paths are equal, the flag stays false and the save goes
  // straight to the target.
  throughNewFile_ = savePath_ != target_;
}

RegHiveSaveTarget::~RegHiveSaveTarget() { removeNewFile(); }

int RegHiveSaveTarget::finish(int saveStatus) {
  if (!throughNewFile_) return saveStatus;
  if (saveStatus != regstatus::kSuccess) {
    removeNewFile();
    return saveStatus;
  }
  std::error_code ec;
  fs::rename(savePath_, target_, ec);
  if (ec) {
    removeNewFile();
    return regstatus::kRegistryIoFailed;
  }
  // The new file now bears the target's name, so there is nothing left for the destructor to
  // remove.
  throughNewFile_ = false;
  return regstatus::kSuccess;
}

void RegHiveSaveTarget::removeNewFile() {
  if (!throughNewFile_) return;
  std::error_code ec;
  fs::remove(savePath_, ec);
  throughNewFile_ = false;
}

}  // namespace vexnor
