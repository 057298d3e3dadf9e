// One cell of the score grid: the content of one row in one bar. Cell i of
// every bar belongs to row i.
//
// A cell holds the row's timed events in time order, its header (the clef and
// the row name shown in this bar, two header numbers and the key-signature
// anchor, as the numbered items of a header node, held only where they say
// something of their own), a line-start node, a few texts and numbers, two
// boxes and an empty flag. It reads key=value property texts, writes and reads
// its document element, inserts events and spreads a running text over its
// events as one token each (element_record_tokens.cpp). Changed on the engine
// thread, and by the position readers under the model lock, which make an
// implied header node.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "foundation/text.h"
#include "model/box_value.h"
#include "model/implied_header.h"
#include "model/layout_node.h"
#include "model/written_form.h"

namespace vexnor {

class CommonUtil;
class ElementBuilder;
class ElementPainter;
class GraphicsHub;
class GroupBoundaries;
class ItemRecord;
class XmlNode;

class ElementRecord {
 public:
  // Insert positions of the insert operations: append, and insert at the
  // front; any other position is clamped to the list.
  static constexpr int kAppend = LayoutNode::kAppend;
  static constexpr int kFront = LayoutNode::kFront;
  // Part kind of a header item, and of a header text made by a property
  // before the reader settles it.
  static constexpr int kHeaderItemKind = 30;
  static constexpr int kNewHeaderTextKind = LayoutNode::kTextKind;
  // eventKind of the header node.
  static constexpr int kHeaderNodeKind = 5;
  // Header item numbers.
  static constexpr int kClefItem = 1;
  static constexpr int kNameItem = 2;
  static constexpr int kFirstNumberItem = 3;
  static constexpr int kSecondNumberItem = 4;
  static constexpr int kKeyAnchorItem = 5;

  ElementRecord();
  ElementRecord(const ElementRecord&) = delete;
  ElementRecord& operator=(const ElementRecord&) = delete;
  ~ElementRecord();

  // Keeps the state and the drawing context; the cell starts without a line-start node and
  // with the implied default header (no header node held).
  void init(const CommonUtil* state, GraphicsHub* hub);

  // ---- Events ----
  // A new event inserted at the position (kAppend, kFront, else clamped to
  // 0..count); an empty cell first drops its placeholder events. Its main
  // part takes the first head text of the pitch text (split at the pitch-list
  // separator) and the attribute text; each further part (partCount - 1 in
  // all, the later ones first) the next head text, or the previous one when
  // the list runs out. The default-pitches marker takes the row type's default
  // heads (types -1, -2, -3), the second pitch marker makes a kind-3 event.
  LayoutNode& insertNode(int rowType, int position, int valueCode, int mainValue, int dots, int tupletCode,
                         int stemMode, int zeroDuration, TextView pitchText, TextView attributeText,
                         int partCount);
  // How the parts of a new event take their attributes: the attribute text applied, or,
  // for a text known to set nothing but the font and the size, those two values set.
  struct PartStyle {
    TextView attributeText;
    // Set: the values the attribute text sets, applied without reading it again.
    const Text* fontSpec = nullptr;
    float size = 0.0f;
    void applyTo(ElementPainter& part) const;
  };
  LayoutNode& insertNode(int rowType, int position, int valueCode, int mainValue, int dots, int tupletCode,
                         int stemMode, int zeroDuration, TextView pitchText, const PartStyle& style,
                         int partCount);
  // An event without parts.
  LayoutNode& insertEvent(int position, int valueCode, int dots, int tupletCode, int stemMode,
                          int zeroDuration);
  // None for an index outside 0..eventCount - 1.
  LayoutNode* getNode(int index) const;
  // 0 while the cell is empty, whatever its list holds.
  int eventCount() const;
  // The first event after the index that takes time; none when there is none.
  LayoutNode* nextFreeNode(int index) const;
  // The cell's events are placeholders: drops them and marks the cell as
  // holding content.
  void clearPlaceholders();

  // ---- Header (element_record_header.cpp) ----
  // A cell holds a header node only where its header says something of its own. Without
  // one, its header is the default node, implied: a main part and header items 1 to 5
  // without text, whose header numbers, boxes and main font `implied` keeps. Part indices
  // are those of the default node (0 the main part, item n at index n), so a position on
  // a header part keeps its meaning when the node is made.
  //
  // The header node, made from the implied one when the cell holds none.
  LayoutNode& ensureHeaderNode();
  // The default header node with what the cell's implied header keeps.
  std::unique_ptr<LayoutNode> makeHeaderNode() const;
  // Gives a part what a default header item (1 to 5) starts with.
  static void makeDefaultHeaderItem(ElementPainter& part, int number);
  // Parts of the header node, held or implied, and their boxes (for hit testing and for
  // positions); the box of an index outside the parts is none.
  int headerPartCount() const;
  const BoxValue* headerPartBox(int index) const;
  // The held header item with the number; none when missing, or when the header is implied.
  ElementPainter* findHeaderItem(int number) const;
  // The item's text; the empty text when the cell has no such item.
  Text getHeaderText(int number) const;
  // Header item 3's or 4's value (the header number plus 1); none when a held node lacks it.
  std::optional<int> findHeaderNumber(int number) const;
  // The same value to change; a held node missing the item makes it (kind 30, at the end).
  int& headerNumber(int number);
  // The item's box as the layout and the drawing place it; a held node missing the item
  // makes it.
  BoxValue& headerItemBox(int number);
  // The item's box unset, where the cell has the item.
  void resetHeaderItemBox(int number);
  // Runs draw with the header text item (1 or 2) as a part: the held one, or for an implied
  // one a stand-in made like it, of which only the box is kept; none when a held node lacks
  // the item.
  template <typename Draw>
  void drawHeaderTextItem(int number, Draw&& draw);
  // Which header items the cell holds, as last read by noteHeaderPresence: the layout pass
  // asks for every cell of every bar on each pass and reads the items again only for a bar
  // marked changed (an edit lays the bar out again or marks it). Before the first reading,
  // and after the header node is made or read, both read the items themselves.
  void noteHeaderPresence(bool barChanged);
  // The clef item (1) holds text.
  bool hasClefText() const;
  // The held name item (2); none where the header is implied or has no such item.
  ElementPainter* nameItem() const;
  // Whether the cell's header, held or implied, has a name item.
  bool hasNameItem() const;
  // The item, made (kind 30, value 0, at the end) when missing; the header node is made first.
  ElementPainter& getOrCreateHeaderItem(int number);
  // Header item 3's number; -1 for a sub-row (kind not 0) of a staff or
  // tablature row.
  int getHeaderNumber(const ItemRecord* row);
  // Measures the header node for the row, as each layout of the bar does.
  void layoutHeader(const ItemRecord& row);
  // The second field of the text at the cell field separator; the empty text
  // when there is none. A view into the text.
  static TextView secondField(TextView text);

  // ---- Properties and document element (element_record_attributes.cpp) ----
  // Applies the key=value items of the text one by one; an item with an
  // empty value, an unknown key or a number that does not read is skipped.
  // The text key spreads its value over the events (assignTokens); the row
  // name is set only when no row is given or it is a head row.
  void applyAttributes(TextView text, const ItemRecord* row, bool tokenizerFlag);
  // Sets the flag that joins the cell to its bar's lines on both sides, as
  // the cells of a document made by the program carry it; an importer's
  // cells take it, or their rows draw no lines between bars.
  void joinBarLines();
  // Writes the value of each recognised name (names split at the property
  // item separator) into the next slot of out, from slot 0; unknown names take
  // no slot, names beyond the slots are left out.
  void getAttributeValues(TextView names, std::span<Text> out, bool tokenizerFlag);
  // The cell element: seven attributes, the header node and, unless the cell
  // is empty, each event on its own line.
  Text toAttributeText(attributes::WrittenForm form = attributes::WrittenForm::kShort) const;
  // toAttributeText appended to out.
  void appendAttributeText(Text& out, attributes::WrittenForm form = attributes::WrittenForm::kShort) const;
  // Reads a cell element written by toAttributeText into this cell (made by
  // init): its attributes, its header node and its events; with withEvents
  // false the cell keeps its header node and is left without events. A
  // header node left to the reader is the default one when the element
  // brings none.
  void readElement(XmlNode& node, TextView version, bool withEvents = true);
  // Reads an event element into a new event at the position (kAppend,
  // kFront, else clamped; an empty cell first drops its placeholders). An
  // element of the header node's kind replaces the header node instead and
  // empties the events. The event or header node read.
  LayoutNode& readEvent(int position, XmlNode& node, TextView version);
  // The events become copies of the source cell's, each written as its element and read back
  // as a stored event is, so that a copy keeps what the document keeps (durations, tuplets,
  // ties, texts). The cell then holds content.
  void copyEventsOf(const ElementRecord& source);

  // ---- Layout ----
  // Places the text box under the cell (its row's line height) or across the
  // heads of the first event (staff and tablature rows), and the boxes of
  // header items 3 and 4 across it, horizontally from the two elements.
  void placeBoxes(const ItemRecord& row, const ElementPainter& first, const ElementPainter& second,
                  float offset);
  // The first event whose measured heads show a count becomes a whole-bar
  // event and is measured again; the cell then counts as filler.
  // True when that changed the event's value code.
  bool markWholeBarEvent(int defaultLength, float sizePercent, int rowType);

  // ---- Filling and notation changes (element_record_filling.cpp) ----
  // Empty while the cell has no events, or its events up to a whole-bar
  // placeholder (a rest of the bar's length) are fillers: one part each,
  // showing the filler or the blank text.
  void updateEmptyFlag();
  // Drops the events when they are only fillers (rests, for staff and
  // tablature rows) that fill the bar or nothing of it, a blank event
  // counting the bar again from its start. Whether they were dropped; the
  // empty flag is left alone.
  bool clearIfOnlyFillers(int barLength, const ItemRecord& row);
  // clearIfOnlyFillers on every cell of a bar, each with its row (cell i
  // belongs to row i; a cell without a row is left alone). The document root
  // runs it over its bars after an import.
  static void clearFillerCells(std::span<const std::unique_ptr<ElementRecord>> barCells,
                               const ElementBuilder& rows, int barLength);
  // Gives an empty cell of the row events that fill the bar: with a count,
  // one multi-bar rest; on staff and tablature rows one whole-bar rest;
  // otherwise filler events of pitchText, beat group by beat group of the
  // time signature. Trailing events that take no time are dropped first, and
  // a cell that still holds content is left as it is. Nothing for a row
  // index outside the list.
  void fillEmpty(const ElementBuilder& rows, int rowIndex, int barLength, int count, TextView timeSignature,
                 TextView pitchText);
  // The same with the beat groups of the bar's time signature, as its layout keeps them.
  void fillEmpty(const ElementBuilder& rows, int rowIndex, int barLength, int count,
                 GroupBoundaries& boundaries, TextView pitchText);
  // Tablature (mode -2 or -1, strings tuned to first, keyword values in
  // second) to numbered notation: each event gets named heads, and a long
  // value becomes a quarter followed by continuation beats. The beats' text
  // is drawn in the style font at size.
  void splitLongEvents(int mode, std::span<const int> first, std::span<int> second, TextView style,
                       float size);
  // The same from a five-line staff under the clef.
  void splitLongEventsPlain(TextView clef, TextView referenceClef, TextView style, float size);
  // Numbered notation to a five-line staff: continuation beats lengthen the
  // event before them and go; the other events get positional heads.
  void mergeContinuations(TextView clef, TextView referenceClef, TextView style, float size);

  // ---- Cell text (element_record_tokens.cpp) ----
  // Gives one token of the text to each event from the start index on (the
  // events that take no time are passed over), and the blank text to the
  // events left over. Returns the text not used, with the space the
  // tokenizer appends. The flag false lets the extra single characters make
  // tokens of their own (numbered rows).
  Text assignTokens(TextView text, int start, bool tokenizerFlag);
  // How many tokens the text holds, by the same rules without the extra set
  // and the leading punctuation.
  static int countTokens(TextView text, const CommonUtil& state);
  // The events' texts from the start index on joined back into one running
  // text, each marked up so that it reads back as one token.
  Text cellText(bool tokenizerFlag, int start = 0) const;
  // The same text added to the end of out: a row's text is gathered cell by cell into one text.
  void appendCellText(Text& out, bool tokenizerFlag, int start = 0) const;

  // ---- Fields, in the order of the cell record ----
  float width = 200.0f;
  // The events in time order; the header node is never among them.
  std::vector<std::unique_ptr<LayoutNode>> events;
  float height = 40.0f;
  float lowerHeight = 0.0f;
  float depth = 0.0f;
  BoxValue box;
  // The box of the cell's text line and of header items 3 and 4.
  BoxValue textBox;
  // The line-start node: the parts of the spans carried into the cell from the line before,
  // made by the span layout when the cell starts a line that such spans reach; none otherwise.
  std::unique_ptr<LayoutNode> firstNode;
  // The header node where the cell holds one; none while its header is implied.
  std::unique_ptr<LayoutNode> headerNode;
  ImpliedHeader implied;
  struct HeaderPresence {
    bool known = false;
    bool clefText = false;
    bool nameItem = false;
  };
  HeaderPresence headerPresence;
  // 0 or 1.
  int flagValue = 0;
  float verticalOffset = 0.0f;
  int layoutWordA = 0;
  int layoutWordB = 0;
  int layoutWordC = 0;
  float spacing1 = 3.0f;
  int layoutInt = 0;
  // Taken off the box's bottom edge when the text line is placed.
  float spacing2 = 3.0f;
  const CommonUtil* model = nullptr;
  GraphicsHub* graphics = nullptr;
  // Only ever a decimal integer.
  Text numberText;
  // Header item 1's text, copied there by the bar layout: the clef in this bar.
  Text headerText;
  // The header text and key the events were last measured under: their staff
  // pitches and signs hold for that clef and key only.
  Text measuredClef;
  Text measuredKey;
  // The row name shown in this cell, set by the page layout.
  Text nameText;
  // The key text of the row's cell in the bar before.
  Text previousKeyText;
  // The cell's key: position, comma, key name.
  Text extraText;
  float nameWidth = 0.0f;
  float nameHeight = 0.0f;
  // Where the last main event ends, in duration units from the bar start.
  int contentEnd = 0;
  int number = 0;
  // True while the cell holds no real content.
  bool layoutFlag = true;
  bool markedEventMark = false;
  // While true the events are placeholders.
  bool isEmpty = true;
  // The row's key and time signature are drawn in this cell.
  bool headerFlag = false;
  bool layoutBool = false;
  // 1: the cell is laid out but not drawn, unless the selection lies on its line.
  int hidden = 0;
  // The cell is left out of the check that its events fill the bar.
  bool checkExempt = false;
  // Written by the line drawing: the vertical centring of the row's group in this bar, the
  // room the neighbouring bars' centring leaves at the left and right, and the row's y.
  float centringOffset = 0.0f;
  float leftCentring = 0.0f;
  float rightCentring = 0.0f;
  float rowY = 0.0f;

 private:
  // The flag (0 or 1) and header items 3 and 4, which take it + 1.
  void setFlag(int value);
  // One property item; an empty value or an unknown key does nothing.
  void applyAttribute(TextView key, TextView value, const ItemRecord* row, bool tokenizerFlag);
  // The same for the attribute at the index in the cell's attribute table.
  void applyAttributeAt(std::size_t index, TextView value, const ItemRecord* row, bool tokenizerFlag);
  // A header text item (1 or 2), made as a new text part when missing.
  ElementPainter& getOrCreateHeaderText(int number);
  // The header element, held or implied, appended to out.
  void appendHeaderText(Text& out, attributes::WrittenForm form) const;
  // An event element that is the default header node's, as the writer writes it for an
  // implied header, read as the implied header without making the node. False, reading
  // nothing, for any other element.
  bool readImpliedHeader(const XmlNode& node, TextView version);
  // Measures the held header node for the row type and size.
  void measureHeaderNode(int rowType, float size);
  // Where a new event goes: kAppend, kFront, else clamped; the placeholders
  // are dropped first.
  int insertIndex(int position);
};

template <typename Draw>
void ElementRecord::drawHeaderTextItem(int number, Draw&& draw) {
  if (headerNode || number < kClefItem || number > kNameItem) {
    draw(headerNode ? headerNode->findTextPart(number, false) : nullptr);
    return;
  }
  ElementPainter standIn(model, graphics);
  makeDefaultHeaderItem(standIn, number);
  BoxValue& box = implied.itemBoxes[static_cast<std::size_t>(number - 1)];
  standIn.bounds = box;
  draw(&standIn);
  box = standIn.bounds;
}

}  // namespace vexnor
