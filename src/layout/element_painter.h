// One drawable part of a timed event (a note name, a mark, a symbol, a text,
// a chord diagram or a text block), of a bar's element group or of a cell's
// header items: its signed kind code, texts, font and size, four connector
// link lists, measured extents and its box on the page.
//
// This holds the record and its non-drawing operations: reading a key=value
// property text, writing and reading its document element, attribute
// queries, pitch numbers and transposition, accidentals within a bar, key and
// mark names, name translation, chord-diagram frets, order codes and the hit
// test of its link items.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "foundation/text.h"
#include "layout/connector_painter.h"
#include "layout/text_block.h"
#include "model/box_value.h"

namespace vexnor {

class CommonUtil;
class GraphicsHub;
class LayoutNode;
class PositionRecord;
class XmlNode;

class ElementPainter {
 public:
  static constexpr int kLinkListCount = 4;
  static constexpr int kPieceCount = 10;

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
  Text toAttributeText() const;
  // Reads back what toAttributeText wrote: the fields as stored (the scale
  // factors unchanged, not as typed sizes) and the connector items appended
  // to their lists. A number that does not read keeps its field; a part
  // without a font takes the default one.
  void readAttributes(const XmlNode& node, TextView version);

  Text getAttributeValue(int code, TextView key, TextView fallback) const;
  Text ownOrLinkValue(TextView ownValue, TextView key, int code) const;
  ConnectorSpec* getLinkItem(int code) const;
  // The list a sub-part code addresses; none for a negative code.
  ConnectorPainter* linkList(int code);
  const ConnectorPainter* linkList(int code) const;

  // ---- Links ----
  void clearLinks();
  void resetLinkMarks();
  void hitTestLinks(float x, float y, PositionRecord& record, int bar, int row, int event, int part,
                    int basePriority) const;

  // ---- Kinds and order ----
  bool isKindGroupA() const;
  bool isKindGroupB() const;
  void computeOrderCode();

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

  // ---- Glyph text ----
  int splitPieces(TextView text);
  void resetBounds();
  void resetGlyph();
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
  // The octave dots below the main glyph of a note of a negative level.
  // Selects the part's font and fill mode even when it draws no dot.
  void drawLowerDots(GraphicsHub& drawHub, float zoomScale, float x, float y);

  // ---- Fields ----
  int kind = 0;
  int level = 0;
  Text nameText;
  Text altText;
  Text glyphText;
  Text extraText;
  Text fontSpec;
  float size = 36.0f;
  int accidental = 0;
  ConnectorPainter links0;
  ConnectorPainter links1;
  ConnectorPainter links2;
  ConnectorPainter links3;
  int wholeText = 1;
  int sizePercent = 0;
  float scaleX = 0.0f;
  float scaleY = 0.0f;
  float shiftY = 0.0f;
  int style = 0;
  float leftWidth = 0.0f;
  float mainWidth = 0.0f;
  float totalWidth = 0.0f;
  float rightWidth = 0.0f;
  float accidentalWidth = 0.0f;
  float topExtent = 0.0f;
  float dotDepth = 0.0f;
  float bottomExtent = 0.0f;
  float extraAdvance = 0.0f;
  float scale = 1.0f;
  float baseBottom = 0.0f;
  float baseTop = 0.0f;
  float baseDepth = 0.0f;
  float fontHeight = 0.0f;
  float sizeRatio = 1.0f;
  // Empty until splitPieces, then kPieceCount slots.
  std::vector<Text> pieces;
  BoxValue bounds;
  const CommonUtil* appState;
  // Made by measure for kind 19; none otherwise.
  std::unique_ptr<TextBlock> textBlock;
  int countValue = 0;
  // 0 none, 1 sharp, 2 flat, 3 natural.
  int accidentalShown = 0;
  int offsetForward = 0;
  int offsetBackward = 0;
  int orderCode = 0;
  int accidentalColumn = 0;
  // 1: hidden.
  int drawFlag = 0;
  GraphicsHub* hub;
  float naturalWidth = 0.0f;
  float naturalHeight = 0.0f;
  Text drawKey;
  int spanSide = 0;
  // Set by the event's measuring; not owned. For a part that is no head:
  // the nearest head after it in its event (its head link).
  ElementPainter* partner = nullptr;
  // ---- Set by the event's measuring ----
  // Staff heads moved to the other side of the stem, walking forward and back.
  int displacedForward = 0;
  int displacedBackward = 0;
  // Staff heads with a pitch: 2, 3, 4 ... from the bottom; 0 for others.
  int headOrder = 0;
  // Which side of a chord's column a head leans to (0, 1 or 2).
  int alternation = 0;
  // Moves the head (and its stem) sideways, and the stem from the head's
  // middle to its side.
  float secondOffset = 0.0f;
  float stemSideOffset = 0.0f;
  // The head's own stem length and the length of its rhythm strokes.
  float stemBase = 0.0f;
  float strokeLength = 0.0f;
  bool spanDrawn = false;

 private:
  std::array<const ConnectorPainter*, kLinkListCount> lists() const;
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
};

}  // namespace vexnor
