// The MIDI export stage of the benchmark: the engine's two-staff piano score written as a
// Standard MIDI File, as the user's export and the playback file write it.
#pragma once

#include <optional>
#include <string>

namespace vexnor {
class CommonUtil;
class DocumentSettings;
class FontRegistry;
class ScoreEngine;
}  // namespace vexnor

namespace vexnor::bench {

// Prints the median time of the export (the events built and the file written) and the
// file's size; false when the file was not written.
bool runMidiExportStage(int barCount, CommonUtil& state, DocumentSettings& settings,
                        const FontRegistry& fonts);

struct MidiExportTimes {
  double bestMs = 0.0;
  double medianMs = 0.0;
  double medianCpuMs = 0.0;
  double kilobytes = 0.0;
};

// The export of the engine's score as it is, timed over several rounds; no value when the file was
// not written.
std::optional<MidiExportTimes> measureMidiExport(ScoreEngine& engine);

// The same for the engine's score as it is; what names the score in the printed line.
bool timeMidiExport(ScoreEngine& engine, const std::string& what);

}  // namespace vexnor::bench
