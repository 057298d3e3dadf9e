/*
 * Gives typed access to values held as bytes, choosing between the cache and the store by the raw
 * type code. Reads and writes make the same type check first and split on the same codes.
 */
#include "registry/reg_binary_value.h"

#include "registry/reg_exception.h"
#include "registry/reg_texts.h"

namespace vexnor {
namespace {

// These are the codes of the six types that requireBinaryType lists; a change to one list needs
// the same change in the other.
bool isBinaryCode(int code) {
  return code == 0 || code == 3 || code == 6 || code == 8 || code == 9 || code == 10;
}

}  // namespace

bool RegBinaryValue::acceptsCode(int code) const { return isBinaryCode(code); }

void RegBinaryValue::requireBinaryType() const {
  // A code outside the known types has no type, and reads as bytes too.
  if (getType() == nullptr) return;
  requireType({&RegValueType::NONE, &RegValueType::BINARY, &RegValueType::LINK, &RegValueType::RESOURCE_LIST,
               &RegValueType::FULL_RESOURCE_DESCRIPTOR, &RegValueType::RESOURCE_REQUIREMENTS_LIST});
}

std::optional<RegValue::Bytes> RegBinaryValue::getData() const {
  requireBinaryType();
  if (!isBinaryCode(getRawType())) return getByteData();
  // A cache that holds another alternative gives no data instead of throwing.
  const Bytes* bytes = std::get_if<Bytes>(&cache());
  return bytes != nullptr ? std::optional<Bytes>(*bytes) : std::nullopt;
}

int RegBinaryValue::setData(const Bytes& data) {
  requireBinaryType();
  if (!isBinaryCode(getRawType())) return setByteData(data);
  return writeTyped(data);
}

}  // namespace vexnor
