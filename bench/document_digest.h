// Digests of a document and of its layout, so that a change meant only to make something faster
// can show that it left the document and its layout alone.
#pragma once

#include <cstdint>

#include "foundation/text.h"

namespace vexnor {
class ElementReader;
}  // namespace vexnor

namespace vexnor::bench {

// FNV-1a over a document text. Ids are made from the clock as a score is imported: a run of
// twelve digits or more counts as one mark, so that runs of the program can be compared.
std::uint64_t textDigest(const Text& text);

// The measures the bars' layout gave: the bars', the cells' of the rows the row filter lists, and
// every event's.
std::uint64_t layoutDigest(const ElementReader& root);

}  // namespace vexnor::bench
