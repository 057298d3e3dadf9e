/*
 * Times how long a score engine takes to write its score as a MIDI file. The stage builds an
 * engine with a piano score of its own, then passes it to the timing and printing function, which
 * a caller with a ready engine can use directly. Measuring is kept apart from printing, so the
 * figures can also be taken alone. A failed write ends the rounds at once and reaches the caller
 * as no value or false.
 */
#include "midi_export_stage.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/text.h"
#include "view_stage.h"

namespace vexnor::bench {
namespace {

// Odd, so that the sorted times have one middle element: with 9 rounds the median is index 4.
constexpr int kRounds = 9;

// This thread's processor time: on a loaded machine the wall clock also counts the time
// other processes held the core.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

}  // namespace

bool runMidiExportStage(int barCount, CommonUtil& state, DocumentSettings& settings,
                        const FontRegistry& fonts) {
  ScoreEngine engine(state, settings, fonts, ScoreEngine::Links{});
  fillPianoScore(engine, barCount);
  return timeMidiExport(engine, std::to_string(barCount) + " bars of two staves");
}

std::optional<MidiExportTimes> measureMidiExport(ScoreEngine& engine) {
  const Text path = engine.applicationState().userDataDir + u"score.mid";
  std::vector<double> ms;
  std::vector<double> cpu;
  for (int round = 0; round < kRounds; ++round) {
    // The processor clock is read outside the wall clock's span at both ends.
    const double cpuStart = threadCpuMs();
    const auto start = std::chrono::steady_clock::now();
    if (!engine.exportMidi(path)) {
      std::fprintf(stderr, "vexnor_bench: the MIDI file was not written\n");
      return std::nullopt;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    cpu.push_back(threadCpuMs() - cpuStart);
  }
  std::sort(ms.begin(), ms.end());
  std::sort(cpu.begin(), cpu.end());
  std::error_code error;
  // The size is that of the file left after the last round; if it cannot be read, 0 KB is reported
  // and the timings still count.
  const auto bytes = std::filesystem::file_size(toUtf8(path), error);
  return MidiExportTimes{ms.front(), ms[ms.size() / 2], cpu[cpu.size() / 2],
                         error ? 0.0 : static_cast<double>(bytes) / 1024.0};
}

bool timeMidiExport(ScoreEngine& engine, const std::string& what) {
  const std::optional<MidiExportTimes> times = measureMidiExport(engine);
  if (!times) return false;
  std::printf(
      "MIDI export: %s, %.1f KB; best %.2f ms, median %.2f ms over %d rounds "
      "(processor time: median %.2f ms)\n",
      what.c_str(), times->kilobytes, times->bestMs, times->medianMs, kRounds, times->medianCpuMs);
  return true;
}

}  // namespace vexnor::bench
