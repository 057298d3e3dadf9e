#include "foundation/atomic_file_writer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>

#include "foundation/foundation_texts.h"
#include "foundation/text.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

// Writing through a symbolic link replaces the file it points to, not the link.
fs::path resolveLink(const fs::path& target) {
  std::error_code ec;
  if (!fs::is_symlink(target, ec)) return target;
  fs::path resolved = fs::weakly_canonical(target, ec);
  return ec ? target : resolved;
}

const std::string& temporaryMarker() {
  static const std::string marker = toUtf8(texts::kTemporaryFileMarker);
  return marker;
}

// The start of every temporary name of the target: "." + name + marker.
std::string temporaryPrefix(const fs::path& target) {
  return "." + target.filename().native() + temporaryMarker();
}

fs::path temporaryName(const fs::path& target) {
  static std::atomic<unsigned long> counter{0};
  std::string name =
      temporaryPrefix(target) + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  return target.parent_path() / name;
}

// Whether the process that named a temporary file still runs; a name that
// does not read counts as running, so that nothing unclear is removed.
bool writerRuns(std::string_view rest) {
  const std::size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos) return true;
  pid_t pid = 0;
  for (const char digit : rest.substr(0, dash)) {
    if (digit < '0' || digit > '9' || pid > 1'000'000'000) return true;
    pid = pid * 10 + (digit - '0');
  }
  return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH;
}

// Removes the temporary files of the target that a writer left when it
// ended before its commit (killed, or the power went).
void removeLeftovers(const fs::path& target) {
  const std::string prefix = temporaryPrefix(target);
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().native();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (!writerRuns(std::string_view(name).substr(prefix.size()))) ::unlink(it->path().c_str());
  }
}

// The rename reaches the disk only once the folder that holds the name is synced.
void syncFolderOf(const fs::path& target) {
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

AtomicFileWriter::~AtomicFileWriter() { discard(); }

bool AtomicFileWriter::linkOver(const fs::path& source, const fs::path& target) {
  if (!target.has_filename()) return false;
  const fs::path resolvedTarget = resolveLink(target);
  // Already the same file: renaming one link of it over another would do
  // nothing and leave the new link behind.
  struct stat from {};
  struct stat to {};
  if (::stat(source.c_str(), &from) != 0 || !S_ISREG(from.st_mode)) return false;
  if (::stat(resolvedTarget.c_str(), &to) == 0 && from.st_dev == to.st_dev && from.st_ino == to.st_ino)
    return true;
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const fs::path link = temporaryName(resolvedTarget);
    // A linked source is followed: the new link names the file it points to.
    if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, link.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (::rename(link.c_str(), resolvedTarget.c_str()) == 0) {
      syncFolderOf(resolvedTarget);
      return true;
    }
    ::unlink(link.c_str());
    return false;
  }
  return false;
}

bool AtomicFileWriter::open(const fs::path& target) {
  discard();
  if (!target.has_filename()) return false;
  target_ = resolveLink(target);
  removeLeftovers(target_);

  // Several writers may race for the same target: each takes a name of its own.
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts && fd_ < 0; ++attempt) {
    fs::path candidate = temporaryName(target_);
    fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      temporary_ = std::move(candidate);
    } else if (errno != EEXIST) {
      return false;
    }
  }
  if (fd_ < 0) return false;

  // A replaced file keeps its permissions.
  struct stat existing {};
  if (::stat(target_.c_str(), &existing) == 0) ::fchmod(fd_, existing.st_mode & 07777);
  return true;
}

bool AtomicFileWriter::write(std::string_view bytes) {
  if (fd_ < 0) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool AtomicFileWriter::commit() {
  if (fd_ < 0) return false;
  const bool synced = ::fsync(fd_) == 0;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!synced || !closed || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    discard();
    return false;
  }
  temporary_.clear();
  syncFolderOf(target_);
  return true;
}

void AtomicFileWriter::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace vexnor
