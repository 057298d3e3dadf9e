// The note reader: pitch, timing, the cutting of long notes into events, the
// line a note goes to, chords, grace notes, lyrics, marks and spans.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <pugixml.hpp>

#include "formats/musicxml/note_children.h"
#include "formats/musicxml/score_xml_importer.h"
#include "formats/musicxml/score_xml_measure_state.h"
#include "formats/musicxml/score_xml_reading.h"
#include "formats/musicxml/score_xml_texts.h"
#include "foundation/numbers.h"
#include "layout/element_painter.h"
#include "model/model_texts.h"

namespace vexnor {

namespace t = score_xml_texts;
using namespace score_xml_reading;

namespace {

// Size handed to the events, heads, marks, lyrics and arpeggio slots built here, so that they
// share one scale.
constexpr float kPartSize = 36.0f;
constexpr const char16_t* kNoteFont = texts::kTextFontSpec;
// Highest power of two tried when a piece's value code is looked for: code 0 stands for a quarter
// or longer, and each step up halves the length.
constexpr int kMostValueCode = 9;
constexpr int kTieKind = 1;
constexpr int kTupletKind = 9;
constexpr int kArpeggioKind = 8;
constexpr int kArpeggioSlot = 3;

// What a mark becomes.
enum class MarkRole { kSymbol, kOwnText, kPlacedText, kSpanOpen, kSpanClose, kArpeggio };

// One row of the mark table. The role decides which of the other fields count: the glyph matters
// for symbols, the kind for symbols, texts and opening spans.
struct MarkEntry {
  const char16_t* key;  // the name, or group and name joined with a full stop
  MarkRole role;
  int kind;
  const char16_t* glyph;  // SMuFL glyph of a symbol mark
};

// Looked up by findMark for what notationItems and the directions deliver. A mark without a row
// here is dropped without notice, dynamics excepted, since addMark handles those before it looks
// here. The stop row has kind 0 because a stop does not say what it ends; addMark takes the kind
// from openMarkKind_.
constexpr MarkEntry kMarks[] = {
    {u"articulations.staccato", MarkRole::kSymbol, 4, u"\uE4A2"},
    {u"articulations.staccatissimo", MarkRole::kSymbol, 4, u"\uE4A6"},
    {u"articulations.accent", MarkRole::kSymbol, 4, u"\uE4A0"},
    {u"articulations.strong-accent", MarkRole::kSymbol, 4, u"\uE4AC"},
    {u"articulations.tenuto", MarkRole::kSymbol, 4, u"\uE4A4"},
    {u"fermata", MarkRole::kSymbol, 4, u"\uE4C0"},
    {u"ornaments.trill-mark", MarkRole::kSymbol, 4, u"\uE566"},
    {u"ornaments.turn", MarkRole::kSymbol, 4, u"\uE567"},
    {u"ornaments.mordent", MarkRole::kSymbol, 4, u"\uE56C"},
    {u"technical.up-bow", MarkRole::kSymbol, 4, u"\uE612"},
    {u"technical.down-bow", MarkRole::kSymbol, 4, u"\uE610"},
    {u"technical.fingering", MarkRole::kOwnText, 11, u""},
    {u"words", MarkRole::kOwnText, 11, u""},
    {u"wedge.crescendo", MarkRole::kSpanOpen, 5, u""},
    {u"wedge.diminuendo", MarkRole::kSpanOpen, 6, u""},
    {u"wedge.stop", MarkRole::kSpanClose, 0, u""},
    {u"arpeggiate", MarkRole::kArpeggio, kArpeggioKind, u""},
};

// Returns the first row whose key equals the bare name or the joined form, so a key without a full
// stop matches its name in whatever group it stands. Null means the mark has no counterpart and
// the caller skips it.
const MarkEntry* findMark(TextView group, TextView name) {
  const Text joined = Text(group) + u"." + Text(name);
  for (const MarkEntry& entry : kMarks) {
    if (entry.key == name || entry.key == joined) return &entry;
  }
  return nullptr;
}

constexpr TextView kDynamicsGroup = u"dynamics";

// A step altered by more than one sharp or flat, spelled as the step it
// sounds on (a double sharp on F as G), downward alterations with flats.
void respell(Text& step, int& octave, int& accidental, int alter) {
  // The accidental code of a flat, as readPitch gives it for an alteration of -1.
  constexpr int kFlat = 2;
  const bool down = alter < 0;
  // transposePitch reads a flat-marked pitch one lower and spells with flats.
  std::array<Text, 3> moved;
  // The flat mark already accounts for one semitone down, so the shift is one less: a double flat
  // (-2) goes in as a flat-marked step moved by -1. Upward alterations go in unmarked with the
  // full count. On a result other than 1 the step, octave and accidental stay as they were.
  if (ElementPainter::transposePitch(ImportedEvent::kMainKind, octave, step, down ? kFlat : 0,
                                     down ? alter + 1 : alter, moved) != 1)
    return;
  // The moved pitch comes back as texts in the order octave, step, accidental. An octave that does
  // not parse keeps the old one, while an accidental that does not parse becomes none.
  octave = numbers::parseInt(moved[0]).value_or(octave);
  step = moved[1];
  accidental = numbers::parseInt(moved[2]).value_or(0);
}

// A grace note has no duration to derive a value from, so its written type gives the code, on the
// scale nextPiece uses: 1 for an eighth, 2 for a sixteenth. Other types fall back to 0.
int graceValueCode(TextView type) {
  if (type == fromUtf8(t::kEighthType)) return 1;
  if (type == fromUtf8(t::kSixteenthType)) return 2;
  if (type == fromUtf8(t::kThirtySecondType)) return 3;
  return 0;
}

// The note's notation children as mark items: the children of a container
// (articulations, ornaments, technical, dynamics) under its name, others on
// their own.
void notationItems(const pugi::xml_node& note, std::vector<ScoreXmlImporter::MarkItem>& items);

// The step a note is written on, as our event text, with its octave and mark.
struct NotePitch {
  // The default is a rest: a note element with neither pitch nor unpitched child keeps it, and so
  // does the rest of a move, which has no children at all.
  Text text{texts::kRestText};
  int octave = 0;
  int accidental = 0;
};

// The text of a written step, "1" for C to "7" for B, "0" for none.
Text stepText(std::string_view step) {
  // strchr also finds the terminating zero of the step list, so a hit on it has to be ruled out;
  // otherwise a zero character would count as an eighth step. Texts longer than one character give
  // "0".
  const char* found = step.size() == 1 ? std::strchr(t::kSteps, step[0]) : nullptr;
  return numbers::formatInt(found != nullptr && *found != '\0' ? found - t::kSteps + 1 : 0);
}

// Reads the pitch in a fixed order: step, accidental and octave first, then the respelling, which
// needs all three, and last the cross head, which overrides whatever was found.
NotePitch readPitch(const NoteChildren& children) {
  NotePitch out;
  if (const pugi::xml_node& pitch = children.pitch) {
    out.text = stepText(pitch.child(t::kStep).text().get());
    // Only a single sharp or flat has a mark of its own: a note altered
    // further is spelled as the step it sounds on.
    const int alter = childNumber(pitch, t::kAlter).value_or(0);
    // Accidental codes are 1 for a sharp, 2 for a flat and 0 for none. Larger alterations start
    // from 0 here and get their mark from respell.
    out.accidental = alter == 1 ? 1 : (alter == -1 ? 2 : 0);
    // Octaves are kept relative to the written octave 4, the one that starts at middle C: a
    // written 5 becomes 1 and a written 3 becomes -1.
    if (const auto written = childNumber(pitch, t::kOctave)) out.octave = *written - 4;
    // The clamp to an octave either way bounds the shift, whatever number the file holds.
    if (alter > 1 || alter < -1) respell(out.text, out.octave, out.accidental, std::clamp(alter, -12, 12));
  } else if (const pugi::xml_node& unpitched = children.unpitched) {
    // An unpitched note (a drum) keeps its rhythm at the step it is drawn on.
    out.text = stepText(unpitched.child(t::kDisplayStep).text().get());
    if (const auto written = childNumber(unpitched, t::kDisplayOctave)) out.octave = *written - 4;
  }
  // A cross head is shown by a label in place of the step, so the octave and accidental read above
  // no longer apply and are reset.
  if (textIs(children.notehead, t::kCrossHeadValue)) {
    out.text = texts::kKind4HeadLabel;
    out.octave = 0;
    out.accidental = 0;
  }
  return out;
}

// The lyrics: one slot per verse number.
std::vector<Text> readVerses(const pugi::xml_node& note) {
  std::vector<Text> verses;
  // Remembers the slots of verse numbers that are not whole numbers. It lives for one note, so
  // such a name may land in another slot on the next note.
  std::map<Text, std::size_t> slotOfNumber;
  for (const pugi::xml_node& lyric : note.children(t::kLyric)) {
    const Text number = attributeText(lyric, t::kNumberAttribute);
    std::optional<std::size_t> slot;
    if (const auto whole = wholeNumber(number)) {
      // Verse 1 goes to slot 0 and verse 100 to slot 99. A whole number outside that range leaves
      // the slot unset and the text is skipped below.
      if (*whole >= 1 && *whole <= ScoreXmlImporter::kVerseSlots) slot = static_cast<std::size_t>(*whole - 1);
    } else if (const auto seen = slotOfNumber.find(number); seen != slotOfNumber.end()) {
      slot = seen->second;
    } else if (verses.size() < static_cast<std::size_t>(ScoreXmlImporter::kVerseSlots)) {
      // A name not seen before on this note takes the slot after the last one filled: with verse 1
      // already read, it gets slot 1.
      slot = verses.size();
      slotOfNumber[number] = *slot;
    }
    // A verse number past the slots has no place; its text is left out.
    if (!slot) continue;
    // Slots skipped over stay as empty texts: a note with nothing but verse 3 yields three
    // entries, the first two empty.
    if (verses.size() <= *slot) verses.resize(*slot + 1);
    Text verse = childText(lyric, t::kText);
    const Text syllabic = childText(lyric, t::kSyllabic);
    // A syllable that begins or continues a word gets a hyphen, as the word goes on at a later
    // note.
    if (syllabic == fromUtf8(t::kSyllableBegin) || syllabic == fromUtf8(t::kSyllableMiddle))
      verse += t::kHyphen;
    // A second lyric with the same number replaces the first.
    verses[*slot] = verse;
  }
  return verses;
}

// The timing of the next piece a note is cut into, taken off what remains of its duration.
ImportedEvent::Timing nextPiece(const ImportedEvent::Timing& timing, std::int64_t divisions,
                                std::int64_t& remaining, int dots, int actual, int normal) {
  // Finds the smallest code n for which what remains is at least a quarter divided by 2^n. With
  // 480 divisions, 960 left gives 0, 240 gives 1 and 120 gives 2. The caller must pass a remaining
  // of at least 1, as it is the divisor.
  int n = 0;
  for (int i = 0; i <= kMostValueCode; ++i) {
    if (static_cast<double>(divisions) / static_cast<double>(remaining) <= std::ldexp(1.0, i)) {
      n = i;
      break;
    }
  }
  // A tuplet note sounds shorter than it is written, so the code found from its duration is one
  // too high. A triplet eighth lasts 160 of 480 divisions, which gives code 2; one less is the
  // written eighth.
  if (actual >= 1 && actual >= normal) n = std::max(n - 1, 0);
  int tupletCode = 0;
  // Packs both numbers of the ratio into one value: three in the time of two becomes 2003. The cap
  // keeps huge numbers from the file within an int.
  if (normal >= 1)
    tupletCode =
        static_cast<int>(std::min<std::int64_t>(std::int64_t{normal} * 1000 + actual, 1'000'000'000));
  const std::int64_t plain = numbers::divide(divisions, std::int64_t{n + 1});
  std::int64_t value = plain;
  int pieceDots = dots;
  // A quarter piece drops the note's dots while more than two quarters remain, as the dots belong
  // nearer the end. A dotted quarter of 720 with 480 divisions keeps its dot, since 720 - 960 is
  // below 1.
  if (n == 0 && remaining - 2 * value >= 1) pieceDots = 0;
  if (pieceDots >= 1) {
    // Each further dot adds half of what the one before it added: 480 with two dots grows to 480 +
    // 240 + 120 = 840.
    double growth = static_cast<double>(value) / 2.0;
    double grown = static_cast<double>(value) + growth;
    for (int d = 1; d < pieceDots && d < ElementPainter::kMostDots; ++d) {
      growth /= 2.0;
      grown += growth;
    }
    value = numbers::toLong(grown);
  }
  // At least one division is taken off, so the remainder shrinks even when the piece's value comes
  // out as 0.
  remaining -= std::max<std::int64_t>(value, 1);
  // Ends the note when less than a tenth of a quarter is left, and also when the piece took more
  // than there was: with 120 left of 480 divisions, code 2 takes 480 / 3 = 160, and the -40
  // becomes 0.
  if (remaining * 10 < divisions) remaining = 0;
  // A note written without dots whose remainder is half of this piece gets a dot instead of one
  // more event: 720 with 480 divisions takes 480, leaves 240, and becomes a single dotted piece.
  if (dots == 0 && remaining >= 1 && remaining * 2 == plain) {
    pieceDots = 1;
    remaining = 0;
  }
  ImportedEvent::Timing piece = timing;
  piece.valueCode = n;
  piece.dots = pieceDots;
  piece.tupletCode = tupletCode;
  return piece;
}

// A dotted extension at the end is held from the first event: a tie.
void tieDottedExtension(ImportedEvent& first, ImportedEvent& last) {
  // Applies when the note was cut and its last piece is a dotted continuation: 1200 with 480
  // divisions becomes a quarter and a dotted quarter. Rests repeat their own text, not the
  // continuation text, so they get no tie.
  if (&last == &first || last.mainText() != texts::kContinuationText || last.timing.dots < 1) return;
  if (NoteRecord* lastMain = last.mainPart(); lastMain != nullptr && first.mainPart() != nullptr) {
    // The last piece now shows a head of its own, so it needs the first one's pitch in place of
    // the continuation text.
    lastMain->text = first.mainPart()->text;
    lastMain->octave = first.mainPart()->octave;
    lastMain->accidental = first.mainPart()->accidental;
  }
  // The two ends of the tie are told apart by the sign of the kind: positive where it starts,
  // negative where it ends.
  first.addPart(kTieKind, Text(), 0, 1, 0, kPartSize, kNoteFont);
  last.addPart(-kTieKind, Text(), 0, 1, 0, kPartSize, kNoteFont);
}

}  // namespace

// The one place in this reader where events are created and counted. The count goes up before the
// check, so the event that reaches the cap is already refused. Null means the budget is spent, and
// overBudget_ records it; otherwise the record owns the event and the pointer is borrowed.
ImportedEvent* ScoreXmlImporter::makeEvent(MeasureRecord& record, const ImportedEvent::Timing& timing,
                                           TextView text, int accidental, int octave) {
  ++eventCount_;
  if (!withinBudget()) {
    overBudget_ = true;
    return nullptr;
  }
  return &record.append(std::make_unique<ImportedEvent>(timing, text, accidental, octave,
                                                        attributes_.keyOffset, kPartSize, kNoteFont));
}

// Returns the event that following chord notes join: the note's first piece or, where the note
// makes none, the previous event unchanged. It also moves the measure's position, so notes must
// come in the order of the file. Chord notes leave before that, as they sound with their head.
ImportedEvent* ScoreXmlImporter::readNote(ImportedPart& part, const NoteSource& source,
                                          ImportedEvent* previous, const std::vector<MarkItem>& pending) {
  MeasureState& measure = *measure_;
  const pugi::xml_node& note = source.note;
  // A move's rest has none of a note's children.
  static const NoteChildren kNoChildren{pugi::xml_node()};
  const NoteChildren& children = source.children != nullptr ? *source.children : kNoChildren;
  const bool chord = children.chord && !source.startsChord;
  const int dots = children.dots;
  ImportedEvent::Timing timing;
  if (textIs(children.stem, t::kNoStemValue)) {
    timing.markFlag = true;
    measure.secondCounter = 0;
  }

  const NotePitch pitch = readPitch(children);
  const Text& text = pitch.text;
  const int octave = pitch.octave;
  const int accidental = pitch.accidental;
  // A missing or negative duration counts as 0. Such a note makes no event unless it is a grace
  // note or joins a chord.
  std::int64_t duration = source.moveRest ? source.restDuration : numberOf(children.duration).value_or(0);
  if (duration < 0) duration = 0;
  const pugi::xml_node& modification = children.timeModification;
  const int actual = std::max(childNumber(modification, t::kActualNotes).value_or(0), 0);
  const int normal = std::max(childNumber(modification, t::kNormalNotes).value_or(0), 0);

  const std::vector<Text> verses = source.moveRest ? std::vector<Text>() : readVerses(note);

  ImportedRow& mainRow = *part.mainRow;
  // Checked before the join below; otherwise the note would be added to the event before the
  // dropped head, which is a different chord.
  if (chord && measure.headDropped) {
    // The note it would join was left out; so is this one.
    if (text != texts::kRestText) ++notesLeftOut_;
    return previous;
  }
  // The note becomes one more head of the existing event, which for a cut note is its first piece.
  // A chord note with no event before it goes on as a note of its own.
  if (chord && previous != nullptr) {
    previous->addPart(ImportedEvent::kHeadKind, text, accidental, octave, attributes_.keyOffset, kPartSize,
                      kNoteFont);
    return previous;
  }

  measure.headDropped = false;
  const std::int64_t divisions = attributes_.divisions;
  // In divisions: 6/8 with 480 divisions gives 6 * (4 * 480 / 8) = 1440.
  const std::int64_t measureLength =
      std::int64_t{attributes_.beats} * numbers::divide(4 * divisions, std::int64_t{attributes_.beatType});
  // Moved before the line is chosen, because the segment is worked out from the note's end. A note
  // dropped below has therefore still taken its time, and later notes land where they should.
  measure.position += duration;
  measure.keyPosition += duration;
  const bool rest = text == texts::kRestText;
  if (duration == measureLength && rest) measure.records[0].wholeMeasureRest = true;

  const bool grace = static_cast<bool>(children.grace);
  if (grace) {
    timing.valueCode = graceValueCode(textOf(children.type));
    timing.zeroDuration = true;
    timing.dots = dots;
    ImportedEvent* event = makeEvent(measure.records[0], timing, text, accidental, octave);
    // The lyrics record gets an event for each one in the head record, so that the two rows stay
    // in step. It carries no text of its own, just the verses.
    ImportedEvent* lyrics = makeEvent(measure.records[MeasureState::kLyricsRecord], timing, Text(), 0, 0);
    if (event == nullptr || lyrics == nullptr) return previous;
    lyrics->verses = verses;
    addMarks(mainRow, *event, note, pending);
    addSpans(mainRow, *event, note, true, actual, normal);
    return event;
  }

  // The line: the segment of one measure length that holds the note's end (an
  // end on a boundary belongs to the segment before it). Checked before
  // cutting, so a note far past the measure makes nothing.
  if (duration < 1 || measureLength < 1) return previous;
  // In 4/4 with 480 divisions a measure is 1920 long. A note ending at 1920 gives 1919 / 1920,
  // segment 0; one ending at 2400 falls in segment 1, the first voice row.
  const std::int64_t segment = numbers::divide(measure.position - 1, measureLength);
  if (segment < 0 || segment > 3) {
    // Past the fourth voice of a staff there is no row to hold it.
    if (!rest) ++notesLeftOut_;
    // Makes the chord notes that follow drop out as well, until the next note that is not part of
    // a chord clears the flag.
    measure.headDropped = true;
    return previous;
  }
  MeasureRecord& line = measure.records[static_cast<std::size_t>(segment)];
  // The record and the row have to belong to the same line: segment 0 is the main row, and
  // segments 1 to 3 are voice rows 0 to 2.
  ImportedRow& lineRow = segment == 0 ? mainRow : *part.voiceRows[static_cast<std::size_t>(segment - 1)];

  ImportedEvent* first = nullptr;
  ImportedEvent* last = nullptr;
  std::int64_t remaining = duration;
  // Cuts the duration into pieces until nothing is left. The cap bounds the work for a huge
  // duration; what lies beyond it makes no events, though the position has moved by the full
  // length.
  for (int pass = 0; remaining >= 1 && pass < kMostPiecesPerNote; ++pass) {
    const ImportedEvent::Timing piece = nextPiece(timing, divisions, remaining, dots, actual, normal);
    const bool firstPass = first == nullptr;
    // Later pieces of a note carry the continuation text without accidental or octave, so the
    // pitch is struck once. A rest repeats its rest text in every piece.
    const Text pieceText = firstPass || rest ? text : Text(texts::kContinuationText);
    ImportedEvent* event =
        makeEvent(line, piece, pieceText, firstPass ? accidental : 0, firstPass ? octave : 0);
    if (event == nullptr) return previous;
    // The lyrics row follows the head row alone, piece by piece. The verses hang on the first
    // piece, so a held note does not repeat its syllable.
    if (segment == 0) {
      ImportedEvent* lyrics = makeEvent(measure.records[MeasureState::kLyricsRecord], piece, Text(), 0, 0);
      if (lyrics == nullptr) return previous;
      if (firstPass) lyrics->verses = verses;
    }
    if (firstPass) first = event;
    last = event;
    // A note with a time modification stays one piece; whatever its tuplet length leaves over is
    // not turned into further events.
    if (normal >= 1) break;
  }
  if (first == nullptr) return previous;
  tieDottedExtension(*first, *last);
  // The rest of a move has no note element to read marks from, and pending direction marks are not
  // put on it.
  if (!source.moveRest) {
    addMarks(lineRow, *first, note, pending);
    addSpans(lineRow, *first, note, false, actual, normal);
  }
  return first;
}

void ScoreXmlImporter::addMarks(ImportedRow& row, ImportedEvent& event, const pugi::xml_node& note,
                                const std::vector<MarkItem>& pending) {
  // The note's own marks come before those waiting from directions, and addMark runs in that
  // order. This matters for spans, as a stop closes whatever was opened last.
  std::vector<MarkItem> items;
  notationItems(note, items);
  items.insert(items.end(), pending.begin(), pending.end());
  for (const MarkItem& item : items) addMark(row, event, item);
}

void ScoreXmlImporter::addMark(ImportedRow& row, ImportedEvent& event, const MarkItem& item) {
  const bool dynamics = item.group == kDynamicsGroup;
  const MarkEntry* entry = dynamics ? nullptr : findMark(item.group, item.name);
  if (!dynamics && entry == nullptr) return;
  // The sign carries the side: -1 for a mark placed below or of the inverted type, 1 otherwise.
  const int sign = item.below || item.type == fromUtf8(t::kInvertedValue) ? -1 : 1;
  const int keyOffset = attributes_.keyOffset;
  if (dynamics) {
    NoteRecord* part = event.addPart(12, item.text, 0, 1, keyOffset, kPartSize, kNoteFont);
    if (part != nullptr) part->level = 3;
    return;
  }
  switch (entry->role) {
    case MarkRole::kSymbol:
      event.addPart(entry->kind, entry->glyph, 0, sign, keyOffset, kPartSize, texts::kSymbolFontSpec);
      break;
    case MarkRole::kOwnText:
      event.addPart(entry->kind, item.text, 0, sign, keyOffset, kPartSize, kNoteFont);
      break;
    case MarkRole::kPlacedText:
      break;
    case MarkRole::kSpanOpen:
      // Remembered because a later stop names no kind. There is one such memory for the importer,
      // so a second opening replaces the first.
      openMarkKind_ = entry->kind;
      row.spans.open(entry->kind, sign, &event, Text());
      break;
    case MarkRole::kSpanClose:
      // A stop with nothing open is ignored.
      if (openMarkKind_ != 0) row.spans.close(openMarkKind_, &event);
      openMarkKind_ = 0;
      break;
    case MarkRole::kArpeggio:
      // An arpeggio is not a part of its own but a glyph in a slot of the main head, so an event
      // without one takes no arpeggio. The item's type holds the direction here, as notationItems
      // reads that attribute for it.
      if (NoteRecord* main = event.mainPart()) {
        const Text glyph = item.type == fromUtf8(t::kUpValue)     ? Text(t::kArpeggioUp)
                           : item.type == fromUtf8(t::kDownValue) ? Text(t::kArpeggioDown)
                                                                  : Text(t::kArpeggioPlain);
        main->spanSlots[kArpeggioSlot].push_back({glyph, kPartSize});
      }
      break;
  }
}

void ScoreXmlImporter::addSpans(ImportedRow& row, ImportedEvent& event, const pugi::xml_node& note,
                                bool grace, int actual, int normal) {
  struct Value {
    bool tuplet;
    Text type;
  };
  std::vector<Value> values;
  // Slurs and ties met on grace notes come first, ahead of the note's own, so that they open or
  // close in the order of the file.
  for (const Text& kept : row.spans.graceValues) values.push_back({false, kept});
  for (const pugi::xml_node& notations : note.children(t::kNotations)) {
    for (const pugi::xml_node& child : notations.children()) {
      if (named(child, t::kTuplet)) {
        values.push_back({true, attributeText(child, t::kTypeAttribute)});
      } else if (named(child, t::kSlur) || named(child, t::kTied)) {
        // Slurs and ties are treated alike and share one span kind. Types other than start and
        // stop, such as continue, have no effect below.
        values.push_back({false, attributeText(child, t::kTypeAttribute)});
      }
    }
  }
  if (grace) {
    // A grace note takes no span; the next note does.
    for (const Value& value : values) {
      if (!value.tuplet) row.spans.graceValues.push_back(value.type);
    }
    return;
  }
  // The kept types are already in the list of values; left here, they would be applied again at
  // the next note.
  row.spans.graceValues.clear();
  const Text start = fromUtf8(t::kStartValue);
  const Text stop = fromUtf8(t::kStopValue);
  for (const Value& value : values) {
    const int kind = value.tuplet ? kTupletKind : kTieKind;
    if (value.type == start) {
      Text text;
      if (value.tuplet) {
        // The label of the tuplet: the actual count, followed by the separator and the normal
        // count when the file gives one.
        text = numbers::formatInt(actual);
        if (normal > 0) text += t::kTupletRatioSeparator + numbers::formatInt(normal);
      }
      row.spans.open(kind, 1, &event, text);
    } else if (value.type == stop) {
      row.spans.close(kind, &event);
    }
  }
}

namespace {

// Slurs, ties and tuplets pass through here too, but find no row in the mark table; addSpans reads
// them from the note itself.
void notationItems(const pugi::xml_node& note, std::vector<ScoreXmlImporter::MarkItem>& items) {
  for (const pugi::xml_node& notations : note.children(t::kNotations)) {
    for (const pugi::xml_node& child : notations.children()) {
      if (child.type() != pugi::node_element) continue;
      const Text name = fromUtf8(child.name());
      const bool below = attributeText(child, t::kPlacementAttribute) == fromUtf8(t::kBelowValue);
      const Text type = named(child, "arpeggiate") ? attributeText(child, t::kDirectionAttribute)
                                                   : attributeText(child, t::kTypeAttribute);
      // The first child decides: an element makes this a container whose marks are listed one by
      // one, while text or nothing makes it a mark itself. An empty container thus becomes a mark
      // under its own name, which matches no row and is dropped.
      if (child.first_child().type() == pugi::node_element) {
        for (const pugi::xml_node& mark : child.children()) {
          if (mark.type() != pugi::node_element) continue;
          // Type and placement are read from the mark, not from its container.
          items.push_back({name, fromUtf8(mark.name()), textOf(mark), attributeText(mark, t::kTypeAttribute),
                           attributeText(mark, t::kPlacementAttribute) == fromUtf8(t::kBelowValue)});
        }
      } else {
        items.push_back({Text(), name, textOf(child), type, below});
      }
    }
  }
}

}  // namespace

}  // namespace vexnor
