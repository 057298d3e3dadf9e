// A key's values as a whole: creating them with empty data, deleting them
// (also in a subkey), renaming them and copying them byte for byte.
#include "registry/reg_binary_value.h"
#include "registry/reg_dword_value.h"
#include "registry/reg_key.h"
#include "registry/reg_multi_string_value.h"
#include "registry/reg_native.h"
#include "registry/reg_open_scope.h"
#include "registry/reg_qword_value.h"
#include "registry/reg_string_value.h"

namespace vexnor {
namespace {

constexpr int kSetValue = static_cast<int>(regaccess::kSetValue);

// The value object is there even when writing it failed, so callers must check status before
// handing it out.
struct Made {
  std::shared_ptr<RegValue> value;
  int status = 0;
};

// A value of the kind its type calls for, written with that kind's empty
// data; `type` is null for a code outside the known types.
Made makeEmpty(const RegKey::Ptr& key, TextView name, const RegValueType* type, int code) {
  const Text valueName(name);
  // An unknown code becomes -1 and lands in the default branch. So does a known type without a
  // case of its own, such as 3, binary. Codes 1 and 2 are text, 4 and 5 are 32-bit numbers, 7 is a
  // list of texts and 11 is a 64-bit number.
  switch (type != nullptr ? code : -1) {
    case 1:
    case 2: {
      auto value = std::make_shared<RegStringValue>(key, valueName, *type, Text());
      // The object alone changes nothing in the registry. It is setValue that writes the entry,
      // and its status decides whether createValue returns the value.
      return {value, value->setValue(Text())};
    }
    case 4:
    case 5: {
      auto value = std::make_shared<RegDwordValue>(key, valueName, *type, 0);
      return {value, value->setValue(0)};
    }
    case 7: {
      auto value = std::make_shared<RegMultiStringValue>(key, valueName, *type, std::vector<Text>());
      return {value, value->setValue({})};
    }
    case 11: {
      auto value = std::make_shared<RegQwordValue>(key, valueName, *type, 0);
      return {value, value->setValue(0)};
    }
    default: {
      // Known types pass their type object, unknown ones the bare code, so the entry keeps exactly
      // the code that was asked for.
      auto value = type != nullptr
                       ? std::make_shared<RegBinaryValue>(key, valueName, *type, RegValue::Bytes())
                       : std::make_shared<RegBinaryValue>(key, valueName, code, RegValue::Bytes());
      return {value, value->setByteData({})};
    }
  }
}

}  // namespace

// ---- Creating -----------------------------------------------------------------------

std::shared_ptr<RegValue> RegKey::createValue(TextView name, int typeCode) {
  // A known code goes to the typed overload, which makes its own check for an existing value. What
  // follows handles unknown codes.
  if (const RegValueType* type = RegValueType::fromCode(typeCode)) return createValue(*type, name);
  // A bare code is no reason to overwrite a value either.
  if (hasValue(name)) return nullptr;
  const Made made = makeEmpty(shared_from_this(), name, nullptr, typeCode);
  setLastError(made.status);
  // On failure the new object is dropped and null returned, with the reason in the last error.
  return made.status == regstatus::kSuccess ? made.value : nullptr;
}

std::shared_ptr<RegValue> RegKey::createValue(const RegValueType& type, TextView name) {
  // An existing value is never overwritten. hasValue records kSuccess when it finds the name,
  // which sets this null apart from that of a failed write.
  if (hasValue(name)) return nullptr;
  const Made made = makeEmpty(shared_from_this(), name, &type, type.getCode());
  setLastError(made.status);
  return made.status == regstatus::kSuccess ? made.value : nullptr;
}

// ---- Deleting -----------------------------------------------------------------------

int RegKey::deleteValue(TextView name) { return deleteValues(std::vector<Text>{Text(name)}); }

// Goes by name alone: the value may come from another key, and the entry of that name in this key
// is what is deleted.
int RegKey::deleteValue(const RegValue& value) { return deleteValue(value.getName()); }

int RegKey::deleteValues(const ValueList& values) {
  std::vector<Text> names;
  for (const auto& value : values) {
    if (!value) break;  // a missing entry ends the run with 87 below
    names.push_back(value->getName());
  }
  const int status = deleteValues(names);
  // A failed delete takes precedence over the missing entry. For {a, null, b} the names are {a}: a
  // is deleted, the sizes 1 and 3 differ, and the result is kInvalidParameter with b untouched.
  if (status != regstatus::kSuccess || names.size() == values.size()) return status;
  setLastError(regstatus::kInvalidParameter);
  return regstatus::kInvalidParameter;
}

int RegKey::deleteValues(const std::vector<Text>& names) {
  // The key is opened once for all names, with no more than the right to set values, which also
  // covers deleting them.
  const RegOpenScope opened(*this, kSetValue);
  if (!opened) return getLastError();
  for (const Text& name : names) {
    setLastError(RegNative::deleteValue(opened.handle(), name));
    // Stops at the first failure, leaving the earlier values deleted and that status as the last
    // error. For an empty list the status of the open is returned.
    if (getLastError() != regstatus::kSuccess) break;
  }
  return getLastError();
}

// The handle must be this key, opened with the right to set values. The caller keeps it and closes
// it.
int RegKey::deleteSubkeyValueWith(RegistryHandle handle, TextView subkey, TextView valueName) {
  const Text path = subkeyPath(subkey);
  int status = RegNative::deleteKeyValue(handle, path, valueName);
  if (status == regstatus::kProcNotFound) {
    // The system lacks the one call: through the subkey instead.
    if (path.empty()) {
      // An empty path means the value sits in this key itself, so the given handle is enough.
      status = RegNative::deleteValue(handle, valueName);
    } else if (const Ptr key = getSubkey(path)) {
      // The subkey object opens itself and keeps its own last error. The returned status is copied
      // to this key below.
      status = key->deleteValue(valueName);
    } else {
      // This replaces whatever getSubkey recorded, so a missing subkey reads like a missing value.
      status = regstatus::kFileNotFound;
    }
  }
  setLastError(status);
  return status;
}

int RegKey::deleteSubkeyValue(TextView subkey, TextView valueName) {
  return deleteSubkeyValues(subkey, std::vector<Text>{Text(valueName)});
}

int RegKey::deleteSubkeyValue(TextView subkey, const RegValue& value) {
  return deleteSubkeyValue(subkey, value.getName());
}

int RegKey::deleteSubkeyValues(TextView subkey, const ValueList& values) {
  std::vector<Text> names;
  for (const auto& value : values) {
    // Same rule as deleteValues: a null entry ends the run, the values before it are deleted, and
    // kInvalidParameter is reported if those deletes succeeded.
    if (!value) break;
    names.push_back(value->getName());
  }
  const int status = deleteSubkeyValues(subkey, names);
  if (status != regstatus::kSuccess || names.size() == values.size()) return status;
  setLastError(regstatus::kInvalidParameter);
  return regstatus::kInvalidParameter;
}

int RegKey::deleteSubkeyValues(TextView subkey, const std::vector<Text>& names) {
  const RegOpenScope opened(*this, kSetValue);
  if (!opened) return getLastError();
  for (const Text& name : names)
    if (deleteSubkeyValueWith(opened.handle(), subkey, name) != regstatus::kSuccess) break;
  // deleteSubkeyValueWith records every status on this key, so the last error is that of the
  // failing name or of the last one.
  return getLastError();
}

// ---- Renaming -----------------------------------------------------------------------

bool RegKey::renameValue(const std::shared_ptr<RegValue>& value, TextView newName) {
  // The value must belong to this key and the new name must be free. Value names ignore case in
  // the registry, so a change from abc to ABC finds the old entry and is refused.
  if (!value || !equals(value->getKey().get()) || hasValue(newName)) return false;
  // Taken before setName, after which the object no longer gives the name under which the old
  // entry is stored.
  const Text oldName = value->getName();
  const int status = value->setName(newName);
  setLastError(status);
  if (status != regstatus::kSuccess) return false;
  // The old entry goes last. If setName fails, the method has already returned and the data is
  // still there under the old name.
  deleteValue(oldName);
  return true;
}

bool RegKey::renameValue(TextView oldName, TextView newName) {
  // An old name that cannot be read arrives as null and gives false.
  return renameValue(getValue(oldName), newName);
}

// ---- Copying ------------------------------------------------------------------------

int RegKey::copyValue(const std::shared_ptr<RegValue>& value, const Ptr& destination) {
  // This status stands if the value or the destination is null, and nothing is read or written
  // then.
  int status = regstatus::kInvalidParameter;
  if (value && destination) {
    const std::optional<RegValue::Bytes> bytes = value->getByteData();
    if (bytes) {
      // The copy is a binary value whatever the source is, and takes the raw type code with the
      // bytes. Text or numbers are therefore not converted on the way, and unknown types can be
      // copied too.
      RegBinaryValue copy(destination, value->getName(), value->getRawType(), {});
      status = copy.setByteData(*bytes);
    } else {
      // Gone, or unreadable, since it was read.
      const int why = value->getKey()->getLastError();
      // If the source key shows no error, kFileNotFound stands in for it. Otherwise a copy that
      // did not happen would return success.
      status = why != regstatus::kSuccess ? why : regstatus::kFileNotFound;
    }
  }
  setLastError(status);
  return status;
}

int RegKey::copyValues(const ValueList& values, const Ptr& destination) {
  for (const auto& value : values) {
    const int status = copyValue(value, destination);
    // The first failure ends the run. Values copied before it stay in the destination.
    if (status != regstatus::kSuccess) return status;
  }
  // Also covers an empty list, which succeeds and must not leave an older error behind.
  setLastError(regstatus::kSuccess);
  return regstatus::kSuccess;
}

int RegKey::copyValues(const std::vector<Text>& names, const Ptr& destination) {
  for (const Text& name : names) {
    // Each name is read just before it is copied, so a missing one stops the run after the earlier
    // names have reached the destination.
    const std::shared_ptr<RegValue> value = getValue(name);
    if (!value) return getLastError();
    const int status = copyValue(value, destination);
    if (status != regstatus::kSuccess) return status;
  }
  setLastError(regstatus::kSuccess);
  return regstatus::kSuccess;
}

int RegKey::copySubkeyValue(TextView subkey, const std::shared_ptr<RegValue>& value, const Ptr& destination) {
  const Ptr key = getSubkey(subkey);
  // copyValue records its status on the subkey object, so it is repeated on this key for the
  // caller. A missing subkey gives kInvalidParameter in place of the error from the lookup.
  setLastError(key ? key->copyValue(value, destination) : regstatus::kInvalidParameter);
  return getLastError();
}

int RegKey::copySubkeyValue(TextView subkey, const ValueList& values, const Ptr& destination) {
  const Ptr key = getSubkey(subkey);
  // The values carry their own key, so their data is read from there. The subkey must exist, but
  // it is not what supplies the bytes.
  setLastError(key ? key->copyValues(values, destination) : regstatus::kInvalidParameter);
  return getLastError();
}

int RegKey::copySubkeyValue(TextView subkey, const std::vector<Text>& names, const Ptr& destination) {
  const Ptr key = getSubkey(subkey);
  // Here the names are looked up in the subkey, unlike the overloads that take value objects, so
  // the subkey is the source of the data.
  setLastError(key ? key->copyValues(names, destination) : regstatus::kInvalidParameter);
  return getLastError();
}

}  // namespace vexnor
