// The page areas of a document: one record of margins (and sub-areas) per paper size,
// in the order they were made or read, stored in the document as one text. Records are
// held by address, so a record handed out stays valid until the list is cleared or read
// again.
//
// Threads: the list has no lock; its owner guards it (the engine's model lock).
#pragma once

#include <memory>
#include <vector>

#include "foundation/text.h"
#include "layout/area_record.h"

namespace vexnor {

class ElementBuilder;

class AreaList {
 public:
  // The first record of the paper size; a new one with the default margins when none is.
  AreaRecord& getOrCreateArea(int widthMm, int heightMm);
  // Replaces the list by the records of the text; a record of fewer than seven fields, or
  // with a size or margin that does not read as a number, is skipped.
  void readText(TextView text);
  // Every record's text followed by the record separator; empty for an empty list.
  Text toText() const;
  // Keeps the ids of the rows, in order, with the record of the paper size; nothing when
  // a size is 0.
  void storeRowList(int widthMm, int heightMm, const ElementBuilder& rows);

  void clear() { records_.clear(); }
  int size() const { return static_cast<int>(records_.size()); }
  AreaRecord& at(int index) { return *records_.at(static_cast<std::size_t>(index)); }
  const AreaRecord& at(int index) const { return *records_.at(static_cast<std::size_t>(index)); }

  // Margins of a new record: 9.5 % of the width left and right, 6.7 % of the height top
  // and bottom, each rounded half up to a whole millimetre.
  static AreaRecord defaultRecord(int widthMm, int heightMm);

 private:
  std::vector<std::unique_ptr<AreaRecord>> records_;
};

// Orientation codes of a page size: 2 landscape (wider than high), else 1 portrait.
inline constexpr int kPortraitOrientation = 1;
inline constexpr int kLandscapeOrientation = 2;
int pageOrientation(int widthMm, int heightMm);

}  // namespace vexnor
