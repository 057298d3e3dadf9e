// The modifier keys held during a key or pointer event, numbered as the key
// bindings number them (1 Shift, 2 Ctrl, 4 Meta, 8 Alt). The window writes the
// keys of each pointer drag as a modifier text with toText, and whoever reads
// that text takes it apart with fromText: one pair, so the readers never guess
// at the writer's spelling.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class ModifierKeys {
 public:
  static constexpr int kShift = 1;
  static constexpr int kCtrl = 2;
  static constexpr int kMeta = 4;
  static constexpr int kAlt = 8;
  static constexpr int kAllKeys = kShift | kCtrl | kMeta | kAlt;

  ModifierKeys() = default;

  // From the sum of the codes, as the key bindings store it; bits of no key are dropped.
  static ModifierKeys fromCodes(int sum) { return ModifierKeys(sum & kAllKeys); }
  // Reads a modifier text: every character that is the decimal digit of a key's code holds
  // that key; any other character is ignored.
  static ModifierKeys fromText(TextView text);
  // The decimal digit of each held key in ascending order of the codes: Shift and Alt give
  // "18", no key the empty text.
  Text toText() const;

  bool has(int key) const { return (codes_ & key) == key && key != 0; }
  int codes() const { return codes_; }
  bool empty() const { return codes_ == 0; }
  bool operator==(const ModifierKeys&) const = default;

 private:
  explicit ModifierKeys(int codes) : codes_(codes) {}

  int codes_ = 0;
};

}  // namespace vexnor
