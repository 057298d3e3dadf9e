// A document body as the document loader walks it: the text-block section,
// the row section and then the bars, under one root element, each record
// read by its own reader. The round-trip and hostile-input tests and the
// document XML fuzzer read and write documents through it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/text.h"
#include "model/document_body_text.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/text_block_list.h"

namespace vexnor {
class CommonUtil;
class GraphicsHub;
}  // namespace vexnor

namespace vexnor::test_support {

class DocumentBody {
 public:
  // Limits a reading stops at (a fuzzed text of a few rows and many bar tags
  // would otherwise ask for millions of cells).
  using Limits = DocumentBodyText::Limits;

  DocumentBody(CommonUtil& state, GraphicsHub& hub);
  ~DocumentBody();
  DocumentBody(const DocumentBody&) = delete;
  DocumentBody& operator=(const DocumentBody&) = delete;

  // A new row of the type, with a cell in every bar; a member row (type 1 or
  // 3) joins the last head row. Its index.
  int appendRow(int type);
  // A new bar on the time signature with a cell per row.
  ElementOps& appendBar(TextView timeSignature);

  // The root element holding the block section, the row section and the bars.
  Text write(attributes::WrittenForm form = attributes::WrittenForm::kShort) const;
  // Empties the document, then reads the sections of the text in order.
  void read(TextView text, TextView version, Limits limits);
  void read(TextView text, TextView version) { read(text, version, Limits{}); }
  void clear();

  // The events and the parts of all cells, header nodes included.
  std::size_t eventCount() const;
  std::size_t partCount() const;

  TextBlockList blocks;
  ElementBuilder rows;
  ElementReader root;

 private:
  CommonUtil& state_;
  GraphicsHub& hub_;
  std::int64_t lastHeadId_ = 0;
};

// A document of four rows (staff, numbered with a member row, tablature), the
// default text blocks and the bars (50 by default) with key and time changes,
// groups, events of several lengths, parts with connector items and spans
// (tuplet brackets, slurs across bar lines, text spans).
void fillSampleDocument(DocumentBody& body, int barCount = 50);

}  // namespace vexnor::test_support
