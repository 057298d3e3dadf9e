/*
 * Holds one staff of a part as rows and finishes them once their measures are read. Measures with
 * the same index belong together in the head, voice and lyrics rows, and the loops here rely on
 * that. finish works on the filled rows, turning the lyrics row into one row per verse, and
 * takeRows then moves the result out, so finish has to come first.
 */
#include "formats/musicxml/imported_part.h"

#include <algorithm>

#include "formats/musicxml/score_xml_texts.h"
#include "foundation/text_helpers.h"

namespace vexnor {

namespace t = score_xml_texts;

namespace {

// Both index NoteRecord::spanSlots and must stay below kSpanSlotCount.
constexpr int kRegionStartSlot = 2;
constexpr int kRegionEndSlot = 3;

// Covers the space, tabs and line breaks, but not a no-break space, which lies above U+0020.
bool isBlankOrControl(char16_t c) { return c <= u' '; }

// A text of blanks alone ends with from equal to to and gives an empty result.
Text trimmed(TextView text) {
  std::size_t from = 0;
  std::size_t to = text.size();
  while (from < to && isBlankOrControl(text[from])) ++from;
  while (to > from && isBlankOrControl(text[to - 1])) --to;
  return Text(text.substr(from, to - from));
}

}  // namespace

ImportedPart::ImportedPart(TextView partId, TextView noteFont, float noteSize, TextView textFont,
                           float textSize)
    : mainRow(std::make_unique<ImportedRow>(ImportedRow::kHeadKind, partId, noteFont, noteSize)),
      lyricsRow(std::make_unique<ImportedRow>(ImportedRow::kTextKind, partId, textFont, textSize)),
      textFont_(textFont),
      textSize_(textSize) {
  // The head row's id exists by now, since mainRow is declared, and so built, before the other
  // rows.
  for (auto& row : voiceRows) {
    row = std::make_unique<ImportedRow>(ImportedRow::kVoiceKind, partId, noteFont, noteSize);
    row->groupId = mainRow->id;
  }
  lyricsRow->groupId = mainRow->id;
}

// Meant for one call per part: a second one would append the verse rows again.
void ImportedPart::finish(int keyOffset) {
  markOnlyRests();
  mainRow->spans.resolve(keyOffset, mainRow->size, mainRow->font);
  for (auto& row : voiceRows) row->spans.resolve(keyOffset, row->size, row->font);
  makeVerseRows();
  markVoiceRegions();
}

std::vector<std::unique_ptr<ImportedRow>> ImportedPart::takeRows() {
  std::vector<std::unique_ptr<ImportedRow>> rows;
  rows.push_back(std::move(mainRow));
  for (auto& row : voiceRows) rows.push_back(std::move(row));
  for (auto& row : verseRows) rows.push_back(std::move(row));
  verseRows.clear();
  return rows;
}

// Voice rows go first because the head row's flag is made from theirs. A head measure counts only
// if all three voices have that measure and it holds only rests.
void ImportedPart::markOnlyRests() {
  for (auto& row : voiceRows) {
    for (MeasureRecord& measure : row->measures) measure.onlyRests = measure.holdsOnlyRests();
  }
  for (std::size_t m = 0; m < mainRow->measures.size(); ++m) {
    MeasureRecord& measure = mainRow->measures[m];
    measure.onlyRests =
        measure.holdsOnlyRests() && std::all_of(voiceRows.begin(), voiceRows.end(), [m](const auto& row) {
          return m < row->measures.size() && row->measures[m].onlyRests;
        });
  }
}

// The event with the most verse slots sets the row count: events with 1 and 3 slots give three
// rows.
void ImportedPart::makeVerseRows() {
  std::size_t verseCount = 0;
  for (const MeasureRecord& measure : lyricsRow->measures) {
    for (const auto& event : measure.events) verseCount = std::max(verseCount, event->verses.size());
  }
  for (std::size_t verse = 0; verse < verseCount; ++verse) {
    auto row = std::make_unique<ImportedRow>(ImportedRow::kTextKind, mainRow->partId, textFont_, textSize_);
    row->groupId = mainRow->id;
    for (const MeasureRecord& lyrics : lyricsRow->measures) {
      MeasureRecord& measure = row->measures.emplace_back();
      measure.timeSignature = lyrics.timeSignature;
      measure.wholeMeasureRest = lyrics.wholeMeasureRest;
      // Every verse row repeats every lyrics event with its timing, so a verse without a syllable
      // there gets the placeholder text instead of a gap.
      for (const auto& event : lyrics.events) {
        Text text = verse < event->verses.size() ? trimmed(event->verses[verse]) : Text();
        if (text.empty()) text = t::kEmptyVerseText;
        measure.append(std::make_unique<ImportedEvent>(event->timing, text, 0, 0, 0, textSize_, textFont_));
      }
    }
    verseRows.push_back(std::move(row));
  }
}

bool ImportedPart::voicesHoldContent(std::size_t measure) const {
  return std::any_of(voiceRows.begin(), voiceRows.end(), [measure](const auto& row) {
    return measure < row->measures.size() && !row->measures[measure].markedEmpty;
  });
}

// With voice content in measures 2 and 3 only, the start goes on the first event of measure 2 and
// the end, found at measure 4, on the last event of measure 3.
void ImportedPart::markVoiceRegions() {
  bool before = false;
  for (std::size_t m = 0; m < mainRow->measures.size(); ++m) {
    const bool now = voicesHoldContent(m);
    if (now && !before) {
      MeasureRecord& measure = mainRow->measures[m];
      NoteRecord* main = measure.events.empty() ? nullptr : measure.events.front()->mainPart();
      if (main != nullptr) main->spanSlots[kRegionStartSlot].push_back({Text(t::kVoiceRegionStart)});
    } else if (!now && before) {
      MeasureRecord& previous = mainRow->measures[m - 1];
      NoteRecord* main = previous.events.empty() ? nullptr : previous.events.back()->mainPart();
      if (main != nullptr) main->spanSlots[kRegionEndSlot].push_back({Text(t::kVoiceRegionEnd)});
    }
    before = now;
  }
}

}  // namespace vexnor
