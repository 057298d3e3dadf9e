// One voice of a text-notation import: its row group, its place in the
// score, its open marks and lyric lines, and the scanners that turn the items
// of its note lines into events (numbered notation on staff rows, fret
// chords on tablature rows).
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "engine/text_notation/notation_mark_list.h"
#include "foundation/text.h"

namespace vexnor {

class ElementOps;
class ItemRecord;
class LayoutNode;
class TextNotationImporter;

// The verse lines of a voice: the lyric lines under one note line extend
// lines 0, 1, 2 ... in turn.
struct LyricLineList {
  struct Piece {
    int bar = 0;
    Text text;
  };
  // Each verse's pieces, one per note line that had one.
  std::vector<std::vector<Piece>> lines;
  int next = 0;
};

class NotationLineParser {
 public:
  // Row types whose note items are read.
  static constexpr int kStaffRowType = 0;
  static constexpr int kTablatureRowType = -1;
  // One token lasts at most this many quarters; the rest is dropped.
  static constexpr float kMaxTokenQuarters = 64.0f;

  NotationLineParser(TextNotationImporter& importer, Text id, float unitLength, const ItemRecord& row);

  // One item of a note line: an inline key, or notes for the row's type.
  void handleItem(TextView item);
  // The piece of a lyric line under the current note line.
  void addLyricLine(TextView text);
  // A note line starts: lyric lines extend the verses from the first again.
  void startNoteLine();
  // Builds one text row per verse under the voice's head row.
  void finishLyrics();

  const Text& id() const { return id_; }
  std::int64_t rowId() const { return rowId_; }
  int barIndex() const { return bar_; }
  int eventIndex() const { return event_; }
  const NotationMarkList& marks() const { return marks_; }

 private:
  // ---- Staff rows ----
  void parseStaffItem(std::u16string_view item);
  void readStaffToken(std::u16string_view token, bool grace);
  // Emits one note of a staff token: the first one creates its events, later
  // ones (a chord) add heads to the first.
  void emitNote(ElementOps& bar, LayoutNode*& first, TextView degree, int octave, float length, int dots,
                bool grace);
  // Updates the bar's accidental memory with the token's accidental; the
  // code the note then has (0 none, 1 sharp, 2 flat).
  int accidentalFor(TextView text, int octave);

  // ---- Tablature rows ----
  void parseTabItem(std::u16string_view item);
  void readTabToken(std::u16string_view token, TextView annotation);

  // ---- Shared ----
  void barLine();
  // The bar at the voice's bar index, created (with the pending property)
  // when it is the next one; none when it cannot be.
  ElementOps* currentBar();
  // The index of the voice's head row now; -1 when it is gone.
  int currentRowIndex() const;
  Text fontText() const;
  // Reads the number run after position i (a length factor); i moves to its
  // last character. 2 for a run that is no finite number above 0.
  static float readFactor(std::u16string_view text, std::size_t& i);
  // The value of an inline item: the item without its key and wrapper.
  static Text inlineValue(TextView item, TextView key);
  // The slur or tuplet opened at i, its count read up to the terminators;
  // the last index it takes.
  std::size_t readTuplet(std::u16string_view item, std::size_t i, TextView terminators);
  void addTuplet(std::u16string_view spec);

  TextNotationImporter& importer_;
  Text id_;
  std::int64_t rowId_ = 0;
  int rowIndex_ = -1;
  int rowType_ = 0;
  Text rowFont_;
  float rowFontSize_ = 0.0f;
  float unitLength_ = 1.0f;
  int accidental_ = 0;
  // The accidental keys of the notes sharpened and flattened in the current
  // bar.
  std::set<Text> sharps_;
  std::set<Text> flats_;
  NotationMarkList marks_;
  LyricLineList lyrics_;
  int brokenRhythm_ = 0;
  Text pendingProperty_;
  Text pendingStroke_;
  Text annotation_;
  // The bar the current note line started in: its lyric pieces belong there.
  int lineBar_ = 0;
  int bar_ = 0;
  int event_ = 0;
  bool barHasNotes_ = false;
};

}  // namespace vexnor
