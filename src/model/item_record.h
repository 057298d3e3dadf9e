// One row of the score grid: a line of music in numbered notation, on a
// five-line staff or in six-string tablature that runs through every bar, and
// one MIDI track. Row i of the row list lines up with cell i of every bar.
//
// A row reads itself from a key=value property text and writes itself as the
// row element of the document XML; lengths that depend on the row's font are
// worked out whenever the font is applied. Changed on the engine thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "foundation/text.h"
#include "model/written_form.h"

namespace vexnor {

class CommonUtil;
class ElementPainter;
class ElementRecord;
class GraphicsHub;
class TextBlockList;
class XmlNode;

class ItemRecord {
 public:
  // Row kinds: the place of a row in its group.
  static constexpr int kHeadKind = 0;
  static constexpr int kAttachedKind = 1;
  static constexpr int kSubRowKind = 2;
  // Row types with a special treatment.
  static constexpr int kStaffType = -3;
  // The margin, in zoom units, kept in a head column before its clef: measured into the
  // column and taken off again where the clef is drawn.
  static constexpr float kClefMarginZooms = 1.5f;
  static constexpr int kNumberedType = 0;
  // Bar shift percent that switches the group bars of the row off.
  static constexpr int kNoGroupBars = -100000;
  // Font sizes beyond this are read as unreadable numbers.
  static constexpr float kMostFontSize = 10000.0f;

  ItemRecord();

  // ---- Properties ----
  // Applies a key=value property text (items split at the property item
  // separator, key and value at the first '='), then applyFont. Items with
  // an empty value or an unknown key are skipped, and so are number values
  // that do not read (reported). Returns the property text that the row's
  // events are to apply because the type, font or font size changed (empty
  // when none); the events of the row's cells apply it.
  Text applyAttributes(TextView text, GraphicsHub* hub);
  // One item without the final applyFont; a type change replaces
  // eventProperties, a font or font size is appended to it. For callers
  // whose values may hold the item separator. False when a number value did
  // not read.
  bool applyAttribute(TextView key, TextView value, Text& eventProperties);
  // Whether applying the item a second time changes the row again: the
  // toggle of the name-sync flag and a relative top gap.
  static bool changesOnEachApply(TextView key, TextView value);

  // Selects the row's font on the hub at fontSize scaled by the document's
  // scale percent and works out lineHeight, topGap, lengthA, lengthB and
  // headWidth, and the default clef of head rows. Without a hub the font
  // height and widths count as 0.
  void applyFont(GraphicsHub* hub);

  // The name shown for the row at a line start, measured in the part's font
  // on the text blocks' drawing context (the name font stays selected, saved
  // as pushFont saves: popFont restores the caller's). part carries header
  // item 2 of the row's cell in the line's first bar, or is none; index picks
  // the alternative of a remembered name (0 on the row's first line, -1 on
  // later ones). outSize gets the widest line and the height of all lines.
  Text selectText(const TextBlockList& textBlocks, ElementPainter* part, bool keepRemembered,
                  std::array<float, 2>& outSize, int index);

  // The row's cell in one bar, with the bar's measure length.
  struct BarCell {
    ElementRecord* cell = nullptr;
    int measureLength = 0;
  };
  // Applies the event property text to every event of the row's cells (one
  // per bar, in bar order; a bar without a cell is passed over) and measures
  // each again for the row's type and font size, at the document's scale and
  // the bar's measure length. Nothing for an empty text.
  void applyToCells(TextView propertyText, std::span<const BarCell> cells) const;

  // ---- Document element ----
  // The row element with its twenty attributes.
  Text toAttributeText(attributes::WrittenForm form = attributes::WrittenForm::kShort) const;
  // Reads a row element written by toAttributeText (at any version level),
  // then applyFont. Documents of level 13 and below store group members
  // (type 1 or 3) without their kind: they read with kind 1.
  void readElement(const XmlNode& node, TextView version, GraphicsHub* hub);
  // For each known key among names (split at the property item separator),
  // in order, its value as text goes into the next slot of out; unknown names
  // take no slot, names beyond the slots are left out. Returns the first
  // slot, or the empty text when out has none.
  Text getAttributeValues(TextView names, std::span<Text> out) const;

  // The tuning a tablature row plays with: its own, or the type's default
  // when its own has fewer than six characters.
  Text effectiveTuning() const;

  // ---- Predicates ----
  // -3 <= type <= 0: the types whose numbered sub-rows can be hidden.
  bool isTypeInMinus3To0() const;
  // Staff (-3) and the two tablature types (-2, -1).
  static bool isNegativeType(int type);
  bool hasNegativeType() const;
  static bool isTablatureType(int type);
  // The group member types 1 and 3: never played.
  static bool isTypeOneOrThree(int type);
  // A member row (type 1 or 3) of the group whose head has the id.
  bool isGroupMember(std::int64_t headId) const;
  // False only when the flag is set and the row is a numbered sub-row (type
  // -3..0, sequence set) other than the state's current sub-row.
  bool isShownFor(bool flag) const;
  // The group key: groupId when above 0, else the row's own id.
  std::int64_t getGroupId() const;
  // A name holding one of the special markers.
  static bool isSpecialName(TextView name);

  // ---- Fields, in declared order ----
  // Space above the row in device units; recomputed when the font is applied.
  // It is also the row's size value: stems of automatic length scale with it.
  float topGap = 20.0f;
  // Time-based id; 0 or negative = none yet.
  std::int64_t id = 0;
  // Id of the group's head row; 0 or negative = a head or a row on its own.
  std::int64_t groupId = 0;
  // Worked out from lengthTextA and lengthTextB when the font is applied.
  float lengthA = 0.0f;
  float lengthB = 0.0f;
  // Height of one line of the row: the font height times a factor of the
  // type. The group bar painter's height unit.
  float lineHeight = 0.0f;
  int type = 0;
  // 1: the name is still to be written into a cell's name part.
  int syncName = 0;
  int kind = 0;
  // Row-spanning mark codes of the page layout: a positive code opens a mark
  // of that kind at this row, a negative one closes the newest open mark of
  // the opposite kind, 0 continues the row before.
  int layoutCodeA = 0;
  int layoutCodeB = 0;
  // Read by the page layout for kind-2 rows (1 and 2 are in use).
  int subRowCode = 0;
  // A setting read by the page layout.
  int layoutCodeC = 0;
  // Head rows of the negative types get a default clef when this is empty.
  Text clef;
  // Font name, then style words.
  Text fontSpec;
  // A number: the space above the row as a percentage of lineHeight.
  Text topGapPercent;
  // A number, or a number and the percent text (a share of lineHeight).
  Text lengthTextA;
  Text lengthTextB;
  // Display name; its alternatives (full, short) split by the name separator.
  Text name;
  // The MIDI instrument.
  Text program;
  // Width reserved at the line start of a head row; a staff or tablature
  // row's holds its clef at the staff's size.
  float headWidth = 0.0f;
  // Font size before document scaling.
  float fontSize = 25.0f;
  // Number within the group (set by the row list): 0 for a head, 1, 2, ...
  // for its sub-rows, -1 for rows of other kinds.
  int sequence = 0;
  // MIDI note velocity.
  int velocity = 120;
  // Six note names of a tablature row.
  Text tuning;
  // Only stored and written.
  int extraCode = 0;
  // The text of the cell header part that last supplied the row's name. Kept
  // as a copy: parts belong to cells, which may go while the row stays.
  std::optional<Text> namePart;
  // Gives the document settings and the current sub-row; not owned.
  const CommonUtil* appState = nullptr;
  // Whether the row passes the document's row filter; set before each layout.
  bool shown = true;

  // ---- Read by the page layout's group bars and stems ----
  // No key of the row's property text sets these yet; they keep their
  // defaults until the layout settles their source.
  // 1 reverses the automatic direction of the row's group bars.
  int directionSetting = 0;
  // Shift of the group bars as a percentage of lineHeight; kNoGroupBars
  // draws none.
  int barShiftPercent = 0;
  // Stem end shift as a percentage of an event's shift value.
  int stemShiftPercent = 0;

 private:
  // The document's scale percent; the default percent while none is set.
  int scalePercent() const;
};

}  // namespace vexnor
