// The short plain integers nearly every number text of a document is, read without the checks
// the general reading makes for other scripts' digits and for overflow.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <type_traits>

#include "foundation/text.h"

namespace vexnor::numbers {

enum class PlusSign { kRefused, kAccepted };

// The value of an optional sign and one to `digits10` ASCII digits (too few to overflow the
// type), nothing else. No value for any other text: the general reading decides it, and gives
// the same value for every text read here.
template <typename Int>
inline std::optional<Int> plainInteger(TextView text, PlusSign plus) {
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  bool negative = false;
  if (p != end && (*p == u'-' || (plus == PlusSign::kAccepted && *p == u'+'))) {
    negative = *p == u'-';
    ++p;
  }
  const auto digits = static_cast<std::size_t>(end - p);
  if (digits == 0 || digits > static_cast<std::size_t>(std::numeric_limits<Int>::digits10))
    return std::nullopt;
  std::make_unsigned_t<Int> value = 0;
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned>(*p) - u'0';
    if (digit > 9) return std::nullopt;
    value = static_cast<std::make_unsigned_t<Int>>(value * 10 + digit);
  }
  const auto magnitude = static_cast<Int>(value);
  return negative ? static_cast<Int>(-magnitude) : magnitude;
}

}  // namespace vexnor::numbers
