/*
 * Reads, writes, compares and prints one value through its owner key. Registry work runs inside
 * withKey, which opens the key for that one call and closes it again, so the value keeps no handle
 * between calls. The setters that change name or type first fetch the stored bytes, then switch
 * the fields, then pass through setByteData, which writes and brings the cache into line.
 * Comparison, hashing and the byte fallback of the text form fetch from the registry, not from the
 * cache.
 */
#include "registry/reg_value.h"

#include <algorithm>

#include "platform/registry/registry_name_order.h"
#include "registry/reg_exception.h"
#include "registry/reg_key.h"
#include "registry/reg_native.h"
#include "registry/reg_texts.h"
#include "registry/reg_value_native.h"

namespace vexnor {
namespace {

// For these codes the typed form is the raw bytes, so setByteData can cache what it wrote without
// reading it back.
bool isBinaryCode(int code) {
  return code == 0 || code == 3 || code == 6 || code == 8 || code == 9 || code == 10;
}

// Folds each unit before hashing, so names that differ in letter case alone hash alike; the
// unsigned sum wraps on overflow. "ab" gives 31 * 65 + 66 = 2081.
std::uint32_t foldedHash(TextView text) {
  std::uint32_t hash = 0;
  for (const char16_t unit : text) hash = 31u * hash + RegistryNameOrder::upper(unit);
  return hash;
}

Text hexOfSignedByte(std::uint8_t byte) {
  // The byte as a signed number widened to 32 bits: 0x80 and above show
  // eight digits.
  std::uint32_t word = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(byte)));
  constexpr char16_t kHex[] = u"0123456789abcdef";
  Text digits;
  // The loop runs once even for 0, giving "0"; 0x0a gives "a" with no padding and 0x80 gives
  // "ffffff80".
  do {
    digits.insert(digits.begin(), kHex[word & 0xF]);
    word >>= 4;
  } while (word != 0);
  return digits;
}

}  // namespace

RegValue::RegValue(std::shared_ptr<RegKey> key, Text name, const RegValueType* type, int code,
                   RegTypedData data)
    : name_(std::move(name)), type_(type), data_(std::move(data)), key_(std::move(key)), code_(code) {}

// closeOwnHandles runs on all three ways out, a failed open included. An exception from work goes
// on to the caller after the close; refresh relies on this when it throws from inside its work.
template <typename Work>
bool RegValue::withKey(int access, Work work) const {
  const RegKey::OpenResult opened = key_->open(access);
  if (opened.handle == 0) {
    key_->closeOwnHandles(opened.position);
    return false;
  }
  try {
    work(opened.handle);
  } catch (...) {
    key_->closeOwnHandles(opened.position);
    throw;
  }
  key_->closeOwnHandles(opened.position);
  return true;
}

// ---- Raw data ----------------------------------------------------------------------

std::optional<RegValue::Bytes> RegValue::getByteData() const {
  std::optional<Bytes> bytes;
  withKey(regaccess::kQueryValue, [&](RegistryHandle h) { bytes = RegValueNative::readRawData(h, name_); });
  return bytes;
}

int RegValue::getDataSize() const {
  int size = -1;
  withKey(regaccess::kQueryValue, [&](RegistryHandle h) { size = RegValueNative::queryDataSize(h, name_); });
  return size;
}

int RegValue::setByteData(const Bytes& bytes) {
  int status = 0;
  // Query access is needed besides set access because non-binary codes are read back through the
  // same handle.
  const bool opened = withKey(regaccess::kQueryValue | regaccess::kSetValue, [&](RegistryHandle h) {
    status = RegValueNative::writeRawData(h, name_, code_, bytes);
    if (status != regstatus::kSuccess) return;
    if (isBinaryCode(code_)) {
      data_ = bytes;
      return;
    }
    // Reading back turns the raw bytes into typed data for the cache; a record with no type leaves
    // a default-made cache.
    RegValueRecord record = RegNative::queryValue(h, name_);
    data_ = record.type ? cacheForm(*record.type, std::move(record.data)) : RegTypedData();
  });
  return opened ? status : key_->getLastError();
}

int RegValue::setName(TextView newName) {
  if (RegistryNameOrder::equal(newName, name_)) return regstatus::kInvalidParameter;
  // Fetched while name_ is still the old name; setByteData then writes under the new one.
  const std::optional<Bytes> bytes = getByteData();
  // Nothing to copy: the value stays as it is.
  if (!bytes)
    return key_->getLastError() != regstatus::kSuccess ? key_->getLastError() : regstatus::kFileNotFound;
  name_ = Text(newName);
  return setByteData(*bytes);
}

int RegValue::setType(const RegValueType& type) {
  // Types are compared by address, here and in requireType.
  if (&type == type_) return regstatus::kSuccess;
  const std::optional<Bytes> bytes = getByteData();
  // The key's own error comes first; when it has none, the value is reported as not found.
  if (!bytes)
    return key_->getLastError() != regstatus::kSuccess ? key_->getLastError() : regstatus::kFileNotFound;
  type_ = &type;
  code_ = type.getCode();
  return setByteData(*bytes);
}

int RegValue::setRawType(int code) {
  if (code == code_) return regstatus::kSuccess;
  const std::optional<Bytes> bytes = getByteData();
  if (!bytes)
    return key_->getLastError() != regstatus::kSuccess ? key_->getLastError() : regstatus::kFileNotFound;
  code_ = code;
  // type_ is null for a code without a known type, which compareTo and toString allow for.
  type_ = RegValueType::fromCode(code);
  return setByteData(*bytes);
}

// ---- Typed operations ------------------------------------------------------------------

void RegValue::requireType(std::initializer_list<const RegValueType*> accepted) const {
  if (std::find(accepted.begin(), accepted.end(), type_) == accepted.end())
    throw RegException(toUtf8(name_) + texts::kRegWrongTypeMessage);
}

void RegValue::requireStoredSize(int size) const {
  // Stays -1 when the key cannot be opened, so that case also throws.
  int stored = -1;
  withKey(regaccess::kQueryValue,
          [&](RegistryHandle h) { stored = RegValueNative::queryDataSize(h, name_); });
  if (stored != size) throw RegException(texts::kRegWrongSizeMessage);
}

int RegValue::writeTyped(const RegTypedData& data) {
  int status = 0;
  const bool opened = withKey(regaccess::kSetValue, [&](RegistryHandle h) {
    status = RegNative::setValue(h, name_, code_, data);
    if (status == regstatus::kSuccess) data_ = cacheForm(code_, data);
  });
  return opened ? status : key_->getLastError();
}

int RegValue::refresh() {
  int status = regstatus::kSuccess;
  const bool opened = withKey(regaccess::kQueryValue, [&](RegistryHandle h) {
    RegValueRecord record = RegNative::queryValue(h, name_);
    // A record without a type never counts as success: if its status claims success, out-of-memory
    // is returned.
    if (!record.type) {
      // Gone: the object stays as it was, and the caller learns why.
      status = record.status != regstatus::kSuccess ? record.status : regstatus::kOutOfMemory;
      return;
    }
    // Thrown before any field is assigned, so a misfit leaves the object unchanged.
    if (!acceptsCode(*record.type)) throw RegException(toUtf8(name_) + texts::kRegStoredTypeMessage);
    code_ = *record.type;
    type_ = RegValueType::fromCode(code_);
    data_ = cacheForm(code_, std::move(record.data));
  });
  return opened ? status : key_->getLastError();
}

// ---- Comparison and text ---------------------------------------------------------------

int RegValue::compareTo(const RegValue* other) const {
  if (other == nullptr) return 1;
  if (other == this) return 0;
  if (const int keys = key_->compareTo(other->key_.get()); keys != 0) return keys;
  if (const int names = RegistryNameOrder::compare(name_, other->name_); names != 0)
    return names < 0 ? -1 : 1;
  // With both types known their ordinals decide. With one known and the codes different, the side
  // with the type comes after.
  if (type_ != nullptr && other->type_ != nullptr) {
    if (type_->ordinal() != other->type_->ordinal())
      return type_->ordinal() < other->type_->ordinal() ? -1 : 1;
  } else if (type_ != nullptr && code_ != other->code_) {
    return 1;
  } else if (other->type_ != nullptr && code_ != other->code_) {
    return -1;
  }
  const int size = getDataSize();
  const int otherSize = other->getDataSize();
  if (size != otherSize) return size < otherSize ? -1 : 1;
  const std::optional<Bytes> bytes = getByteData();
  const std::optional<Bytes> otherBytes = other->getByteData();
  // Unreadable bytes come before readable ones.
  if (!bytes || !otherBytes) return bytes ? 1 : (otherBytes ? -1 : 0);
  for (std::size_t i = 0; i < bytes->size() && i < otherBytes->size(); ++i) {
    // Signed comparison: 0x80 counts as -128 and sorts before 0x01.
    const int a = static_cast<std::int8_t>((*bytes)[i]);
    const int b = static_cast<std::int8_t>((*otherBytes)[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  return 0;
}

int RegValue::hashCode() const {
  // The size is read from the registry at each call, so the hash can change when the stored data
  // does.
  const std::uint32_t hash = static_cast<std::uint32_t>(key_->hashCode()) ^ foldedHash(name_) ^
                             static_cast<std::uint32_t>(code_) ^ static_cast<std::uint32_t>(getDataSize());
  return static_cast<std::int32_t>(hash);
}

Text RegValue::bytesText(const std::optional<Bytes>& bytes) {
  Text out = texts::kRegBytesOpen;
  if (bytes) {
    for (std::size_t i = 0; i < bytes->size(); ++i) {
      if (i > 0) out += texts::kRegBytesSeparator;
      out += hexOfSignedByte((*bytes)[i]);
    }
  }
  out += texts::kRegBytesClose;
  return out;
}

Text RegValue::toString() const {
  Text out = Text(texts::kRegValueTextPrefix) + name_ + texts::kRegValueTextType +
             (type_ != nullptr ? type_->getText() : Text(texts::kRegValueTextNull)) +
             texts::kRegValueTextJoin;
  try {
    // If dataText throws, nothing has been appended yet, so the fallback continues the same
    // prefix.
    out += dataText();
  } catch (const RegException&) {
    out += bytesText(getByteData());
  }
  return out;
}

}  // namespace vexnor
