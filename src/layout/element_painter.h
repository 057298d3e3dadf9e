// One drawable part of a timed event (a note name, a mark, a symbol, a text,
// a chord diagram or a text block), of a bar's element group or of a cell's
// header items: its signed kind code, texts, font and size, four connector
// link lists, measured extents and its box on the page.
//
// This holds the record and its non-drawing operations: reading a key=value
// property text, writing and reading its document element, attribute
// queries, pitch numbers and transposition, accidentals within a bar, key and
// mark names, name translation, chord-diagram frets, order codes and the hit
// test of its link items. Measuring and the drawing routines live in their
// own source files, named below.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "foundation/shared_text.h"
#include "foundation/text.h"
#include "layout/connector_painter.h"
#include "layout/last_drawing.h"
#include "layout/text_block.h"
#include "model/box_value.h"
#include "model/written_form.h"
#include "model/xml_node.h"

namespace vexnor {

class CommonUtil;
class GraphicsHub;
class LayoutNode;
class PositionRecord;

class ElementPainter {
 public:
  static constexpr int kLinkListCount = 4;
  static constexpr int kPieceCount = 10;
  // More dots than this never fit beside a note: a damaged count draws this
  // many rather than drawing for ever.
  static constexpr int kMostDots = ConnectorSpec::kMostMarks;

  // Where and how a note part is drawn: the event's values the span drawing
  // hands over, and what the part's drawing key records to replay it.
  struct NoteDrawing {
    float x = 0.0f;            // left of the main glyph
    float y = 0.0f;            // top of the part
    float nextX = 0.0f;        // left edge of the next note on the row (x when none)
    int dotCount = 0;          // the event's augmentation dots
    float dotWidth = 0.0f;     // the room kept for them
    float columnWidth = 0.0f;  // the event's column
    bool showHidden = false;   // hidden parts drawn as outlines, placeholders as boxes
    int rowType = 0;
    int rowKind = 0;
    int valueCode = 0;
    bool zeroDuration = false;
    int lineMode = 0;
    float rightEdge = 0.0f;  // staff rows: where the accidentals end
    float leftEdge = 0.0f;   // staff rows: the event's left edge
  };

  ElementPainter(const CommonUtil* appState, GraphicsHub* hub);
  ElementPainter(const ElementPainter&) = delete;
  ElementPainter& operator=(const ElementPainter&) = delete;

  // ---- Property text and attributes (element_painter_attributes.cpp) ----
  // Applies a key=value property text. A code of 0 or more addresses a link
  // item (sub-part code): the keys that item shares are handed to it and the
  // part's own fields are left alone. An item whose value does not read is
  // skipped; the rest still applies. True when an item's key is one the part
  // does not read, or when the last such item or link-key item says so.
  bool applyAttributes(int code, TextView text);
  // Hands the whole text to the addressed link item; false for a negative
  // code (or an item that does not exist).
  bool forwardToLink(int code, TextView text);

  // The part element with its connector items.
  Text toAttributeText(attributes::WrittenForm form = attributes::WrittenForm::kShort) const;
  // The same element appended to out, as the enclosing element writers use it.
  void appendAttributeText(Text& out, attributes::WrittenForm form = attributes::WrittenForm::kShort) const;
  // Reads back what toAttributeText wrote: the fields as stored (the scale
  // factors unchanged, not as typed sizes) and the connector items appended
  // to their lists. A number that does not read keeps its field; a part
  // without a font takes the default one. Takes the node, whose child cursor
  // the items are read with: a caller done with its node moves it in.
  void readAttributes(XmlNode node, TextView version);

  Text getAttributeValue(int code, TextView key, TextView fallback) const;
  // The value of the first name among names (split at the property item
  // separator) that the part answers, read as getAttributeValue reads it
  // with the code; the fallback when no name answers or the code addresses a
  // link item that is not there. It only reads, despite its established name.
  Text setGlyphByName(TextView fallback, TextView names, int code) const;
  Text ownOrLinkValue(TextView ownValue, TextView key, int code) const;
  ConnectorSpec* getLinkItem(int code) const;
  // The list a sub-part code addresses; none for a negative code. The
  // changing form makes the part's lists.
  ConnectorPainter* linkList(int code);
  const ConnectorPainter* linkList(int code) const;

  // The four link lists by number (0 to 3). Most parts never hold a link
  // item, so a part makes its lists only when one is changed; until then
  // reading gives a shared empty list.
  const ConnectorPainter& links(int list) const;
  ConnectorPainter& editLinks(int list);
  bool hasLinkLists() const { return rare_ != nullptr && rare_->linkLists != nullptr; }

  // ---- Links ----
  void clearLinks();
  void resetLinkMarks();
  void hitTestLinks(float x, float y, PositionRecord& record, int bar, int row, int event, int part,
                    int basePriority) const;

  // ---- Kinds and order ----
  bool isKindGroupA() const;
  bool isKindGroupB() const;
  // Where the part sorts among its event's parts: the marks by kind, the
  // rest by pitch with the accidental shown. Reckoned when asked: only the
  // rebuilding of an event's parts sorts by it.
  int orderCode() const;

  // ---- Pitch names ----
  static int pitchNumber(int level, TextView name, int accidental);
  // out[0] the new level, out[1] the bare name, out[2] the new accidental;
  // 1 when written, 0 for other kinds, no pitch or fewer than three slots.
  static int transposePitch(int kind, int level, TextView name, int accidental, int interval,
                            std::span<Text> out);
  static int indexOfName(TextView name);
  static int indexInNameList(TextView text);
  bool translateName(TextView key, TextView system);
  // The accidental to show against the bar's accidentals in force (state,
  // indexed by slot): for scale-digit names (mode 0), or for the staff heads
  // of an event (mode -3), whose step and octave come from their place in
  // the node under the clef text and key text given.
  void updateAccidentalDisplay(std::span<int> state, int mode, const LayoutNode* node = nullptr,
                               TextView clef = {}, TextView key = {});
  // Six fret numbers of a chord diagram, the lowest string last; out needs
  // six slots and is left alone for a short fret text.
  void readFretNumbers(std::span<int> out) const;
  // A chord diagram puts its fret numbers into the values that the string
  // heads of its event play (readFretNumbers); other kinds leave them alone
  // (element_painter_diagram.cpp).
  void layoutPart(std::span<int> values) const;

  // Readies the part for its event's measuring: scale 1, and for the heads
  // of staff (row type -3) and numbered (0) rows the accidental shown against
  // the row's accidentals in force, staff heads by their place in the event
  // under the clef and key.
  void layoutWithNode(const LayoutNode& node, int rowType, std::span<int> accidentalsInForce, TextView clef,
                      TextView key);

  // ---- Glyph text ----
  // A glyph text cut at the backquotes: the first kPieceCount pieces, and
  // how many there are in all (0 for the empty text).
  struct Pieces {
    int count = 0;
    std::vector<Text> kept;
  };
  static Pieces splitPieces(TextView text);
  void resetBounds();
  // The text the part draws this pass. Measuring starts it from the name
  // (resetGlyph empties it first); measuring and the event's drawing may put
  // another text in its place. Most parts draw their name, so a glyph equal
  // to the name is the name itself rather than a copy of it, and follows it.
  const Text& glyphText() const;
  void setGlyphText(TextView text);
  void resetGlyph() { glyphSource_ = GlyphSource::kNone; }
  // The scale factor that makes the part's font (at its size and the
  // document's symbol size percent) as wide as width, by the sample text,
  // or as high as height; naturalWidth / naturalHeight keep the measured
  // size. 0 without a drawing context or for a font of no size.
  float widthToScale(float width);
  float heightToScale(float height);
  float getScaledWidth() const;
  float getScaledHeight() const;
  float links0Top(float y) const;
  float links1Top(float y) const;

  // ---- Measuring (element_painter_measure.cpp) ----
  // Fixes the glyph text, the font and every extent for one layout pass;
  // draws nothing. rowType is the part's row type (-3, -2, -1 the special
  // rows, 1 and 3 group members), valueCode the event's value code (-2 and -1
  // the two longest values, -10 the whole-bar default), substitutionText the
  // key=value items the text marks fill in (the empty text for none).
  void measure(GraphicsHub& drawHub, float zoomScale, float rightStart, int rowType, int valueCode,
               TextView substitutionText);
  // Whether measure reads the substitution text for a part of this kind: the text marks.
  static bool fillsInText(int kind);
  // The octave dots below the main glyph of a note of a negative level.
  // Selects the part's font and fill mode even when it draws no dot.
  void drawLowerDots(GraphicsHub& drawHub, float zoomScale, float x, float y);

  // ---- Note parts (element_painter_notes.cpp) ----
  // Records the drawing key, then draws a note name (drawNoteName) or, for a
  // placeholder note, its bar, replacement or glyph text, in grey inside an
  // outlined box when hidden things are shown.
  void drawNotePart(GraphicsHub& drawHub, const NoteDrawing& note);
  // Kinds 2, 3 and 17: the count bar, the glyph (long values of other rows
  // framed), augmentation dots, the accidental and the octave dots; every
  // kind: the four link lists unless skipLinks.
  void drawNoteName(GraphicsHub& drawHub, const NoteDrawing& note, bool skipLinks);
  // A text cut into prefix, main glyph and suffix at the backquotes, the main
  // glyph centred on mainWidth at baseline y, with a trailing '-' drawn as the
  // extension dash towards nextX and the decoration pieces as frames. A hidden
  // part is drawn as an outline when showHidden, else not at all. Returns how
  // far the main glyph overhangs mainWidth on each side.
  float drawPieceText(GraphicsHub& drawHub, TextView text, float x, float y, float nextX, bool showHidden);
  // The multi-bar rest of a count note: the thick bar with its end strokes and
  // the bar count over it; sets bounds. Nothing for no count.
  void drawCountBar(GraphicsHub& drawHub, int rowType, float x, float y);
  // A line through the part (through its upper or lower neighbour's place by
  // spanSide), from x or the part's left, whichever is further left.
  void drawStrikeLine(GraphicsHub& drawHub, float x) const;
  // The left edges of the third and the first link list before a part at x.
  float links2Left(float x) const;
  float links0Left(float x) const;

  // ---- Marks, diagrams and replay (element_painter_marks.cpp) ----
  // The glyph text at (x, y), turned by angle degrees about its middle, and
  // the third and fourth link lists unless skipLinks.
  void drawGlyph(GraphicsHub& drawHub, float x, float y, float angle, bool showHidden, bool skipLinks);
  // Records the drawing key and draws the mark, or a light grey box for a
  // placeholder mark when hidden things are shown.
  void drawMark(GraphicsHub& drawHub, float x, float y, bool showHidden);
  void drawMarkRotated(GraphicsHub& drawHub, float x, float y, float angle, bool showHidden);
  // Draws one link item at (x, y) relative to its list (sub-part code as in
  // getLinkItem). Returns a negative code as it is, else the item's index.
  int drawLinkItem(GraphicsHub& drawHub, int code, float x, float y);
  // Replays the last drawing from the drawing key: at (left + leftWidth, top)
  // when useGiven, else where it was drawn; without the link lists. A part
  // never drawn outlines its bounds there. A key that does not read draws
  // nothing.
  void redraw(GraphicsHub& drawHub, bool useGiven, float left, float top);
  void paintAtOrigin(GraphicsHub& drawHub);

  // ---- Chord diagrams (element_painter_diagram.cpp) ----
  // Kind 10: the name, and below it the grid of strings and frets with the
  // markers of the frets text ("name=frets"), barres and the base fret.
  void drawDiagram(GraphicsHub& drawHub, float x, float y, int rowType);
  // The glyph of a fingering name of a diagram's mark text; empty for others.
  static Text symbolGlyph(TextView name);

  // ---- Fields ----
  int kind = 0;
  int level = 0;
  Text nameText;
  // Shared texts: most parts hold these empty or at the default font, so a part holds
  // a pointer to each rather than a text of its own.
  SharedText extraText;
  SharedText fontSpec;
  float size = 36.0f;
  int accidental = 0;
  int wholeText = 1;
  int sizePercent = 0;
  float scaleX = 0.0f;
  float scaleY = 0.0f;
  float shiftY = 0.0f;
  int style = 0;
  float leftWidth = 0.0f;
  float mainWidth = 0.0f;
  float rightWidth = 0.0f;
  float accidentalWidth = 0.0f;
  float topExtent = 0.0f;
  float dotDepth = 0.0f;
  float bottomExtent = 0.0f;
  float scale = 1.0f;
  float baseBottom = 0.0f;
  float baseTop = 0.0f;
  float baseDepth = 0.0f;
  float fontHeight = 0.0f;
  BoxValue bounds;
  // Set once the part has drawn a piece text (kept beside the box, where it costs no room).
  bool spanDrawn = false;

 private:
  // Where glyphText reads from: nothing (the empty text), the name, or the
  // side record's own glyph.
  enum class GlyphSource : std::uint8_t { kNone, kName, kOwn };
  GlyphSource glyphSource_ = GlyphSource::kNone;

 public:
  // 0 none, 1 sharp, 2 flat, 3 natural.
  int accidentalShown = 0;
  // 1: hidden.
  int drawFlag = 0;
  float naturalWidth = 0.0f;
  const CommonUtil* appState;
  GraphicsHub* hub;
  // The measured width of the part with its left and right room.
  float totalWidth() const { return mainWidth + leftWidth + rightWidth; }
  // The last drawing arguments as text, for a redraw without a layout (DrawKey); empty
  // for a part never drawn. Set from outside: the empty text forgets the drawing.
  Text drawKey() const;
  void setDrawKey(Text key);
  // Records a mark-form drawing (the group texts draw their parts so); only a drawing on the screen
  // is kept, as only those are replayed.
  void setMarkDrawing(const GraphicsHub& drawHub, const LastDrawing::Mark& mark);

  // ---- Values few parts hold ----
  // Each reads as its default until it is first set to another value; only
  // then does the part make its side record (see Rare).
  // Made by measure for kind 19; none otherwise.
  TextBlock* textBlock() const { return shownRare().textBlock.get(); }
  // The bars a multi-bar rest counts ("*=n"); 0 for every other part.
  int countValue() const { return shownRare().countValue; }
  void setCountValue(int value) { setRare(&Rare::countValue, value); }
  // Accidental columns kept left of a staff head.
  int accidentalColumn() const { return shownRare().accidentalColumn; }
  void setAccidentalColumn(int value) { setRare(&Rare::accidentalColumn, value); }
  // Which neighbour's place a strike line and the dots follow: 0 the part's own, 1 upper, 2 lower.
  int spanSide() const { return shownRare().spanSide; }
  void setSpanSide(int value) { setRare(&Rare::spanSide, value); }
  // Room the span fitting adds right of the part, before its right link lists.
  float extraAdvance() const { return shownRare().extraAdvance; }
  void setExtraAdvance(float value) { setRare(&Rare::extraAdvance, value); }
  // The size percent as a factor, kept from the last measure of a part with
  // a size percent (1 for a part that never had one).
  float sizeRatio() const { return shownRare().sizeRatio; }
  void setSizeRatio(float value) { setRare(&Rare::sizeRatio, value); }
  // The height of the part's font at its size: the measured one (fontHeight)
  // unless a typed height has asked the font since (heightToScale).
  float naturalHeight() const { return shownRare().askedHeight.value_or(fontHeight); }
  void setNaturalHeight(float value);
  // The alternative glyph measuring chose for the main text (a flagged font at
  // the alternative size percent); empty for none.
  const Text& altText() const;
  void setAltText(TextView text);
  // Set by the event's measuring; not owned. For a part that is no head:
  // the nearest head after it in its event (its head link).
  ElementPainter* partner() const { return shownRare().partner; }
  void setPartner(ElementPainter* head) { setRare(&Rare::partner, head); }
  // Set by the event's measuring: 1 for a staff head moved to the other side
  // of the stem, walking forward and back.
  int displacedForward() const { return shownRare().displacedForward; }
  void setDisplacedForward(int value) { setRare(&Rare::displacedForward, value); }
  int displacedBackward() const { return shownRare().displacedBackward; }
  void setDisplacedBackward(int value) { setRare(&Rare::displacedBackward, value); }

 private:
  using LinkLists = std::array<ConnectorPainter, kLinkListCount>;
  // What only some parts hold, made on demand: most parts have no link item,
  // are never drawn on the screen, have no partner head, count and text block.
  struct Rare {
    std::unique_ptr<LinkLists> linkLists;
    // Made at the part's first drawing on the screen.
    std::unique_ptr<LastDrawing> lastDrawing;
    std::unique_ptr<TextBlock> textBlock;
    // The glyph when it is not the name.
    Text glyph;
    SharedText altText;
    std::optional<float> askedHeight;
    ElementPainter* partner = nullptr;
    int countValue = 0;
    int accidentalColumn = 0;
    int spanSide = 0;
    float extraAdvance = 0.0f;
    float sizeRatio = 1.0f;
    int displacedForward = 0;
    int displacedBackward = 0;
  };
  std::unique_ptr<Rare> rare_;
  Rare& rare();
  // The side values as a part without a side record answers them.
  static const Rare& rareDefaults();
  // The side record, or the defaults for a part without one.
  const Rare& shownRare() const { return rare_ != nullptr ? *rare_ : rareDefaults(); }
  // Sets a side value; setting one to its default makes no side record.
  template <typename Value>
  void setRare(Value Rare::*field, Value value) {
    if (rare_ == nullptr && value == rareDefaults().*field) return;
    rare().*field = value;
  }
  LastDrawing& lastDrawing();

  // The list when the part has made its lists, else none: for steps that
  // only refresh what lists hold, which for no lists is nothing.
  ConnectorPainter* madeLinks(int list);
  void transposeInPlace(int semitones);

  // Steps of measure, in order.
  void resolveDiagramName(int rowType);
  void substituteText(TextView substitutionText);
  void measurePieces(GraphicsHub& drawHub, int rowType, int valueCode, float firstSampleWidth);
  void measureExtents(GraphicsHub& drawHub, int rowType, float fontSizeNow);
  void measureDiagram(GraphicsHub& drawHub, int rowType);
  void measureTextBlock(GraphicsHub& drawHub);
  void measureNote(GraphicsHub& drawHub, int rowType, float fontSizeNow);
  // The application state's size unit; 0 without a state.
  float zoomUnit() const;
  // A glyph text cut for measuring and drawing: a trailing '-' of a longer
  // text taken off (a held note's dash), the pieces at the backquotes read as
  // prefix, main text, suffix and decorations, and the punctuation around the
  // main text split off it. The cut lives only for the call that needs it,
  // so no part keeps scratch pieces.
  struct GlyphPieces {
    int count = 0;
    bool dash = false;
    Text prefix;
    Text main;
    Text suffix;
    Text leading;
    Text trailing;
    // The pieces from the fourth on, up to kPieceCount in all.
    std::vector<Text> decorations;
  };
  GlyphPieces cutGlyphText(TextView text) const;

  // Steps of drawNoteName.
  void drawMainGlyph(GraphicsHub& drawHub, const NoteDrawing& note, float top, float baseline, float stroke);
  void drawAugmentationDots(GraphicsHub& drawHub, const NoteDrawing& note, float baseline, float dotSize);
  void drawAccidental(GraphicsHub& drawHub, const NoteDrawing& note, float baseline, float fontSize);
  void drawOctaveDots(GraphicsHub& drawHub, float x, float baseline, float fontSize);
  void drawLinkTexts(GraphicsHub& drawHub, const NoteDrawing& note, float top, bool highlight);
  void drawPlaceholderNote(GraphicsHub& drawHub, const NoteDrawing& note);
  bool isPlaceholderName() const;
  // The frames that the decoration pieces of a piece text ask for.
  void drawDecorations(GraphicsHub& drawHub, std::span<const Text> decorations, float x, float y);
  // The document's dash-centring switch; on without a document.
  int dashCentring() const;
};

}  // namespace vexnor
