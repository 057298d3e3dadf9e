/*
 * Reads and writes registry text files and turns file system trouble into status codes or an error
 * text. loadStore and saveStore wrap the plain read and write in a FileLock, shared for loading
 * and exclusive for saving. Hive files go through readFile and writeAtomically directly, without
 * that lock.
 */
#include "platform/registry/registry_persistence.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "foundation/atomic_file_writer.h"
#include "foundation/diagnostics.h"
#include "platform/registry/reg_file_text.h"
#include "platform/registry/registry_codes.h"
#include "platform/registry/registry_texts.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

// An advisory lock on `<file>.lock`, released when the object goes.
class FileLock {
 public:
  FileLock(const fs::path& file, bool exclusive)
      : fd_(::open((file.string() + texts::kStoreLockSuffix).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ < 0) return;
    // A signal can interrupt the wait for the lock, in which case flock is simply called again.
    while (::flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
    }
  }
  ~FileLock() {
    // Closing the descriptor releases the lock; a negative one means the lock file never opened
    // and there is nothing to close.
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time and end the lock early.
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

}  // namespace

int RegistryPersistence::writeAtomically(const fs::path& target, std::string_view bytes,
                                         bool replaceExisting) {
  std::error_code ec;
  if (!replaceExisting && fs::exists(target, ec)) return regstatus::kAlreadyExists;
  AtomicFileWriter writer;
  if (!writer.open(target) || !writer.write(bytes) || !writer.commit()) {
    diagnostics::report("registry: cannot write " + target.string() + ": " + std::strerror(errno));
    return regstatus::kRegistryIoFailed;
  }
  return regstatus::kSuccess;
}

RegistryPersistence::LoadResult RegistryPersistence::readFile(const fs::path& path) {
  LoadResult result;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    result.found = fs::exists(path, ec);
    result.error = result.found ? "not a regular file" : "no such file";
    return result;
  }
  result.found = true;
  const std::uintmax_t size = fs::file_size(path, ec);
  // The limit itself is still accepted: 256 << 20 is 268435456 bytes, and one byte more is refused
  // before any memory is set aside for the contents.
  if (ec || size > kMaxFileBytes) {
    result.error = ec ? ec.message() : "file too large";
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    result.error = "cannot read the file";
    return result;
  }
  result.keys = RegFileText::decodeFile(bytes, result.error);
  return result;
}

bool RegistryPersistence::isBinaryHive(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  // A missing file or one shorter than four bytes answers false, so callers go on to readFile,
  // which gives the proper error.
  return in.read(magic, 4) && std::memcmp(magic, texts::kBinaryHiveMagic, 4) == 0;
}

RegistryPersistence::LoadResult RegistryPersistence::loadStore(const fs::path& path) {
  FileLock lock(path, false);
  return readFile(path);
}

int RegistryPersistence::saveStore(const fs::path& path, const std::vector<RegFileKey>& keys) {
  // Encoding comes before the lock, so other processes wait only for the write itself.
  const std::string bytes = RegFileText::encodeFile(keys);
  FileLock lock(path, true);
  return writeAtomically(path, bytes, true);
}

void RegistryPersistence::keepUnreadableCopy(const fs::path& path) {
  std::error_code ec;
  // An earlier copy is overwritten, and a failed copy is ignored because the error code is not
  // looked at.
  fs::copy_file(path, fs::path(path.string() + texts::kUnreadableCopySuffix),
                fs::copy_options::overwrite_existing, ec);
}

}  // namespace vexnor
