/*
 * Keeps constant name tables for an octave and derives from two of them the search lists for
 * translating pitch names. buildSource walks the twelve degrees of a key, takes their spellings
 * from the sharp and flat tables and files them under the semitone counted from C. Source entry i
 * and target entry i therefore stand for the same pitch and can be paired by index.
 */
#include "layout/pitch_names.h"

#include <vector>

#include "layout/layout_texts.h"

namespace vexnor {

namespace {

// Read with the same index as kFlatNames, so the two must stay parallel; semitone n is at n + 1.
constexpr std::array<TextView, 13> kSharpNames = {
    texts::kSilentName, u"1", u"1#", u"2", u"2#", u"3", u"4", u"4#", u"5", u"5#", u"6", u"6#", u"7"};
constexpr std::array<TextView, 13> kFlatNames = {
    texts::kSilentName, u"1", u"2b", u"2", u"3b", u"3", u"4", u"5b", u"5", u"6b", u"6", u"7b", u"7"};

constexpr std::array<TextView, 12> kSharpKeyNames = {u"C",  u"C#", u"D",  u"D#", u"E",  u"F",
                                                     u"F#", u"G",  u"G#", u"A",  u"A#", u"B"};
constexpr std::array<TextView, 12> kFlatKeyNames = {u"C",  u"Db", u"D",  u"Eb", u"E",  u"F",
                                                    u"Gb", u"G",  u"Ab", u"A",  u"Bb", u"B"};

constexpr std::array<TextView, 8> kMarkNames = {u"fermata", u"staccato", u"accent", u"tenuto",
                                                u"trill",   u"mordent",  u"turn",   u"arpeggio"};

constexpr std::array<TextView, 12> kLetterTargets = {u"C",  u"C#", u"D",  u"Eb", u"E",  u"F",
                                                     u"F#", u"G",  u"Ab", u"A",  u"Bb", u"B"};
constexpr std::array<TextView, 12> kSolfegeTargets = {u"do", u"di",  u"re", u"me", u"mi", u"fa",
                                                      u"fi", u"sol", u"le", u"la", u"te", u"ti"};

// Semitones of the tonic above C of the keys C, G and F.
constexpr std::array<int, 3> kTonics = {0, 7, 5};

// Every spelling of a semitone above the tonic, in each octave mark form.
std::vector<Text> buildSource(int tonic) {
  std::vector<Text> entries(PitchNames::kSemitones);
  for (int degree = 0; degree < PitchNames::kSemitones; ++degree) {
    // Turns a degree of the key into a semitone above C. In G (tonic 7) degree 5 is "4" and goes
    // to (5 + 7) % 12 = 0, level with C and do in the targets.
    const int semitone = (degree + tonic) % PitchNames::kSemitones;
    Text& entry = entries[static_cast<std::size_t>(semitone)];
    for (TextView name : {kSharpNames[static_cast<std::size_t>(degree + 1)],
                          kFlatNames[static_cast<std::size_t>(degree + 1)]}) {
      const Text plain(name);
      const Text forms[] = {plain, texts::kOctaveMark + plain, plain + texts::kOctaveMark};
      for (const Text& form : forms) {
        if (!entry.empty()) entry += texts::kAliasSeparator;
        entry += form;
      }
      // Equal spellings stop after one pass, so "3" gets three forms, not the same three twice; 1#
      // and 2b together give six.
      if (kSharpNames[static_cast<std::size_t>(degree + 1)] ==
          kFlatNames[static_cast<std::size_t>(degree + 1)]) {
        break;
      }
    }
  }
  return entries;
}

}  // namespace

std::span<const TextView> PitchNames::sharpNames() { return kSharpNames; }
std::span<const TextView> PitchNames::flatNames() { return kFlatNames; }

// The silent name gives 0, and a purely flat spelling such as 2b gives -1.
int PitchNames::indexOfSharpName(TextView name) {
  for (std::size_t i = 0; i < kSharpNames.size(); ++i) {
    if (kSharpNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::span<const TextView> PitchNames::sharpKeyNames() { return kSharpKeyNames; }
std::span<const TextView> PitchNames::flatKeyNames() { return kFlatKeyNames; }
std::span<const TextView> PitchNames::markNames() { return kMarkNames; }

// The lists are built on the first call and kept until the program ends, so returned spans stay
// valid.
std::span<const Text> PitchNames::translationSource(int listNumber) {
  // Lists 4 to 6 read the same keys as 1 to 3; they exist for the second
  // naming system.
  static const std::array<std::vector<Text>, 3> sources = {buildSource(kTonics[0]), buildSource(kTonics[1]),
                                                           buildSource(kTonics[2])};
  // List 5 gives (5 - 1) % 3 = 1, the key of G; 0 or 7 falls back to C.
  const int keyIndex = listNumber >= 1 && listNumber <= 6 ? (listNumber - 1) % 3 : 0;
  return sources[static_cast<std::size_t>(keyIndex)];
}

std::span<const TextView> PitchNames::translationTarget(int listNumber) {
  return listNumber == 2 ? std::span<const TextView>(kSolfegeTargets)
                         : std::span<const TextView>(kLetterTargets);
}

}  // namespace vexnor
