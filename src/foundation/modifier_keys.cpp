#include "foundation/modifier_keys.h"

#include <array>

namespace vexnor {
namespace {

constexpr std::array<int, 4> kKeys = {ModifierKeys::kShift, ModifierKeys::kCtrl, ModifierKeys::kMeta,
                                      ModifierKeys::kAlt};

// Every code is a single decimal digit, so a text of codes needs no separator.
char16_t digitOf(int key) { return static_cast<char16_t>(u'0' + key); }

}  // namespace

ModifierKeys ModifierKeys::fromText(TextView text) {
  int codes = 0;
  for (char16_t c : text) {
    for (int key : kKeys) {
      if (c == digitOf(key)) codes |= key;
    }
  }
  return ModifierKeys(codes);
}

Text ModifierKeys::toText() const {
  Text out;
  for (int key : kKeys) {
    if (has(key)) out.push_back(digitOf(key));
  }
  return out;
}

}  // namespace vexnor
