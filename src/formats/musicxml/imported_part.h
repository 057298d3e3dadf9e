// The rows one staff of a foreign part becomes: the head row, three voice
// rows, the lyrics row (read only to make the verse rows) and the verse rows.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "formats/musicxml/imported_row.h"
#include "foundation/text.h"

namespace vexnor {

class ImportedPart {
 public:
  static constexpr int kVoiceRowCount = 3;

  // The rows of the part with that id; the member and text rows belong to
  // the head row.
  ImportedPart(TextView partId, TextView noteFont, float noteSize, TextView textFont, float textSize);

  // Marks the measures that hold only rests, resolves the spans, makes the
  // verse rows from the lyrics and marks where the voice rows start and stop
  // holding content.
  void finish(int keyOffset);

  // The rows in document order: head row, voice rows, verse rows. The part
  // gives them up.
  std::vector<std::unique_ptr<ImportedRow>> takeRows();

  std::unique_ptr<ImportedRow> mainRow;
  std::array<std::unique_ptr<ImportedRow>, kVoiceRowCount> voiceRows;
  std::unique_ptr<ImportedRow> lyricsRow;
  std::vector<std::unique_ptr<ImportedRow>> verseRows;

 private:
  void markOnlyRests();
  void makeVerseRows();
  void markVoiceRegions();
  bool voicesHoldContent(std::size_t measure) const;

  Text textFont_;
  float textSize_;
};

}  // namespace vexnor
