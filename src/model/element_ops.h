// One bar of the score across all rows: one cell per row (cell i belongs to
// row i of the row list), the bar's time signature with its own copy of the
// measure length, its key-signature block, the element groups before and
// after its content, break codes per layout key, display switches, a
// multi-bar rest count, and the sizes the bar layout works out and the page
// layout adds to.
//
// element_ops.cpp holds construction, the cells, the break codes and the
// widths; element_ops_attributes.cpp the property text and the bar element;
// element_ops_events.cpp adding and removing events in step with the member
// rows of a group. Changed on the engine thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/text.h"
#include "layout/bar_edge_flags.h"
#include "layout/element_group.h"
#include "model/box_value.h"
#include "model/element_record.h"
#include "model/label_block.h"
#include "model/layout_node.h"
#include "model/time_signature.h"
#include "model/written_form.h"

namespace vexnor {

struct BarEdgeCell;
class BarTimeGrid;
class CommonUtil;
class ConnectorPairing;
class ElementBuilder;
class GraphicsHub;
class GroupBoundaries;
class StaffGeometry;
class XmlNode;
struct BarChangeLog;

class ElementOps {
 public:
  // Insert positions of addNode: append, and insert at the front.
  static constexpr int kAppend = ElementRecord::kAppend;
  static constexpr int kFront = ElementRecord::kFront;
  // The value code of an event as long as the bar.
  static constexpr int kWholeBarCode = LayoutNode::kDefaultLengthCode;
  // The width adjustment is kept within these fractions of the width.
  static constexpr float kLeastWidthRatio = -1.0f;
  static constexpr float kMostWidthRatio = 2.0f;

  // A bar without cells (the document root adds one per row) on the time
  // signature of the text; it takes the state's next bar serial.
  ElementOps(CommonUtil& appState, GraphicsHub& graphics, TextView timeSignatureText);
  ElementOps(const ElementOps&) = delete;
  ElementOps& operator=(const ElementOps&) = delete;

  // ---- Time signature and cells (element_ops.cpp) ----
  // The text without line breaks becomes the fraction; the bar takes its
  // measure length.
  void setTimeSignatureText(TextView text);
  // count new cells, each inserted at the front.
  void prependRecords(int count);
  // A new cell (width 200, height 40, lower height 0) on the bar's state and
  // drawing context at the row index clamped to the list; the index used.
  int insertRecord(int row);
  // None for an index outside the cells.
  ElementRecord* getRecord(int row) const;
  int cellCount() const { return static_cast<int>(cells.size()); }

  // ---- Break codes (element_ops.cpp) ----
  // The break code of the current layout key, 0 when it has none. A break
  // list that is one plain number (an older document's single code) first
  // becomes that number under the default layout key.
  int getKeyedNumber();
  // Stores the break code of the current layout key; other keys keep theirs. Marks the bar
  // changed for the page layout.
  void setKeyedNumber(int number);
  // Marks the bar changed for the page layout: its flag, and its score's changed range.
  void markChanged();

  // ---- Widths (element_ops.cpp) ----
  // Both groups choose their symbols; the width is then the sum of the gaps,
  // the content, the time-signature and key columns and the groups' widths.
  void updateWidth();
  float widthAdjustment() const { return width * widthRatio; }
  float fullWidth() const { return nameColumn + width; }

  // ---- Property text and element (element_ops_attributes.cpp) ----
  // Applies the key=value items of the text one by one; an item with an
  // empty value, an unknown key or a number that does not read is skipped.
  void applyProperties(TextView text);
  // Writes the value of each recognised name (split at the property item
  // separator) into the next slot of out, from slot 0; unknown names take no
  // slot, names beyond the slots are left out. The first slot, or the empty
  // text without slots.
  Text getPropertyValues(TextView names, std::span<Text> out);
  // The bar element: ten attributes, the two groups and the cells, each on a
  // line of its own.
  Text toPropertyText(attributes::WrittenForm form = attributes::WrittenForm::kShort) const;
  // toPropertyText appended to out, for writers of many bars into one text.
  void appendPropertyText(Text& out, attributes::WrittenForm form = attributes::WrittenForm::kShort) const;
  // Reads a bar element written by toPropertyText into this bar: its
  // attributes, its groups and as many cells as the bar has. A cell without an
  // element that left its header node to the reader gets the default one.
  void readElement(XmlNode& node, TextView version);

  // ---- Events (element_ops_events.cpp) ----
  // Adds an event to the row's cell at the position (kAppend, kFront, else
  // clamped) and a matching rhythm event to each member row of a head row.
  // While the state's free duration is off the value is shortened to the
  // longest plain value that fits the room left in the bar, and an event
  // that takes time is refused by a full bar. None for a row out of range, a
  // refused event or a member row whose cell is still empty.
  LayoutNode* addNode(int row, int position, int valueCode, int partValue, int dots, int stemMode,
                      int zeroKind, TextView mainText, TextView partAttributes, const ElementBuilder& rowList,
                      int headCount);
  // The same with the parts' style read once by the caller (an importer adding many events to a row).
  LayoutNode* addNode(int row, int position, int valueCode, int partValue, int dots, int stemMode,
                      int zeroKind, TextView mainText, const ElementRecord::PartStyle& partStyle,
                      const ElementBuilder& rowList, int headCount);
  LayoutNode* addNodeDefault(int row, int position, int valueCode, int partValue, int dots, int stemMode,
                             int zeroKind, TextView mainText, TextView partAttributes,
                             const ElementBuilder& rowList) {
    return addNode(row, position, valueCode, partValue, dots, stemMode, zeroKind, mainText, partAttributes,
                   rowList, 1);
  }
  // Appends one imported duration as a chain of plain values (a dotted value
  // where one fits the rest exactly); the pieces after the first carry the
  // continuation text unless the text is the rest text. Stops at a piece the
  // bar refuses. The first event added, or none.
  LayoutNode* addImportedNode(int row, int valueCode, int dots, int partValue, TextView text,
                              TextView partAttributes, const ElementBuilder& rowList);
  LayoutNode* addImportedNode(int row, int valueCode, int dots, int partValue, TextView text,
                              const ElementRecord::PartStyle& partStyle, const ElementBuilder& rowList);
  // The event's main part gets the default glyph text; nothing when there is
  // no such event.
  void resetNodeText(int row, int index);
  // Removes the event from the row's cell and, for a head row, from each
  // member row whose cell holds as many events.
  void removeNodeInGroup(int row, int index, const ElementBuilder& rowList);
  // Inserts a new cell at the row (at the end past the cells) whose events
  // copy the rhythm of the source; the index used.
  int insertMatchingCell(int row, const ElementRecord& source, const ElementBuilder& rowList);

  // ---- Layout and drawing (element_ops_layout.cpp, element_ops_drawing.cpp) ----
  // Lays the bar out against the row list: member rows follow their head,
  // every event is measured at zoom 100 and spaced on one time grid shared by
  // the listed rows, and the cell and bar sizes are worked out. The drawing
  // context's zoom is the same afterwards. Nothing while skipLayout is 1.
  void layout(const ElementBuilder& rowList);
  // The widest row-name column of the head rows that show a clef; with
  // refresh, each head row's cell first takes its clef header text again.
  void measureRows(const ElementBuilder& rowList, bool refresh);
  // Draws one side of the bar at its box on the page (side 0 the opening
  // group and the row headers, side 1 the closing group and the break mark).
  void drawBar(GraphicsHub& hub, int side, const ElementBuilder& rowList, bool force, float xOrigin,
               float leftOffset, const BarEdgeFlags& flags);
  // Lays the key-signature block out over the rows (the page layout's pass).
  void drawLabel(const ElementBuilder& rowList, TextView defaultKey, const ElementOps* barBefore);

  // ---- Fields, in the order of the bar record ----
  // 1: the layout leaves the bar as it is; the page layout sets it back to 0.
  int skipLayout = 0;
  // One per row, cell i for row i.
  std::vector<std::unique_ptr<ElementRecord>> cells;
  const std::int64_t serial;
  // Property; the page layout derives linePosition from it.
  int lineMode = 0;
  // The bar's place on its line (page layout).
  int linePosition = 0;
  TimeSignature timeSignature;
  LabelBlock label;
  // Display switches (0 or 1).
  int showNumber = 1;
  int barNumber = 0;
  // Adjusts the running bar number at this bar (page layout): "+n" adds, "-n" subtracts,
  // an integer sets it; empty leaves it running.
  Text numberText;
  int countSecond = 0;
  int secondNumber = 0;
  int markIncomplete = 1;
  int hideHeader = 0;
  // Sizes in page units: the bar layout works them out, the page layout adds
  // its columns (time signature, key block, row names, stretch).
  float width = 0.0f;
  float leadGap = 0.0f;
  float contentWidth = 0.0f;
  float standardLeadGap = 0.0f;
  float headExtent = 0.0f;
  float timeSignatureWidth = 0.0f;
  float timeSignatureColumn = 0.0f;
  float labelWidth = 0.0f;
  float labelWidthSecond = 0.0f;
  float rowNameWidth = 0.0f;
  float nameColumn = 0.0f;
  float stretch = 0.0f;
  // The bar's width with the columns of its line aligned across the rows (page layout).
  float alignedWidth = 0.0f;
  // Width adjustment as a fraction of the width, kLeastWidthRatio..kMostWidthRatio.
  float widthRatio = 0.0f;
  float unit = 1.0f;
  // The break mark's box, and the bar's box on the page.
  BoxValue box;
  BoxValue secondBox;
  // Break codes keyed by layout key: "key=code" entries, each followed by
  // the list entry separator.
  Text breakList;
  int filledRows = 0;
  // 1 or more: every head row shows one event with the count.
  int restCount = 0;
  ElementGroup openingGroup;
  ElementGroup closingGroup;
  float tailGap = 0.0f;
  // The longest cell's content in duration units (bar layout).
  int contentLength = 0;
  // The time signature's measure length, copied whenever it is parsed.
  int measureLength = 0;
  CommonUtil& appState;
  GraphicsHub& graphics;
  bool endsLine = false;
  // Drawing switches of the page layout: a hidden bar is laid out but not drawn (unless the
  // selection lies on its line); a marked bar shows markNumber as rehearsal letters.
  int hidden = 0;
  int markFlag = 0;
  int markNumber = 0;
  // Set by markChanged (every layout and break code change); the page layout's line cache
  // reads and clears it.
  bool relaidOut = true;

 private:
  friend class ElementReader;
  // The changed range of the score the bar is in, and its index there; none outside a score.
  BarChangeLog* changes_ = nullptr;
  int index_ = -1;

  // The layout key whose break code the bar uses.
  Text layoutKey() const;
  // The member rows of the row's item when it is a head: rows of type 1 or 3
  // whose group id is its id.
  std::vector<int> memberRows(int row, const ElementBuilder& rowList) const;
  // The member row's font and size as an event property text.
  static Text memberProperties(const ElementBuilder& rowList, int memberRow);
  // A rhythm event like the head's in a member row's cell: the default glyph
  // text and the member row's font and size.
  static LayoutNode& insertMemberEvent(ElementRecord& cell, int position, int valueCode, int dots,
                                       int tupletCode, int stemMode, int zeroDuration, TextView properties);
  // Steps of layout (element_ops_layout.cpp).
  // True when a member row's events changed.
  bool followHeadRows(const ElementBuilder& rowList);
  // True when a cell's whole-bar event changed its value code, so that the
  // bar length the cells were measured at no longer holds.
  bool measureCells(const ElementBuilder& rowList, int barLength, float sizePercent,
                    GroupBoundaries& boundaries);
  // The time signature's length, or the longest listed row's content.
  int contentBarLength(const ElementBuilder& rowList);
  // Stores the effective durations of the listed cells at the final bar length. When the
  // last contentBarLength stored them at that length with no event changed since, only
  // the cells it skips (empty ones) are worked out.
  void assignSpacingDurations(const ElementBuilder& rowList, int barLength, bool storedAtLength);
  void spaceOnGrid(const ElementBuilder& rowList, BarTimeGrid& grid, ConnectorPairing& startPairing,
                   ConnectorPairing& endPairing, GroupBoundaries& boundaries);
  void raiseToMinimumDensity(BarTimeGrid& grid) const;
  void sizeCells(const ElementBuilder& rowList, const BarTimeGrid& grid);
  void measureTimeSignature(const ElementBuilder& rowList, float sizePercent);
  // Steps of drawBar (element_ops_drawing.cpp).
  std::vector<BarEdgeCell> edgeCells(const ElementBuilder& rowList) const;
  void drawKeys(GraphicsHub& hub, const ElementBuilder& rowList);
  void drawTimeSignatures(GraphicsHub& hub, const ElementBuilder& rowList, float gx, float scale);
  void drawEngravedTimeSignature(GraphicsHub& hub, const StaffGeometry& staff, float xs, float lead);
  void drawTextTimeSignature(GraphicsHub& hub, const ItemRecord& row, const ElementRecord& cell, float xs,
                             float lead, float size);
  void drawClefs(GraphicsHub& hub, const ElementBuilder& rowList, float barLeft);
  void drawRowNames(GraphicsHub& hub, const ElementBuilder& rowList, float gx, float scale);
  // A line start's row name moves to the middle of the rows it names.
  float centreOverGroup(const ElementBuilder& rowList, int row, float y) const;
  void drawBreakMark(GraphicsHub& hub, const ElementBuilder& rowList, float scale);
};

}  // namespace vexnor
