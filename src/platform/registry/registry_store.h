// The in-process registry: a key tree with the registry API's semantics,
// reached through 64-bit handles. Linux has no registry, so this store stands
// in for it behind the registry library's native layer.
//
// - Roots: the machine and users trees hold every key; the current user is
//   the users tree's key named by the user's identifier, the classes root is
//   the machine's software classes, the current configuration the machine's
//   current hardware profile. The performance-data root is empty and read
//   only; the dynamic-data root does not exist (invalid handle).
// - Names compare without regard to case; subkeys enumerate in name order,
//   values in insertion order. Lengths count UTF-16 units.
// - Non-volatile keys persist in one file in the registry export text form,
//   written when a key is flushed, by flush() and when the store goes.
//   Volatile keys live only as long as the store; loaded hives live in their
//   own files, written when one of their keys is flushed, when they are
//   unloaded and when the store goes. Each process keeps its own tree: the
//   last one to write the file wins. A file that does not read gives an
//   empty store and a diagnostic, and is copied aside before anything can
//   replace it.
// - One lock guards the tree, the handle table and the notifications; every
//   operation is safe from any thread. Waiting on an event holds no lock.
//
// Operations answer the registry API's status codes (registry_codes.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

#include "foundation/text.h"
#include "platform/registry/reg_file_key.h"
#include "platform/registry/registry_codes.h"
#include "platform/registry/registry_event.h"
#include "platform/registry/registry_key_node.h"
#include "platform/registry/registry_notifications.h"

namespace vexnor {

class RegistryStore {
 public:
  struct Options {
    std::filesystem::path file;           // empty: nothing is persisted
    std::function<std::int64_t()> clock;  // ms since 1970 UTC; empty: the system clock
    bool olderSystem = false;             // the native layer then lacks the tree copy, tree
                                          // delete, subkey value delete and format-choosing save
    Text userSid;                         // empty: made from the process's user id
    Text computerName;                    // empty: the host name
    std::vector<Text> refusedPrivileges;  // never granted, as to a user without them
  };

  struct OpenResult {
    int status = 0;
    RegistryHandle handle = 0;
  };
  struct CreateResult {
    int status = 0;
    RegistryHandle handle = 0;
    int disposition = 0;
  };
  struct ValueResult {
    int status = 0;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
  };
  struct NameResult {
    int status = 0;
    Text name;
  };
  struct KeyInfo {
    int status = 0;
    int subkeyCount = 0;
    int maxSubkeyNameLength = 0;
    int maxClassLength = 0;
    int valueCount = 0;
    int maxValueNameLength = 0;
    int maxValueDataLength = 0;
    int securityLength = 0;
    std::int64_t lastWriteMillis = 0;  // since 1970-01-01 UTC
    Text className;
  };
  struct FlagResult {
    int status = 0;
    bool flag = false;
  };

  RegistryStore();
  explicit RegistryStore(Options options);
  ~RegistryStore();  // writes pending changes
  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;

  // The store the registry library uses. Made on first use without a file
  // and with the displays of /sys imported, unless one was installed.
  static std::shared_ptr<RegistryStore> process();
  static void installProcess(std::shared_ptr<RegistryStore> store);
  // Start-up: the process's store on its file, with the connected displays
  // of `sysfsRoot` (normally /sys) imported.
  static std::shared_ptr<RegistryStore> startProcess(const std::filesystem::path& file,
                                                     const std::filesystem::path& sysfsRoot);

  // ---- Keys -------------------------------------------------------------
  // Paths hold at most 32 backslash-separated components and may end in a
  // backslash. Links on the way are followed.
  OpenResult openKey(RegistryHandle handle, TextView path, std::uint32_t access);
  // Options: volatile, create link, open link (regoption). Keys made on the
  // way get the same volatility; the link flag goes to the last one only.
  CreateResult createKey(RegistryHandle handle, TextView path, std::uint32_t options, std::uint32_t access,
                         TextView className = {});
  int closeKey(RegistryHandle handle);
  // A key with subkeys is refused (5). A link as the last component is
  // followed: the target goes.
  int deleteKey(RegistryHandle handle, TextView path);
  // Deletes the handle's own key, a link itself when opened as a link.
  int deleteOpenKey(RegistryHandle handle);
  // Empty path: everything below the key and its values go, the key stays.
  // Otherwise the named key goes with everything below it; links inside are
  // deleted, never followed.
  int deleteTree(RegistryHandle handle, TextView path);
  int copyTree(RegistryHandle source, TextView path, RegistryHandle destination);
  int renameKey(RegistryHandle handle, TextView newName);
  KeyInfo queryInfoKey(RegistryHandle handle);
  NameResult enumKey(RegistryHandle handle, int index);

  // ---- Values -----------------------------------------------------------
  int setValue(RegistryHandle handle, TextView name, std::uint32_t type, std::span<const std::uint8_t> data);
  ValueResult queryValue(RegistryHandle handle, TextView name);
  int deleteValue(RegistryHandle handle, TextView name);
  int deleteKeyValue(RegistryHandle handle, TextView path, TextView name);
  NameResult enumValue(RegistryHandle handle, int index);

  // ---- Links ------------------------------------------------------------
  // Stores a kernel-namespace path as link data under `name`.
  int setLinkValue(RegistryHandle handle, TextView name, TextView target);
  std::optional<Text> queryLinkTarget(RegistryHandle handle);
  FlagResult queryLinkState(RegistryHandle handle);
  // The kernel-namespace path of a key, as link targets hold it.
  Text kernelPath(RegistryHandle handle);

  // ---- Notifications and events -------------------------------------------
  // One-shot: the event is set on the first matching change (or when the key
  // is deleted or the handle closed) and the registration ends. Without
  // `asynchronous` the call waits for that change itself.
  int notifyChangeKeyValue(RegistryHandle handle, bool watchSubtree, std::uint32_t filter,
                           RegistryHandle event, bool asynchronous);
  RegistryHandle createEvent();
  int waitForEvent(RegistryHandle event, long long timeoutMillis);
  // Change notifications armed and not yet fired.
  std::size_t pendingNotificationCount() const;
  // Sets the event as a notification would.
  int setEvent(RegistryHandle event);
  int closeEvent(RegistryHandle event);

  // ---- Hives, flushing, privileges ----------------------------------------
  int flushKey(RegistryHandle handle);
  int saveKey(RegistryHandle handle, const std::filesystem::path& file);
  int loadKey(RegistryHandle root, TextView name, const std::filesystem::path& file);
  int unloadKey(RegistryHandle root, TextView name);
  int restoreKey(RegistryHandle handle, const std::filesystem::path& file, std::uint32_t flags);
  int replaceKey(RegistryHandle handle, TextView path, const std::filesystem::path& newFile,
                 const std::filesystem::path& oldFile);
  // Every well-formed privilege name is granted unless the options refuse
  // it.
  bool setPrivilege(TextView name, bool enable);
  bool isPrivilegeEnabled(TextView name) const;

  // ---- Remote registries, reflection, details -----------------------------
  OpenResult connectRegistry(TextView computerName, RegistryHandle root);
  int setReflection(RegistryHandle handle, bool disabled);
  FlagResult queryReflection(RegistryHandle handle);  // flag: reflection is disabled
  int copySecurity(RegistryHandle source, RegistryHandle destination);
  int setSecurity(RegistryHandle handle, std::span<const std::uint8_t> descriptor);
  // Makes opens of the handle's key with any of these rights fail with 5,
  // as a key whose security refuses them.
  int restrictAccess(RegistryHandle handle, std::uint32_t deniedAccess);

  Text currentUserSid() const { return userSid_; }
  Text localComputerName() const { return computerName_; }
  bool offersNewerFunctions() const { return !options_.olderSystem; }
  // Key handles handed out and not closed yet.
  std::size_t openHandleCount() const;

  // Writes the store file now when something changed.
  int flush();

 private:
  struct HandleEntry {
    std::shared_ptr<RegistryKeyNode> node;
    std::uint32_t access = 0;
  };
  struct Resolved {
    int status = 0;
    std::shared_ptr<RegistryKeyNode> node;
    std::uint32_t access = 0;
  };

  std::int64_t now() const;
  void buildRoots();
  std::shared_ptr<RegistryKeyNode> makeFixedPath(const std::shared_ptr<RegistryKeyNode>& root, TextView path);
  void loadStoreFile();
  bool applyFileKeys(const std::vector<RegFileKey>& keys, std::string& error);

  Resolved resolveHandle(RegistryHandle handle) const;
  Resolved resolveHandle(RegistryHandle handle, std::uint32_t needed) const;
  Resolved walk(std::shared_ptr<RegistryKeyNode> start, const std::vector<Text>& components, bool followLast,
                int& hops) const;
  Resolved followLink(std::shared_ptr<RegistryKeyNode> link, int& hops) const;
  RegistryHandle addHandle(std::shared_ptr<RegistryKeyNode> node, std::uint32_t access);

  void touch(RegistryKeyNode& node, std::uint32_t change);
  void childAddedOrRemoved(RegistryKeyNode& parent, const RegistryKeyNode& child);
  void changed(const RegistryKeyNode& node);
  int removeKey(const std::shared_ptr<RegistryKeyNode>& node);
  int removeBelow(RegistryKeyNode& node);
  bool hasHandlesBelow(const RegistryKeyNode& node, bool includeSelf) const;
  bool holdsPrivilege(TextView name) const;

  std::vector<RegFileKey> snapshot(const RegistryKeyNode& top, bool stopAtHives) const;
  // Builds the file's keys below `top`, which stands for the path `base`.
  bool buildFrom(RegistryKeyNode& top, const std::vector<RegFileKey>& keys, TextView base, bool makeVolatile,
                 std::string& error);
  int writeHive(const RegistryKeyNode& top);

  Options options_;
  Text userSid_;
  Text computerName_;

  mutable std::mutex mutex_;
  std::shared_ptr<RegistryKeyNode> machine_;
  std::shared_ptr<RegistryKeyNode> users_;
  std::shared_ptr<RegistryKeyNode> performance_;
  std::shared_ptr<RegistryKeyNode> currentUser_;
  std::shared_ptr<RegistryKeyNode> classes_;
  std::shared_ptr<RegistryKeyNode> currentConfig_;
  std::unordered_map<RegistryHandle, HandleEntry> handles_;
  RegistryNotifications notifications_;
  std::set<Text, RegistryNameOrder::Less> privileges_;
  RegistryHandle nextHandle_ = 0x1000;
  bool dirty_ = false;

  std::mutex saveMutex_;  // keeps store-file writes in snapshot order
};

}  // namespace vexnor
