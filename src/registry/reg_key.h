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
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "foundation/text.h"
#include "platform/registry/registry_codes.h"
#include "registry/reg_entry_iterator.h"
#include "registry/reg_handle_list.h"
#include "registry/reg_last_write_time.h"
#include "registry/reg_native_results.h"
#include "registry/reg_tracking_entry.h"

namespace vexnor {

class RegHandleCloser;
class RegValue;
class RegValueType;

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
  // With `create`, makes the key (non-volatile unless asked otherwise) or
  // opens it when it exists; a failure throws RegException. `extra` is handed
  // to the native create unchanged. The flag and the number have overloads of
  // their own, so neither is taken for the other.
  static Ptr child(const Ptr& parent, TextView path, bool create);
  static Ptr child(const Ptr& parent, TextView path, bool create, int extra);
  static Ptr child(const Ptr& parent, TextView path, bool create, bool nonVolatile);
  static Ptr child(const Ptr& parent, TextView path, bool create, int extra, bool nonVolatile);
  // Below HKEY_CURRENT_USER.
  static Ptr currentUser(TextView path);
  static Ptr currentUser(TextView path, bool create);
  static Ptr currentUser(TextView path, bool create, int extra);
  static Ptr currentUser(TextView path, bool create, bool nonVolatile);
  static Ptr currentUser(TextView path, bool create, int extra, bool nonVolatile);
  // A root key of this computer (empty name, or the local name in any letter
  // case) or of another one, whose opens then connect first. Another
  // computer is reached only for the machine, users and performance roots
  // (RegException otherwise); a missing root throws std::invalid_argument.
  static Ptr connect(const Ptr& root, TextView computerName);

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
  // The older platform lacks the native tree delete and copy: deleteTree and
  // copyTo then take their step-by-step roads. Read from an environment
  // property at set-up; settable.
  static void setOlderPlatform(bool older);
  static bool isOlderPlatform();
  // A text for a status.
  static Text errorText(int status);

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

  // ---- Creating, deleting and renaming keys ------------------------------------
  // Each answers a status and keeps it in lastError. Creation is non-volatile
  // unless asked otherwise; a non-volatile key below a volatile one fails
  // with 1021.
  int create() { return create(0, true); }
  int create(int extra) { return create(extra, true); }
  int create(bool nonVolatile) { return create(0, nonVolatile); }
  int create(int extra, bool nonVolatile);
  // A name of several components makes the key at their end, the same key
  // as child() gives; null on failure.
  Ptr createSubkey(TextView name) { return createSubkey(name, 0, true); }
  Ptr createSubkey(TextView name, int extra) { return createSubkey(name, extra, true); }
  Ptr createSubkey(TextView name, bool nonVolatile) { return createSubkey(name, 0, nonVolatile); }
  Ptr createSubkey(TextView name, int extra, bool nonVolatile);
  // The key itself through its parent; 5 for a root key. A key with subkeys
  // is refused.
  int deleteKey();
  // The first failure ends the run.
  static int deleteAll(const std::vector<Ptr>& keys);
  int deleteSubkey(TextView name);
  int deleteSubkeys(const std::vector<Text>& names);
  // In the key's registry view.
  int deleteSubkeyInView(TextView name);
  int deleteSubkeysInView(const std::vector<Text>& names);
  // Everything below the key; on the older platform the key itself too.
  // Links inside the tree go as links, their targets stay; `keepLinks` also
  // keeps the target of a key that is itself a link.
  int deleteTree(bool keepLinks = false);
  // The named subkey with everything below it.
  int deleteSubtree(TextView name) { return deleteSubtree(false, name); }
  int deleteSubtree(bool keepLinks, TextView name);
  // Changes this object's name: not while other threads use the object.
  bool rename(TextView newName);
  // False for every root key.
  bool canDeleteLeaf();
  bool canDelete();
  bool canDeleteTree();
  bool canWrite();
  bool canSetValues();

  // ---- Symbolic links and kernel paths ------------------------------------------
  bool isLink();
  bool isLinkSubkey(TextView name);
  // A link to `target` (none when it has no kernel path); an existing key
  // answers 183, which counts as success, and the link gets the new target.
  int createLink(const Ptr& target) { return createLink(target, 0, true); }
  int createLink(const Ptr& target, int extra) { return createLink(target, extra, true); }
  int createLink(const Ptr& target, bool nonVolatile) { return createLink(target, 0, nonVolatile); }
  int createLink(const Ptr& target, int extra, bool nonVolatile);
  Ptr createLinkSubkey(TextView name, const Ptr& target) { return createLinkSubkey(name, target, 0, true); }
  Ptr createLinkSubkey(TextView name, const Ptr& target, int extra) {
    return createLinkSubkey(name, target, extra, true);
  }
  Ptr createLinkSubkey(TextView name, const Ptr& target, bool nonVolatile) {
    return createLinkSubkey(name, target, 0, nonVolatile);
  }
  Ptr createLinkSubkey(TextView name, const Ptr& target, int extra, bool nonVolatile);
  bool setLinkTarget(const Ptr& target);
  Ptr getLinkTarget();
  // 87 for a key that is not a link.
  int deleteLink();
  static int deleteAllLinks(const std::vector<Ptr>& keys);
  // The key's path in the kernel's namespace, as link targets hold it; none
  // below the performance and dynamic-data roots.
  std::optional<Text> getKernelPath() const;
  static Text currentUserSid();
  // A key from a full path: a root's long name or short form (any letter
  // case), or a kernel path. Without `create` every component must exist.
  static Ptr parse(TextView path) { return parse(path, false, false); }
  static Ptr parse(TextView path, bool create) { return parse(path, create, true); }
  static Ptr parse(TextView path, bool create, bool nonVolatile);

  // ---- Values as a whole ----------------------------------------------------------
  // A new value with empty data; null when the value exists (it is never
  // overwritten) or the write fails. A code outside 0-11 makes bytes.
  std::shared_ptr<RegValue> createValue(TextView name, int typeCode);
  std::shared_ptr<RegValue> createValue(const RegValueType& type, TextView name);
  int deleteValue(TextView name);
  int deleteValue(const RegValue& value);
  // The first failure ends the run; a missing value entry is 87.
  int deleteValues(const ValueList& values);
  int deleteValues(const std::vector<Text>& names);
  int deleteSubkeyValue(TextView subkey, TextView valueName);
  int deleteSubkeyValue(TextView subkey, const RegValue& value);
  int deleteSubkeyValues(TextView subkey, const ValueList& values);
  int deleteSubkeyValues(TextView subkey, const std::vector<Text>& names);
  // Only a value of this key, onto a free name.
  bool renameValue(const std::shared_ptr<RegValue>& value, TextView newName);
  bool renameValue(TextView oldName, TextView newName);
  // Byte for byte under the value's own type code.
  int copyValue(const std::shared_ptr<RegValue>& value, const Ptr& destination);
  int copyValues(const ValueList& values, const Ptr& destination);
  int copyValues(const std::vector<Text>& names, const Ptr& destination);
  int copySubkeyValue(TextView subkey, const std::shared_ptr<RegValue>& value, const Ptr& destination);
  int copySubkeyValue(TextView subkey, const ValueList& values, const Ptr& destination);
  int copySubkeyValue(TextView subkey, const std::vector<Text>& names, const Ptr& destination);

  // ---- Copying keys -------------------------------------------------------------------
  // What lies below the named subkey, or below this key, into `destination`
  // (made when missing). Natively where the system can; step by step where
  // it cannot, or when links are to arrive as links (a link met without
  // `keepLinks` then ends the copy with 87).
  int copySubkeyTo(TextView name, const Ptr& destination, bool keepLinks = false);
  int copyTo(const Ptr& destination, bool keepLinks = false);
  // Subkeys and values through key objects, going on after failures; the
  // status of the last value written.
  int copyContentsTo(const Ptr& destination);
  // The step-by-step copy; `plain` copies neither links nor security. A
  // status other than 0 is handed back at once.
  static int copyTree(const Ptr& source, const Ptr& destination, bool keepLinks, bool plain, int status);
  static int copySecurity(RegistryHandle source, RegistryHandle destination);

  // ---- Hives, flushing, reflection ---------------------------------------------------------
  // The machine and users roots.
  bool isHiveRoot();
  // A direct child of those roots.
  bool isHive();
  // Each runs under the privileges it needs and switches them off again.
  int loadHive(const std::filesystem::path& file, TextView subkeyName);
  int unloadHive();
  int replaceHive(const std::filesystem::path& newFile, const std::filesystem::path& oldFile);
  int replaceHive(const std::filesystem::path& newFile, const std::filesystem::path& oldFile,
                  TextView subkeyName);
  // Onto an existing file through a new one renamed over it: a failed save
  // leaves the file as it was.
  int saveHive(const std::filesystem::path& file);
  int saveHiveAs(const std::filesystem::path& file, bool noCompression, bool latestFormat);
  int restoreHive(const std::filesystem::path& file, bool force = false);
  // The key, or its parent when the key is gone.
  int flush();
  // Act on the key itself; the subtree forms visit every key below it first.
  int disableReflection() { return switchReflection(true, false); }
  int disableReflection(bool withSubtree) { return switchReflection(true, withSubtree); }
  int enableReflection() { return switchReflection(false, false); }
  int enableReflection(bool withSubtree) { return switchReflection(false, withSubtree); }
  bool isReflectionDisabled();

  // ---- Identity -----------------------------------------------------------------
  // Same root and the same full path without regard to case.
  bool equals(const RegKey* other) const { return other != nullptr && compareTo(other) == 0; }
  // Null other gives 1; different roots order by their handles.
  int compareTo(const RegKey* other) const;
  // Over the case-folded name and parent path, so equal keys hash equally.
  int hashCode() const;
  // The full path; a remote key's path comes after its computer's name.
  Text toString() const;
  // Every field but the handle list, which is new; the copy closes its own
  // handles.
  Ptr clone() const;
  // The key's fields in a binary form; readFrom throws RegException for a
  // stream that does not hold a well-formed key.
  void writeTo(std::ostream& out) const;
  static Ptr readFrom(std::istream& in);

  // Use the factories.
  RegKey(Passkey, RegistryHandle rootHandle, Text name, Text parentPath, int depth, int viewFlags,
         std::optional<Text> remoteComputer, Ptr parent);
  ~RegKey();

 private:
  friend struct RegSubkeyEntries;  // makes the children a walk visits

  static constexpr int kView64 = 256;

  // The root list and the local computer's name, set up on the first use of
  // the class.
  struct ClassState;
  static ClassState& classState();

  void setLastError(int status) { lastError_.store(status); }
  static Ptr makeRoot(RegistryHandle handle, std::optional<Text> remoteComputer = std::nullopt);
  static Ptr makePathChild(const Ptr& parent, TextView path);
  // A child found by enumeration or asked for by name.
  Ptr makeChild(TextView name);
  // The key at the end of a normalized relative path below this one, as
  // child() makes it, with this key's view and computer.
  Ptr makeDescendant(TextView relativePath);
  // A name as the native calls take it below this key: normalized, without a
  // trailing backslash.
  static Text subkeyPath(TextView name);
  // This key's relative path followed by `name` as subkeyPath gives it.
  Text pathBelow(TextView name) const;
  struct Creation {
    int status = 0;
    bool createdNew = false;
  };
  // Creates the key at `path` (relative to the root) and closes the handle
  // again; on a remote computer through a connection to it.
  Creation createAt(TextView path, int options, int access, int extra);
  // The object of a key below this one that createAt made; null, with the
  // status in lastError, when it failed (183 counts as success where asked).
  Ptr createDescendant(TextView name, int options, int access, int extra, bool existingIsSuccess);
  int deleteTreeStepByStep(bool keepLinks);
  // Deletes a key and what lies below it key by key; links go as links.
  static int deleteWalk(const Ptr& key, int status);
  static int deleteWalkBelow(const Ptr& key, int status);
  int deleteSubkeyValueWith(RegistryHandle handle, TextView subkey, TextView valueName);
  // Makes the destination key when it is missing, volatile when it must be.
  static void ensureExists(const Ptr& key);
  // Opens this key for reading and the destination (made when missing) for
  // copying into, and runs `copy` on the two handles.
  int copyIntoOpened(const Ptr& destination,
                     const std::function<int(RegistryHandle from, RegistryHandle to)>& copy);
  int switchReflection(bool disable, bool withSubtree);
  int flushOpened();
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
