// A key's information, class text, last-write time, values and subkeys.
#include <algorithm>

#include "platform/registry/registry_name_order.h"
#include "registry/reg_key.h"
#include "registry/reg_key_native.h"
#include "registry/reg_native.h"
#include "registry/reg_value.h"
#include "registry/reg_value_builder.h"

namespace vexnor {
namespace {

// enumerateNames sorts with this order and getIndexInParent searches with it. The two must stay
// the same, or the binary search looks in the wrong place.
bool caseFreeLess(const Text& a, const Text& b) { return RegistryNameOrder::compare(a, b) < 0; }

constexpr int kQueryValue = static_cast<int>(regaccess::kQueryValue);
constexpr int kEnumerate = static_cast<int>(regaccess::kEnumerateSubKeys);
constexpr int kRead = static_cast<int>(regaccess::kRead);
// The several-value query could not read the key.
constexpr int kCantRead = 1012;

}  // namespace

// Opens, reads and closes in one go, so the counts are a snapshot that another process can outdate
// at once. Null means the open or the query failed, and the last error says why.
std::optional<RegKeyInformation> RegKey::queryInfo() {
  const OpenResult opened = open(kQueryValue);
  if (opened.handle == 0) {
    // A failed open still returns the position it began at, so both outcomes close the same way.
    closeOwnHandles(opened.position);
    return std::nullopt;
  }
  const RegKeyInformation info = RegNative::queryInfoKey(opened.handle);
  setLastError(info.status);
  closeOwnHandles(opened.position);
  if (info.status != regstatus::kSuccess) return std::nullopt;
  return info;
}

bool RegKey::hasValues() {
  const auto info = queryInfo();
  // False covers an empty key as well as one that could not be read. The last error tells them
  // apart.
  return info && info->valueCount != 0;
}

bool RegKey::hasSubkeys() {
  const auto info = queryInfo();
  return info && info->subkeyCount != 0;
}

int RegKey::getValueCount() {
  const auto info = queryInfo();
  // A key that cannot be read counts as 0, the same as an empty one.
  return info ? info->valueCount : 0;
}

int RegKey::getSubkeyCount() {
  const auto info = queryInfo();
  return info ? info->subkeyCount : 0;
}

std::optional<Text> RegKey::getClassName() {
  // The whole class text comes back: no buffer sized from the subkeys' class
  // lengths can cut it short.
  const OpenResult opened = open(kQueryValue);
  std::optional<Text> name;
  if (opened.handle != 0) {
    name = RegKeyNative::queryClassName(opened.handle);
    // Without a handle the last error is still the one open() recorded. This replaces it only when
    // the key opened but its class text could not be fetched.
    if (!name) setLastError(regstatus::kOutOfMemory);
  }
  closeOwnHandles(opened.position);
  return name;
}

// Null means the key did not open or its time could not be read. The handle is closed on both
// paths.
std::optional<RegLastWriteTime> RegKey::getLastWriteTime() {
  const OpenResult opened = open(kRead);
  std::optional<RegLastWriteTime> time;
  if (opened.handle != 0) {
    if (const auto fields = RegKeyNative::queryLastWriteTime(opened.handle))
      time.emplace(*fields);
    else
      setLastError(regstatus::kOutOfMemory);
  }
  closeOwnHandles(opened.position);
  return time;
}

// Milliseconds since the start of 1970. The system counts from 1601, so a reading equal to
// kMillisFrom1601To1970 gives 0 and an earlier one gives a negative number. A failed open also
// gives 0.
std::int64_t RegKey::getLastWriteMillis() {
  const OpenResult opened = open(kQueryValue);
  std::int64_t millis = 0;
  if (opened.handle != 0) {
    if (const auto since1601 = RegKeyNative::queryLastWriteMillis1601(opened.handle))
      millis = *since1601 - RegKeyNative::kMillisFrom1601To1970;
  }
  closeOwnHandles(opened.position);
  return millis;
}

// ---- Values ------------------------------------------------------------------------------

std::optional<RegKey::ValueList> RegKey::getValues() {
  // queryInfo opens and closes the key by itself, so the key is opened a second time below for the
  // reading.
  const auto info = queryInfo();
  if (!info) return std::nullopt;
  const OpenResult opened = open(kQueryValue);
  if (opened.handle == 0) {
    closeOwnHandles(opened.position);
    return std::nullopt;
  }
  ValueList values;
  values.reserve(static_cast<std::size_t>(info->valueCount));
  for (int i = 0; i < info->valueCount; ++i) {
    // The longest name length leaves out the terminator. If the longest name has 5 units, the
    // buffer needs 6.
    const std::optional<Text> name = RegNative::enumValue(opened.handle, i, info->maxValueNameLength + 1);
    if (!name) continue;  // the key changed since its counts were read
    RegValueRecord record = RegNative::queryValue(opened.handle, *name);
    // Each value overwrites the last error, so after the loop it holds the status of the last
    // value read.
    setLastError(record.status);
    // A value the builder returns as null is left out, so the list can be shorter than the count.
    if (auto value = RegValueBuilder::build(shared_from_this(), *name, std::move(record)))
      values.push_back(std::move(value));
  }
  closeOwnHandles(opened.position);
  return values;
}

std::shared_ptr<RegValue> RegKey::getValue(TextView name) {
  const OpenResult opened = open(kQueryValue);
  std::shared_ptr<RegValue> value;
  if (opened.handle != 0) {
    RegValueRecord record = RegNative::queryValue(opened.handle, name);
    // The status is kept in the last error, and the builder gets the record whether or not the
    // read succeeded.
    setLastError(record.status);
    value = RegValueBuilder::build(shared_from_this(), name, std::move(record));
  }
  closeOwnHandles(opened.position);
  return value;
}

// Asks for all names in one call and falls back to reading them one by one when that call fails
// for a reason other than a missing value or an unreadable key.
std::optional<RegKey::ValueList> RegKey::queryValues(const std::vector<Text>& names) {
  const OpenResult opened = open(kQueryValue);
  if (opened.handle == 0) {
    closeOwnHandles(opened.position);
    return std::nullopt;
  }
  RegMultipleValueRecord reply = RegNative::queryMultipleValues(opened.handle, names);
  closeOwnHandles(opened.position);
  setLastError(reply.status);
  if (reply.status == regstatus::kSuccess) {
    ValueList values;
    for (std::size_t i = 0; i < names.size() && i < reply.values.size(); ++i) {
      RegValueEntry& entry = reply.values[i];
      // A reply entry without a type is skipped. The result can then be shorter than names, so
      // callers must match by value name and not by index.
      if (!entry.type) continue;
      values.push_back(
          RegValueBuilder::build(shared_from_this(), names[i], *entry.type, std::move(entry.data)));
    }
    return values;
  }
  // These two statuses are final. Any other failure may concern the combined call alone, so the
  // loop below tries every name by itself.
  if (reply.status == regstatus::kFileNotFound || reply.status == kCantRead) return std::nullopt;
  ValueList values;
  for (const Text& name : names) {
    std::shared_ptr<RegValue> value = getValue(name);
    // One value that cannot be had voids the whole list here, and the last error is that of its
    // read.
    if (!value) return std::nullopt;
    values.push_back(std::move(value));
  }
  return values;
}

bool RegKey::hasValue(TextView name) {
  const OpenResult opened = open(kQueryValue);
  bool found = false;
  if (opened.handle != 0) {
    const RegValueRecord record = RegNative::queryValue(opened.handle, name);
    setLastError(record.status);
    // Any failing status counts as absent, including a refused read. The last error holds the
    // exact reason.
    found = record.status == regstatus::kSuccess;
  }
  closeOwnHandles(opened.position);
  return found;
}

// ---- Subkeys ----------------------------------------------------------------------------

std::optional<std::vector<Text>> RegKey::enumerateNames(bool subkeys) {
  // The counts and the longest name length come from this one snapshot. A subkey or value added
  // later is not reached, and an index that no longer exists yields no name and is skipped.
  const auto info = queryInfo();
  if (!info) return std::nullopt;
  // Listing subkeys and listing value names need different access rights, so a key may permit one
  // and refuse the other.
  const OpenResult opened = open(subkeys ? kEnumerate : kQueryValue);
  if (opened.handle == 0) {
    closeOwnHandles(opened.position);
    return std::nullopt;
  }
  const int count = subkeys ? info->subkeyCount : info->valueCount;
  const int buffer = (subkeys ? info->maxSubkeyNameLength : info->maxValueNameLength) + 1;
  std::vector<Text> names;
  for (int i = 0; i < count; ++i) {
    const std::optional<Text> name = subkeys ? RegNative::enumKey(opened.handle, i, buffer)
                                             : RegNative::enumValue(opened.handle, i, buffer);
    if (name) names.push_back(*name);
  }
  closeOwnHandles(opened.position);
  // The system lists entries in its own order. getIndexInParent runs a binary search on this
  // result and depends on the sort.
  std::stable_sort(names.begin(), names.end(), caseFreeLess);
  return names;
}

std::optional<std::vector<Text>> RegKey::getValueNames() { return enumerateNames(false); }

std::optional<std::vector<Text>> RegKey::getSubkeyNames() { return enumerateNames(true); }

// The keys come in enumeration order, unlike the sorted result of getSubkeyNames. An index into
// one list does not fit the other.
std::optional<std::vector<RegKey::Ptr>> RegKey::getSubkeys() {
  const auto info = queryInfo();
  if (!info) return std::nullopt;
  const OpenResult opened = open(kEnumerate);
  if (opened.handle == 0) {
    closeOwnHandles(opened.position);
    return std::nullopt;
  }
  std::vector<Ptr> keys;
  keys.reserve(static_cast<std::size_t>(info->subkeyCount));
  for (int i = 0; i < info->subkeyCount; ++i) {
    const std::optional<Text> name = RegNative::enumKey(opened.handle, i, info->maxSubkeyNameLength + 1);
    if (name) keys.push_back(makeChild(*name));
  }
  closeOwnHandles(opened.position);
  return keys;
}

bool RegKey::hasSubkey(TextView name) {
  if (name.empty()) {
    setLastError(regstatus::kInvalidParameter);
    return false;
  }
  // The name is normalized alone and again after joining, because an empty relative path leaves a
  // leading backslash on the joined text.
  Text path = normalizePath(relativePath_ + u'\\' + normalizePath(name));
  if (!path.empty() && path.back() == u'\\') path.pop_back();
  const OpenResult opened = openPath(path, kRead, *handles_, false);
  closeOwnHandles(opened.position);
  // Access denied proves that the key exists, so it counts as found. The last error is read after
  // the handles are closed, so closing must leave it unchanged.
  return opened.handle != 0 || getLastError() == regstatus::kAccessDenied;
}

RegKey::Ptr RegKey::getSubkey(TextView name) {
  if (name.empty()) {
    setLastError(regstatus::kInvalidParameter);
    return nullptr;
  }
  // Since hasSubkey accepts a refused open, the returned key may exist and still not be readable.
  return hasSubkey(name) ? makeChild(name) : nullptr;
}

std::optional<std::vector<RegKey::Ptr>> RegKey::getSubkeysByName(const std::vector<Text>& names) {
  std::vector<Ptr> keys;
  for (const Text& name : names) {
    Ptr key = getSubkey(name);
    // All or nothing: the first name without a key ends the search and drops the keys already
    // found.
    if (!key) return std::nullopt;
    keys.push_back(std::move(key));
  }
  // An empty list of names yields null as well, not an empty list.
  if (keys.empty()) return std::nullopt;
  // hasSubkey may have left kAccessDenied behind for a key that was found, so a full result clears
  // it.
  setLastError(regstatus::kSuccess);
  return keys;
}

int RegKey::getIndexInParent() {
  const Ptr parent = getParent();
  if (!parent) return kNoIndexInParent;
  const std::optional<std::vector<Text>> names = parent->getSubkeyNames();
  if (!names) return kNoIndexInParent;
  const auto at = std::lower_bound(names->begin(), names->end(), name_, caseFreeLess);
  const int index = static_cast<int>(at - names->begin());
  if (at != names->end() && RegistryNameOrder::compare(*at, name_) == 0) return index;
  // A missing name gives its insertion point as a negative number. With names A and C, B belongs
  // at 1 and gives -2. The -1 keeps insertion point 0 distinct from a find at index 0.
  return -index - 1;
}

// ---- Iterators ---------------------------------------------------------------------------

std::optional<RegSubkeyIterator> RegKey::subkeyIterator() {
  const auto info = queryInfo();
  if (!info) return std::nullopt;
  // The iterator receives a shared pointer to this key along with the count and name length read
  // just now. The flag chooses between key objects, false, and bare names, true.
  return RegSubkeyIterator(shared_from_this(), info->subkeyCount, info->maxSubkeyNameLength, false);
}

std::optional<RegSubkeyIterator> RegKey::subkeyNameIterator() {
  const auto info = queryInfo();
  if (!info) return std::nullopt;
  return RegSubkeyIterator(shared_from_this(), info->subkeyCount, info->maxSubkeyNameLength, true);
}

std::optional<RegValueIterator> RegKey::valueIterator() {
  const auto info = queryInfo();
  if (!info) return std::nullopt;
  // As with subkeys, the last argument selects value objects here and names in valueNameIterator.
  // Null means the key's information could not be read.
  return RegValueIterator(shared_from_this(), info->valueCount, info->maxValueNameLength, false);
}

std::optional<RegValueIterator> RegKey::valueNameIterator() {
  const auto info = queryInfo();
  if (!info) return std::nullopt;
  return RegValueIterator(shared_from_this(), info->valueCount, info->maxValueNameLength, true);
}

}  // namespace vexnor
