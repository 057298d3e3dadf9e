// Hive files (load, unload, replace, save, restore) under the privileges the
// system asks for, flushing, and the registry-reflection switches.
#include "platform/registry/registry_texts.h"
#include "registry/reg_hive_save_target.h"
#include "registry/reg_key.h"
#include "registry/reg_native.h"
#include "registry/reg_open_scope.h"
#include "registry/reg_privilege_scope.h"

namespace vexnor {
namespace {

// Runs the hive file operations, flushes keys and switches registry reflection. The hive calls
// share one shape: open a handle, hold the needed privileges in a scope, make the native call,
// record its status as the key's last error and return it. Loading starts from a hive root and
// unloading from a key directly below one. Saves go through a RegHiveSaveTarget, which has the
// last word on the status.
constexpr int kRead = static_cast<int>(regaccess::kRead);
constexpr int kWrite = static_cast<int>(regaccess::kWrite);
// Save formats.
constexpr int kStandardFormat = 1;
constexpr int kLatestFormat = 2;
constexpr int kNoCompression = 4;

Text pathText(const std::filesystem::path& file) { return fromUtf8(file.string()); }

// Hives are loaded and unloaded only directly below these two roots, so loadHive and isHive both
// rest on this test.
bool isHiveRootHandle(RegistryHandle handle) {
  return handle == regroot::kLocalMachine || handle == regroot::kUsers;
}

// A handle from openSingle, closed when the scope ends.
class SingleHandle {
 public:
  explicit SingleHandle(RegistryHandle handle) : handle_(handle) {}
  ~SingleHandle() {
    if (handle_ != 0) RegKey::closeHandle(handle_);
  }
  // Two copies would close the same handle twice.
  SingleHandle(const SingleHandle&) = delete;
  SingleHandle& operator=(const SingleHandle&) = delete;
  RegistryHandle get() const { return handle_; }

 private:
  RegistryHandle handle_;
};

}  // namespace

bool RegKey::isHiveRoot() {
  // The key counts as a root when the handle it opens to is itself one of the two predefined ones,
  // so a key below them does not pass.
  const SingleHandle opened(openSingle(kRead));
  return isHiveRootHandle(opened.get());
}

bool RegKey::isHive() {
  {
    // This open only proves that the key can be reached; the block closes the handle again before
    // the parent is looked at.
    const SingleHandle opened(openSingle(kRead));
    if (opened.get() == 0) return false;
  }
  if (!isHiveRootHandle(rootHandle_)) return false;
  const Ptr parent = getParent();
  // Indexes 2 and 3 are the machine and users roots. This is a test of position: a key directly
  // below one of them passes and a key two levels down does not. Whether a file was loaded there
  // is not asked.
  return parent && (parent->equals(rootAt(2).get()) || parent->equals(rootAt(3).get()));
}

int RegKey::loadHive(const std::filesystem::path& file, TextView subkeyName) {
  if (!isHiveRoot()) return regstatus::kAccessDenied;
  const SingleHandle opened(openSingle(kWrite));
  if (opened.get() == 0) return getLastError();
  // The scope has to outlive the native call, which needs both privileges. It is declared after
  // the handle, so it ends before the handle is closed.
  const RegPrivilegeScope privileges({texts::kBackupPrivilege, texts::kRestorePrivilege});
  if (!privileges.held()) return regstatus::kAccessDenied;
  const int status = RegNative::loadKey(opened.get(), normalizePath(subkeyName), pathText(file));
  setLastError(status);
  return status;
}

int RegKey::unloadHive() {
  if (!isHive()) return regstatus::kAccessDenied;
  // isHive has already limited the root to machine or users, so anything other than machine must
  // be users. The root is opened rather than the hive's own key, because the unload names the hive
  // by its path below the root.
  const Ptr root = rootAt(rootHandle_ == regroot::kLocalMachine ? 2 : 3);
  const SingleHandle opened(root->openSingle(kWrite));
  // The open was made through the root object, so the reason for its failure is stored there and
  // not on this key.
  if (opened.get() == 0) return root->getLastError();
  const RegPrivilegeScope privileges({texts::kBackupPrivilege, texts::kRestorePrivilege});
  if (!privileges.held()) return regstatus::kAccessDenied;
  const int status = RegNative::unloadKey(opened.get(), subkeyPath(relativePath_));
  setLastError(status);
  return status;
}

int RegKey::replaceHive(const std::filesystem::path& newFile, const std::filesystem::path& oldFile) {
  return replaceHive(newFile, oldFile, u"");
}

int RegKey::replaceHive(const std::filesystem::path& newFile, const std::filesystem::path& oldFile,
                        TextView subkeyName) {
  const RegOpenScope opened(*this, kWrite);
  if (!opened) return getLastError();
  const RegPrivilegeScope privileges({texts::kBackupPrivilege, texts::kRestorePrivilege});
  if (!privileges.held()) return regstatus::kAccessDenied;
  // The subkey name is normalized first, as in loadHive, and is taken relative to this key's
  // handle.
  const int status =
      RegNative::replaceKey(opened.handle(), normalizePath(subkeyName), pathText(newFile), pathText(oldFile));
  setLastError(status);
  return status;
}

int RegKey::saveHive(const std::filesystem::path& file) {
  const RegOpenScope opened(*this, kWrite);
  if (!opened) return getLastError();
  const RegPrivilegeScope privileges({texts::kBackupPrivilege});
  if (!privileges.held()) return regstatus::kAccessDenied;
  RegHiveSaveTarget target(file);
  // The native save writes to the path that the target chooses, which need not be the requested
  // file. finish receives the native status, and what it returns is what gets recorded and
  // reported.
  const int status = target.finish(RegNative::saveKey(opened.handle(), pathText(target.savePath())));
  setLastError(status);
  return status;
}

int RegKey::saveHiveAs(const std::filesystem::path& file, bool noCompression, bool latestFormat) {
  // Checked before anything is opened: the uncompressed format is accepted only for a key that
  // isHive recognizes.
  if (noCompression && !isHive()) return regstatus::kInvalidParameter;
  const RegOpenScope opened(*this, kWrite);
  if (!opened) return getLastError();
  const RegPrivilegeScope privileges({texts::kBackupPrivilege});
  if (!privileges.held()) return regstatus::kAccessDenied;
  RegHiveSaveTarget target(file);
  const Text savePath = pathText(target.savePath());
  // noCompression wins over latestFormat: both set gives 4, latestFormat alone gives 2, neither
  // gives 1.
  const int format = noCompression ? kNoCompression : (latestFormat ? kLatestFormat : kStandardFormat);
  int status = RegNative::saveKeyEx(opened.handle(), savePath, format);
  // Where the extended call is missing, the plain save takes over and the chosen format is
  // dropped. finish comes after this step, so it sees only the final status.
  if (status == regstatus::kProcNotFound) status = RegNative::saveKey(opened.handle(), savePath);
  status = target.finish(status);
  setLastError(status);
  return status;
}

int RegKey::restoreHive(const std::filesystem::path& file, bool force) {
  const RegOpenScope opened(*this, kWrite);
  if (!opened) return getLastError();
  const RegPrivilegeScope privileges({texts::kBackupPrivilege, texts::kRestorePrivilege});
  if (!privileges.held()) return regstatus::kAccessDenied;
  const int status = RegNative::restoreKey(opened.handle(), pathText(file),
                                           force ? static_cast<int>(reghive::kForceRestore) : 0);
  setLastError(status);
  return status;
}

// ---- Flushing ---------------------------------------------------------------------------

int RegKey::flushOpened() {
  const RegOpenScope opened(*this, kRead);
  if (!opened) return getLastError();
  const int status = RegNative::flushKey(opened.handle());
  setLastError(status);
  return status;
}

int RegKey::flush() {
  // A key that does not exist is flushed through its parent. The parent is sent to flushOpened and
  // not to flush, so the search goes up one level at most and a missing parent gives its open
  // error.
  if (exists()) return flushOpened();
  const Ptr parent = getParent();
  if (!parent) return getLastError();
  const int status = parent->flushOpened();
  // Copied here so that this key's last error matches the returned status.
  setLastError(status);
  return status;
}

// ---- Reflection ---------------------------------------------------------------------------

int RegKey::switchReflection(bool disable, bool withSubtree) {
  int status = regstatus::kSuccess;
  if (withSubtree) {
    if (const std::optional<std::vector<Ptr>> subkeys = getSubkeys()) {
      for (const Ptr& subkey : *subkeys) {
        // Subkeys come before the key itself. The first failure stops the loop and leaves this key
        // as it was, while subkeys already switched stay switched.
        status = subkey->switchReflection(disable, true);
        if (status != regstatus::kSuccess) break;
      }
    }
  }
  if (status == regstatus::kSuccess) {
    // On the key's own handle: the root's handle would switch the whole root.
    const RegOpenScope opened(*this, kRead);
    status = !opened   ? getLastError()
             : disable ? RegNative::disableReflectionKey(opened.handle())
                       : RegNative::enableReflectionKey(opened.handle());
  }
  setLastError(status);
  return status;
}

bool RegKey::isReflectionDisabled() {
  const RegOpenScope opened(*this, kRead);
  // False also stands for a key that could not be opened.
  return opened && RegNative::queryReflectionKey(opened.handle());
}

}  // namespace vexnor
