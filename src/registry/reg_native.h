// The registry library's native layer: one operation per registry API
// function, taking 64-bit handles, texts and ints and answering the API's
// status codes or small result records. On Linux every operation goes to the
// process's in-process registry store (platform/registry/registry_store.h); nothing
// here raises for a failed registry call.
//
// Handles: the predefined roots (regroot) or numbers handed out by an open,
// create or connect, which the caller closes with closeKey. A null text
// argument of the registry API is the empty text here.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/text.h"
#include "platform/registry/registry_codes.h"
#include "registry/reg_native_results.h"

namespace vexnor {

class RegistryStore;

class RegNative {
 public:
  // 0: every %name% naming an environment variable replaced by its value;
  // other references stay as written.
  static Text expandEnvironmentStrings(TextView text);
  // 1: the store behind the layer.
  static std::shared_ptr<RegistryStore> getNativeObject();
  // 2
  static int closeKey(RegistryHandle handle);
  // 3: the local computer (empty name, or this host's name in any case) gives
  // the root itself; any other computer fails with 53.
  static RegHandlePair connectRegistry(TextView computerName, RegistryHandle root);
  // 4: empty subkey: the key itself. 127 on an older system.
  static int copyTree(RegistryHandle source, TextView subkey, RegistryHandle destination);
  // 5: `extra` is reserved and passed by.
  static RegCreateTriple createKey(RegistryHandle handle, TextView subkey, int options, int access,
                                   int extra);
  // 6: fails (5) for a key that has subkeys.
  static int deleteKey(RegistryHandle handle, TextView subkey);
  // 7: one registry view only here, so the view bits change nothing.
  static int deleteKeyEx(RegistryHandle handle, TextView subkey, int viewBits);
  // 8: 127 on an older system.
  static int deleteKeyValue(RegistryHandle handle, TextView subkey, TextView valueName);
  // 9
  static int deleteOpenKey(RegistryHandle handle);
  // 10: empty subkey: everything below the key goes, the key stays. 127 on an
  // older system.
  static int deleteTree(RegistryHandle handle, TextView subkey);
  // 11
  static int deleteValue(RegistryHandle handle, TextView valueName);
  // 12, 13
  static int disableReflectionKey(RegistryHandle handle);
  static int enableReflectionKey(RegistryHandle handle);
  // 14, 15: no value past the end, on failure, or when the name needs more
  // than `bufferLength` characters with its terminator.
  static std::optional<Text> enumKey(RegistryHandle handle, int index, int bufferLength);
  static std::optional<Text> enumValue(RegistryHandle handle, int index, int bufferLength);
  // 16: writes the key's store file or hive file.
  static int flushKey(RegistryHandle handle);
  // 17
  static std::optional<Text> queryLinkTarget(RegistryHandle handle);
  // 18
  static RegLinkState queryLinkState(RegistryHandle handle);
  // 19
  static int loadKey(RegistryHandle handle, TextView subkey, TextView file);
  // 20
  static int notifyChangeKeyValue(RegistryHandle handle, bool watchSubtree, int filter, RegistryHandle event,
                                  bool asynchronous);
  // 21
  static RegHandlePair openKey(RegistryHandle handle, TextView subkey, int access);
  // 22
  static RegKeyInformation queryInfoKey(RegistryHandle handle);
  // 23: status 2 when any named value is missing (its entry has no type).
  static RegMultipleValueRecord queryMultipleValues(RegistryHandle handle, const std::vector<Text>& names);
  // 24: true when reflection is disabled.
  static bool queryReflectionKey(RegistryHandle handle);
  // 25
  static RegValueRecord queryValue(RegistryHandle handle, TextView valueName);
  // 26
  static int renameKey(RegistryHandle handle, TextView newName);
  // 27
  static int replaceKey(RegistryHandle handle, TextView subkey, TextView newFile, TextView oldFile);
  // 28
  static int restoreKey(RegistryHandle handle, TextView file, int flags);
  // 29: the file must not exist yet (183).
  static int saveKey(RegistryHandle handle, TextView file);
  // 30: one file form here, so the flags change nothing. 127 on an older
  // system.
  static int saveKeyEx(RegistryHandle handle, TextView file, int flags);
  // 31
  static int setLinkValue(RegistryHandle handle, TextView valueName, TextView target);
  // 32: 87 when the data's form does not fit the type code.
  static int setValue(RegistryHandle handle, TextView valueName, int type, const RegTypedData& data);
  // 33
  static int unloadKey(RegistryHandle handle, TextView subkey);
  // 34
  static bool setPrivilege(bool enable, TextView privilege);

 private:
  RegNative() = default;
};

}  // namespace vexnor
