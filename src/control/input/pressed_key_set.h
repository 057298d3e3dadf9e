// The keys held down, by their unfolded numbers in press order, each at most once.
#pragma once

#include <algorithm>
#include <vector>

namespace vexnor {

class PressedKeySet {
 public:
  // Moves the key to the end when it was already held.
  void press(int keyCode) {
    remove(keyCode);
    keys_.push_back(keyCode);
  }
  // True when the key was held.
  bool remove(int keyCode) { return std::erase(keys_, keyCode) > 0; }
  const std::vector<int>& keys() const { return keys_; }

 private:
  std::vector<int> keys_;
};

}  // namespace vexnor
