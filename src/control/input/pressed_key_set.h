// The keys held down, by their unfolded numbers in press order, each at most once, with the
// modifiers held when each went down.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

namespace vexnor {

class PressedKeySet {
 public:
  // Moves the key to the end when it was already held.
  void press(int keyCode, int modifiers = 0) {
    remove(keyCode);
    keys_.push_back(keyCode);
    modifiers_.push_back(modifiers);
  }
  // True when the key was held.
  bool remove(int keyCode) {
    const auto found = std::find(keys_.begin(), keys_.end(), keyCode);
    if (found == keys_.end()) return false;
    modifiers_.erase(modifiers_.begin() + (found - keys_.begin()));
    keys_.erase(found);
    return true;
  }
  // The modifiers held when the key went down; none when it is not held.
  std::optional<int> modifiersAtPress(int keyCode) const {
    const auto found = std::find(keys_.begin(), keys_.end(), keyCode);
    if (found == keys_.end()) return std::nullopt;
    return modifiers_[static_cast<std::size_t>(found - keys_.begin())];
  }
  const std::vector<int>& keys() const { return keys_; }

 private:
  std::vector<int> keys_;
  std::vector<int> modifiers_;
};

}  // namespace vexnor
