// One key of the registry, named by a predefined root, a path below it and,
// optionally, a remote computer. A key object holds no open handle between
// operations: each operation opens the key from its root (in steps of at most
// 32 path components, the most one native open takes), works on the handle,
// closes what it opened and keeps the native status in lastError (0 success,
// 2 not found, 5 access denied, 14 nothing came back, 87 invalid argument,
// ...). Queries answer no value, null, false, 0 or -1 on failure.
//
// Key objects are shared (make them with the static factories). Each one
// registers a closer with the handle reaper, which closes whatever handles the
// key still holds once the last reference has gone. Operations may be called
// from several threads; lastError then holds the status of whichever finished
// last.
#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "foundation/text.h"
#include "platform/registry/registry_codes.h"
#include "registry/reg_handle_list.h"
#include "registry/reg_last_write_time.h"
#include "registry/reg_native_results.h"
#include "registry/reg_subkey_iterator.h"
#include "registry/reg_tracking_entry.h"
#include "registry/reg_value_iterator.h"

namespace vexnor {

class RegHandleCloser;
class RegValue;

class RegKey : public std::enable_shared_from_this<RegKey> {
  struct Passkey {
    explicit Passkey() = default;
  };

 public:
  using Ptr = std::shared_ptr<RegKey>;
  using ValueList = std::vector<std::shared_ptr<RegValue>>;

  static constexpr int kRootCount = 7;
  static constexpr int kNoRootIndex = 255;
  static constexpr int kNoIndexInParent = INT_MIN;
  // The native layer's version. The layer is linked in here rather than
  // loaded, so there is nothing to check it against.
  static constexpr int kNativeVersion = 0x01080001;

  struct OpenResult {
    std::int64_t position = 0;  // the open's own position in the handle list
    RegistryHandle handle = 0;  // 0 when the open failed
  };

  // ---- Making keys ----------------------------------------------------------
  // Any handle; a handle outside the seven roots gets the empty name.
  static Ptr root(RegistryHandle handle);
  // Opens nothing. A missing parent or an empty path throws
  // std::invalid_argument.
  static Ptr child(const Ptr& parent, TextView path);
  // With `create`, makes the key (volatile unless `nonVolatile`) or opens it
  // when it exists; a failure throws RegException.
  static Ptr child(const Ptr& parent, TextView path, bool create, int extra = 0, bool nonVolatile = true);
  // Below HKEY_CURRENT_USER.
  static Ptr currentUser(TextView path);
  static Ptr currentUser(TextView path, bool create, int extra = 0, bool nonVolatile = true);

  // ---- Paths and fields -------------------------------------------------------
  // Leading backslashes dropped, runs of backslashes collapsed; a trailing
  // one stays.
  static Text normalizePath(TextView path);
  Text getPath() const;
  const Text& getRelativePath() const { return relativePath_; }
  const Text& getName() const { return name_; }
  int getDepth() const { return depth_; }
  int getLastError() const { return lastError_.load(); }
  bool wasCreated() const { return created_; }
  bool isRemote() const { return remoteComputer_.has_value(); }
  bool is64BitView() const { return viewFlags_ == kView64; }
  RegistryHandle getRootHandle() const { return rootHandle_; }

  // The root list: no key for an index outside 0-6.
  static Ptr rootAt(int index);
  static std::vector<Ptr> getRoots();
  int getRootIndex() const;
  Ptr getRoot() const;
  static bool isPredefinedHandle(RegistryHandle handle) { return regroot::isPredefined(handle); }
  Ptr getParent();
  // Opens for reading, or is refused (5): the key is there.
  bool exists();

  // ---- Opening and closing ----------------------------------------------------
  // Records the handles of the steps in `list`; a root key's open returns the
  // root handle itself and records nothing.
  OpenResult open(int access, RegHandleList& list);
  int closeFrom(std::int64_t position, RegHandleList& list);
  OpenResult open(int access) { return open(access, *handles_); }
  int closeOwnHandles(std::int64_t position) { return closeFrom(position, *handles_); }
  // The whole path in one native open; nothing is recorded, the caller closes.
  RegistryHandle openSingle(int access);
  // As open, but the last step opens a link key itself rather than its target.
  OpenResult openExisting(int access, RegHandleList& list);
  static int closeHandle(RegistryHandle handle);
  const std::shared_ptr<RegHandleList>& ownHandles() const { return handles_; }
  // Closes the list attached before and keeps this one for the closer.
  void attachHandle(std::shared_ptr<RegHandleList> list);

  // ---- Class-level entries ----------------------------------------------------
  static Text libraryFolder();
  static int nativeVersion() { return kNativeVersion; }
  static Text localComputerName();
  // The in-process registry has one view, so no view bits are added.
  void setView(bool) { viewFlags_ = 0; }
  static void setExpandStrings(bool expand);
  static bool getExpandStrings();
  static Text expandString(TextView text);

  // ---- Information and enumeration ---------------------------------------------
  std::optional<RegKeyInformation> queryInfo();
  bool hasValues();
  bool hasSubkeys();
  int getValueCount();
  int getSubkeyCount();
  std::optional<Text> getClassName();
  std::optional<RegLastWriteTime> getLastWriteTime();
  // Since 1970-01-01 UTC; 0 on failure.
  std::int64_t getLastWriteMillis();
  // In enumeration order; values that cannot be read are left out.
  std::optional<ValueList> getValues();
  std::shared_ptr<RegValue> getValue(TextView name);
  // In the order of the names.
  std::optional<ValueList> queryValues(const std::vector<Text>& names);
  bool hasValue(TextView name);
  bool hasDefaultValue() { return hasValue(u""); }
  // Sorted without regard to case; names that cannot be read are left out.
  std::optional<std::vector<Text>> getValueNames();
  std::optional<std::vector<Ptr>> getSubkeys();
  std::optional<std::vector<Text>> getSubkeyNames();
  Ptr getSubkey(TextView name);
  // Null for an empty list or when any name is missing.
  std::optional<std::vector<Ptr>> getSubkeysByName(const std::vector<Text>& names);
  bool hasSubkey(TextView name);
  // The position among the parent's sorted subkey names, or minus the
  // insertion point minus 1; kNoIndexInParent without a parent.
  int getIndexInParent();
  std::optional<RegSubkeyIterator> subkeyIterator();
  std::optional<RegSubkeyIterator> subkeyNameIterator();
  std::optional<RegValueIterator> valueIterator();
  std::optional<RegValueIterator> valueNameIterator();

  // ---- Identity -----------------------------------------------------------------
  // Same root and the same full path without regard to case.
  bool equals(const RegKey* other) const { return other != nullptr && compareTo(other) == 0; }
  // Null other gives 1; different roots order by their handles.
  int compareTo(const RegKey* other) const;
  // Over the case-folded name and parent path, so equal keys hash equally.
  int hashCode() const;
  // The full path; a remote key's path comes after its computer's name.
  Text toString() const;

  // Use the factories.
  RegKey(Passkey, RegistryHandle rootHandle, Text name, Text parentPath, int depth, int viewFlags,
         std::optional<Text> remoteComputer, Ptr parent);
  ~RegKey();

 private:
  friend class RegSubkeyIterator;  // makes the children it walks

  static constexpr int kView64 = 256;

  // The root list and the local computer's name, set up on the first use of
  // the class.
  struct ClassState;
  static ClassState& classState();

  void setLastError(int status) { lastError_.store(status); }
  static Ptr makeRoot(RegistryHandle handle);
  static Ptr makePathChild(const Ptr& parent, TextView path);
  // A child found by enumeration or asked for by name.
  Ptr makeChild(TextView name);
  OpenResult openPath(TextView relativePath, int access, RegHandleList& list, bool lastAsLink);
  std::optional<std::vector<Text>> enumerateNames(bool subkeys);

  mutable std::mutex parentMutex_;
  Ptr parent_;
  RegistryHandle rootHandle_;
  Text name_;
  Text parentPath_;
  Text relativePath_;
  std::shared_ptr<RegHandleList> handles_;
  int depth_;
  std::atomic<int> lastError_{0};
  int viewFlags_;
  std::optional<Text> remoteComputer_;
  std::shared_ptr<RegHandleCloser> closer_;
  bool created_ = false;
  RegTrackingEntry tracking_;  // queues the closer when the key goes
};

}  // namespace vexnor
