#include "platform/registry/registry_name_order.h"

#include <locale.h>

#include <algorithm>
#include <cwctype>

#include "foundation/unicode.h"

namespace vexnor {
namespace {

// The full Unicode case table of the C library, without touching the
// process's own locale; null when the C.UTF-8 locale is missing.
locale_t caseLocale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

char16_t RegistryNameOrder::upper(char16_t unit) {
  if (unit < 0x80) return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 32) : unit;
  if (unicode::isSurrogate(unit) || caseLocale() == nullptr) return unit;
  const wint_t mapped = towupper_l(unit, caseLocale());
  // A mapping out of the basic plane cannot stand for one unit.
  return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : unit;
}

int RegistryNameOrder::compare(TextView a, TextView b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = upper(a[i]);
    const char16_t y = upper(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool RegistryNameOrder::isWithin(TextView path, TextView prefix) {
  if (path.size() < prefix.size() || compare(path.substr(0, prefix.size()), prefix) != 0) return false;
  return path.size() == prefix.size() || prefix.empty() || path[prefix.size()] == u'\\';
}

}  // namespace vexnor
