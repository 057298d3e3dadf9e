// One file of a Guitar Pro 6 container: its name and exactly its bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

class GpxEntry {
 public:
  GpxEntry(Text name, std::vector<std::uint8_t> data);

  const Text& getName() const { return name_; }
  const std::vector<std::uint8_t>& getData() const { return data_; }

 private:
  Text name_;
  std::vector<std::uint8_t> data_;
};

}  // namespace vexnor
