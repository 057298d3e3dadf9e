// Which attributes the writers of document elements write, passed down from
// the writer of the outermost element to every record inside it.
#pragma once

#include <cstdint>

namespace vexnor::attributes {

enum class WrittenForm : std::uint8_t {
  // Values a missing attribute reads back as are left out: what the program writes.
  kShort,
  // Every attribute, in the form documents had before defaults were left out, so
  // that readers of such documents can be tried on them.
  kEvery,
};

}  // namespace vexnor::attributes
