/*
 * Takes both arguments by value and moves them into the entry.
 */
#include "formats/gp6/gpx_entry.h"

#include <utility>

namespace vexnor {

GpxEntry::GpxEntry(Text name, std::vector<std::uint8_t> data)
    : name_(std::move(name)), data_(std::move(data)) {}

}  // namespace vexnor
