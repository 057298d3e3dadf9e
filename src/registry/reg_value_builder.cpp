/*
 * Picks the value class by type code and moves the data out of the record into it. Data whose form
 * does not match the code is no error: texts, lists and bytes become empty, numbers become absent.
 * The record overload filters out failed reads and then calls the other one.
 */
#include "registry/reg_value_builder.h"

#include "registry/reg_binary_value.h"
#include "registry/reg_dword_value.h"
#include "registry/reg_key.h"
#include "registry/reg_multi_string_value.h"
#include "registry/reg_qword_value.h"
#include "registry/reg_string_value.h"

namespace vexnor {
namespace {

template <typename T>
T take(RegTypedData& data) {
  T* held = std::get_if<T>(&data);
  return held != nullptr ? std::move(*held) : T();
}

}  // namespace

std::shared_ptr<RegValue> RegValueBuilder::build(const std::shared_ptr<RegKey>& key, TextView name, int code,
                                                 RegTypedData data) {
  // The cases for 1, 2, 4, 5, 7 and 11 dereference this pointer, so fromCode must know those
  // codes; the default case alone handles null.
  const RegValueType* type = RegValueType::fromCode(code);
  const Text valueName(name);
  switch (code) {
    case 1:
    case 2: {
      Text text = take<Text>(data);
      // The object receives the expanded text; code 1 is left as stored even while the switch is
      // on.
      if (code == 2 && RegKey::getExpandStrings()) text = RegKey::expandString(text);
      return std::make_shared<RegStringValue>(key, valueName, *type, std::move(text));
    }
    case 4:
    case 5: {
      const std::int32_t* number = std::get_if<std::int32_t>(&data);
      // An absent number stays distinct from a stored 0.
      return std::make_shared<RegDwordValue>(key, valueName, *type,
                                             number ? std::optional<std::int32_t>(*number) : std::nullopt);
    }
    case 7:
      return std::make_shared<RegMultiStringValue>(key, valueName, *type, take<std::vector<Text>>(data));
    case 11: {
      const std::int64_t* number = std::get_if<std::int64_t>(&data);
      return std::make_shared<RegQwordValue>(key, valueName, *type,
                                             number ? std::optional<std::int64_t>(*number) : std::nullopt);
    }
    default:
      if (type == nullptr)
        return std::make_shared<RegBinaryValue>(key, valueName, code, take<std::vector<std::uint8_t>>(data));
      return std::make_shared<RegBinaryValue>(key, valueName, *type, take<std::vector<std::uint8_t>>(data));
  }
}

std::shared_ptr<RegValue> RegValueBuilder::build(const std::shared_ptr<RegKey>& key, TextView name,
                                                 RegValueRecord record) {
  if (record.status != 0 || !record.type) return nullptr;
  return build(key, name, *record.type, std::move(record.data));
}

}  // namespace vexnor
