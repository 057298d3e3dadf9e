// One timed event of a cell (a note, a chord or a rest) with the drawable
// parts that show it (heads, the main part, texts, marks, connectors).
//
// The event owns its parts, in drawing order. Its timing (value code, dots,
// tuplet and zero-duration fields and the duration rule, in 1/512 of a whole
// note; a quarter is 128) is worked out here; the property routing, the
// document text and the pitch forms of its heads live in their own sources
// (layout_node_properties.cpp, layout_node_pitches.cpp, layout_node_rebuilds.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/text.h"
#include "layout/element_painter.h"
#include "model/box_value.h"
#include "model/written_form.h"

namespace vexnor {

class CommonUtil;
class GraphicsHub;
class GroupBarPainter;
struct PitchList;
class XmlNode;

class LayoutNode {
 public:
  // The value code standing for the caller's default length (a whole-bar event).
  static constexpr int kDefaultLengthCode = -10;
  // groupEndMark value that closes a tuplet run at this event.
  static constexpr int kClosesTupletRun = 3;
  // auxMarker of an event whose group bar follows its stem ends.
  static constexpr int kUnsetAuxMarker = -999;
  // Insert positions of addPart: append, and insert at the front; any other
  // position is clamped to the list.
  static constexpr int kAppend = -4;
  static constexpr int kFront = -2;
  // Part kinds the event relies on.
  static constexpr int kHeadKind = 2;
  static constexpr int kMainKind = 3;
  static constexpr int kTextKind = 4;
  static constexpr int kDiagramKind = 10;
  static constexpr int kHeadLikeKind = 17;
  // eventKind of a rest: its glyph follows its value code and it has no stem.
  static constexpr int kRestEvent = 2;
  // stemMode that draws no stem; every rest gets it.
  static constexpr int kNoStemMode = 2;
  // stemMode the bar layout gives an event that ends a beat group; each pass
  // works it out afresh.
  static constexpr int kGroupEndStemMode = 1;

  // The tests and the tuplet timing make bare events; every event of a score
  // is made with its application state and drawing context.
  explicit LayoutNode(const CommonUtil* model = nullptr, GraphicsHub* graphics = nullptr, int valueCode = 0,
                      int dots = 0, int tupletCode = 0, int stemMode = 0, int zeroDuration = 0);
  LayoutNode(LayoutNode&&) noexcept = default;
  LayoutNode& operator=(LayoutNode&&) noexcept = default;
  LayoutNode(const LayoutNode&) = delete;
  LayoutNode& operator=(const LayoutNode&) = delete;
  ~LayoutNode();

  // ---- Durations ----
  // 2^(7 - code) for codes up to 6 (-2 gives 512, 0 gives 128), 2 above 6.
  // Codes below -23 would not fit an int and are clamped to the largest int.
  static int baseLength(int valueCode);
  // The base length plus its dots (each dot adds half the previous addition,
  // truncating), or the default length for kDefaultLengthCode (no dots);
  // 0 for a zero-duration event.
  static int durationOf(int defaultLength, int valueCode, int dots, bool zeroDuration);
  int durationTicks(int defaultLength) const;
  // The effective duration times factor, which layout turns into width.
  float scaled(float factor) const;
  // The note-value name of the code; the empty text for codes without one.
  static Text valueCodeName(int valueCode);

  // ---- Parts ----
  // A new part on the event's state and drawing context with that kind,
  // number (its level), value (its shown accidental) and text, inserted at
  // the position (kAppend, kFront, else clamped to 0..count). Text marks of
  // kinds 4, 11 and 12 get placement style 3.
  ElementPainter& addPart(int position, int kind, int number, int value, TextView text);
  // A part of kind 3 at the front, which becomes the cached main part.
  ElementPainter& addMainPart(int number, int value, TextView text);
  // The cached main part's index; when none is cached, the first part of
  // kind 3 is cached first. Without such a part the cached index stays.
  int findMainPart();
  // Takes the part at the index out (its paired link items forget it); a
  // removed main part leaves none cached. Nothing outside the list.
  void removePart(int index);
  // None for an index outside the list.
  ElementPainter* getPart(int index) const;
  int partCount() const { return static_cast<int>(parts.size()); }
  // Index of the n-th (from 0) part of kind 2; -1 when there are fewer.
  int indexOfKind2Part(int n) const;
  // The first part whose number is the given one; when there is none and
  // create is set, a new text part with that number is appended.
  ElementPainter* findTextPart(int number, bool create);
  // The text of the last text part holding the text-part marker; empty when none.
  Text findMarkedText() const;
  // Sorts the parts by order code, largest first, makes the last head the
  // main part, then sorts the parts after it smallest first (both stable).
  void rebuildParts();
  // The signed position of a head in walking order: 0 for the main head,
  // positive before it, negative after it.
  static int offsetFromEnd(int seen, int main, int total);
  static bool isHeadKind(int kind) { return kind == kHeadKind || kind == kMainKind || kind == kHeadLikeKind; }

  // ---- Properties and document text ----
  // Part index p selects a part; one below 0 or not below the count selects
  // the main part. The sub-item code s goes to the part unchanged: -1 the part
  // itself, v >= 0 item v mod 1000 of its link list v / 1000.
  //
  // Applies every key=value item of the text in turn: event keys set the
  // event's fields, part keys are routed to part p, to the listed kinds or to
  // every part. With protect 0 the forwarded keys leave heads and the main
  // part alone. An item that is short, has an empty value, an unknown key or
  // a value that does not read for a number key is skipped; the rest applies.
  void applyProperties(int p, int s, TextView text, int protect);
  // applyProperties on the part itself, heads not protected.
  void applyPropertiesDefault(int p, TextView text);
  // One item of applyProperties, as the property text's reader gives it.
  void applyProperty(int p, int s, TextView key, TextView value, int protect);
  // The keys applyProperty tells apart (layout_node_properties.cpp).
  enum class PropertyKey;
  // applyProperty for a key already told apart: the event reader looks its
  // attributes' keys up once, not once per event.
  void applyProperty(PropertyKey key, int p, int s, TextView itemKey, TextView value, int protect);
  // Hands the item to every part whose kind is in the kind list (kinds
  // between property separators), or to every part for an empty list.
  void applyToKinds(TextView kindList, TextView item);
  // Hands the item to the selected part (and first, for p below 0, to every
  // part); false when protect is 0 and the selected part is a head or the
  // main part, or when there is no part to select. Otherwise the part's own
  // answer: true when it did not read the key, or sent a value code to a
  // link item.
  bool applyToPart(int p, int s, TextView item, int protect);
  // The selected part's value for the key; the fallback without a part.
  Text partValueByName(int p, int s, TextView key, TextView fallback) const;
  // Writes the current value of each recognised name (names split at the
  // property separator) into the next slot of target, from slot 0; names that
  // are no such key take no slot. Values beyond the target are left out.
  void getPropertyValues(int p, int s, TextView names, std::span<Text> target) const;
  // The event element: its eleven attributes and one line per part.
  Text toPropertyText(attributes::WrittenForm form = attributes::WrittenForm::kShort) const;
  // toPropertyText appended to out.
  void appendPropertyText(Text& out, attributes::WrittenForm form = attributes::WrittenForm::kShort) const;
  // An event read from an element written by toPropertyText: the numbers it
  // is made with, the other attributes through the property reader, then its
  // parts in order.
  static std::unique_ptr<LayoutNode> fromElement(XmlNode& node, TextView version, const CommonUtil* model,
                                                 GraphicsHub* graphics);
  // A part read from its element (its attributes and connector items),
  // appended to the parts; the main part is left as it is.
  ElementPainter& readPart(XmlNode node, TextView version);

  // ---- Pitches and notation forms ----
  // Heads are named (text a step, number an octave, an accidental code: 0
  // none, 1 raised, 2 lowered), positional (one head per staff line or space,
  // rows of type -3) or strings (one head per string, types -2 and -1).
  // Pitch numbers run twelve per octave on a scale without 0.
  //
  // Result arrays take step or name, octave and accidental; a shorter array
  // gets what fits.
  static constexpr int kStaffMode = -3;
  static constexpr int kSpecialRestPart = 3;
  static constexpr int kRestPart = 6;

  // The pitch of a step name of the default list (absent: step 0) in the
  // octave, raised or lowered by the accidental; 0 is stepped over.
  static int pitchNumber(TextView name, int octave, int accidental);
  // base + offset on the zero-less scale, in decimal.
  static Text offsetText(int base, int offset);
  // "name,octave,accidental" of the pitch: the sign chooses which side of 0
  // the pitch is undone for (below 0: negative pitches). The second step
  // list is used when the notation text names it. Empty, with the result
  // untouched, when the step has no entry.
  static Text pitchText(int sign, int pitch, std::span<int> result, TextView notation);
  // Step (1 to 7 on and above the clef's range), octave and the key's
  // accidental of the staff position under the clef.
  static void pitchFromPosition(TextView clef, TextView key, int position, std::span<int> result);
  // A staff's clef and key read once into numbers: a head's pitch then comes from its staff
  // position alone, so the heads of a cell share one reading.
  class ClefAndKey {
   public:
    // No clef (the bottom line's step counted from 0) and no key.
    ClefAndKey() = default;
    // A clef name, maybe with ":offset" (only an unsigned offset moves it), and a key name.
    ClefAndKey(TextView clef, TextView key);
    // As pitchFromPosition under this clef and key.
    void pitchAt(int position, std::span<int> result) const;

   private:
    std::int64_t base_ = 0;
    // The key's accidental (1 raised, 2 lowered) and a bit for each key position index it alters.
    int accidental_ = 0;
    std::uint32_t altered_ = 0;
  };
  // The staff position of the bottom line's step counted from four octaves
  // below octave 0; 0 for an unknown clef name.
  static int clefBase(TextView clefName);
  // Step, octave and key accidental of a positional head of this event (its
  // staff position is its place among the heads); the result is untouched
  // for a part that is no head of this event.
  void measureText(const ElementPainter& part, TextView clef, TextView key, std::span<int> out) const;

  // A part that a staff row sounds: a head with a name other than the placeholder.
  static bool isSoundingStaffHead(const ElementPainter& part);
  // The event's pitch list: one entry per sounding head, each followed by
  // ';', an entry flagged with ",flag". Mode -3 reads staff positions under
  // the clef and key, -2 and -1 strings (first[i] the string's base pitch,
  // second[i] the value of keyword heads), any other mode named heads. A
  // chord diagram among the parts first writes its frets into second (six
  // slots, the lowest string last).
  Text partListText(int mode, std::span<const int> first, std::span<int> second, TextView clef, TextView key);
  // The same list as numbers, into list (cleared first); staff heads are read under staff.
  void pitchList(int mode, std::span<const int> first, std::span<int> second, const ClefAndKey& staff,
                 PitchList& list);
  // Named heads to positional heads: nine staff heads plus ledger heads,
  // each note on the head of its staff position.
  void rebuildAsPositions(TextView clef, TextView referenceClef, TextView label, float size);
  // Positional or string heads to named heads, through the pitch list.
  void rebuildFromPitchList(int mode, std::span<const int> first, std::span<int> second, TextView label,
                            float size);
  // Positional heads to named heads by their staff positions.
  void rebuildAsNamed(TextView clef, TextView referenceClef, TextView label, float size);

  // ---- Layout (layout_node_layout.cpp, layout_node_drawing.cpp) ----
  // Measures the event for its row type: places the head that shows an
  // event of kind 3 or 4, links the parts to their heads, moves and numbers
  // staff heads, measures every part at scalePercent, and works out the
  // room of heads, dots and flags and the width for the duration
  // (defaultLength stands for the whole-bar code). A stem mode of 1 is
  // cleared. accidentalsInForce is the row's table of accidentals met so far
  // in the bar (empty: none kept); heads of staff and numbered rows decide
  // against it, under the cell's clef and key, which accidental they show.
  // keyText holds the bar's key items for the parts' text marks.
  void layout(float scalePercent, int rowType, float size, std::span<int> accidentalsInForce,
              TextView keyText, int defaultLength, TextView clef, TextView key);
  void layoutWithDefaults(float scalePercent, std::span<int> accidentalsInForce, float size,
                          int defaultLength);
  // A flagged event with a stem takes room for its flag.
  void addFlagRoom();
  void setPartSizes(float size);
  // The show value, position value and suppress flag of the main part's
  // first or second list; nothing without a main part.
  void setSubObjectOneValues(int suppress, float show, float position);
  void setSubObjectTwoValues(int suppress, float show, float position);
  bool hasFirstSubText() const;
  bool hasSecondSubText() const;
  // The event's first or second fixed symbol at (x, y), in the symbol font at
  // the main part's size: filled in paint mode 0, outlined in mode 1, not
  // drawn in other modes. Leaves the symbol font selected.
  void drawFirstSubText(GraphicsHub& hub, float x, float y) const;
  void drawSecondSubText(GraphicsHub& hub, float x, float y) const;
  // Frames the heads with pitches when headFrame is set.
  void drawHeadFrame(GraphicsHub& hub) const;
  // The stem of the event for the group bar painter: its outer heads, its
  // length and where it stands. Nothing for events without a stem.
  void buildStemRecord(bool drawAll, int count, float rowSize, float x, int mode, GroupBarPainter& collector);
  // The rhythm strokes of a numbered row under the main text, and the
  // strokes that join them to the previous event's. previous carries the
  // previous event's stroke end and stroke count and is updated for the next
  // event; fewer than two values draw nothing.
  void drawStemAndFlags(GraphicsHub& hub, float x, float y, std::span<float> previous, float size, int mode,
                        bool endFlag, int nextCount);

  // ---- Fields, in the order of the event record ----
  // In drawing order; owned.
  std::vector<std::unique_ptr<ElementPainter>> parts;
  // Horizontal room: from the event layout, then the room the bar gives it.
  float width = 0.0f;
  float headExtent = 0.0f;
  float headExtent2 = 0.0f;
  float dotRoom = 0.0f;
  float flagStackHeight = 0.0f;
  float columnWidth = 0.0f;
  // Code c is 1/2^(c+2) of a whole note: -2 whole, -1 half, 0 quarter, 1 eighth ...
  int valueCode = 0;
  int dots = 0;
  // normal x 1000 + actual (2003: three in the time of two); 0 = no tuplet;
  // below 1000 the normal count is chosen from the actual one.
  int tupletCode = 0;
  // Non-zero: the event takes no time.
  int zeroDuration = 0;
  float stemBase = 0.0f;
  // 0 notes and chords, 2 rests, 3 and 4 heads placed by the row type,
  // 5 ignores the first part key.
  int eventKind = 0;
  // -1, 0, 1, 2, 4; 2 and 4 draw no stem.
  int stemMode = 0;
  float scale = 1.0f;
  // The duration after tuplet scaling, written by the bar layout.
  int effectiveDuration = 0;
  // The largest count a head showed in the last measuring; above 0 the event
  // is a multi-bar rest: it lasts the bar and shows no dots.
  int maxPartLevel = 0;
  int mainPartIndex = 0;
  // The cached part of kind 3; not owned separately (it is one of parts).
  ElementPainter* mainPart = nullptr;
  const CommonUtil* model = nullptr;
  GraphicsHub* graphics = nullptr;
  BoxValue box;
  bool allHeadsPlaceholder = true;
  bool displacedHeads = false;
  // ---- Read and written by the group bars and their stems ----
  // Written by the stem item once the group's direction is settled.
  bool stemUp = false;
  // Taken from the main part while the event is measured; the row's stem
  // shift percentage of it moves the stem end.
  float shiftValue = 0.0f;

  // ---- Read and written by the span layout and drawing ----
  // The event's start on its line in duration units (the column placement).
  int startColumn = 0;
  // How far the column placement moves the event right so that the columns line up.
  float columnOffset = 0.0f;

  // ---- Values few events set, each with the value an event has until it is set ----
  // The switch flag (0 or 1 as the event keys set it).
  int switchFlag() const { return rare_ ? rare_->switchFlag : 0; }
  void setSwitchFlag(int value) { setRare(&RareValues::switchFlag, value); }
  int stemRecordCode() const { return rare_ ? rare_->stemRecordCode : 0; }
  void setStemRecordCode(int value) { setRare(&RareValues::stemRecordCode, value); }
  // Stem length in percent of stemBase; 0 = automatic.
  int stemLengthPercent() const { return rare_ ? rare_->stemLengthPercent : 0; }
  void setStemLengthPercent(int value) { setRare(&RareValues::stemLengthPercent, value); }
  // The fixed slope of the group bar this event starts, times 1000, as the
  // user set it (stored in the document); kUnsetAuxMarker lets the bar follow
  // the stem ends. A staff rebuild resets it: a slope chosen for the old heads
  // no longer fits.
  int auxMarker() const { return rare_ ? rare_->auxMarker : kUnsetAuxMarker; }
  void setAuxMarker(int value) { setRare(&RareValues::auxMarker, value); }
  // Non-zero: the heads are drawn inside a frame.
  int headFrame() const { return rare_ ? rare_->headFrame : 0; }
  void setHeadFrame(int value) { setRare(&RareValues::headFrame, value); }
  // 1 marks the event a run's preset ends at; kClosesTupletRun closes a tuplet run.
  int groupEndMark() const { return rare_ ? rare_->groupEndMark : 0; }
  void setGroupEndMark(int value) { setRare(&RareValues::groupEndMark, value); }

 private:
  // Held apart: most events (every placeholder rest among them) keep all of them at the usual
  // values, and an event is made and kept for each note of a score.
  struct RareValues {
    int switchFlag = 0;
    int stemRecordCode = 0;
    int stemLengthPercent = 0;
    int auxMarker = kUnsetAuxMarker;
    int headFrame = 0;
    int groupEndMark = 0;
  };
  // Made by the first value set away from the usual one.
  void setRare(int RareValues::*field, int value);
  std::unique_ptr<RareValues> rare_;

  // The free heads between two heads of a stem show the run glyph, unless
  // their run is no longer than the state's run limit.
  void markFreeRuns(int from, int to);
  // The first head with a glyph of its own (upper) and the last one up to
  // the main head (lower), -1 both without; the heads without a glyph get
  // the stem glyph of a keyword next to them, or none.
  struct OuterHeads {
    int upper;
    int lower;
  };
  OuterHeads markOuterHeads(int mode);
  // Part p, else the main part (cached or the first of kind 3); none without.
  ElementPainter* selectedPart(int p) const;
  // A value-code value: a number, or a step after the increase or decrease marker.
  void applyValueCode(TextView value);
  // An entered character (octave, separator, character): it becomes the main
  // head's text and octave while that head holds no pitch, else a new head.
  void applyEventChar(TextView value);
};

}  // namespace vexnor
