/*
 * Turns the score's XML into flat lists of records. The constructor parses the document once and
 * keeps the tree; read() first makes sure that all required lists exist, then fills one kind of
 * record after another in document order. Links between records stay plain numbers, neither
 * resolved nor checked here. Missing optional parts become none, 0 or a record's default, whereas
 * a missing list or required flag makes read() give no value.
 */
#include "formats/gp6/gpx_document_reader.h"

#include <cmath>
#include <string>

#include "formats/gp6/gpx_texts.h"
#include "foundation/diagnostics.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"

namespace vexnor {

namespace {

namespace t = gpx_texts;

// Covers control characters such as tab and line feed as well as the space, but not the no-break
// space.
bool isBlank(char16_t c) { return c <= u' '; }

// The concatenated text of every text and CDATA node below the node, as the
// document's text content; walked without recursion, as nesting is unbounded.
std::string textContent(pugi::xml_node node) {
  std::string out;
  pugi::xml_node at = node.first_child();
  while (at && at != node) {
    if (at.type() == pugi::node_pcdata || at.type() == pugi::node_cdata) out += at.value();
    // Children come before siblings, which keeps the pieces of text in document order.
    if (at.first_child()) {
      at = at.first_child();
      continue;
    }
    while (at != node && !at.next_sibling()) at = at.parent();
    // The climb stops at the starting node, so its own siblings are never entered and the loop
    // ends there.
    if (at != node) at = at.next_sibling();
  }
  return out;
}

// A missing child gives none, while a child that is present but empty gives an empty text.
std::optional<Text> childText(pugi::xml_node node, const char* name) {
  const pugi::xml_node child = node.child(name);
  if (!child) return std::nullopt;
  return fromUtf8(textContent(child));
}

// A missing child, an unreadable number and a written 0 all give 0; callers cannot tell them
// apart.
std::int32_t childInt(pugi::xml_node node, const char* name) {
  const pugi::xml_node child = node.child(name);
  if (!child) return 0;
  return GpxDocumentReader::readNumber(fromUtf8(textContent(child))).value_or(0);
}

// None means the element is missing; an element without text gives an empty list.
std::optional<GpxIntList> childIntList(pugi::xml_node node, const char* name, TextView separator) {
  const pugi::xml_node child = node.child(name);
  if (!child) return std::nullopt;
  return GpxDocumentReader::readNumberList(fromUtf8(textContent(child)), separator);
}

std::optional<GpxIntList> childInts(pugi::xml_node node, const char* name) {
  return childIntList(node, name, t::kListSeparator);
}

std::int32_t attributeInt(pugi::xml_node node, const char* name) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return 0;
  return GpxDocumentReader::readNumber(fromUtf8(attribute.value())).value_or(0);
}

// The flag an attribute holds; none when the element lacks it.
std::optional<bool> attributeFlag(pugi::xml_node node, const char* name) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) {
    diagnostics::report(std::string(t::kMissingAttribute) + node.name() + "/" + name);
    return std::nullopt;
  }
  // Only an exact match is true. Any other value counts as a present flag that is false, not as a
  // missing one.
  return std::string_view(attribute.value()) == t::kTrueText;
}

bool hasName(pugi::xml_node property, const char* name) {
  return std::string_view(property.attribute(t::kPropertyNameAttribute).value()) == name;
}

// One of the record lists the score needs; reported when missing.
std::optional<pugi::xml_node> requiredList(pugi::xml_node root, const char* name) {
  const pugi::xml_node list = root.child(name);
  if (!list) {
    diagnostics::report(std::string(t::kMissingList) + name);
    return std::nullopt;
  }
  return list;
}

void readHeader(pugi::xml_node root, GpxScoreData& data) {
  const pugi::xml_node score = root.child(t::kScoreElement);
  // The header is optional, unlike the record lists: without it title and subtitle keep their
  // initial state and reading goes on.
  if (!score) return;
  data.getHeader().title = childText(score, t::kTitleElement);
  data.getHeader().subtitle = childText(score, t::kSubtitleElement);
}

void readAutomations(pugi::xml_node root, GpxScoreData& data) {
  // A missing element yields a null node, on which further lookups are harmless and give no
  // children, so the loop simply does not run.
  const pugi::xml_node automations = root.child(t::kMasterTrackElement).child(t::kAutomationListElement);
  for ([[maybe_unused]] pugi::xml_node automation : automations.children(t::kAutomationElement)) {
    // Only the number of automations is carried over; each adds a default record and its content
    // is not read.
    data.getAutomations().emplace_back();
  }
}

void readTracks(pugi::xml_node list, GpxScoreData& data) {
  for (pugi::xml_node element : list.children(t::kTrackElement)) {
    GpxTrack track;
    track.name = childText(element, t::kNameElement);
    if (const pugi::xml_node instrument = element.child(t::kInstrumentElement)) {
      track.program = childInt(instrument, t::kProgramElement);
    }
    for (pugi::xml_node property : element.child(t::kPropertyListElement).children(t::kPropertyElement)) {
      // When the property occurs more than once the last one counts, even if it has no pitch list
      // and so resets the tuning to none.
      if (hasName(property, t::kTuningProperty)) track.tuning = childInts(property, t::kPitchListElement);
    }
    data.getTracks().push_back(std::move(track));
  }
}

bool readMasterBars(pugi::xml_node list, GpxScoreData& data) {
  for (pugi::xml_node element : list.children(t::kMasterBarElement)) {
    GpxMasterBar masterBar;
    masterBar.barIds = childInts(element, t::kBarListElement);
    // The numbers 3 and 4 with the ratio separator between them become the list 3, 4. How many
    // numbers there are is not checked here.
    masterBar.timeSignature = childIntList(element, t::kTimeElement, t::kRatioSeparator);
    // A repeat mark without its two flags marks a damaged document, though
    // the import does not use their values.
    if (const pugi::xml_node repeat = element.child(t::kRepeatElement)) {
      // The test is for presence, not value: a flag that is present and false passes. If the first
      // is missing, the second is neither looked at nor reported.
      if (!attributeFlag(repeat, t::kRepeatStartAttribute) ||
          !attributeFlag(repeat, t::kRepeatEndAttribute)) {
        return false;
      }
    }
    data.getMasterBars().push_back(std::move(masterBar));
  }
  return true;
}

void readBars(pugi::xml_node list, GpxScoreData& data) {
  for (pugi::xml_node element : list.children(t::kBarElement)) {
    // Every element adds a record, even one without a voice list, so a record's index equals its
    // element's place among the bars. The element's own attributes are not read.
    data.getBars().push_back(GpxBar{childInts(element, t::kVoiceListElement)});
  }
}

void readVoices(pugi::xml_node list, GpxScoreData& data) {
  for (pugi::xml_node element : list.children(t::kVoiceElement)) {
    data.getVoices().push_back(GpxVoice{childInts(element, t::kBeatListElement)});
  }
}

void readBeats(pugi::xml_node list, GpxScoreData& data) {
  for (pugi::xml_node element : list.children(t::kBeatElement)) {
    GpxBeat beat;
    beat.graceText = childText(element, t::kGraceElement);
    // A beat without a rhythm element gets reference 0, the same as one that names rhythm 0.
    beat.rhythmRef = attributeInt(element.child(t::kRhythmElement), t::kReferenceAttribute);
    beat.noteIds = childInts(element, t::kNoteListElement);
    data.getBeats().push_back(std::move(beat));
  }
}

bool readNotes(pugi::xml_node list, GpxScoreData& data) {
  for (pugi::xml_node element : list.children(t::kNoteElement)) {
    GpxNote note;
    if (const pugi::xml_node tie = element.child(t::kTieElement)) {
      const std::optional<bool> destination = attributeFlag(tie, t::kTieDestinationAttribute);
      // This tests whether the attribute exists; the flag's value is taken in the next step. A
      // note without a tie element keeps the record's default.
      if (!destination) return false;
      note.tieDestination = *destination;
    }
    note.accidentalText = childText(element, t::kAccidentalElement);
    for (pugi::xml_node property : element.child(t::kPropertyListElement).children(t::kPropertyElement)) {
      if (hasName(property, t::kStringProperty)) {
        // The same constant names the property and the child element inside it that holds the
        // number; the fret below works alike.
        note.string = childInt(property, t::kStringProperty);
      } else if (hasName(property, t::kFretProperty)) {
        note.fret = childInt(property, t::kFretProperty);
      } else if (hasName(property, t::kMarkedProperty)) {
        // The presence of the property is enough; its content is not read.
        note.propertyMark = true;
      }
    }
    data.getNotes().push_back(std::move(note));
  }
  return true;
}

void readRhythms(pugi::xml_node list, GpxScoreData& data) {
  for (pugi::xml_node element : list.children(t::kRhythmElement)) {
    GpxRhythm rhythm;
    rhythm.noteValue = childText(element, t::kNoteValueElement);
    if (const pugi::xml_node tuplet = element.child(t::kTupletElement)) {
      // An element that lacks the attribute stores 0, whereas a missing element leaves the
      // record's default. The dots below follow the same rule.
      rhythm.tupletCount = attributeInt(tuplet, t::kTupletCountAttribute);
    }
    if (const pugi::xml_node dot = element.child(t::kDotElement)) {
      rhythm.dots = attributeInt(dot, t::kDotCountAttribute);
    }
    data.getRhythms().push_back(std::move(rhythm));
  }
}

}  // namespace

GpxDocumentReader::GpxDocumentReader(std::span<const std::uint8_t> document) {
  static constexpr char kEmpty[] = "";
  // An empty span may carry a null pointer, so the parser is given a real address with size 0
  // instead.
  const void* bytes = document.empty() ? static_cast<const void*>(kEmpty) : document.data();
  // The default options leave DOCTYPE content unread: nothing is fetched and no
  // declared entity is expanded.
  const pugi::xml_parse_result result =
      document_.load_buffer(bytes, document.size(), pugi::parse_default, pugi::encoding_auto);
  // The parser works on its own copy, so the caller's bytes need to live only until here. A failed
  // parse can leave a partial tree, which is why read() relies on this flag.
  parsed_ = static_cast<bool>(result);
  if (!parsed_) {
    diagnostics::report(std::string(t::kUnreadableDocument) + result.description() + " at byte " +
                        std::to_string(result.offset));
  }
}

std::optional<GpxScoreData> GpxDocumentReader::read() const {
  GpxScoreData data;
  // An unreadable document gives empty data, not none; none is kept for a parsed document that
  // lacks a required part.
  if (!parsed_) return data;
  const pugi::xml_node root = document_.document_element();

  // All seven lookups run before the test below, so one pass reports every missing list.
  const auto tracks = requiredList(root, t::kTrackListElement);
  const auto masterBars = requiredList(root, t::kMasterBarListElement);
  const auto bars = requiredList(root, t::kBarListElement);
  const auto voices = requiredList(root, t::kVoiceListElement);
  const auto beats = requiredList(root, t::kBeatListElement);
  const auto notes = requiredList(root, t::kNoteListElement);
  const auto rhythms = requiredList(root, t::kRhythmListElement);
  if (!tracks || !masterBars || !bars || !voices || !beats || !notes || !rhythms) return std::nullopt;

  readHeader(root, data);
  readAutomations(root, data);
  readTracks(*tracks, data);
  // Returning none here discards the tracks and other records already gathered, so a caller never
  // sees a half-filled score.
  if (!readMasterBars(*masterBars, data)) return std::nullopt;
  readBars(*bars, data);
  readVoices(*voices, data);
  readBeats(*beats, data);
  if (!readNotes(*notes, data)) return std::nullopt;
  readRhythms(*rhythms, data);
  return data;
}

std::optional<std::int32_t> GpxDocumentReader::readNumber(TextView text) {
  // Outer blanks make a text unreadable. List pieces are trimmed before they get here, but single
  // child and attribute values are not, so " 5" in one of those ends as 0.
  if (text.empty() || isBlank(text.front()) || isBlank(text.back())) return std::nullopt;
  const std::optional<double> value = numbers::parseDouble(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  // The fraction is cut toward zero before the range test: 3.9 gives 3 and -3.9 gives -3.
  const double whole = std::trunc(*value);
  // Out of range is refused rather than wrapped: such a number is no
  // reference, fret or count of a real score.
  if (whole < -2147483648.0 || whole > 2147483647.0) return std::nullopt;
  return numbers::toInt(whole);
}

GpxIntList GpxDocumentReader::readNumberList(TextView text, TextView separator) {
  GpxIntList out;
  text = TextHelpers::trim(text);
  // An empty text is an empty list, not a list of one unreadable piece that
  // would become a reference to record 0.
  if (text.empty()) return out;
  for (const Text& piece : TextHelpers::split(text, separator)) {
    // An unreadable piece keeps its place as 0, so later numbers do not shift: the pieces 5, x and
    // 7 give 5, 0, 7.
    out.push_back(readNumber(TextHelpers::trim(piece)).value_or(0));
  }
  return out;
}

}  // namespace vexnor
