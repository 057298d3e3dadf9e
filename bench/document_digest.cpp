#include "document_digest.h"

#include <bit>
#include <initializer_list>

#include "layout/element_painter.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/layout_node.h"

namespace vexnor::bench {
namespace {

class Digest {
 public:
  void add(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      hash_ = (hash_ ^ ((value >> (i * 8)) & 0xFF)) * 0x100000001b3ULL;
    }
  }
  void add(std::initializer_list<float> values) {
    for (const float value : values) add(std::bit_cast<std::uint32_t>(value));
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

void addNode(Digest& digest, const LayoutNode& node) {
  // The 0 and the second column width stand where an always-empty room and a copy of the column
  // width the events once held were summed, so that digests stay comparable.
  digest.add({node.width, node.headExtent, node.headExtent2, node.dotRoom, 0.0f, node.columnWidth,
              node.columnWidth, node.columnOffset});
  for (const auto& part : node.parts) {
    const BoxValue& box = part->bounds;
    digest.add({box.x1, box.y1, box.x2, box.y2});
  }
}

// The header node as its bar's layout left it. An implied one is made as a cell makes it
// when asked for, measured as its layout last measured it, so the digest reads the same
// whichever the cell holds.
void addHeader(Digest& digest, const ElementRecord& cell) {
  if (cell.headerNode) {
    addNode(digest, *cell.headerNode);
    return;
  }
  ElementRecord made;
  made.init(cell.model, cell.graphics);
  made.implied = cell.implied;
  addNode(digest, made.ensureHeaderNode());
}

}  // namespace

std::uint64_t textDigest(const Text& text) {
  constexpr std::size_t kIdDigits = 12;
  Digest digest;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t digits = 0;
    while (i + digits < text.size() && text[i + digits] >= u'0' && text[i + digits] <= u'9') ++digits;
    if (digits >= kIdDigits) {
      digest.add(u'#');
      i += digits;
    } else {
      digest.add(text[i]);
      ++i;
    }
  }
  return digest.value();
}

std::uint64_t layoutDigest(const ElementReader& root) {
  Digest digest;
  for (int b = 0; b < root.getPartCount(); ++b) {
    const ElementOps& bar = *root.getPart(b);
    digest.add(
        {bar.width, bar.leadGap, bar.contentWidth, bar.headExtent, bar.timeSignatureWidth, bar.tailGap});
    for (std::size_t row = 0; row < bar.cells.size(); ++row) {
      const ElementRecord* cell = bar.cells[row].get();
      // The layout sizes the cells of the rows the row filter lists; the others keep what they held.
      if (root.rows.isRowListed(static_cast<int>(row)))
        digest.add({cell->width, cell->height, cell->lowerHeight, cell->depth});
      addHeader(digest, *cell);
      for (const auto& event : cell->events) addNode(digest, *event);
    }
  }
  return digest.value();
}

}  // namespace vexnor::bench
