/*
 * Turns flat, static registry calls into operations on the store that RegistryStore::process()
 * returns. Each call fetches that store, converts texts to paths and signed ints to unsigned bit
 * masks, and repacks the answer into a plain record or status. Value data passes through
 * RegTypedDataCodec in both directions, so callers see typed data and the store sees bytes.
 * Failures travel back as a status, an empty optional or false. Environment expansion is the
 * exception: it works on the process environment and leaves the store alone.
 */
#include "registry/reg_native.h"

#include <cstdlib>
#include <filesystem>

#include "platform/registry/registry_store.h"
#include "registry/reg_typed_data_codec.h"

// POSIX leaves it to the program to declare this array, which ends with a null pointer.
extern char** environ;

namespace vexnor {
namespace {

std::shared_ptr<RegistryStore> store() { return RegistryStore::process(); }

std::filesystem::path filePath(TextView file) { return std::filesystem::path(toUtf8(file)); }

// An exact match wins; only when there is none does the scan ignore case, so Path finds PATH. If
// several names differ only in case, the first in environment order is taken.
std::optional<Text> environmentValue(TextView name) {
  const std::string wanted = toUtf8(name);
  if (const char* value = std::getenv(wanted.c_str())) return fromUtf8(value);
  // Windows names ignore case.
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view pair = *entry;
    const std::size_t eq = pair.find('=');
    // Equal lengths are required before comparing, which also keeps wanted[i] in range below.
    if (eq == std::string_view::npos || eq != wanted.size()) continue;
    bool same = true;
    // The casts to unsigned char matter: std::tolower is undefined for negative values other than
    // EOF, which bytes of non-ASCII names could produce where char is signed.
    for (std::size_t i = 0; i < eq && same; ++i)
      same = std::tolower(static_cast<unsigned char>(pair[i])) ==
             std::tolower(static_cast<unsigned char>(wanted[i]));
    if (same) return fromUtf8(pair.substr(eq + 1));
  }
  return std::nullopt;
}

std::optional<Text> nameWithin(const RegistryStore::NameResult& result, int bufferLength) {
  if (result.status != regstatus::kSuccess) return std::nullopt;
  // The extra 1 is the terminator: a 255-character name fits a length of 256 but not 255. Widening
  // to a signed type makes a zero or negative length refuse every name instead of turning into a
  // huge unsigned one.
  if (static_cast<long long>(result.name.size()) + 1 > bufferLength) return std::nullopt;
  return result.name;
}

}  // namespace

Text RegNative::expandEnvironmentStrings(TextView text) {
  Text out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != u'%') {
      out.push_back(text[i++]);
      continue;
    }
    const std::size_t close = text.find(u'%', i + 1);
    // A sign without a partner ends the search, and the rest is copied as it stands.
    if (close == TextView::npos) {
      out += text.substr(i);
      break;
    }
    const TextView name = text.substr(i + 1, close - i - 1);
    // An empty name, as in %%, skips the lookup and counts as unknown, so both signs survive.
    if (const std::optional<Text> value = name.empty() ? std::nullopt : environmentValue(name)) {
      // The value goes straight to the output and is not scanned again, so percent signs inside it
      // stay literal.
      out += *value;
      i = close + 1;
    } else {
      // Unknown: kept as written; its closing sign may open the next one.
      out += text.substr(i, close - i);
      // Resuming on the closing sign, not after it, lets it pair again: with A unknown and B set
      // to x, %A%B% first emits %A, then reads %B% and gives %Ax.
      i = close;
    }
  }
  return out;
}

std::shared_ptr<RegistryStore> RegNative::getNativeObject() { return store(); }

int RegNative::closeKey(RegistryHandle handle) { return store()->closeKey(handle); }

RegHandlePair RegNative::connectRegistry(TextView computerName, RegistryHandle root) {
  const RegistryStore::OpenResult r = store()->connectRegistry(computerName, root);
  return {r.status, r.handle};
}

int RegNative::copyTree(RegistryHandle source, TextView subkey, RegistryHandle destination) {
  const auto s = store();
  // The check comes before any change, so an older system reports a missing function and the tree
  // stays untouched. The same store pointer serves the check and the call.
  if (!s->offersNewerFunctions()) return regstatus::kProcNotFound;
  return s->copyTree(source, subkey, destination);
}

RegCreateTriple RegNative::createKey(RegistryHandle handle, TextView subkey, int options, int access,
                                     int /*extra*/) {
  // The casts keep the bit pattern, so an access mask with its top bit set, negative as an int,
  // arrives as the intended unsigned mask.
  const RegistryStore::CreateResult r = store()->createKey(
      handle, subkey, static_cast<std::uint32_t>(options), static_cast<std::uint32_t>(access));
  return {r.status, r.handle, r.disposition};
}

int RegNative::deleteKey(RegistryHandle handle, TextView subkey) {
  return store()->deleteKey(handle, subkey);
}

int RegNative::deleteKeyEx(RegistryHandle handle, TextView subkey, int /*viewBits*/) {
  // Unlike saveKeyEx, this does not depend on offersNewerFunctions.
  return store()->deleteKey(handle, subkey);
}

int RegNative::deleteKeyValue(RegistryHandle handle, TextView subkey, TextView valueName) {
  const auto s = store();
  if (!s->offersNewerFunctions()) return regstatus::kProcNotFound;
  return s->deleteKeyValue(handle, subkey, valueName);
}

int RegNative::deleteOpenKey(RegistryHandle handle) { return store()->deleteOpenKey(handle); }

int RegNative::deleteTree(RegistryHandle handle, TextView subkey) {
  const auto s = store();
  if (!s->offersNewerFunctions()) return regstatus::kProcNotFound;
  return s->deleteTree(handle, subkey);
}

int RegNative::deleteValue(RegistryHandle handle, TextView valueName) {
  return store()->deleteValue(handle, valueName);
}

// The flag passed on means "disabled", hence true here and false for enabling; queryReflectionKey
// reads it the same way.
int RegNative::disableReflectionKey(RegistryHandle handle) { return store()->setReflection(handle, true); }

int RegNative::enableReflectionKey(RegistryHandle handle) { return store()->setReflection(handle, false); }

std::optional<Text> RegNative::enumKey(RegistryHandle handle, int index, int bufferLength) {
  // The end of the list, a failed call and a short buffer all come back as no value, so a caller
  // cannot tell them apart from this result.
  return nameWithin(store()->enumKey(handle, index), bufferLength);
}

std::optional<Text> RegNative::enumValue(RegistryHandle handle, int index, int bufferLength) {
  return nameWithin(store()->enumValue(handle, index), bufferLength);
}

int RegNative::flushKey(RegistryHandle handle) { return store()->flushKey(handle); }

std::optional<Text> RegNative::queryLinkTarget(RegistryHandle handle) {
  return store()->queryLinkTarget(handle);
}

RegLinkState RegNative::queryLinkState(RegistryHandle handle) {
  const RegistryStore::FlagResult r = store()->queryLinkState(handle);
  return {r.status, r.flag ? 1 : 0};
}

int RegNative::loadKey(RegistryHandle handle, TextView subkey, TextView file) {
  return store()->loadKey(handle, subkey, filePath(file));
}

int RegNative::notifyChangeKeyValue(RegistryHandle handle, bool watchSubtree, int filter,
                                    RegistryHandle event, bool asynchronous) {
  return store()->notifyChangeKeyValue(handle, watchSubtree, static_cast<std::uint32_t>(filter), event,
                                       asynchronous);
}

RegHandlePair RegNative::openKey(RegistryHandle handle, TextView subkey, int access) {
  const RegistryStore::OpenResult r = store()->openKey(handle, subkey, static_cast<std::uint32_t>(access));
  return {r.status, r.handle};
}

RegKeyInformation RegNative::queryInfoKey(RegistryHandle handle) {
  const RegistryStore::KeyInfo i = store()->queryInfoKey(handle);
  // Filled by position, so the order must follow the fields of RegKeyInformation; swapping two int
  // counts would still compile.
  return {i.status,         i.subkeyCount,        i.maxSubkeyNameLength, i.maxClassLength,
          i.valueCount,     i.maxValueNameLength, i.maxValueDataLength,  i.securityLength,
          i.lastWriteMillis};
}

RegMultipleValueRecord RegNative::queryMultipleValues(RegistryHandle handle, const std::vector<Text>& names) {
  const auto s = store();
  RegMultipleValueRecord record;
  // Asking for A, B and C with B missing gives three entries, the middle one without a type, and
  // the status for a missing value. Later names are still read after a failure.
  for (const Text& name : names) {
    const RegistryStore::ValueResult r = s->queryValue(handle, name);
    if (r.status == regstatus::kSuccess) {
      record.values.push_back(
          {static_cast<int>(r.type), RegTypedDataCodec::decode(static_cast<int>(r.type), r.data)});
      continue;
    }
    // The empty entry keeps the results aligned with the requested names.
    record.values.push_back({});
    // The first failure sets the status; later ones do not replace it.
    if (record.status == regstatus::kSuccess) record.status = r.status;
  }
  // A status of not found keeps the partial list, while any other failure status discards it
  // whole.
  if (record.status != regstatus::kSuccess && record.status != regstatus::kFileNotFound)
    record.values.clear();
  return record;
}

bool RegNative::queryReflectionKey(RegistryHandle handle) { return store()->queryReflection(handle).flag; }

RegValueRecord RegNative::queryValue(RegistryHandle handle, TextView valueName) {
  const RegistryStore::ValueResult r = store()->queryValue(handle, valueName);
  // The type stays absent on failure, so it cannot be mistaken for a real type code.
  if (r.status != regstatus::kSuccess) return {r.status, std::nullopt, {}};
  return {r.status, static_cast<int>(r.type), RegTypedDataCodec::decode(static_cast<int>(r.type), r.data)};
}

int RegNative::renameKey(RegistryHandle handle, TextView newName) {
  return store()->renameKey(handle, newName);
}

int RegNative::replaceKey(RegistryHandle handle, TextView subkey, TextView newFile, TextView oldFile) {
  return store()->replaceKey(handle, subkey, filePath(newFile), filePath(oldFile));
}

int RegNative::restoreKey(RegistryHandle handle, TextView file, int flags) {
  return store()->restoreKey(handle, filePath(file), static_cast<std::uint32_t>(flags));
}

int RegNative::saveKey(RegistryHandle handle, TextView file) {
  return store()->saveKey(handle, filePath(file));
}

int RegNative::saveKeyEx(RegistryHandle handle, TextView file, int /*flags*/) {
  const auto s = store();
  if (!s->offersNewerFunctions()) return regstatus::kProcNotFound;
  return s->saveKey(handle, filePath(file));
}

int RegNative::setLinkValue(RegistryHandle handle, TextView valueName, TextView target) {
  return store()->setLinkValue(handle, valueName, target);
}

int RegNative::setValue(RegistryHandle handle, TextView valueName, int type, const RegTypedData& data) {
  const std::optional<std::vector<std::uint8_t>> bytes = RegTypedDataCodec::encode(type, data);
  // Data that does not fit the type code is refused before the store is called, so the existing
  // value is untouched.
  if (!bytes) return regstatus::kInvalidParameter;
  return store()->setValue(handle, valueName, static_cast<std::uint32_t>(type), *bytes);
}

int RegNative::unloadKey(RegistryHandle handle, TextView subkey) {
  return store()->unloadKey(handle, subkey);
}

bool RegNative::setPrivilege(bool enable, TextView privilege) {
  return store()->setPrivilege(privilege, enable);
}

}  // namespace vexnor
