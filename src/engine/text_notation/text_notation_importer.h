// Imports a score written in the plain-text notation: a header of field
// lines (titles, unit length, voice definitions) and a body of note lines
// grouped by voice markers, with lyric lines under them. Each voice becomes a
// row group; its notes become events of the bars of those rows.
//
// The importer lives beside the engine because it builds through the
// engine's row groups, text rows and model directly, on the engine thread;
// it holds the model lock for the whole import.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/text_notation/notation_line_parser.h"
#include "foundation/text.h"

namespace vexnor {

class ScoreEngine;
struct ScoreDocument;

enum class TextImportStatus {
  imported,
  // Nothing was changed.
  noText,    // missing, unreadable, or 10 characters or fewer
  tooLarge,  // above the size cap
  notText,   // holds characters no text file holds
  noVoice,   // defines no voice that makes rows
  tooManyVoices,
  // The score was emptied and partly built: the caller restores it.
  tooMuch,  // a cap on bars, events, voices or verses was reached
};

// The status text the user is shown; empty for an import.
Text textImportStatusText(TextImportStatus status);

class TextNotationImporter {
 public:
  // Checks done before anything changes.
  static constexpr std::size_t kMaxFileBytes = std::size_t{8} << 20;
  static constexpr std::size_t kMinCharacters = 11;
  // Caps on what one import adds.
  static constexpr int kMaxVoices = 16;
  static constexpr int kMaxBars = 2048;
  // Every cell a new bar or text row brings is measured and laid out: the
  // cells the import adds are capped too.
  static constexpr int kMaxCells = 16384;
  static constexpr int kMaxEvents = 65536;
  // Adding to a cell costs as much as the cell holds: a bar without bar lines
  // would make the import quadratic.
  static constexpr int kMaxEventsPerBar = 1024;
  // Every verse is a text row filled over every bar.
  static constexpr int kMaxVerses = 32;

  // Empties the score for the import: the document's default settings, one
  // bar and no rows.
  using EmptyScore = std::function<void()>;

  explicit TextNotationImporter(ScoreEngine& engine);
  ~TextNotationImporter();
  TextNotationImporter(const TextNotationImporter&) = delete;
  TextNotationImporter& operator=(const TextNotationImporter&) = delete;

  // Reads the file and imports it. Every check that can refuse the file runs
  // before emptyScore is called; a refused file leaves the score as it was.
  TextImportStatus importFile(TextView path, const EmptyScore& emptyScore);
  // The same for a text already read.
  TextImportStatus importText(TextView text, const EmptyScore& emptyScore);

  // The value after the first occurrence of the key, up to the next value
  // separator (a value that would be empty runs on to the separator after);
  // the empty text when the key does not occur.
  static Text extractValue(TextView text, TextView key);

  // ---- For the voices ----
  ScoreEngine& engine() { return engine_; }
  // The score being built; only while the import holds it.
  ScoreDocument& document() { return *doc_; }
  // Counts what the import adds; false, and the import stops, past a cap.
  // A bar brings a cell per row, a text row a cell per bar.
  bool countBar();
  bool countTextRow();
  // index: the event's place in its cell.
  bool countEvent(int index);
  bool countVerse();
  bool stopped() const { return stopped_; }
  const std::vector<std::unique_ptr<NotationLineParser>>& voices() const { return voices_; }

 private:
  // What a header line is, by the first key it holds, in the order tested.
  enum class HeaderKey { none, comment, unitLength, title, tempo, composer, source, voice };
  static HeaderKey headerKey(TextView line);
  // The row-group kind a voice definition names.
  static Text voiceKind(TextView line);
  static Text voiceId(TextView line);
  // A voice-marker line: the name it selects, and the rest of the line to
  // read next (none when the line is done).
  struct Marker {
    Text name;
    std::optional<Text> rest;
  };
  static Marker readMarker(TextView line);
  // Before anything changes: whether the header defines a voice that makes
  // rows, and no more than the cap.
  static TextImportStatus checkVoices(const std::vector<Text>& lines);

  void importLines(const std::vector<Text>& lines);
  void handleHeaderLine(TextView line);
  void defineVoice(TextView line);
  // Joins every cell to its bar's lines, as a document made by the program has them, and
  // shows the opening time signature.
  void handleNoteLine(NotationLineParser& voice, TextView line);

  ScoreEngine& engine_;
  // Set only while importText holds the score.
  ScoreDocument* doc_ = nullptr;
  std::vector<std::unique_ptr<NotationLineParser>> voices_;
  float unitLength_ = 1.0f;
  // Lines seen of the two counted header keys (titles, composers).
  int titleLines_ = 0;
  int composerLines_ = 0;
  int bars_ = 0;
  int events_ = 0;
  int verses_ = 0;
  int cells_ = 0;
  bool stopped_ = false;
};

}  // namespace vexnor
