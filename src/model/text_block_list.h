// The document's free text blocks in page order: titles, headers and the
// other texts placed on the page rather than in the grid. The list creates
// its blocks from settings texts, keeps the two page-number blocks found by
// name, hit-tests blocks under the pointer, reads a block from its element
// and writes all blocks as the document's block section.
//
// The engine owns one list; the score-XML importer keeps its own while it
// converts a file. Changed on the engine thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "foundation/text.h"
#include "layout/text_block.h"
#include "model/position_record.h"
#include "model/written_form.h"

namespace vexnor {

class CommonUtil;
class DocumentSettings;
class GraphicsHub;
class XmlNode;

class TextBlockList {
 public:
  // Insert positions.
  static constexpr int kAppend = -4;
  static constexpr int kFront = -2;

  // Empty, with no special blocks; the owner then calls setContext.
  TextBlockList() = default;
  TextBlockList(const TextBlockList&) = delete;
  TextBlockList& operator=(const TextBlockList&) = delete;

  // Sets the state and drawing context handed to new blocks; the page-number
  // blocks carry the id of the state's document settings when they are made.
  void setContext(CommonUtil* appState, GraphicsHub* hub);

  // The twelve default blocks at the front, then the page-number blocks.
  void createDefaultBlocks();
  // A new block with the name and settings text. A negative position becomes
  // 0; otherwise the after flag 1 adds 1; the result is lowered to the block
  // count. Returns the position used.
  int insertBlock(int position, int afterFlag, TextView name, TextView settings);
  // A block without a name and with the default settings: kAppend appends,
  // kFront inserts first, other positions are clamped to the list.
  int insertDefaultBlock(int position);

  // TextBlock::applyAttributes on the block; nothing for a negative index.
  // False when the index is past the end or a value did not read.
  bool applyToBlock(int index, TextView text);
  // TextBlock::fillValues of the block when the index is in range.
  void getBlockValues(int index, TextView names, std::span<Text> out) const;

  // The first block with the name; none for the empty and the reserved name.
  TextBlock* findByName(TextView name) const;
  // The last block anchored to the id; -1 for a negative id or none.
  int findBlockIndex(std::int64_t anchorId) const;
  // findBlockIndex, filling out from that block only when the index is above 0.
  int fillBlockValuesAt(std::int64_t anchorId, TextView names, std::span<Text> out) const;
  // The block at the position's text-block level, or none.
  TextBlock* blockAt(const PositionRecord& position) const;
  // The first block whose box does not carry the set mark and holds the
  // point, addressed by a new position; none when no block qualifies.
  std::optional<PositionRecord> hitTest(float x, float y) const;

  // Finds the page-number blocks again by name, creating a missing one after
  // the last named block.
  void indexSpecialBlocks();

  // Reads a block element into the block at the index: texts of 3 characters
  // or fewer and indexes out of range are ignored.
  void loadBlockFromText(int index, TextView elementText, TextView version);
  // Reads the eleven attributes of the block element into the block at the
  // index (none when negative). False when the index is past the end or a
  // value did not read (reported; the rest still applies).
  bool readBlockXml(int index, const XmlNode& node, TextView version);

  // Removes the block at the index; nothing for an index out of range. A
  // removed page-number block is no longer known as one.
  void removeBlock(int index);
  // Drops every block; the special indexes keep their values.
  void clearBlocks();
  // The block section: every block's element on a line of its own.
  Text toText(attributes::WrittenForm form = attributes::WrittenForm::kShort) const;

  int size() const { return static_cast<int>(blocks_.size()); }
  // The drawing context new blocks get; rows measure their names on it.
  GraphicsHub* context() const { return context_; }
  TextBlock* at(int index) const;

  TextBlock* firstSpecial() const { return firstSpecial_; }
  TextBlock* secondSpecial() const { return secondSpecial_; }
  int firstSpecialIndex() const { return firstSpecialIndex_; }
  int secondSpecialIndex() const { return secondSpecialIndex_; }

 private:
  // Made, attached, named and given its settings and values; inserted at
  // position (already in range).
  void insertNewBlock(int position, TextView name, TextView settings);
  // Inserts a missing page-number block after position; the position used.
  int insertSpecialBlock(int afterPosition, TextView name, TextView suffix);

  CommonUtil* model_ = nullptr;
  std::vector<std::unique_ptr<TextBlock>> blocks_;
  GraphicsHub* context_ = nullptr;
  TextBlock* firstSpecial_ = nullptr;
  TextBlock* secondSpecial_ = nullptr;
  int firstSpecialIndex_ = -1;
  int secondSpecialIndex_ = -1;
};

}  // namespace vexnor
