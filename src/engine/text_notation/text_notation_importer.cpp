/*
 * Turns notation text into a score in two passes over the same lines: checkVoices changes nothing
 * and can refuse the text, then importLines builds inside one engine change. Both passes cut a
 * voice marker off a line and read what remains as a new line. Until a marker names a defined
 * voice, lines are header fields that set document texts, the unit length and the voices; from
 * then on they go to the selected NotationLineParser as lyrics or notes. The count methods share
 * stopped_, which is never cleared: once set, it ends the loops and makes the result tooMuch.
 */
#include "engine/text_notation/text_notation_importer.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "engine/score_engine.h"
#include "engine/text_notation/notation_texts.h"
#include "foundation/text_file_util.h"
#include "foundation/text_helpers.h"
#include "model/document_settings.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

namespace nt = notation_texts;

bool contains(TextView text, TextView key) { return text.find(key) != TextView::npos; }

// The text without the first occurrence of the key, trimmed.
Text withoutKey(TextView text, TextView key) {
  // Works on a copy; when the key is absent nothing is erased and the text only comes back
  // trimmed.
  Text out(text);
  if (const std::size_t at = out.find(key); at != Text::npos) out.erase(at, key.size());
  return Text(TextHelpers::trim(out));
}

// Characters no text file holds: NUL and the control characters other than
// tab, line breaks and form feed.
bool isText(TextView text) {
  for (const char16_t c : text) {
    if (c < u' ' && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f' && c != u'\v') return false;
  }
  return true;
}

}  // namespace

Text textImportStatusText(TextImportStatus status) {
  switch (status) {
    case TextImportStatus::imported:
      return {};
    case TextImportStatus::noText:
      return nt::kStatusNoText;
    case TextImportStatus::tooLarge:
      return nt::kStatusTooLarge;
    case TextImportStatus::notText:
      return nt::kStatusNotText;
    case TextImportStatus::noVoice:
      return nt::kStatusNoVoice;
    case TextImportStatus::tooManyVoices:
      return nt::kStatusTooManyVoices;
    case TextImportStatus::tooMuch:
      return nt::kStatusTooMuch;
  }
  // Reached only by a value outside the enumerators; the switch has no default, so each status is
  // spelled out above.
  return {};
}

TextNotationImporter::TextNotationImporter(ScoreEngine& engine) : engine_(engine) {}

TextNotationImporter::~TextNotationImporter() = default;

Text TextNotationImporter::extractValue(TextView text, TextView key) {
  const std::size_t at = text.find(key);
  if (at == TextView::npos) return Text();
  const std::size_t start = at + key.size();
  const auto separatorAfter = [&](std::size_t from) {
    const std::size_t found = text.find(nt::kValueSeparator, from);
    return found == TextView::npos ? text.size() : found;
  };
  // The search starts one past the key's first character, so it can hit a separator inside the
  // key; the loop below then moves on until the end lies behind the key. If the separator were a
  // blank, "K=ab cd" with the key "K=" would give "ab". "K= ab cd" first finds index 2, which
  // equals start, moves on to 5 and gives " ab", leading blank included.
  std::size_t end = separatorAfter(at + 1);
  // Each turn moves the end on by at least one character.
  while (end <= start && end < text.size()) end = separatorAfter(end + 1);
  return end > start ? Text(text.substr(start, end - start)) : Text();
}

// Expects a trimmed line, since the comment test looks only at the start. The other keys match
// anywhere in the line, so a line that holds two of them is what the earlier test says; changing
// the order changes how such lines are read.
TextNotationImporter::HeaderKey TextNotationImporter::headerKey(TextView line) {
  if (line.starts_with(nt::kComment)) return HeaderKey::comment;
  if (contains(line, nt::kUnitLengthKey)) return HeaderKey::unitLength;
  if (contains(line, nt::kTitleKey)) return HeaderKey::title;
  if (contains(line, nt::kTempoKey)) return HeaderKey::tempo;
  if (contains(line, nt::kComposerKey)) return HeaderKey::composer;
  if (contains(line, nt::kSourceKey)) return HeaderKey::source;
  if (contains(line, nt::kVoiceKey)) return HeaderKey::voice;
  return HeaderKey::none;
}

// Maps the two aliases to the engine's kind names and passes any other value through, the empty
// text included. checkVoices and defineVoice both ask here, so they judge a definition by the same
// kind.
Text TextNotationImporter::voiceKind(TextView line) {
  const Text kind = extractValue(line, nt::kVoiceKindKey);
  if (kind == nt::kStaffKindAlias) return nt::kStaffKind;
  if (kind == nt::kTablatureKindAlias) return nt::kTablatureKind;
  return kind;
}

// Drops the id separators just as readMarker does for marker names; without that on both sides a
// marker would not find its voice by plain comparison.
Text TextNotationImporter::voiceId(TextView line) {
  Text id = extractValue(line, nt::kVoiceKey);
  for (char16_t& c : id) {
    if (c == nt::kIdColon) c = nt::kIdColonReplacement;
  }
  return TextHelpers::replaceAll(id, nt::kIdSeparator, u"");
}

TextNotationImporter::Marker TextNotationImporter::readMarker(TextView line) {
  Marker marker;
  const std::size_t close = line.find(nt::kMarkerClosing);
  // Without a closing text after the first character the rest would be the
  // whole line again: the line is done after this one pass.
  if (close == TextView::npos || close == 0) return marker;
  Text head(line.substr(0, close + TextView(nt::kMarkerClosing).size()));
  head = TextHelpers::replaceAll(head, nt::kMarkerOpening, u"");
  head = TextHelpers::replaceAll(head, nt::kMarkerClosing, u"");
  marker.name = TextHelpers::replaceAll(TextHelpers::trim(head), nt::kIdSeparator, u"");
  const TextView rest = line.substr(close + TextView(nt::kMarkerClosing).size());
  // A rest of one or two characters is dropped and the line ends there; from three on it is read
  // again, and may hold another marker.
  if (rest.size() >= 3) marker.rest = Text(rest);
  return marker;
}

// Returns imported to mean "go ahead"; nothing has been built at that point. Ids are kept in a
// set, so a repeated definition counts once and the 17th different id is the one refused. A marker
// with an unknown name does not end the scan; its rest is still looked at as a header line.
TextImportStatus TextNotationImporter::checkVoices(const std::vector<Text>& lines) {
  std::set<Text> ids;
  for (const Text& whole : lines) {
    std::optional<Text> line = whole;
    while (line) {
      if (contains(*line, nt::kVoiceMarker)) {
        Marker marker = readMarker(*line);
        // The body starts at the first marker that selects a voice.
        if (ids.contains(marker.name)) return TextImportStatus::imported;
        line = std::move(marker.rest);
        continue;
      }
      const TextView trimmed = TextHelpers::trim(*line);
      if (headerKey(trimmed) == HeaderKey::voice && ScoreEngine::isRowGroupKind(voiceKind(trimmed))) {
        ids.insert(voiceId(trimmed));
        if (static_cast<int>(ids.size()) > kMaxVoices) return TextImportStatus::tooManyVoices;
      }
      line.reset();
    }
  }
  return ids.empty() ? TextImportStatus::noVoice : TextImportStatus::imported;
}

TextImportStatus TextNotationImporter::importFile(TextView path, const EmptyScore& emptyScore) {
  std::error_code error;
  const std::filesystem::path osPath(toUtf8(path));
  // Also false when the path cannot be examined, so a missing file, a folder and a failed query
  // all end as noText.
  if (!std::filesystem::is_regular_file(osPath, error)) return TextImportStatus::noText;
  const std::uintmax_t size = std::filesystem::file_size(osPath, error);
  if (error) return TextImportStatus::noText;
  // Tested on the size on disk, before reading, so a file above the cap is never loaded.
  // importText applies the same number again, there to characters.
  if (size > kMaxFileBytes) return TextImportStatus::tooLarge;
  const Text text = TextFileUtil::readTextFileAuto(path);
  // Bytes that do not decode in the file's charset read as no text at all.
  if (text.empty() && size >= kMinCharacters) return TextImportStatus::notText;
  return importText(text, emptyScore);
}

TextImportStatus TextNotationImporter::importText(TextView text, const EmptyScore& emptyScore) {
  if (text.size() < kMinCharacters) return TextImportStatus::noText;
  if (text.size() > kMaxFileBytes) return TextImportStatus::tooLarge;
  if (!isText(text)) return TextImportStatus::notText;
  const std::vector<Text> lines = TextHelpers::splitLines(text);
  // Last point at which the text can be refused with the score untouched; from the next step on, a
  // failure is tooMuch and the old content is gone.
  if (const TextImportStatus status = checkVoices(lines); status != TextImportStatus::imported) return status;

  // Emptying may show a status or a page: not under the model lock.
  if (emptyScore) emptyScore();
  engine_.change([&](ScoreDocument& doc) {
    doc_ = &doc;
    doc.settings.value2 = 1;
    doc.settings.value8 = 75;
    importLines(lines);
    for (const auto& voice : voices_) {
      // Tested anew for each voice, because finishing one voice's lyrics may reach a cap and the
      // remaining voices must then be skipped.
      if (!stopped_) voice->finishLyrics();
    }
    doc.root.addImportPageMarks();
    doc.selection.clear();
    engine_.clearPageLines();
    // The import is the document's starting point, not a list of undo steps.
    doc.history.clear();
    engine_.markChanged();
    engine_.setLayoutDirty(true);
    // document() dereferences this pointer, so voices may use it only inside this change.
    doc_ = nullptr;
  });
  return stopped_ ? TextImportStatus::tooMuch : TextImportStatus::imported;
}

void TextNotationImporter::importLines(const std::vector<Text>& lines) {
  // Null means the header is still being read. Voices are defined only in that state, so the list
  // no longer grows once this points into it. It never goes back to null: a field line after the
  // first known marker is read as notes.
  NotationLineParser* current = nullptr;
  for (const Text& whole : lines) {
    if (stopped_) return;
    // A marker line's rest is read as a line of its own; each rest is
    // shorter than the line it came from.
    std::optional<Text> line = whole;
    while (line && !stopped_) {
      if (contains(*line, nt::kVoiceMarker)) {
        Marker marker = readMarker(*line);
        for (const auto& voice : voices_) {
          // The first voice with the id wins if several share it. When no voice matches, current
          // stays, so the rest of the line goes to the voice selected before, or to the header.
          if (voice->id() == marker.name) {
            current = voice.get();
            break;
          }
        }
        line = std::move(marker.rest);
        continue;
      }
      const TextView trimmed = TextHelpers::trim(*line);
      if (current == nullptr) {
        handleHeaderLine(trimmed);
      } else if (contains(trimmed, nt::kLyricKey)) {
        current->addLyricLine(withoutKey(trimmed, nt::kLyricKey));
      } else {
        handleNoteLine(*current, trimmed);
      }
      line.reset();
    }
  }
}

void TextNotationImporter::handleHeaderLine(TextView line) {
  const HeaderKey key = headerKey(line);
  // Gives the first line of a key the first setting, the second line the second, and so on. The
  // count goes on past the end of the list, where further lines are dropped.
  const auto counted = [&](TextView name, const auto& settings, int& count) {
    if (count < static_cast<int>(settings.size())) {
      engine_.applySettingsTextPlain(Text(settings[static_cast<std::size_t>(count)]) +
                                     texts::kSettingsKeySeparator +
                                     ScoreEngine::settingsValue(withoutKey(line, name)));
    }
    ++count;
  };
  const auto free = [&](TextView name, TextView setting) {
    engine_.applySettingsText(
        Text(setting) + texts::kSettingsKeySeparator + ScoreEngine::settingsValue(withoutKey(line, name)), 0);
  };
  switch (key) {
    case HeaderKey::none:
    case HeaderKey::comment:
      return;
    case HeaderKey::unitLength: {
      const Text value = withoutKey(line, nt::kUnitLengthKey);
      for (std::size_t k = 0; k < nt::kUnitLengthValues.size(); ++k) {
        // A value that is not in the table leaves the unit length as it was, which is 1 if no line
        // has set it.
        if (value == nt::kUnitLengthValues[k]) unitLength_ = nt::kUnitLengths[k];
      }
      return;
    }
    case HeaderKey::title:
      counted(nt::kTitleKey, nt::kTitleSettings, titleLines_);
      return;
    case HeaderKey::tempo:
      free(nt::kTempoKey, nt::kTempoSetting);
      return;
    case HeaderKey::composer:
      counted(nt::kComposerKey, nt::kComposerSettings, composerLines_);
      return;
    case HeaderKey::source:
      free(nt::kSourceKey, nt::kSourceSetting);
      return;
    case HeaderKey::voice:
      defineVoice(line);
      return;
  }
}

// Each accepted definition takes one of the 16 places, even if it repeats an id; later ones are
// ignored without stopping the import. A kind for which the engine returns no record adds no
// voice.
void TextNotationImporter::defineVoice(TextView line) {
  if (static_cast<int>(voices_.size()) >= kMaxVoices) return;
  ItemRecord* head = engine_.findElementRecord(voiceKind(line), u"");
  if (head == nullptr) return;
  voices_.push_back(std::make_unique<NotationLineParser>(*this, voiceId(line), unitLength_, *head));
  const Text label = extractValue(line, nt::kVoiceNameKey);
  if (!label.empty()) {
    head->name = label;
    // The layout writes the name into the row's first cell and shows it.
    head->syncName = 1;
  }
}

void TextNotationImporter::handleNoteLine(NotationLineParser& voice, TextView line) {
  voice.startNoteLine();
  // Both brackets are swapped before the split, so the voice meets only the item spelling. Items
  // that are blank after trimming are not passed on.
  Text items = TextHelpers::replaceAll(line, nt::kMarkerOpening, nt::kItemOpening);
  items = TextHelpers::replaceAll(items, nt::kMarkerClosing, nt::kItemClosing);
  for (const Text& item : TextHelpers::split(items, nt::kItemBreak)) {
    if (stopped_) return;
    const TextView trimmed = TextHelpers::trim(item);
    if (!trimmed.empty()) voice.handleItem(trimmed);
  }
}

// Adds a cell for each row present now, so the rows must exist before their bars are counted. With
// 8 rows, 2048 bars make exactly 16384 cells and pass; with 9 rows the 1821st bar brings 16389 and
// stops the import.
bool TextNotationImporter::countBar() {
  cells_ += document().rows.itemCount();
  if (++bars_ > kMaxBars || cells_ > kMaxCells) stopped_ = true;
  return !stopped_;
}

// The index counts from 0: 1023 is the last one allowed in a cell, and 1024 stops the import
// however few events there are in total.
bool TextNotationImporter::countEvent(int index) {
  if (++events_ > kMaxEvents || index >= kMaxEventsPerBar) stopped_ = true;
  return !stopped_;
}

bool TextNotationImporter::countVerse() {
  if (++verses_ > kMaxVerses) stopped_ = true;
  return !stopped_;
}

// Draws on the same cell budget as countBar: a text row over 100 bars uses up 100 cells.
bool TextNotationImporter::countTextRow() {
  cells_ += document().root.getPartCount();
  if (cells_ > kMaxCells) stopped_ = true;
  return !stopped_;
}

}  // namespace vexnor
