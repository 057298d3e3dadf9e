// A two-dimensional code as a grid of modules, row by row: true for a dark module.
#pragma once

#include <cstddef>
#include <vector>

namespace vexnor {

class ModuleMatrix {
 public:
  ModuleMatrix() = default;
  // All light; sizes below 0 count as 0.
  ModuleMatrix(int width, int height)
      : width_(width < 0 ? 0 : width),
        height_(height < 0 ? 0 : height),
        dark_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), false) {}

  int width() const { return width_; }
  int height() const { return height_; }
  // False outside the matrix.
  bool isDark(int row, int column) const {
    if (row < 0 || row >= height_ || column < 0 || column >= width_) return false;
    return dark_[index(row, column)];
  }
  void setDark(int row, int column, bool dark) {
    if (row < 0 || row >= height_ || column < 0 || column >= width_) return;
    dark_[index(row, column)] = dark;
  }

 private:
  std::size_t index(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(column);
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<bool> dark_;
};

}  // namespace vexnor
