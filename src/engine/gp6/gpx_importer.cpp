#include "engine/gp6/gpx_importer.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/edits/row_group_edit.h"
#include "engine/gp6/gpx_beat_builder.h"
#include "engine/gp6/gpx_import_texts.h"
#include "engine/gp6/gpx_score_check.h"
#include "engine/gp6/gpx_silent_tracks.h"
#include "engine/score_engine.h"
#include "formats/gp6/gpx_container_reader.h"
#include "formats/gp6/gpx_document_reader.h"
#include "formats/gp6/gpx_texts.h"
#include "foundation/numbers.h"
#include "model/document_settings.h"
#include "model/element_ops.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/property_item.h"

namespace vexnor {
namespace {

namespace git = gpx_import_texts;

// Settings of an imported score: the line fill and the layout percentage.
constexpr int kLineFillPercent = 100;
constexpr int kLayoutPercent = 120;
// With more tracks than this the page layout hides the empty voice rows.
constexpr int kTracksShownWhole = 6;
constexpr int kRowHidingMode = 1;
// Row codes of a track's groups: the tablature head opens the mark that the
// notation row of its highest voice closes; the voice rows of a track with
// several voices place their events up and down in turn.
constexpr int kOpenTrackMark = 2;
constexpr int kCloseTrackMark = -2;
constexpr std::array<int, 4> kVoicePlacements{1, 2, 1, 2};
// The head rows listed by name are looked for among the first rows only.
constexpr int kListedRowsLooked = 37;
// Rows and bars are built whole first: the import step lays every bar out
// once when the importer is done, and a layout of a bar still being built
// only gives its cells fillers that its first event drops again.
constexpr RowGroupEdit::BarLayout kLaidOutAtEnd = RowGroupEdit::BarLayout::deferred;

GpxImportStatus fromContainer(GpxStatus status) {
  switch (status) {
    case GpxStatus::ok:
      return GpxImportStatus::imported;
    case GpxStatus::notGuitarPro6File:
      return GpxImportStatus::notGuitarPro6File;
    case GpxStatus::damagedFile:
      return GpxImportStatus::damagedFile;
  }
  return GpxImportStatus::damagedFile;
}

// The highest voice slot with rows that the track's first bar uses; 0 when
// there is none.
int highestVoice(const GpxScoreData& data, std::size_t track) {
  if (data.getMasterBars().empty()) return 0;
  const auto& barIds = data.getMasterBars().front().barIds;
  if (!barIds || track >= barIds->size()) return 0;
  const auto& voiceIds = data.getBars()[static_cast<std::size_t>((*barIds)[track])].voiceIds;
  if (!voiceIds) return 0;
  int highest = 0;
  const int slots = std::min(static_cast<int>(voiceIds->size()), GpxScoreCheck::kVoiceSlots);
  for (int v = 0; v < slots; ++v) {
    if ((*voiceIds)[static_cast<std::size_t>(v)] >= 0) highest = v;
  }
  return highest;
}

// Whether voice slot v of track t holds beats in master bar m.
bool hasBeats(const GpxScoreData& data, std::size_t m, std::size_t t, std::size_t v) {
  const auto& masterBars = data.getMasterBars();
  if (m >= masterBars.size() || !masterBars[m].barIds || t >= masterBars[m].barIds->size()) return false;
  const GpxBar& bar = data.getBars()[static_cast<std::size_t>((*masterBars[m].barIds)[t])];
  if (!bar.voiceIds || v >= bar.voiceIds->size() || (*bar.voiceIds)[v] < 0) return false;
  const GpxVoice& voice = data.getVoices()[static_cast<std::size_t>((*bar.voiceIds)[v])];
  return voice.beatIds && !voice.beatIds->empty();
}

}  // namespace

Text gpxImportStatusText(GpxImportStatus status) {
  switch (status) {
    case GpxImportStatus::imported:
      return {};
    case GpxImportStatus::unreadable:
      return git::kUnreadableFile;
    case GpxImportStatus::notGuitarPro6File:
      return gpxStatusText(GpxStatus::notGuitarPro6File);
    case GpxImportStatus::damagedFile:
    case GpxImportStatus::failed:
      return gpxStatusText(GpxStatus::damagedFile);
    case GpxImportStatus::tooLarge:
      return git::kTooLarge;
  }
  return {};
}

Text gpxSilentTracksText(const std::vector<Text>& tracks) {
  if (tracks.empty()) return {};
  Text out = git::kSilentTracks;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    if (i > 0) out += git::kTrackNameSeparator;
    out += tracks[i];
  }
  return out;
}

int GpxImporter::noteValueCode(const std::optional<Text>& noteValue) {
  // A sixty-fourth is the shortest value the score writes; read as a quarter,
  // it would overfill its bar many times over.
  static constexpr std::array<int, 7> kCodes{LayoutNode::kDefaultLengthCode, -1, 0, 1, 2, 3, 4};
  if (!noteValue) return 0;
  for (std::size_t k = 0; k < git::kNoteValueNames.size(); ++k) {
    if (*noteValue == git::kNoteValueNames[k]) return kCodes[k];
  }
  return 0;
}

GpxImportStatus GpxImporter::importFile(TextView path, const EmptyScore& emptyScore) {
  std::error_code error;
  const std::filesystem::path osPath(toUtf8(path));
  // Not a fifo or a folder: reading one could wait for ever.
  if (!std::filesystem::is_regular_file(osPath, error)) return GpxImportStatus::unreadable;
  const std::uintmax_t size = std::filesystem::file_size(osPath, error);
  if (error) return GpxImportStatus::unreadable;
  if (size > GpxContainerReader::kMaxBytes) return GpxImportStatus::tooLarge;
  std::ifstream in(osPath, std::ios::binary);
  const std::optional<GpxContainerReader::Bytes> bytes =
      GpxContainerReader::readAll(in, GpxContainerReader::kMaxBytes);
  if (!bytes) return GpxImportStatus::unreadable;
  return importBytes(*bytes, emptyScore);
}

GpxImportStatus GpxImporter::importBytes(std::span<const std::uint8_t> file, const EmptyScore& emptyScore) {
  GpxContainerReader container;
  if (const GpxStatus status = container.load(file); status != GpxStatus::ok) return fromContainer(status);
  const GpxContainerReader::Bytes* entry = container.getEntry(gpx_texts::kScoreEntryName);
  if (entry == nullptr) return GpxImportStatus::damagedFile;
  const std::optional<GpxScoreData> data = GpxDocumentReader(*entry).read();
  if (!data) return GpxImportStatus::damagedFile;
  return importScore(*data, emptyScore);
}

GpxImportStatus GpxImporter::importScore(const GpxScoreData& data, const EmptyScore& emptyScore) {
  silentTracks_.clear();
  if (const GpxImportStatus status = GpxScoreCheck::check(data); status != GpxImportStatus::imported)
    return status;

  // Emptying may show a status or a page: not under the model lock.
  if (emptyScore) emptyScore();
  return engine_.change([&](ScoreDocument& doc) {
    doc.settings.value2 = 0;
    doc.settings.value8 = kLineFillPercent;
    doc.settings.layoutPercent = kLayoutPercent;
    applyTitle(data.getHeader());
    const bool built = buildRows(doc, data) && buildBars(doc, data);
    finish(doc);
    silentTracks_ = gpxSilentTracks(data);
    return built ? GpxImportStatus::imported : GpxImportStatus::failed;
  });
}

void GpxImporter::applyTitle(const GpxScoreInfo& header) {
  Text text;
  text.append(git::kTitleSetting).push_back(texts::kSettingsKeySeparator);
  text.append(ScoreEngine::settingsValue(header.title.value_or(Text())));
  text.append(texts::kSettingsItemSeparator);
  text.append(git::kSubtitleSetting).push_back(texts::kSettingsKeySeparator);
  text.append(ScoreEngine::settingsValue(header.subtitle.value_or(Text())));
  text.append(texts::kSettingsItemSeparator);
  engine_.applySettingsTextPlain(text);
}

bool GpxImporter::buildRows(ScoreDocument& doc, const GpxScoreData& data) {
  RowGroupEdit groups(engine_, doc);
  const auto& tracks = data.getTracks();
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    const GpxTrack& track = tracks[t];
    const int strings = GpxScoreCheck::rowStrings(track);
    const Text name = track.name.value_or(Text());
    const int first = doc.rows.itemCount();
    ItemRecord* tablature =
        groups.appendGroup(strings == 4 ? git::kFourStringKind : git::kSixStringKind, name, kLaidOutAtEnd);
    if (tablature == nullptr) return false;
    tablature->layoutCodeA = kOpenTrackMark;
    tablature->program = Text(git::kProgramKey) + numbers::formatInt(track.program);
    tablature->syncName = 1;
    // The rows play the tuning the notation's pitches were worked out with.
    for (int r = first; r < doc.rows.itemCount(); ++r)
      doc.rows.getItem(r)->tuning = Text(GpxBeatBuilder::tuningText(strings));

    const int highest = highestVoice(data, t);
    ItemRecord* notation = groups.appendGroup(git::kNotationKind, name, kLaidOutAtEnd);
    if (notation == nullptr) return false;
    notation->syncName = 1;
    if (highest > 0) {
      if (ItemRecord* row = doc.rows.getItem(first + GpxScoreCheck::kVoiceSlots + highest))
        row->layoutCodeA = kCloseTrackMark;
    }
  }
  if (static_cast<int>(tracks.size()) > kTracksShownWhole) doc.settings.value2 = kRowHidingMode;
  doc.rows.renumberItems();
  engine_.resetSelection(false);
  return true;
}

bool GpxImporter::buildBars(ScoreDocument& doc, const GpxScoreData& data) {
  const int trackCount = static_cast<int>(data.getTracks().size());
  GpxBeatBuilder beats(data, doc.rows);
  const auto& masterBars = data.getMasterBars();
  for (std::size_t m = 0; m < masterBars.size(); ++m) {
    const int index = static_cast<int>(m);
    ElementOps* bar = doc.root.getPart(index);
    if (bar == nullptr) {
      doc.root.insertPartLikeUnlaid(index);
      bar = doc.root.getPart(index);
    }
    if (bar == nullptr) return false;
    const GpxMasterBar& masterBar = masterBars[m];
    Text time;
    PropertyItem::append(time, git::kTimeKey,
                         numbers::formatInt((*masterBar.timeSignature)[0]) + git::kTimeSeparator +
                             numbers::formatInt((*masterBar.timeSignature)[1]));
    bar->applyProperties(time);

    if (!masterBar.barIds) continue;
    const int tracks = std::min(trackCount, static_cast<int>(masterBar.barIds->size()));
    for (int t = 0; t < tracks; ++t) {
      const GpxBar& gpxBar =
          data.getBars()[static_cast<std::size_t>((*masterBar.barIds)[static_cast<std::size_t>(t)])];
      if (!gpxBar.voiceIds) continue;
      const int first = t * GpxScoreCheck::kRowsPerTrack;
      // Voices of other tracks leave this track's rows as they are.
      int highest = 0;
      const int slots = std::min(static_cast<int>(gpxBar.voiceIds->size()), GpxScoreCheck::kVoiceSlots);
      for (int v = 0; v < slots; ++v) {
        const std::int32_t voiceId = (*gpxBar.voiceIds)[static_cast<std::size_t>(v)];
        if (voiceId < 0) continue;
        highest = v;
        const int notationRow = first + GpxScoreCheck::kVoiceSlots + v;
        const ItemRecord* tablatureRow = doc.rows.getItem(first + v);
        if (bar->getRecord(notationRow) == nullptr || tablatureRow == nullptr) continue;
        const GpxVoiceTarget target{*bar, notationRow, first + v, tablatureRow->type == -2 ? 4 : 6};
        beats.addVoice(target, data.getVoices()[static_cast<std::size_t>(voiceId)],
                       hasBeats(data, m + 1, static_cast<std::size_t>(t), static_cast<std::size_t>(v)));
      }
      if (highest == 0) continue;
      for (int v = 0; v < GpxScoreCheck::kVoiceSlots; ++v) {
        if (ItemRecord* row = doc.rows.getItem(first + v))
          row->subRowCode = kVoicePlacements[static_cast<std::size_t>(v)];
      }
    }
  }
  return true;
}

void GpxImporter::finish(ScoreDocument& doc) {
  doc.selection.clear();
  doc.root.clearFillerCells();
  doc.root.addImportConnectors();
  doc.root.addImportPageMarks();
  Text listed = git::kListedRowSeparator;
  const int looked = std::min(doc.rows.itemCount(), kListedRowsLooked);
  for (int r = 0; r < looked; ++r) {
    const ItemRecord* row = doc.rows.getItem(r);
    if (row->groupId != 0) continue;
    listed.append(numbers::formatInt(row->id)).append(git::kListedRowSeparator);
  }
  doc.settings.shownRows = listed;
  engine_.clearPageLines();
  // The import is the document's starting point, not a list of undo steps.
  doc.history.clear();
  engine_.markChanged();
  engine_.setLayoutDirty(true);
}

}  // namespace vexnor
