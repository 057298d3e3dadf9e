// A bar's key signature: where in the bar the key changes, the key of each row
// in this bar and in the bar before, how the key is shown and the room that
// showing it takes.
//
// Each row's key lives in the row's cell as its key text ("position,key");
// the block joins the rows' keys into one text, one piece per row. Five-line
// staff rows show the key as sharp or flat glyphs (naturals first for what
// the bar before had and this key has not); the other rows show "1=" and the
// key name, with its sharps and flats drawn as raised glyphs.
//
// The block does not know its bar: the bar hands it what it needs (its cells,
// its time signature's unit length, the bar before). The static key
// operations are shared with the measuring of event heads.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <span>

#include "foundation/text.h"
#include "model/box_value.h"

namespace vexnor {

class ElementBuilder;
class ElementRecord;
class GraphicsHub;
class ItemRecord;

class LabelBlock {
 public:
  // A bar's cells, one per row of the row list.
  using CellList = std::span<const std::unique_ptr<ElementRecord>>;
  // What the layout needs of the bar before.
  struct BarBefore {
    CellList cells;
    const LabelBlock& label;
  };
  // How the key is shown.
  static constexpr int kBeforeContent = 0;
  static constexpr int kAboveFirstRow = 1;
  static constexpr int kAboveEveryRow = 2;

  // ---- Entered values (label_block.cpp) ----
  // A label text "position,key" or "position,mode name". A mode name toggles
  // hidden or sets the mode and nothing else; otherwise the beat becomes
  // position / unitLength (0 for a unit length of 0) and the key goes to the
  // cells, one row piece each (the default text for cells past the pieces),
  // or, without cells, to keyName. Nothing for a text without both pieces or
  // with a position that is not an integer.
  void readFromText(CellList cells, TextView text, int unitLength);
  // The five stored fields (beat, keyName, oldKeys, hidden as the true or
  // false word, mode) joined by the label field separator.
  Text fieldsText() const;
  // Reads the form fieldsText writes; a field that is missing or not an
  // integer leaves its value, and hidden is true only for the true word.
  void applyFieldsText(TextView text);

  // ---- Layout (label_block_layout.cpp) ----
  // Settles the keys of the bar's cells (defaults from the bar before, else
  // from defaultKey), joins them into keys and oldKeys, and measures the
  // widest key rendering over the rows at scale (the document's size percent
  // / 100). unitLength is the bar's time signature's.
  // Leaves the context's font set.
  void layoutKeys(GraphicsHub& graphics, const ElementBuilder& rows, int unitLength, float scale,
                  TextView defaultKey, const BarBefore* before, CellList cells);

  // ---- Drawing (label_block_drawing.cpp) ----
  // The key of a row drawn before the bar's content at x, y being the middle
  // of the row's line: a staff row's accidentals on the lines and spaces they
  // alter (the staff centred on y), any other row's key text centred on y. Resets the
  // box of the cell's key anchor item, and sets it to the drawn span.
  void drawStaffKey(GraphicsHub& graphics, const ItemRecord& row, ElementRecord& cell, TextView newKey,
                    TextView oldKey, float x, float y);
  // The key text above the event of the cell that starts at the key change,
  // clear of the cell's parts below it. Nothing when no event starts there.
  // Both restore the context's font.
  void drawNumberedKey(GraphicsHub& graphics, ElementRecord& cell, TextView key);

  // ---- Static key operations ----
  // The accidentals of a key on a clef: the glyph and each one's key position index.
  struct KeyAccidentals {
    static constexpr int kMost = 7;
    TextView glyph;
    int count = 0;
    std::array<int, kMost> positions{};

    bool holds(TextView otherGlyph, int position) const {
      if (otherGlyph != glyph) return false;
      return std::find(positions.begin(), positions.begin() + count, position) != positions.begin() + count;
    }
  };
  // What accidentalsOf lists, as numbers: read for every staff head that sounds, so no text is made.
  static KeyAccidentals keyAccidentals(TextView clef, TextView key);
  // A cell's key text for a key that holds from the bar's start.
  static Text cellKeyText(TextView key);
  // The joined keys of rowCount rows that all have the key, in the shape the
  // layout joins the rows' keys: one piece per row.
  static Text sameKeyForRows(TextView key, std::size_t rowCount);
  // The key's accidentals on a staff of the clef: per accidental the glyph, a
  // comma, its key position index and a semicolon. Empty for a key in
  // neither key list. The clef is a clef name without its offset.
  static Text accidentalsOf(TextView clef, TextView key);
  // Naturals (same positions) for the old key's accidentals that the new
  // key has not, then the new key's whole list.
  static Text keyChangeText(TextView clef, TextView oldKey, TextView newKey);
  // The number of entries of keyChangeText, worked out without building it.
  static int keyChangeCount(TextView clef, TextView oldKey, TextView newKey);
  // The staff position (0 the bottom line, counting steps upward) at which a
  // key accidental of the key position index is drawn on the clef: the place
  // of its step in the conventional signature of sharps or of flats.
  static int drawnStaffPosition(TextView clef, bool flats, int keyPosition);
  // Draws the text character by character in the font at the context's size,
  // '#' and 'b' as raised sharp and flat glyphs, '=' in the second key font,
  // with the baseline at y. Returns the drawn width, which is measured also
  // while drawing is disabled. Leaves the last font set.
  static float drawKeyText(GraphicsHub& graphics, float x, float y, TextView text, TextView fontSpec);
  // The sum of the widths of the text's characters in the font (at the
  // context's size), each '=' in the second key font. Leaves the context's
  // font set.
  static float measureKeyText(GraphicsHub& graphics, TextView text, TextView fontSpec);

  // ---- Fields ----
  // The keys of the bar before and of this bar, one piece per row, joined by
  // the key row separator.
  Text oldKeys;
  Text keys;
  // The key as entered (the first row's key).
  Text keyName;
  // Where in the bar the key changes, in units of the time signature's unit
  // length, and the same in duration units (set by the layout).
  int beat = 0;
  int position = 0;
  int mode = kBeforeContent;
  // The widest key rendering over the rows.
  float width = 0.0f;
  // The room of the modes that show the key above the rows.
  float lineHeight = 0.0f;
  // Font last used for the keys, and its size.
  Text fontName;
  float fontSize = 0.0f;
  // The document's size percent / 100 of the last layout.
  float scale = 0.0f;
  // Where the block is drawn; set by the page renderer.
  float x = 0.0f;
  // User offset of the block.
  float offset = 0.0f;
  // The drawn block, for hit tests.
  BoxValue box;
  // Set by the page renderer when the block is drawn on the current line.
  bool shown = false;
  // The key is not shown.
  bool hidden = false;
};

}  // namespace vexnor
