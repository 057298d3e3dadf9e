/*
 * Generates a ten-track band score as Guitar Pro 6 score XML and packs it into the file format.
 * Random draws seeded with the bar count choose rhythms and notes, so equal lengths give equal
 * scores. Notes, beats, voices and bars go into shared lists that number records as they arrive
 * and link them by id, so a record's parts are added before the record itself. One writer per
 * track turns its style and a chord into such records, while the main loop decides which bars
 * rest, are reused or are written anew. Master bars then join the tracks' bar ids.
 */
#include "synth_guitar_pro.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>

#include "formats/gp6_test_encoder.h"

namespace vexnor::bench {
namespace {

// A fixed-seed linear congruential draw: the score depends on nothing but its length.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : state_(seed) {}
  int below(int count) {
    // Unsigned wraparound serves as the modulus 2^64. The result comes from the upper bits,
    // because the low bits of such a generator repeat in short cycles. count is the divisor, so it
    // must be above zero; the result runs from 0 to count - 1.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(count));
  }
  // below(100) gives 0 to 99, so 0 percent never holds. A draw is used up even then, and it shifts
  // all the draws that follow.
  bool chance(int percent) { return below(100) < percent; }

 private:
  std::uint64_t state_;
};

// The shared rhythm list, in its order in the document; a length is in 1/48 of a whole note.
enum Rhythm {
  // A value serves as the index into kRhythms, as the id in the written rhythm list and as the
  // reference a beat carries, so a new kind must go in at the same place here and in kRhythms.
  kWhole,
  kHalf,
  kQuarter,
  kEighth,
  kSixteenth,
  kDottedHalf,
  kDottedQuarter,
  kDottedEighth,
  kEighthTriplet,
  kQuarterTriplet,
  kSixteenthTriplet,
};
// A tuplet of 3 means three in the time of two: a plain eighth is 6, so its triplet is 6 * 2 / 3 =
// 4. A dot adds half, which makes a dotted eighth 9. length must agree with the other fields,
// since bars are filled by it alone.
struct RhythmKind {
  const char* value;
  int tuplet;
  int dots;
  int length;
};
constexpr std::array<RhythmKind, 11> kRhythms{{
    {"Whole", 0, 0, 48},
    {"Half", 0, 0, 24},
    {"Quarter", 0, 0, 12},
    {"Eighth", 0, 0, 6},
    {"16th", 0, 0, 3},
    {"Half", 0, 1, 36},
    {"Quarter", 0, 1, 18},
    {"Eighth", 0, 1, 9},
    {"Eighth", 3, 0, 4},
    {"Quarter", 3, 0, 8},
    {"16th", 3, 0, 2},
}};

// Decides a track's rhythm groups, the sections it rests through and how its notes are picked.
enum class Style { lead, strum, arpeggio, sparse, bass, keys, drums, voice, sustained };

// TrackWriter keeps a reference to its kind, and tuning is a view of an array, so both need
// storage that lasts, as the constants below have.
struct TrackKind {
  const char* name;
  const char* shortName;
  int program;
  std::span<const int> tuning;  // empty: the track has no strings
  Style style;
  const char* clef;
};

// MIDI pitches of the open strings, lowest first; a string number is an index into these.
constexpr std::array<int, 6> kStandard{40, 45, 50, 55, 59, 64};
constexpr std::array<int, 6> kDropD{38, 45, 50, 55, 59, 64};
constexpr std::array<int, 6> kBaritone{35, 40, 45, 50, 54, 59};
constexpr std::array<int, 4> kBass{28, 33, 38, 43};
constexpr std::array<int, 5> kFiveStringBass{23, 28, 33, 38, 43};

// A track's place in this table is its id. The strum, arpeggio and sparse styles read the
// six-entry chord shapes string by string, so their tunings need six strings; lead, bass and
// sustained draw from however many there are.
const std::array<TrackKind, kSynthGuitarProTracks> kTracks{{
    {"Lead Guitar", "l.guit.", 29, kStandard, Style::lead, "G2"},
    {"Rhythm Guitar", "r.guit.", 30, kStandard, Style::strum, "G2"},
    {"Acoustic Guitar", "a.guit.", 25, kStandard, Style::arpeggio, "G2"},
    {"Clean Guitar", "c.guit.", 27, kDropD, Style::sparse, "G2"},
    {"Bass", "bass", 33, kBass, Style::bass, "F4"},
    {"Five-String Bass", "5.bass", 34, kFiveStringBass, Style::bass, "F4"},
    {"Keys", "keys", 4, {}, Style::keys, "G2"},
    {"Drums", "drums", 0, {}, Style::drums, "Neutral"},
    {"Voice", "voc.", 53, {}, Style::voice, "G2"},
    {"Baritone Guitar", "bar.guit.", 26, kBaritone, Style::sustained, "G2"},
}};

// Eight-bar sections, in turn; some tracks rest through some of them.
constexpr int kSectionBars = 8;
// Eight sections of eight bars make a round of 64 bars, after which the names start over.
constexpr std::array<const char*, 8> kSections{"Intro",  "Verse",  "Chorus", "Verse",
                                               "Bridge", "Chorus", "Solo",   "Outro"};

// section may run past the list: 10 wraps to 2, a chorus.
bool rests(Style style, int section) {
  const std::string_view name = kSections[static_cast<std::size_t>(section) % kSections.size()];
  switch (style) {
    case Style::lead:
      return name == "Verse" || name == "Bridge";
    case Style::voice:
      return name == "Intro" || name == "Solo" || name == "Outro";
    case Style::keys:
      return name == "Intro";
    default:
      return false;
  }
}

struct Time {
  int numerator;
  int denominator;
  // In the same units as the rhythms: 7/8 is 48 * 7 / 8 = 42. The multiplication goes first, as 7
  // / 8 alone would be 0 in integers.
  int length() const { return 48 * numerator / denominator; }
};

Time timeOf(int bar) {
  // Tested first, so it wins where both patterns meet: bar 445 is 45 modulo 50 and 29 modulo 32,
  // and gets 5/4 rather than 3/4.
  if (bar % 50 == 45) return {5, 4};
  switch (bar % 32) {
    case 28:
    case 29:
      return {3, 4};
    case 30:
      return {7, 8};
    default:
      return {4, 4};
  }
}

// Groups of values a style fills its bars with; a group that no longer fits gives way to the
// longest plain value that does.
std::span<const std::vector<Rhythm>> groupsOf(Style style) {
  // These tables are built once and live as long as the program, since the returned spans point
  // into them. Each group's length is a multiple of 3, the length of a sixteenth, and fillBar
  // relies on that to finish a bar.
  static const std::vector<std::vector<Rhythm>> lead{
      {kEighth, kEighth},
      {kSixteenth, kSixteenth, kSixteenth, kSixteenth},
      {kEighthTriplet, kEighthTriplet, kEighthTriplet},
      {kDottedEighth, kSixteenth},
      {kQuarter},
      {kEighth, kSixteenth, kSixteenth},
      {kSixteenthTriplet, kSixteenthTriplet, kSixteenthTriplet}};
  static const std::vector<std::vector<Rhythm>> strum{
      {kQuarter}, {kEighth, kEighth}, {kHalf}, {kDottedQuarter, kEighth}};
  static const std::vector<std::vector<Rhythm>> arpeggio{{kEighth, kEighth}, {kEighth}};
  static const std::vector<std::vector<Rhythm>> sparse{{kWhole}, {kHalf}, {kDottedHalf}, {kQuarter}};
  static const std::vector<std::vector<Rhythm>> bass{
      {kQuarter}, {kEighth, kEighth}, {kDottedQuarter, kEighth}};
  static const std::vector<std::vector<Rhythm>> keys{{kHalf}, {kQuarter}, {kDottedHalf}};
  // The pair of eighths stands twice, so it is drawn two times in three.
  static const std::vector<std::vector<Rhythm>> drums{
      {kSixteenth, kSixteenth, kSixteenth, kSixteenth}, {kEighth, kEighth}, {kEighth, kEighth}};
  static const std::vector<std::vector<Rhythm>> voice{{kQuarter},
                                                      {kHalf},
                                                      {kEighth, kEighth},
                                                      {kDottedQuarter, kEighth},
                                                      {kQuarterTriplet, kQuarterTriplet, kQuarterTriplet}};
  static const std::vector<std::vector<Rhythm>> sustained{{kWhole}, {kHalf}, {kDottedHalf, kQuarter}};
  switch (style) {
    case Style::lead:
      return lead;
    case Style::strum:
      return strum;
    case Style::arpeggio:
      return arpeggio;
    case Style::sparse:
      return sparse;
    case Style::bass:
      return bass;
    case Style::keys:
      return keys;
    case Style::drums:
      return drums;
    case Style::voice:
      return voice;
    case Style::sustained:
      break;
  }
  return sustained;
}

// Draws groups until the bar is exactly full. With 6 left of a 7/8 bar, a group of 12 does not
// fit, so an eighth is added instead and the bar ends. What is left stays a multiple of 3, so at
// worst a sixteenth fits and the loop cannot stall.
std::vector<Rhythm> fillBar(Draw& draw, Style style, int length) {
  const std::span<const std::vector<Rhythm>> groups = groupsOf(style);
  std::vector<Rhythm> out;
  int left = length;
  while (left > 0) {
    const std::vector<Rhythm>& group =
        groups[static_cast<std::size_t>(draw.below(static_cast<int>(groups.size())))];
    int groupLength = 0;
    for (const Rhythm r : group) groupLength += kRhythms[r].length;
    if (groupLength <= left) {
      out.insert(out.end(), group.begin(), group.end());
      left -= groupLength;
      continue;
    }
    // The order from longest to shortest matters, as the first value that fits is taken. One is
    // added, then groups are drawn again.
    for (const Rhythm r : {kHalf, kQuarter, kEighth, kSixteenth}) {
      if (kRhythms[r].length > left) continue;
      out.push_back(r);
      left -= kRhythms[r].length;
      break;
    }
  }
  return out;
}

// Chord shapes, a fret per string from the lowest, -1 for a string not played.
constexpr std::array<std::array<int, 6>, 6> kChords{{
    {0, 2, 2, 1, 0, 0},
    {-1, 0, 2, 2, 2, 0},
    {-1, -1, 0, 2, 3, 2},
    {3, 2, 0, 0, 0, 3},
    {-1, 3, 2, 0, 1, 0},
    {5, 7, 7, -1, -1, -1},
}};

// One fretted note of a beat; a tie from the note before when tied.
struct Fretted {
  // Counted from 0 at the lowest string, as in the tunings and chord shapes.
  int string;
  int fret;
  bool tied = false;
};

// The record lists as the document holds them, each record numbered by its place.
class ScoreLists {
 public:
  // Appends one note and returns its id. The Tie element is left out when neither end is set; a
  // note in the middle of a chain of ties has both.
  int note(const std::string& body, bool tieOrigin, bool tieDestination) {
    notes_ += "<Note id=\"" + std::to_string(noteCount_) + "\">";
    if (tieOrigin || tieDestination) {
      notes_ += std::string("<Tie origin=\"") + (tieOrigin ? "true" : "false") + "\" destination=\"" +
                (tieDestination ? "true" : "false") + "\"/>";
    }
    notes_ += "<Properties>" + body + "</Properties></Note>\n";
    return noteCount_++;
  }
  // n.string must lie within the tuning. The sounding pitch is the open string plus the fret:
  // string 1, fret 2 in standard tuning is 45 + 2 = 47.
  int fretted(std::span<const int> tuning, const Fretted& n, bool tieOrigin, bool muted) {
    std::string body =
        property("Fret", "<Fret>" + std::to_string(n.fret) + "</Fret>") +
        property("String", "<String>" + std::to_string(n.string) + "</String>") +
        property("Midi", "<Number>" + std::to_string(tuning[static_cast<std::size_t>(n.string)] + n.fret) +
                             "</Number>");
    if (muted) body += property("Muted", "<Enable/>");
    return note(body, tieOrigin, n.tied);
  }
  // With no note ids the Notes element is left out, which is how a rest is written.
  int beat(Rhythm rhythm, const std::vector<int>& noteIds, bool grace, const std::string& freeText) {
    beats_ += "<Beat id=\"" + std::to_string(beatCount_) + "\"><Dynamic>MF</Dynamic>";
    if (grace) beats_ += "<GraceNotes>BeforeBeat</GraceNotes>";
    beats_ += "<Rhythm ref=\"" + std::to_string(static_cast<int>(rhythm)) + "\"/>";
    if (!noteIds.empty()) beats_ += "<Notes>" + idList(noteIds) + "</Notes>";
    if (!freeText.empty()) beats_ += "<FreeText>" + freeText + "</FreeText>";
    beats_ += "</Beat>\n";
    return beatCount_++;
  }
  int voice(const std::vector<int>& beatIds) {
    voices_ +=
        "<Voice id=\"" + std::to_string(voiceCount_) + "\"><Beats>" + idList(beatIds) + "</Beats></Voice>\n";
    return voiceCount_++;
  }
  // Of the four voice slots the last two stay -1, and second is -1 too when the bar has a single
  // voice.
  int bar(const char* clef, int first, int second) {
    bars_ += "<Bar id=\"" + std::to_string(barCount_) + "\"><Clef>" + clef + "</Clef><Voices>" +
             std::to_string(first) + " " + std::to_string(second) + " -1 -1</Voices></Bar>\n";
    return barCount_++;
  }

  // body goes in as it is, since it holds markup itself.
  static std::string property(const char* name, const std::string& body) {
    return std::string("<Property name=\"") + name + "\">" + body + "</Property>";
  }
  static std::string idList(const std::vector<int>& ids) {
    std::string out;
    for (std::size_t i = 0; i < ids.size(); ++i) out += (i == 0 ? "" : " ") + std::to_string(ids[i]);
    return out;
  }

  // Joins the lists as they stand, so it has to be called after the last bar is written.
  std::string document() const {
    return "<Bars>\n" + bars_ + "</Bars>\n<Voices>\n" + voices_ + "</Voices>\n<Beats>\n" + beats_ +
           "</Beats>\n<Notes>\n" + notes_ + "</Notes>\n";
  }

 private:
  std::string bars_, voices_, beats_, notes_;
  int barCount_ = 0, voiceCount_ = 0, beatCount_ = 0, noteCount_ = 0;
};

// Writes the voices of one track, bar after bar; what carries from one bar into the next
// (a tie) stays here.
class TrackWriter {
 public:
  // The writers share one set of lists and one generator, so the order in which bars are written
  // across tracks shapes the whole score.
  TrackWriter(const TrackKind& kind, ScoreLists& lists, Draw& draw)
      : kind_(kind), lists_(lists), draw_(draw) {}

  // The bar's id.
  int bar(int index, int chord) {
    const int length = timeOf(index).length();
    const bool sectionStart = index % kSectionBars == 0;
    int second = -1;
    // This voice takes all of the bar's random draws; the kick and bass lines follow from the
    // length and the chord alone.
    const int first = lists_.voice(voiceBeats(fillBar(draw_, kind_.style, length), chord, sectionStart));
    if (kind_.style == Style::drums) {
      second = lists_.voice(kickBeats(length));
    } else if (kind_.style == Style::arpeggio && index % 2 == 0) {
      // The bass line depends on the bar being even, which agrees with the reuse in the main loop:
      // a bar of place 0 is even, one of place 1 or 2 is odd.
      second = lists_.voice(bassLine(length, chord));
    }
    return lists_.bar(kind_.clef, first, second);
  }

 private:
  bool fretted() const { return !kind_.tuning.empty(); }
  int strings() const { return static_cast<int>(kind_.tuning.size()); }

  // Turns the rhythms of one bar into beat ids. position is a fret from 0 to 11, drawn once per
  // bar, so that the frets picked at random from it stay close together.
  std::vector<int> voiceBeats(const std::vector<Rhythm>& rhythms, int chord, bool sectionStart) {
    std::vector<int> beats;
    const int restChance = kind_.style == Style::voice      ? 25
                           : kind_.style == Style::sparse   ? 30
                           : kind_.style == Style::arpeggio ? 0
                                                            : 8;
    const int position = draw_.below(12);
    for (std::size_t i = 0; i < rhythms.size(); ++i) {
      const std::string freeText = sectionStart && i == 0 && kind_.style == Style::lead ? "let ring" : "";
      // An open tie rules out a rest here, and a grace note below, because the next beat written
      // must carry the tie's other end.
      if (!tie_ && draw_.chance(restChance)) {
        beats.push_back(lists_.beat(rhythms[i], {}, false, freeText));
        continue;
      }
      if ((kind_.style == Style::lead || kind_.style == Style::sparse) && !tie_ && draw_.chance(6)) {
        // The grace note is an extra beat ahead of the main one and is not counted in the bar's
        // length. The braces fix the order of the two draws, string first, where function
        // arguments would leave it open.
        const Fretted grace{draw_.below(strings()), position + draw_.below(4)};
        beats.push_back(lists_.beat(kEighth, {lists_.fretted(kind_.tuning, grace, false, false)}, true, ""));
      }
      beats.push_back(lists_.beat(rhythms[i], notes(chord, position, static_cast<int>(i)), false, freeText));
    }
    return beats;
  }

  // The notes of a sounding beat.
  std::vector<int> notes(int chord, int position, int place) {
    const auto& shape = kChords[static_cast<std::size_t>(chord)];
    std::vector<int> ids;
    switch (kind_.style) {
      case Style::keys:
        // A major triad, two semitones higher per chord number: chord 3 gives 66, 70 and 73.
        for (const int step : {0, 4, 7})
          ids.push_back(lists_.note(pitched(60 + chord * 2 + step), false, false));
        return ids;
      case Style::voice:
        ids.push_back(lists_.note(pitched(64 + draw_.below(9)), false, false));
        return ids;
      case Style::drums:
        ids.push_back(lists_.note(drum(42), false, false));
        // place counts the beats of the voice, not time, so the second note can fall on the third
        // beat of each four, whatever their lengths.
        if (place % 4 == 2) ids.push_back(lists_.note(drum(38), false, false));
        return ids;
      case Style::strum:
      case Style::sparse: {
        // Drawn once per strum, so that its notes are muted together; sparse takes no draw here.
        const bool muted = kind_.style == Style::strum && draw_.chance(10);
        for (int s = 0; s < 6; ++s) {
          if (shape[static_cast<std::size_t>(s)] < 0) continue;
          // sparse keeps to the upper three strings of the shape.
          if (kind_.style == Style::sparse && s < 3) continue;
          ids.push_back(lists_.fretted(kind_.tuning, {s, shape[static_cast<std::size_t>(s)]}, false, muted));
        }
        return ids;
      }
      case Style::arpeggio: {
        // Walks up strings 2, 3, 4 and 5, then starts again. A string the shape leaves out is
        // played open: -1 becomes fret 0.
        const int s = 2 + place % 4;
        ids.push_back(
            lists_.fretted(kind_.tuning, {s, std::max(0, shape[static_cast<std::size_t>(s)])}, false, false));
        return ids;
      }
      case Style::lead:
      case Style::bass:
      case Style::sustained:
        break;
    }
    // An open tie supplies the same string and fret; otherwise both are drawn, the fret from
    // position to position + 4. The tie is cleared here and set again below when this note starts
    // one, so a chain can run over several beats.
    Fretted note = tie_ ? *tie_ : Fretted{draw_.below(strings()), position + draw_.below(5)};
    note.tied = tie_.has_value();
    tie_.reset();
    const int tieChance = kind_.style == Style::sustained ? 40 : 8;
    const bool origin = draw_.chance(tieChance);
    if (origin) tie_ = note;
    ids.push_back(lists_.fretted(kind_.tuning, note, origin, false));
    // Sometimes adds the next string at the same fret. A note that starts a tie stays alone, since
    // tie_ holds a single note, and the highest string has no neighbour above it.
    if (kind_.style == Style::lead && !origin && note.string + 1 < strings() && draw_.chance(12))
      ids.push_back(lists_.fretted(kind_.tuning, {note.string + 1, note.fret}, false, false));
    return ids;
  }

  // Quarters across the bar, with an eighth where a quarter would overrun: in 7/8, length 42, the
  // quarters start at 0, 12 and 24, and the eighth at 36 fills the bar.
  std::vector<int> kickBeats(int length) {
    std::vector<int> beats;
    for (int at = 0; at < length; at += kRhythms[kQuarter].length) {
      const Rhythm rhythm = at + kRhythms[kQuarter].length <= length ? kQuarter : kEighth;
      beats.push_back(lists_.beat(rhythm, {lists_.note(drum(36), false, false)}, false, ""));
    }
    return beats;
  }

  // Halves while they fit, then eighths: a 3/4 bar, length 36, gets one half and two eighths.
  std::vector<int> bassLine(int length, int chord) {
    std::vector<int> beats;
    const auto& shape = kChords[static_cast<std::size_t>(chord)];
    // String 0 if the shape plays it, else string 1. For the shape that begins -1, -1 that string
    // is left out as well, and the lower bound below plays it open.
    const int s = shape[0] >= 0 ? 0 : 1;
    for (int at = 0; at < length;) {
      const Rhythm rhythm = at + kRhythms[kHalf].length <= length ? kHalf : kEighth;
      const Fretted note{s, std::max(0, shape[static_cast<std::size_t>(s)])};
      beats.push_back(lists_.beat(rhythm, {lists_.fretted(kind_.tuning, note, false, false)}, false, ""));
      at += kRhythms[rhythm].length;
    }
    return beats;
  }

  static std::string pitched(int midi) {
    return ScoreLists::property("Midi", "<Number>" + std::to_string(midi) + "</Number>");
  }
  static std::string drum(int midi) {
    return ScoreLists::property("Element", "<Element>" + std::to_string(midi % 8) + "</Element>") +
           ScoreLists::property("Variation", "<Variation>0</Variation>") + pitched(midi);
  }

  const TrackKind& kind_;
  ScoreLists& lists_;
  Draw& draw_;
  // The note whose tie is still open, waiting for the track's next sounding beat; empty when that
  // beat is free to choose.
  std::optional<Fretted> tie_;
};

// index is the track's id and also varies the first colour number, from 40 for track 0 to 220 for
// track 9. A track without strings gets no tuning or capo properties.
std::string trackElement(const TrackKind& kind, int index) {
  std::string out =
      "<Track id=\"" + std::to_string(index) + "\"><Name>" + kind.name + "</Name><ShortName>" +
      kind.shortName + "</ShortName><Color>" + std::to_string(40 + 20 * index) +
      " 120 200</Color><SystemsDefautLayout>3</SystemsDefautLayout><SystemsLayout>1</SystemsLayout>"
      "<PalmMute>0</PalmMute><AutoAccentuation>0</AutoAccentuation><PlayingStyle>Default</PlayingStyle>"
      "<GeneralMidi table=\"" +
      std::string(kind.style == Style::drums ? "Percussion" : "Instrument") + "\"><Program>" +
      std::to_string(kind.program) + "</Program><Port>0</Port><PrimaryChannel>" + std::to_string(index) +
      "</PrimaryChannel><SecondaryChannel>" + std::to_string(index + 1) + "</SecondaryChannel></GeneralMidi>";
  if (!kind.tuning.empty()) {
    std::string pitches;
    for (std::size_t s = 0; s < kind.tuning.size(); ++s)
      pitches += (s == 0 ? "" : " ") + std::to_string(kind.tuning[s]);
    out += "<Properties>" + ScoreLists::property("Tuning", "<Pitches>" + pitches + "</Pitches>") +
           ScoreLists::property("CapoFret", "<Fret>0</Fret>") + "</Properties>";
  }
  return out + "<Transpose><Chromatic>0</Chromatic><Octave>0</Octave></Transpose></Track>\n";
}

// barIds holds one id per track, in track order. A section mark goes on each section's first bar;
// letters wrap after 26 sections and names after 8, so section 9 is J, a verse.
std::string masterBarElement(int index, const std::vector<int>& barIds) {
  const Time time = timeOf(index);
  std::string out = "<MasterBar>";
  if (index % kSectionBars == 0) {
    const int section = index / kSectionBars;
    out += "<Section><Letter>" + std::string(1, static_cast<char>('A' + section % 26)) + "</Letter><Text>" +
           kSections[static_cast<std::size_t>(section) % kSections.size()] + "</Text></Section>";
  }
  if (std::string_view(kSections[static_cast<std::size_t>(index / kSectionBars) % kSections.size()]) ==
      "Chorus") {
    // The repeat opens on the first bar of a chorus and closes on its last, with a count of 2:
    // bars 16 and 23 for the first one.
    const int inSection = index % kSectionBars;
    if (inSection == 0) out += "<Repeat start=\"true\" end=\"false\" count=\"0\"/>";
    if (inSection == kSectionBars - 1) out += "<Repeat start=\"false\" end=\"true\" count=\"2\"/>";
  }
  out += "<Key><AccidentalCount>0</AccidentalCount><Mode>Major</Mode></Key><Time>" +
         std::to_string(time.numerator) + "/" + std::to_string(time.denominator) + "</Time><Bars>" +
         ScoreLists::idList(barIds) + "</Bars></MasterBar>\n";
  return out;
}

}  // namespace

std::string synthGuitarProScoreXml(int bars) {
  Draw draw(static_cast<std::uint64_t>(bars));
  ScoreLists lists;
  std::vector<TrackWriter> writers;
  for (const TrackKind& kind : kTracks) writers.emplace_back(kind, lists, draw);

  // Files of the kind store a bar once and refer to it wherever it comes again: a track that
  // rests through a section shares one bar of a whole rest, and a section played again (a
  // second chorus) repeats its two-bar pattern and its closing bar.
  const int restBar = lists.bar("G2", lists.voice({lists.beat(kWhole, {}, false, "")}), -1);
  // Three chords for each section of the round: one for its even bars, one for its odd bars and
  // one for its closing bar.
  std::array<std::array<int, 3>, kSections.size()> chords{};
  for (auto& section : chords) {
    for (int& chord : section) chord = draw.below(static_cast<int>(kChords.size()));
  }
  // Bar ids already written, by track, section in the round, place and length. In a track that
  // plays the intro, bar 2 takes the id of bar 0, and so does bar 64, one round later. The length
  // in the key keeps a 4/4 bar from standing in for a 3/4 one.
  std::map<std::tuple<std::size_t, std::size_t, int, int>, int> played;
  std::string masterBars;
  for (int m = 0; m < bars; ++m) {
    const std::size_t section = static_cast<std::size_t>(m / kSectionBars) % kSections.size();
    // The closing bar is tested first: bar 7 is odd and would otherwise get place 1.
    const int place = m % kSectionBars == kSectionBars - 1 ? 2 : m % 2;
    const Time time = timeOf(m);
    std::vector<int> barIds;
    for (std::size_t t = 0; t < kTracks.size(); ++t) {
      // A resting track still adds an id, because the place in barIds tells which track it belongs
      // to.
      if (rests(kTracks[t].style, m / kSectionBars)) {
        barIds.push_back(restBar);
        continue;
      }
      const auto key = std::make_tuple(t, section, place, time.length());
      const auto known = played.find(key);
      if (known != played.end()) {
        barIds.push_back(known->second);
        continue;
      }
      const int id = writers[t].bar(m, chords[section][static_cast<std::size_t>(place)]);
      played.emplace(key, id);
      barIds.push_back(id);
    }
    masterBars += masterBarElement(m, barIds);
  }

  std::string tracks;
  for (std::size_t t = 0; t < kTracks.size(); ++t) tracks += trackElement(kTracks[t], static_cast<int>(t));
  std::string automations;
  for (int m = 0; m < bars; m += kSectionBars) {
    // One tempo mark per section start: bar 0 has 100, bar 8 has 108, bar 32 has 132, and bar 40
    // is back at 100.
    automations += "<Automation><Type>Tempo</Type><Linear>false</Linear><Bar>" + std::to_string(m) +
                   "</Bar><Position>0</Position><Visible>true</Visible><Value>" +
                   std::to_string(100 + m % 40) + " 2</Value></Automation>\n";
  }
  std::string rhythms;
  // Written in table order, so that the ids match the enum values the beats refer to.
  for (std::size_t r = 0; r < kRhythms.size(); ++r) {
    const RhythmKind& kind = kRhythms[r];
    rhythms += "<Rhythm id=\"" + std::to_string(r) + "\"><NoteValue>" + kind.value + "</NoteValue>";
    if (kind.tuplet != 0) rhythms += "<PrimaryTuplet num=\"" + std::to_string(kind.tuplet) + "\" den=\"2\"/>";
    if (kind.dots != 0) rhythms += "<AugmentationDot count=\"" + std::to_string(kind.dots) + "\"/>";
    rhythms += "</Rhythm>\n";
  }
  // The track ids 0 to 9 and the words "ten tracks" are written out here, so a change to the
  // number of tracks must be made here too.
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GPIF version=\"6\">\n"
         "<GPRevision>1</GPRevision>\n<Score><Title>Synthetic Band " +
         std::to_string(bars) +
         "</Title><SubTitle>ten tracks</SubTitle><Artist>Bench</Artist><Album></Album><Words></Words>"
         "<Music></Music><Copyright></Copyright><Tabber></Tabber><Instructions></Instructions>"
         "<Notices></Notices></Score>\n<MasterTrack><Tracks>0 1 2 3 4 5 6 7 8 9</Tracks><Automations>\n" +
         automations + "</Automations></MasterTrack>\n<Tracks>\n" + tracks + "</Tracks>\n<MasterBars>\n" +
         masterBars + "</MasterBars>\n" + lists.document() + "<Rhythms>\n" + rhythms +
         "</Rhythms>\n</GPIF>\n";
}

// Stores the score beside a small misc.xml in one container, then compresses the container as a
// whole.
std::vector<std::uint8_t> synthGuitarProFile(const std::string& scoreXml) {
  const gp6_test::Bytes misc = gp6_test::bytesOf("<?xml version=\"1.0\" encoding=\"utf-8\"?><Misc/>");
  return gp6_test::compress(
      gp6_test::storedContainer({{"misc.xml", misc}, {"score.gpif", gp6_test::bytesOf(scoreXml)}}));
}

}  // namespace vexnor::bench
