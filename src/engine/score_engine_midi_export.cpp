// The score as a Standard MIDI File: the user's export and the playback file
// (code 38), and where playback starts for the selection.
#include <algorithm>
#include <array>

#include "engine/document_file_names.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "formats/midi/midi_file_writer.h"
#include "formats/midi/score_midi_builder.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/text_file_util.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

// Playback positions are in this many parts of the piece.
constexpr std::int64_t kPlaybackScale = 10000;
// The shortest default bar text that names a key besides its time signature.
constexpr std::size_t kKeyedBarDefaultsLength = 3;

}  // namespace

void ScoreEngine::registerMidiHandlers() {
  setHandler(kPlaybackCode, [this](const WorkMessage& message) {
    const Text path =
        message.value.empty() ? DocumentFileNames::playbackPath(appState_.userDataDir) : message.value;
    if (!writePlaybackFile(path)) {
      showStatus(texts::kExportFailedStatus);
      return;
    }
    {
      const std::lock_guard lock(playbackMutex_);
      playbackFile_ = PlaybackFile{path, playbackStartOfSelection()};
    }
    notify(kPlaybackNotification);
  });
}

namespace {

MidiFileWriter buildScoreFile(const ScoreEngine& engine) {
  return engine.read([&engine](const ScoreDocument& doc) {
    int startKey = 0;
    if (doc.docTexts[texts::kBarDefaultsIndex].size() >= kKeyedBarDefaultsLength)
      startKey = ScoreMidiBuilder::tonicOffsetOr(engine.defaultBarLabel(), 0);
    ScoreMidiBuilder builder(doc.rows, doc.root, doc.docTexts[texts::kTempoTextIndex], startKey);
    return builder.build();
  });
}

}  // namespace

bool ScoreEngine::exportMidi(TextView path) { return buildScoreFile(*this).writeToFile(path); }

bool ScoreEngine::writePlaybackFile(TextView path) {
  if (!midiStale_ && path == playbackWritten_ && TextFileUtil::fileExists(path)) return true;
  MidiFileWriter writer;
  {
    // Cleared with the score held: an edit after the build marks the file stale again.
    const ModelLock::Hold hold = modelLock_.hold();
    midiStale_ = false;
    writer = buildScoreFile(*this);
  }
  if (!writer.writeToFile(path)) {
    midiStale_ = true;
    return false;
  }
  playbackWritten_ = Text(path);
  return true;
}

ScoreEngine::PlaybackFile ScoreEngine::playbackFile() const {
  const std::lock_guard lock(playbackMutex_);
  return playbackFile_;
}

std::int64_t ScoreEngine::playbackStartOfSelection() {
  const ModelLock::Hold hold = modelLock_.hold();
  std::array<int, 5> path{-1, -1, -1, -1, -1};
  if (doc_.selection.getAnchorPath(path) < 1 || doc_.totalLength <= 0) return 0;
  std::int64_t before = 0;
  const int lastBar = std::min(path[0], doc_.root.getPartCount());
  for (int b = 0; b < lastBar; ++b) before += doc_.root.getPart(b)->contentLength;
  if (path[1] >= 0 && path[2] > 0) {
    const ElementOps* bar = doc_.root.getPart(path[0]);
    const ElementRecord* cell = bar != nullptr ? bar->getRecord(path[1]) : nullptr;
    if (cell != nullptr) {
      const int end = std::min(path[2], static_cast<int>(cell->events.size()));
      for (int i = 0; i < end; ++i) before += cell->events[static_cast<std::size_t>(i)]->effectiveDuration;
    }
  }
  return std::clamp<std::int64_t>(numbers::divide(before * kPlaybackScale, std::int64_t{doc_.totalLength}), 0,
                                  kPlaybackScale);
}

}  // namespace vexnor
