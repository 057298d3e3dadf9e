/*
 * Keeps the document's text blocks in order and owns them. The insert methods settle a position
 * and build the block through insertNewBlock; lookups go by index, name, anchor or point; and XML
 * attributes are read into blocks that already exist, while toText writes them all out. Two blocks
 * with special names are also remembered by pointer and index, which indexSpecialBlocks sets and
 * removeBlock keeps in step. setContext must come before any insertion, because a block is
 * attached to the context held at that moment.
 */
#include "model/text_block_list.h"

#include <algorithm>
#include <string>

#include "foundation/common_util.h"
#include "foundation/diagnostics.h"
#include "foundation/numbers.h"
#include "model/document_settings.h"
#include "model/model_texts.h"
#include "model/xml_node.h"

namespace vexnor {

void TextBlockList::setContext(CommonUtil* appState, GraphicsHub* hub) {
  model_ = appState;
  context_ = hub;
}

// ---- Making blocks ---------------------------------------------------------

void TextBlockList::insertNewBlock(int position, TextView name, TextView settings) {
  // The position must already lie within 0 to size(), as the callers ensure. The block is attached
  // before its settings are applied, and the defaults come after them. A setting that does not
  // read is reported, but the block is still inserted.
  auto block = std::make_unique<TextBlock>();
  block->attach(model_, context_);
  block->name = name;
  if (!block->applyAttributes(settings)) {
    diagnostics::report("text block list: a value of the settings of block \"" + toUtf8(name) +
                        "\" did not read");
  }
  block->applyDefaultSettings();
  blocks_.insert(blocks_.begin() + position, std::move(block));
}

int TextBlockList::insertBlock(int position, int afterFlag, TextView name, TextView settings) {
  // A negative position means the front whatever the flag says, so -1 with afterFlag 1 gives 0,
  // not a place after some block.
  if (position < 0) {
    position = 0;
  } else if (afterFlag == 1) {
    position = position + 1;
  }
  position = std::min(position, size());
  insertNewBlock(position, name, settings);
  return position;
}

int TextBlockList::insertDefaultBlock(int position) {
  // The two named positions are tested before the clamp, which would otherwise turn them into
  // ordinary indexes.
  if (position == kAppend) {
    position = size();
  } else if (position == kFront) {
    position = 0;
  } else {
    position = std::clamp(position, 0, size());
  }
  insertNewBlock(position, TextView(), texts::kDefaultBlockSettings);
  return position;
}

void TextBlockList::createDefaultBlocks() {
  // Starting at -1 puts the first default block at 0; each returned position then places the next
  // one right behind it, so the defaults keep their table order ahead of any blocks already there.
  int position = -1;
  for (const texts::DefaultBlockText& entry : texts::kDefaultBlocks) {
    Text settings(entry.prefix);
    settings.append(numbers::formatFloat(CommonUtil::pointsToUnits(entry.points)));
    settings.append(entry.suffix);
    position = insertBlock(position, 1, entry.name, settings);
  }
  indexSpecialBlocks();
}

int TextBlockList::insertSpecialBlock(int afterPosition, TextView name, TextView suffix) {
  // The state's document settings are looked up now, not when the context was set: the program
  // makes its engine, and so this list, before it attaches its settings to the state. A block
  // anchored to 0 would be laid out as a header row showing its raw placeholder.
  const DocumentSettings* documentSettings = model_ != nullptr ? model_->documentSettings : nullptr;
  const std::int64_t documentId = documentSettings != nullptr ? documentSettings->documentId : 0;
  Text settings(texts::kBlockPrefixA);
  settings.append(texts::kSpecialBlockSize).append(suffix).append(numbers::formatInt(documentId));
  // The cap matters for an empty list, where indexSpecialBlocks passes 0: min(0 + 1, 0) puts the
  // block at 0.
  const int position = std::min(afterPosition + 1, size());
  insertNewBlock(position, name, settings);
  return position;
}

// Makes sure both special blocks exist, then records where they are. Missing ones are inserted
// before the final scan, so the recorded indexes already account for the shifts those insertions
// cause.
void TextBlockList::indexSpecialBlocks() {
  firstSpecial_ = nullptr;
  secondSpecial_ = nullptr;
  int lastNamed = 0;
  for (int i = 0; i < size(); ++i) {
    const TextBlock& block = *blocks_[static_cast<std::size_t>(i)];
    // With named blocks at 0 and 2, a missing first special block goes to 3 and a missing second
    // one to 4, behind the first. Unnamed blocks after the last named one are pushed back.
    if (!block.name.empty()) lastNamed = i;
  }
  const auto findSpecial = [this](TextView name) {
    TextBlock* found = nullptr;
    for (const auto& block : blocks_) {
      if (block->name == name) found = block.get();
    }
    return found;
  };
  if (findSpecial(texts::kFirstSpecialBlockName) == nullptr) {
    lastNamed = insertSpecialBlock(lastNamed, texts::kFirstSpecialBlockName, texts::kFirstSpecialSuffix);
  }
  if (findSpecial(texts::kSecondSpecialBlockName) == nullptr) {
    insertSpecialBlock(lastNamed, texts::kSecondSpecialBlockName, texts::kSecondSpecialSuffix);
  }
  // A later match replaces an earlier one.
  for (int i = 0; i < size(); ++i) {
    TextBlock* block = blocks_[static_cast<std::size_t>(i)].get();
    if (block->name == texts::kFirstSpecialBlockName) {
      firstSpecial_ = block;
      firstSpecialIndex_ = i;
    } else if (block->name == texts::kSecondSpecialBlockName) {
      secondSpecial_ = block;
      secondSpecialIndex_ = i;
    }
  }
}

// ---- Access ----------------------------------------------------------------

TextBlock* TextBlockList::at(int index) const {
  if (index < 0 || index >= size()) return nullptr;
  return blocks_[static_cast<std::size_t>(index)].get();
}

bool TextBlockList::applyToBlock(int index, TextView text) {
  // A negative index means no block is addressed and counts as success; an index past the end is a
  // failure.
  if (index < 0) return true;
  TextBlock* block = at(index);
  if (block == nullptr) return false;
  return block->applyAttributes(text);
}

void TextBlockList::getBlockValues(int index, TextView names, std::span<Text> out) const {
  if (const TextBlock* block = at(index)) block->fillValues(names, out);
}

TextBlock* TextBlockList::findByName(TextView name) const {
  // Unnamed blocks and the reserved name can never be found this way. Among blocks sharing a name
  // the first wins, whereas indexSpecialBlocks keeps the last.
  if (name.empty() || name == texts::kReservedBlockName) return nullptr;
  for (const auto& block : blocks_) {
    if (block->name == name) return block.get();
  }
  return nullptr;
}

int TextBlockList::findBlockIndex(std::int64_t anchorId) const {
  if (anchorId < 0) return -1;
  // Searches from the end, so the last of several blocks with the same anchor is the one found.
  for (int i = size() - 1; i >= 0; --i) {
    if (blocks_[static_cast<std::size_t>(i)]->anchorId == anchorId) return i;
  }
  return -1;
}

int TextBlockList::fillBlockValuesAt(std::int64_t anchorId, TextView names, std::span<Text> out) const {
  const int index = findBlockIndex(anchorId);
  if (index > 0) getBlockValues(index, names, out);
  return index;
}

TextBlock* TextBlockList::blockAt(const PositionRecord& position) const {
  return at(position.textBlockIndex);
}

std::optional<PositionRecord> TextBlockList::hitTest(float x, float y) const {
  // Where boxes overlap, the block earliest in the list takes the hit. Only the text block level
  // of the result is filled in, which is what blockAt reads back.
  for (int i = 0; i < size(); ++i) {
    const BoxValue& box = blocks_[static_cast<std::size_t>(i)]->box;
    if (!box.isSet && box.hitTest(x, y)) {
      PositionRecord hit;
      hit.textBlockIndex = i;
      return hit;
    }
  }
  return std::nullopt;
}

// ---- Document text ---------------------------------------------------------

void TextBlockList::loadBlockFromText(int index, TextView elementText, TextView version) {
  // Texts of three characters or fewer are skipped without parsing, and the block keeps its
  // values.
  if (index < 0 || index >= size() || elementText.size() <= 3) return;
  readBlockXml(index, XmlNode(elementText, texts::kBlockTag), version);
}

bool TextBlockList::readBlockXml(int index, const XmlNode& node, TextView version) {
  if (index < 0) return true;
  TextBlock* block = at(index);
  if (block == nullptr) return false;
  // An attribute that does not read does not stop the others: each is reported by its key, and the
  // result is false if there was at least one.
  const std::vector<Text> unread = block->readAttributes(node, version);
  for (const Text& key : unread) {
    diagnostics::report("text block list: attribute " + toUtf8(key) + " of block " + std::to_string(index) +
                        " did not read");
  }
  return unread.empty();
}

void TextBlockList::removeBlock(int index) {
  if (index < 0 || index >= size()) return;
  const TextBlock* removed = blocks_[static_cast<std::size_t>(index)].get();
  // Runs before the erase, while the removed block still exists to compare with. A special block
  // at 5 moves to 4 when block 2 goes; removing the special block itself leaves null and -1.
  const auto follow = [removed, index](TextBlock*& special, int& specialIndex) {
    if (special == removed) {
      special = nullptr;
      specialIndex = -1;
    } else if (specialIndex > index) {
      --specialIndex;
    }
  };
  follow(firstSpecial_, firstSpecialIndex_);
  follow(secondSpecial_, secondSpecialIndex_);
  blocks_.erase(blocks_.begin() + index);
}

void TextBlockList::clearBlocks() {
  // These point into blocks the list owns and would dangle once it is emptied.
  firstSpecial_ = nullptr;
  secondSpecial_ = nullptr;
  blocks_.clear();
}

Text TextBlockList::toText(attributes::WrittenForm form) const {
  Text text(texts::kBlockSectionOpening);
  // List order is the written order, and an empty list still gives the opening and closing of the
  // section.
  for (const auto& block : blocks_) {
    text.append(block->toAttributeText(form)).append(texts::kBlockLineEnd);
  }
  text.append(texts::kBlockSectionClosing);
  return text;
}

}  // namespace vexnor
