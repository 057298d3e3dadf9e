/*
 * Turns a part-wise score into the rows and document texts of builder. importFile loads the bytes,
 * importBytes parses them, and convert reads the part list, walks each part once per staff and
 * names the rows last. A walk keeps its place in measure_, attributes_ and noteIndex_, and staff 1
 * has to be walked first, because that walk finds the number of staves and records the facts the
 * other walks reuse. Marks from directions wait in a pending list until a note takes them. A
 * failed import leaves builder empty.
 */
#include "formats/musicxml/score_xml_importer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <pugixml.hpp>
#include <system_error>

#include "formats/musicxml/note_children.h"
#include "formats/musicxml/score_xml_measure_state.h"
#include "formats/musicxml/score_xml_reading.h"
#include "formats/musicxml/score_xml_texts.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "foundation/path_text.h"
#include "layout/pitch_names.h"

namespace vexnor {

namespace t = score_xml_texts;
using namespace score_xml_reading;

namespace {

// A zip archive opens with these four bytes, which tells a compressed score from plain XML.
constexpr std::string_view kZipMagic = "PK\x03\x04";
constexpr float kRowFontSize = 25.0f;
constexpr float kTextRowFontSize = 20.0f;

// Bar-line codes of our bars.
constexpr int kRepeatStartCode = 4;
constexpr int kRepeatEndCode = 5;
constexpr int kFinalCode = 3;
constexpr int kDoubleCode = 6;
// The row type of every imported row: the events carry note-name numbers,
// which only numbered rows read as such (staff and tablature rows, of
// negative types, read their heads as staff positions or strings, and
// member rows are not played).
constexpr int kNumberedRowType = 0;
// A group row opening a bracket group.
constexpr int kBracketOpeningRowType = 2;

// A repeat code needs both the style and the direction to match; heavy-light without a forward
// repeat falls through to 0.
int barLineCode(const pugi::xml_node& barline) {
  const Text style = childText(barline, t::kBarStyle);
  const Text direction = attributeText(barline.child(t::kRepeat), t::kDirectionAttribute);
  if (style == fromUtf8(t::kHeavyLightStyle) && direction == fromUtf8(t::kForwardValue))
    return kRepeatStartCode;
  if (style == fromUtf8(t::kLightHeavyStyle) && direction == fromUtf8(t::kBackwardValue))
    return kRepeatEndCode;
  // Light-heavy gets here only without a backward repeat, so this test has to stay below the
  // repeat test.
  if (style == fromUtf8(t::kLightHeavyStyle)) return kFinalCode;
  if (style == fromUtf8(t::kLightLightStyle)) return kDoubleCode;
  return 0;
}

// The key's offset in semitones from C: its place in the twelve names of its
// spelling, counted downwards from the turn on.
int keyOffsetOf(TextView keyName, int fifths) {
  // A key without sharps or flats is looked up among the sharp names.
  const auto names = fifths < 0 ? PitchNames::flatKeyNames() : PitchNames::sharpKeyNames();
  const int turn = fifths < 0 ? t::kFlatOffsetTurn : t::kSharpOffsetTurn;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == keyName) {
      const int at = static_cast<int>(i);
      // With twelve semitones, place 10 becomes -2 if it lies at or past the turn, and stays 10
      // otherwise.
      return at >= turn ? at - PitchNames::kSemitones : at;
    }
  }
  return 0;
}

}  // namespace

ScoreXmlImporter::ScoreXmlImporter(GraphicsHub& hub, CommonUtil& state) : hub_(hub), state_(state) {
  builder.reset();
}

ScoreXmlImporter::~ScoreXmlImporter() = default;

// The builder is cleared before the first check, so after any failure the rows of an earlier
// import cannot be taken for this one's.
ImportResult ScoreXmlImporter::importFile(TextView path) {
  builder.reset();
  const std::optional<std::filesystem::path> maybeFile = toPath(path);
  if (!maybeFile) return {ImportStatus::kMissingFile};
  const std::filesystem::path& file = *maybeFile;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return {ImportStatus::kMissingFile};
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return {ImportStatus::kUnreadable};
  // Checked before the buffer is allocated, so that an oversized file is not loaded at all.
  if (size > static_cast<std::uintmax_t>(kMostFileBytes)) return {ImportStatus::kTooLarge};
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // A file that became shorter after its size was taken fails here, rather than being parsed with
  // zero bytes at its end.
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    return {ImportStatus::kUnreadable};
  }
  return importBytes(bytes);
}

// Can be called without importFile, so it clears the builder and checks the size itself.
ImportResult ScoreXmlImporter::importBytes(std::string_view bytes) {
  builder.reset();
  lookup = ImportPartLookup();
  if (static_cast<std::int64_t>(bytes.size()) > kMostFileBytes) return {ImportStatus::kTooLarge};
  if (bytes.starts_with(kZipMagic)) return {ImportStatus::kCompressed};
  // The charset comes from the byte-order mark or the XML declaration; no
  // DOCTYPE is kept and no entity but the predefined ones is expanded.
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
  // A negative offset would turn into a huge number in the cast, hence the floor of 0.
  if (!parsed)
    return {ImportStatus::kParseError, static_cast<std::size_t>(std::max<std::ptrdiff_t>(parsed.offset, 0))};
  const pugi::xml_node root = document.document_element();
  // Time-wise scores have a status of their own, so this test comes before the one that refuses
  // every other root.
  if (named(root, t::kTimeWiseRoot)) return {ImportStatus::kTimeWise};
  if (!named(root, t::kPartWiseRoot)) return {ImportStatus::kNotScore};
  ImportResult result = convert(root);
  // convert may fail after some rows were added, for instance when a later part goes over the
  // budget; the reset drops those rows.
  if (!result.converted()) builder.reset();
  return result;
}

// The counters are reset here and not per part, so measureRecords_ adds up over the whole score.
ImportResult ScoreXmlImporter::convert(const pugi::xml_node& root) {
  eventCount_ = 0;
  measureRecords_ = 0;
  overBudget_ = false;
  openMarkKind_ = 0;
  notesLeftOut_ = 0;
  restStaves_.clear();
  Text title = childText(root, t::kMovementTitle);
  // The work title is only a fallback for an empty movement title.
  if (title.empty()) title = childText(root.child(t::kWork), t::kWorkTitle);
  if (!title.empty()) builder.documentTexts[XmlImportBuilder::kTitleText] = title;

  // Has to come before the parts, since readPartElement asks lookup for a part's place in its
  // groups.
  readPartList(root.child(t::kPartList));
  for (const pugi::xml_node& part : root.children(t::kPart)) {
    readPartElement(part);
    if (overBudget_) return {ImportStatus::kTooLarge};
  }
  // A score of rests only still has its bars.
  if (builder.rows.empty()) {
    // At most the first staff of each part is waiting here, in the order of the parts.
    for (auto& staff : restStaves_) addRows(*staff);
  }
  restStaves_.clear();
  if (builder.rows.empty()) return {ImportStatus::kNoPart};
  nameRows();
  return {ImportStatus::kConverted, 0, notesLeftOut_};
}

// The open groups form a stack: a stop closes the one started last, and a part is entered in every
// group open around it. A part inside group B, itself inside group A, is listed in both, and B
// reaches lookup.groups before A.
void ScoreXmlImporter::readPartList(const pugi::xml_node& partList) {
  std::vector<ImportPartLookup::Group> open;
  for (const pugi::xml_node& entry : partList.children()) {
    if (named(entry, t::kPartGroup)) {
      const Text type = attributeText(entry, t::kTypeAttribute);
      if (type == fromUtf8(t::kStartValue)) {
        open.push_back({childText(entry, t::kGroupName), {}});
      } else if (type == fromUtf8(t::kStopValue) && !open.empty()) {
        lookup.groups.push_back(std::move(open.back()));
        open.pop_back();
      }
    } else if (named(entry, t::kScorePart)) {
      ImportPartLookup::Entry part;
      part.id = attributeText(entry, t::kIdAttribute);
      part.name = childText(entry, t::kPartName);
      const Text instrument = childText(entry.child(t::kScoreInstrument), t::kInstrumentName);
      // A given instrument name replaces the part name, just as the display text below replaces
      // the abbreviation.
      if (!instrument.empty()) part.name = instrument;
      part.shortName = childText(entry, t::kPartAbbreviation);
      const Text display = childText(entry.child(t::kPartNameDisplay), t::kDisplayText);
      if (!display.empty()) part.shortName = display;
      for (ImportPartLookup::Group& group : open) group.partIds.push_back(part.id);
      lookup.entries.push_back(std::move(part));
    }
  }
}

void ScoreXmlImporter::readPartElement(const pugi::xml_node& part) {
  // Staff 1's walk finds how many staves the part names; each further staff
  // is read as rows of its own after the staves before it.
  partStaves_ = 1;
  std::vector<std::unique_ptr<ImportedPart>> staves;
  // readPart can raise partStaves_, so the bound is worked out anew on each round: a part found to
  // have 2 staves gets a second walk. kMostStaves limits the walks.
  for (int staff = 1; staff <= std::min(partStaves_, kMostStaves); ++staff) {
    staves.push_back(readPart(part, staff));
    if (overBudget_) return;
  }
  std::vector<std::unique_ptr<ImportedPart>> kept;
  bool firstKept = false;
  for (std::size_t s = 0; s < staves.size(); ++s) {
    if (staves[s] == nullptr) continue;
    // Staves with notes keep their order. Of those without, only the first staff is set aside for
    // a score of rests; the others are dropped.
    if (holdsNotes(*staves[s])) {
      firstKept = firstKept || s == 0;
      kept.push_back(std::move(staves[s]));
    } else if (s == 0 && !staves[s]->mainRow->measures.empty()) {
      restStaves_.push_back(std::move(staves[s]));
    }
  }
  // Every staff stays a numbered row. A part of one staff closing a bracket
  // group stays numbered too: type -2 would make it a tablature row.
  if (kept.size() == 1 && firstKept) {
    const Text place = lookup.groupPlace(attributeText(part, t::kIdAttribute));
    if (place == Text(t::kBracketGroupName) + t::kGroupFirstMarker)
      kept.front()->mainRow->rowType = kBracketOpeningRowType;
  }
  // nameRows gives a name to all rows of a listed part, but just the first kept staff is to show
  // it.
  if (!kept.empty()) kept.front()->mainRow->showsName = true;
  for (auto& staff : kept) addRows(*staff);
}

// finish works on the very rows that takeRows moves out, so the order is fixed and the staff is
// not to be used afterwards.
void ScoreXmlImporter::addRows(ImportedPart& staff) {
  staff.finish(attributes_.keyOffset);
  for (auto& row : staff.takeRows()) builder.rows.push_back(std::move(row));
}

// Needs the time signatures that readPart writes into the measures, because holdsOnlyRests
// compares the rests with the measure length.
bool ScoreXmlImporter::holdsNotes(const ImportedPart& staff) {
  // A staff of nothing but rests and multi-bar rests adds no rows.
  return std::any_of(staff.mainRow->measures.begin(), staff.mainRow->measures.end(),
                     [](const MeasureRecord& m) { return !m.holdsOnlyRests() && m.storedNumber == 0; });
}

// Walks the whole part element for one staff and returns its rows, or null once the budget is
// exceeded. Attributes and note index start afresh on each walk, while noteFacts_ survives from
// staff 1 to the walks after it.
std::unique_ptr<ImportedPart> ScoreXmlImporter::readPart(const pugi::xml_node& partElement, int staff) {
  const Text partId = attributeText(partElement, t::kIdAttribute);
  auto part = std::make_unique<ImportedPart>(partId, texts::kTextFontSpec, kRowFontSize, texts::kTextFontSpec,
                                             kTextRowFontSize);
  openMarkKind_ = 0;
  attributes_ = MeasureAttributes();
  noteIndex_ = 0;
  if (staff == 1) noteFacts_.clear();
  for (const pugi::xml_node& measureElement : partElement.children(t::kMeasure)) {
    // Each measure makes five records: the head row's, three for the voices and one for the
    // lyrics.
    measureRecords_ += 5;
    if (!withinBudget()) {
      overBudget_ = true;
      return nullptr;
    }
    // A new state for each measure keeps the positions of one measure from running on into the
    // next.
    measure_ = std::make_unique<MeasureState>();
    MeasureState& measure = *measure_;
    std::vector<MarkItem> pending;
    ImportedEvent* previous = nullptr;
    bool attributesRead = false;
    for (const pugi::xml_node& child : measureElement.children()) {
      if (named(child, t::kAttributes)) {
        // The first block of a measure sets key, time and divisions; later blocks in it change the
        // divisions only.
        if (!attributesRead) {
          readAttributes(child, measure.records[0]);
        } else {
          readDivisions(child);
        }
        attributesRead = true;
        // Any block can raise the number of staves and none lowers it: 1 after 2 leaves 2.
        if (const auto staves = childNumber(child, t::kStaves); staves && *staves > partStaves_)
          partStaves_ = *staves;
      } else if (named(child, t::kBarline)) {
        readBarline(child, measure.records[0]);
      } else if (named(child, t::kDirection)) {
        // A direction naming a staff belongs to that staff's notes.
        const auto on = childNumber(child, t::kStaff);
        if (!on || *on == staff) readDirection(child, pending);
      } else if (named(child, t::kBackup)) {
        const std::int64_t back = std::max(childNumber(child, t::kDuration).value_or(0), 0);
        // Waiting marks belong to the time before the jump back and must not end up on a note
        // after it.
        pending.clear();
        // A backup beyond the measure's start stops there: 512 back from 256 gives 0.
        measure.now = std::max<std::int64_t>(measure.now - back, 0);
      } else if (named(child, t::kForward)) {
        const std::int64_t length = std::max(childNumber(child, t::kDuration).value_or(0), 0);
        // A forward that names no staff stays on the staff of the note or forward before it.
        if (const auto on = childNumber(child, t::kStaff); on && *on >= 1) measure.currentStaff = *on;
        if (measure.currentStaff == staff) {
          // The gap before the forward is closed first and its own length read next, which leaves
          // the staff filled up to now + length.
          previous = catchUp(*part, measure.now, previous);
          previous = readNote(*part, {child, true, length}, previous, pending);
          measure.staffFilled = measure.now + length;
        }
        // Time moves on whichever staff the forward is for, or the notes after it would start too
        // early in this walk.
        measure.now += length;
      } else if (named(child, t::kNote)) {
        previous = readNoteElement(*part, child, previous, staff, pending);
      }
      if (overBudget_) return nullptr;
    }
    // A hairpin closed after the measure's last note ends on that note.
    if (!pending.empty() && pending.front().group == fromUtf8(t::kWedge) &&
        pending.front().name == fromUtf8(t::kStopValue) && previous != nullptr && openMarkKind_ != 0) {
      part->mainRow->spans.close(openMarkKind_, previous);
      openMarkKind_ = 0;
    }
    // Set before the voices are filled, because fillWithRests takes the measure length from this
    // text.
    const Text time = numbers::formatInt(attributes_.beats) + u"/" + numbers::formatInt(attributes_.beatType);
    for (int r = 0; r < 4; ++r) measure.records[r].timeSignature = time;
    for (int r = 1; r < 4; ++r) {
      MeasureRecord& voice = measure.records[r];
      // A voice measure without events gets no rests; this flag is how the part later finds where
      // the voices hold content.
      voice.markedEmpty = voice.events.empty();
      if (!voice.markedEmpty) voice.fillWithRests(36.0f, texts::kTextFontSpec);
    }
    // Every row gets exactly one record per measure, so an index means the same measure in all of
    // them.
    part->mainRow->measures.push_back(std::move(measure.records[0]));
    for (int r = 0; r < ImportedPart::kVoiceRowCount; ++r) {
      part->voiceRows[r]->measures.push_back(std::move(measure.records[r + 1]));
    }
    part->lyricsRow->measures.push_back(std::move(measure.records[MeasureState::kLyricsRecord]));
  }
  // A part that gives no key at its start is in C: without a key our score
  // would open in the document's default key and every pitch would move.
  if (!part->mainRow->measures.empty() && part->mainRow->measures.front().keyName.empty())
    part->mainRow->measures.front().keyName = t::kSharpKeyNames[0];
  measure_.reset();
  return part;
}

// Places a note in time and reads it if it stands on the walked staff. The result is the event
// that a following chord note joins; notes of other staves return it unchanged, though they still
// move the time.
ImportedEvent* ScoreXmlImporter::readNoteElement(ImportedPart& part, const pugi::xml_node& note,
                                                 ImportedEvent* previous, int staff,
                                                 std::vector<MarkItem>& pending) {
  MeasureState& measure = *measure_;
  // Staff 1's walk reads where every note stands; the walks of the other
  // staves take that over and read only their own notes' children.
  std::optional<NoteChildren> children;
  NoteFacts facts;
  if (staff == 1 || noteIndex_ >= noteFacts_.size()) {
    children.emplace(note);
    if (const auto on = numberOf(children->staff); on && *on >= 1) measure.currentStaff = *on;
    // Staves past the limit share the number kMostStaves + 1, which no walk has: their notes take
    // up time but are not read.
    facts.staff = std::min(measure.currentStaff, kMostStaves + 1);
    facts.chord = static_cast<bool>(children->chord);
    facts.grace = static_cast<bool>(children->grace);
    // A grace note keeps length 0 and takes no time from the measure.
    if (!facts.grace) facts.length = std::max(numberOf(children->duration).value_or(0), 0);
    if (measure.currentStaff > partStaves_) partStaves_ = measure.currentStaff;
    if (staff == 1) {
      // Counted on staff 1's walk alone, so that a note is not counted again on the others; rests,
      // having no pitch, are not counted.
      if (measure.currentStaff > kMostStaves && children->pitch) ++notesLeftOut_;
      noteFacts_.push_back(facts);
    }
  } else {
    facts = noteFacts_[noteIndex_];
    measure.currentStaff = facts.staff;
  }
  // Advances for notes of all staves, since the later walks find a note's facts by its place in
  // the part.
  ++noteIndex_;
  const int on = facts.staff;
  const std::int64_t length = facts.length;
  // From here on children is set whenever the note is on the walked staff, and both reads below
  // dereference it only in that case.
  if (on == staff && !children) children.emplace(note);

  if (facts.chord && on == measure.headStaff) {
    // Joins the note before it, on the same staff.
    if (on != staff) return previous;
    previous = readNote(part, {note, false, 0, &*children}, previous, pending);
    pending.clear();
    return previous;
  }
  // A note starting a chord, or a chord note whose chord began on another
  // staff (a chord spread over two staves), which starts one of its own.
  const bool startsChord = facts.chord;
  // A chord note on another staff takes the onset of its chord's head and does not move the time.
  // If the head has length 256 and starts at 0, the chord note also starts at 0 and now stays at
  // 256.
  if (!startsChord) measure.headOnset = measure.now;
  measure.headStaff = on;
  const std::int64_t onset = measure.headOnset;
  if (!startsChord) measure.now += length;
  if (on != staff) return previous;
  // The silent time before the note has to be filled first, so that the staff's events stay in
  // time order.
  previous = catchUp(part, onset, previous);
  previous = readNote(part, {note, false, 0, &*children, startsChord}, previous, pending);
  measure.staffFilled = onset + length;
  pending.clear();
  return previous;
}

// Fills the staff from where its events end up to the given time. A time before that end means the
// score went back for another voice, so the gap counts from the measure's start: with the staff
// filled to 1024, a note at 512 gets a gap of 512. Without a gap, previous comes back as it was.
ImportedEvent* ScoreXmlImporter::catchUp(ImportedPart& part, std::int64_t time, ImportedEvent* previous) {
  MeasureState& measure = *measure_;
  if (time < measure.staffFilled) measure.staffFilled = 0;
  const std::int64_t gap = time - measure.staffFilled;
  measure.staffFilled = time;
  if (gap < 1) return previous;
  // The empty list leaves the pending marks waiting for the real note instead of spending them on
  // the filler.
  return readNote(part, {pugi::xml_node(), true, gap}, previous, {});
}

// Starts from a copy of the current attributes, so whatever the block does not give keeps its
// earlier value.
void ScoreXmlImporter::readAttributes(const pugi::xml_node& block, MeasureRecord& first) {
  MeasureAttributes read = attributes_;
  if (const auto divisions = childNumber(block, t::kDivisions); divisions && *divisions > 0) {
    read.divisions = *divisions;
  }
  if (const pugi::xml_node key = block.child(t::kKey)) {
    if (const auto fifths = childNumber(key, t::kFifths)) {
      read.fifths = *fifths;
      read.mode = childText(key, t::kMode);
      const int count = read.fifths < 0 ? -read.fifths : read.fifths;
      // Three flats, fifths of -3, take index 3 of the flat names. The limit of 7 guards the
      // index, and a key beyond it gets an empty name.
      read.keyName =
          count <= 7 ? Text(read.fifths <= 0 ? t::kFlatKeyNames[count] : t::kSharpKeyNames[count]) : Text();
      read.keyOffset = keyOffsetOf(read.keyName, read.fifths);
      Text& documentKey = builder.documentTexts[XmlImportBuilder::kKeyText];
      // The document takes the first key name found in the score; later keys are stored with their
      // measures only.
      if (documentKey.empty()) documentKey = read.keyName;
      first.keyName = read.keyName;
      // Turns divisions into quarter notes: 1024 at 512 per quarter gives 2. The cap keeps the
      // value within int for the cast.
      first.keyPosition = static_cast<int>(std::min<std::int64_t>(
          numbers::divide(measure_->keyPosition, std::int64_t{read.divisions}), 1 << 20));
    }
  }
  if (const pugi::xml_node time = block.child(t::kTime)) {
    // A count of 0 or less would divide by zero or make measures of no length.
    if (const auto beats = childNumber(time, t::kBeats); beats && *beats > 0) read.beats = *beats;
    if (const auto beatType = childNumber(time, t::kBeatType); beatType && *beatType > 0) {
      read.beatType = *beatType;
    }
    const Text entry =
        numbers::formatInt(read.beats) + u"/" + numbers::formatInt(read.beatType) + t::kTimeListSeparator;
    Text& list = builder.documentTexts[XmlImportBuilder::kTimeListText];
    if (list.find(entry) == Text::npos) list += entry;
  }
  for (const pugi::xml_node& style : block.children(t::kMeasureStyle)) {
    for (const pugi::xml_node& count : style.children()) {
      // The last positive whole number becomes the multi-bar rest count, and holdsNotes does not
      // count a measure that has one.
      if (const auto number = wholeNumber(textOf(count)); number && *number > 0) first.storedNumber = *number;
    }
  }
  attributes_ = read;
}

void ScoreXmlImporter::readDivisions(const pugi::xml_node& block) {
  const auto divisions = childNumber(block, t::kDivisions);
  // A value of 0 or less must not be stored, because the current divisions are the divisor at the
  // next change.
  if (!divisions || *divisions <= 0 || *divisions == attributes_.divisions) return;
  // What the measure holds so far is counted in the old divisions.
  const std::int64_t from = attributes_.divisions;
  const std::int64_t to = *divisions;
  MeasureState& measure = *measure_;
  // Multiplying before dividing keeps the precision: 384 at 256 divisions becomes 384 * 512 / 256
  // = 768 at 512. A counter left out would no longer be comparable with the others.
  for (std::int64_t* counter : {&measure.position, &measure.keyPosition, &measure.now, &measure.staffFilled,
                                &measure.headOnset, &measure.secondCounter}) {
    *counter = numbers::divide(*counter * to, from);
  }
  attributes_.divisions = *divisions;
}

void ScoreXmlImporter::readBarline(const pugi::xml_node& barline, MeasureRecord& first) const {
  // A bar line with no location, or with any other than left, counts as the right one.
  const bool left = attributeText(barline, t::kLocationAttribute) == fromUtf8(t::kLeftValue);
  MeasureRecord::BarLine& line = left ? first.left : first.right;
  line.code = barLineCode(barline);
  if (const pugi::xml_node ending = barline.child(t::kEnding)) {
    Text text = textOf(ending);
    // The ending's number stands in when the ending has no text; with neither, the text already on
    // the line stays.
    if (text.empty()) text = attributeText(ending, t::kNumberAttribute);
    if (!text.empty()) line.text = text;
  }
}

// Collects marks in the order of the score. They stay in pending until the next note on the walked
// staff takes them or a backup drops them.
void ScoreXmlImporter::readDirection(const pugi::xml_node& direction, std::vector<MarkItem>& pending) const {
  const bool below = attributeText(direction, t::kPlacementAttribute) == fromUtf8(t::kBelowValue);
  for (const pugi::xml_node& type : direction.children(t::kDirectionType)) {
    for (const pugi::xml_node& element : type.children()) {
      if (named(element, t::kWords)) {
        pending.push_back({Text(), fromUtf8(t::kWords), textOf(element), Text(), below});
      } else if (named(element, t::kDynamics)) {
        for (const pugi::xml_node& mark : element.children()) {
          // Text between the marks has no element name and would become an empty mark.
          if (mark.type() != pugi::node_element) continue;
          pending.push_back(
              {fromUtf8(t::kDynamics), fromUtf8(mark.name()), fromUtf8(mark.name()), Text(), below});
        }
      } else if (named(element, t::kWedge)) {
        // The type also serves as the mark's name, which readPart compares with the stop value at
        // the end of a measure.
        const Text wedgeType = attributeText(element, t::kTypeAttribute);
        pending.push_back({fromUtf8(t::kWedge), wedgeType, wedgeType, wedgeType, below});
      }
    }
  }
}

// Runs once all rows are in the builder. A row whose part id is not in the part list keeps an
// empty name.
void ScoreXmlImporter::nameRows() {
  for (auto& row : builder.rows) {
    const ImportPartLookup::Entry* entry = lookup.find(row->partId);
    if (entry == nullptr) continue;
    row->displayName = entry->name;
    // Long and short name share one text, and the separator is added only when there is a short
    // name.
    if (!entry->shortName.empty()) row->displayName += t::kShortNameSeparator + entry->shortName;
  }
}

}  // namespace vexnor
