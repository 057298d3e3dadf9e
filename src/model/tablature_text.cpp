/*
 * Reads the two compact texts of a tablature row. A tuning text goes name by name through a note
 * name list and a degree list to become one pitch number per string; a fret text is cut into
 * words, each split into its fret part and what follows it. The two parsers share no state and
 * write only to the caller's arrays.
 */
#include "model/tablature_text.h"

#include <algorithm>
#include <vector>

#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

constexpr std::size_t kShortestTuning = 6;
constexpr std::size_t kShortestFretText = 6;
constexpr int kDegreesPerOctave = 7;
constexpr int kLowestOctave = -2;
constexpr int kSemitonesPerOctave = 12;
constexpr char16_t kFretSeparator = u' ';

// Index of the text in the list, or 0 when it is not there.
int indexIn(const std::vector<Text>& list, TextView text) {
  // An unknown text gives the same 0 as the first entry, so a caller cannot tell the two apart.
  const auto found = std::ranges::find(list, text);
  return found == list.end() ? 0 : static_cast<int>(found - list.begin());
}

bool isFretCharacter(char16_t c) { return (c >= u'0' && c <= u'9') || c == texts::kFretMutedMark; }

}  // namespace

TablatureText::TablatureText(TextView name, TextView value) : entryName(name), entryValue(value) {}

void TablatureText::parseTuning(TextView tuning, std::array<int, kStringCount>& pitches) {
  if (tuning.size() < kShortestTuning) tuning = texts::kDefaultTuning;
  static const std::vector<Text> noteNames = TextHelpers::split(texts::kNoteNames, texts::kNoteNameSeparator);
  static const std::vector<Text> degrees =
      TextHelpers::split(texts::kTuningDegreeList, texts::kPropertyItemSeparator);
  const std::vector<Text> items = TextHelpers::split(tuning, texts::kTuningItemSeparator);

  for (int string = 0; string < kStringCount; ++string) {
    Text degree;
    int octave = 0;
    // Strings beyond the items keep an empty degree, which is not in the list.
    if (static_cast<std::size_t>(string) < items.size()) {
      // Counts back from the end: with six items string 0 reads items[5], and with eight items the
      // first two are never read.
      const Text& item = items[items.size() - 1 - static_cast<std::size_t>(string)];
      if (item == texts::kTuningOpenMarker) {
        degree = texts::kTuningFallbackDegree;
      } else {
        const int d = indexIn(noteNames, item);
        // The name's place in the list holds both octave and degree: place 9 gives octave 9 / 7 -
        // 2 = -1 and degree 9 % 7 + 1 = 3.
        octave = numbers::divide(d, kDegreesPerOctave) + kLowestOctave;
        degree = numbers::formatInt(numbers::remainder(d, kDegreesPerOctave) + 1);
      }
    }
    const int position = degree.empty() ? 0 : indexIn(degrees, degree);
    int pitch = position + kSemitonesPerOctave * octave;
    // Pitch numbers have no 0, so those below the first octave move down by one: position 12 in
    // octave -1 gives 12 - 12 - 1 = -1. Position 0 stands for a degree that was not found and is
    // left alone.
    if (octave < 0 && position > 0) --pitch;
    pitches[static_cast<std::size_t>(string)] = pitch;
  }
}

void TablatureText::parseFretWords(TextView text, int count, std::span<Text> frets, std::span<Text> rests) {
  if (text.size() < kShortestFretText) return;
  const std::size_t words =
      std::min({static_cast<std::size_t>(std::max(count, 0)), frets.size(), rests.size()});
  std::size_t word = 0;
  std::size_t at = 0;
  while (word < words) {
    // Skips a whole run of spaces, so doubled separators make no empty words. Entries past the
    // last word found keep their old texts.
    at = text.find_first_not_of(kFretSeparator, at);
    if (at == TextView::npos) break;
    const std::size_t end = std::min(text.find(kFretSeparator, at), text.size());
    const TextView wordText = text.substr(at, end - at);
    const auto runEnd = std::ranges::find_if_not(wordText, isFretCharacter);
    const auto runLength = static_cast<std::size_t>(runEnd - wordText.begin());
    // "12h" gives fret "12" and rest "h"; a word that starts with another character gives an empty
    // fret and goes whole into the rest.
    frets[word] = wordText.substr(0, runLength);
    rests[word] = wordText.substr(runLength);
    ++word;
    at = end;
  }
}

}  // namespace vexnor
