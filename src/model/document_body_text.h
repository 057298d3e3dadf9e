// The body of a document as text: the text-block section, the row section and
// then the bars, under the document's root element, each record written and
// read by its own writer and reader. Other children of the root (the header)
// are left to their own readers.
#pragma once

#include <cstddef>
#include <limits>

#include "foundation/text.h"
#include "model/written_form.h"

namespace vexnor {

class CommonUtil;
class ElementBuilder;
class ElementReader;
class GraphicsHub;
class TextBlockList;
class XmlNode;
class XmlRootElement;

class DocumentBodyText {
 public:
  // Limits a reading stops at, none by default: a document is read whole, and
  // whoever reads outside text bounds its size before (the document loader
  // refuses a grid of too many cells). A fuzzer keeps its runs short with them.
  struct Limits {
    std::size_t rows = std::numeric_limits<std::size_t>::max();
    std::size_t bars = std::numeric_limits<std::size_t>::max();
  };

  DocumentBodyText(TextBlockList& blocks, ElementBuilder& rows, ElementReader& root)
      : blocks_(blocks), rows_(rows), root_(root) {}

  // The root element holding the block section, the row section and the bars.
  static Text write(const TextBlockList& blocks, const ElementBuilder& rows, const ElementReader& root,
                    attributes::WrittenForm form = attributes::WrittenForm::kShort);
  Text write(attributes::WrittenForm form = attributes::WrittenForm::kShort) const {
    return write(blocks_, rows_, root_, form);
  }
  // Reads the sections of the text in order into the (empty) document; rows
  // and bars beyond the limits are left unread.
  void read(TextView text, TextView version, CommonUtil& state, GraphicsHub& hub, Limits limits) const;
  // The same from the cursor of the document's root element on, which moves
  // past what is read: sections that stand before the cursor are not found.
  void read(XmlNode& document, TextView version, CommonUtil& state, GraphicsHub& hub, Limits limits) const;
  // The same from a root element held as its stored text, each child decoded as it is reached.
  void read(XmlRootElement& document, TextView version, CommonUtil& state, GraphicsHub& hub,
            Limits limits) const;

 private:
  template <typename Root>
  void readSections(Root& document, TextView version, CommonUtil& state, GraphicsHub& hub,
                    Limits limits) const;

  TextBlockList& blocks_;
  ElementBuilder& rows_;
  ElementReader& root_;
};

}  // namespace vexnor
