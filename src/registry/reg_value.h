// One value of a key: its name, type and stored code, and its data in typed
// form as last read or written (the cache). Raw data, data size, comparison
// and hashing read the registry each time through the owner key; typed reads
// return the cache. The five kinds differ in the form of the cache and the
// types their typed operations accept; a typed operation on a value of
// another type throws RegException.
//
// Meant for one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/text.h"
#include "registry/reg_native_results.h"
#include "registry/reg_value_type.h"

namespace vexnor {

class RegKey;

class RegValue {
 public:
  using Bytes = std::vector<std::uint8_t>;

  virtual ~RegValue() = default;

  // Owner key, name without regard to case, type, data size, then the stored
  // bytes as signed numbers. A null other gives 1.
  int compareTo(const RegValue* other) const;
  bool equals(const RegValue* other) const { return other == this || compareTo(other) == 0; }
  // Over the case-folded name, so equal values hash equally.
  int hashCode() const;
  // Name, type and data; a typed read that does not fit shows the stored
  // bytes instead.
  Text toString() const;
  virtual std::shared_ptr<RegValue> clone() const = 0;

  // Read now: no bytes, or -1, when the key cannot be opened or the value is
  // not there.
  std::optional<Bytes> getByteData() const;
  int getDataSize() const;

  const std::shared_ptr<RegKey>& getKey() const { return key_; }
  const Text& getName() const { return name_; }
  const RegValueType* getType() const { return type_; }
  int getRawType() const { return code_; }

  // Re-reads type and data; throws RegException when the stored type does not
  // fit this kind of value. Returns the status (the value's own when it has
  // gone, and the object is unchanged then).
  int refresh();
  // Writes raw bytes under the value's code; the cache follows.
  int setByteData(const Bytes& bytes);
  // Writes the stored bytes under the new name, which the value takes; the
  // old entry stays. 87 for the same name in any letter case.
  int setName(TextView newName);
  // Rewrite the stored bytes with another type or code.
  int setType(const RegValueType& type);
  int setRawType(int code);

 protected:
  RegValue(std::shared_ptr<RegKey> key, Text name, const RegValueType* type, int code, RegTypedData data);
  RegValue(const RegValue&) = default;

  const RegTypedData& cache() const { return data_; }
  // The check every typed operation starts with.
  void requireType(std::initializer_list<const RegValueType*> accepted) const;
  // Writes typed data under the value's code; the cache follows on success.
  int writeTyped(const RegTypedData& data);
  // The data text of the typed read; may throw RegException.
  virtual Text dataText() const = 0;
  virtual bool acceptsCode(int code) const = 0;
  // The cache form of data read or written (expanded text for strings).
  virtual RegTypedData cacheForm(int /*code*/, RegTypedData data) const { return data; }

  static Text bytesText(const std::optional<Bytes>& bytes);
  // Stored size of exactly `size` bytes, or RegException.
  void requireStoredSize(int size) const;

 private:
  // Opens the owner key, runs `work` on the handle, closes; false when the
  // key could not be opened.
  template <typename Work>
  bool withKey(int access, Work work) const;

  Text name_;
  const RegValueType* type_;
  RegTypedData data_;
  std::shared_ptr<RegKey> key_;
  int code_;
};

}  // namespace vexnor
