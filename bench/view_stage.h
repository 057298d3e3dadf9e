// The view stage of the benchmark: the engine on a two-staff score, timing one input edit
// followed by the re-layout and draw of the view, and the pointer's hit tests on an early
// and a late page.
#pragma once

namespace vexnor {
class CommonUtil;
class DocumentSettings;
class FontRegistry;
class ScoreEngine;
}  // namespace vexnor

namespace vexnor::bench {

// Replaces the engine's score by the two-staff piano texture: eighth chords over quarter
// chords in every bar, each bar laid out. The MIDI export stage times the same score.
void fillPianoScore(ScoreEngine& engine, int barCount);

// Gives the engine the benchmark's view: its size in pixels and the zoom that fits it.
void openBenchView(ScoreEngine& engine, CommonUtil& state);

// Selects the first event of the page's first bar and gives the median time of one edit of it with
// the re-layout and draw that follow; round counts the edits made, which alternate.
double medianEditAndRedrawMs(ScoreEngine& engine, int page, int& round);

// Prints the median times.
void runViewStage(int barCount, CommonUtil& state, DocumentSettings& settings, const FontRegistry& fonts);

}  // namespace vexnor::bench
