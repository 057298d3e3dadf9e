/*
 * Plays a MIDI file held in memory through FluidSynth. load builds the settings, synthesizer,
 * audio driver and player in that order, since each is made from earlier ones, and gives either a
 * ready sequencer or the reason it failed. The sequencer then passes seek, start and stop to the
 * player until close frees the parts. From then on a null player marks it as closed, and each
 * method tests for that first.
 */
#include "platform/audio/fluid_sequencer.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <string>
#include <utility>

#include "foundation/diagnostics.h"
#include "platform/audio/audio_texts.h"

namespace vexnor {
namespace {

// FluidSynth's errors and warnings become our diagnostics; its chatter is dropped.
void reportFluidMessage(int /*level*/, const char* message, void* /*data*/) {
  // A null message gives the prefix alone, since appending a null pointer to a string is
  // undefined.
  diagnostics::report(std::string(texts::kFluidLogPrefix) + (message != nullptr ? message : ""));
}

void routeFluidMessages() {
  static std::once_flag once;
  // FluidSynth's log functions belong to the whole process, not to one synthesizer, so setting
  // them once is enough even when several sequencers are loaded.
  std::call_once(once, [] {
    for (const int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN})
      fluid_set_log_function(level, reportFluidMessage, nullptr);
    for (const int level : {FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
  });
}

SequencerOpening failed(std::string reason) { return SequencerOpening{nullptr, std::move(reason)}; }

// FluidSynth counts ticks in an int.
int clampToInt(std::int64_t tick) {
  // A plain cast would mangle large ticks: 3000000000 becomes 2147483647 here, and -5 becomes 0.
  return static_cast<int>(std::clamp<std::int64_t>(tick, 0, std::numeric_limits<int>::max()));
}

}  // namespace

SequencerOpening FluidSequencer::load(const SynthSettings& settings, std::span<const std::uint8_t> midiFile,
                                      std::int64_t tickLength) {
  // Comes before the first FluidSynth object is made, so that messages from making it are reported
  // too.
  routeFluidMessages();
  Parts parts;
  parts.settings.reset(new_fluid_settings());
  if (!parts.settings) return failed(texts::kSynthMissing);
  fluid_settings_t* const fluidSettings = parts.settings.get();
  // An empty name leaves FluidSynth's own default in place. Both names must be set before the
  // driver is made, which reads them then.
  if (!settings.audioDriver.empty())
    fluid_settings_setstr(fluidSettings, texts::kFluidAudioDriver, toUtf8(settings.audioDriver).c_str());
  if (!settings.audioFileName.empty())
    fluid_settings_setstr(fluidSettings, texts::kFluidAudioFileName, toUtf8(settings.audioFileName).c_str());

  parts.synth.reset(new_fluid_synth(fluidSettings));
  if (!parts.synth) return failed(texts::kSynthMissing);
  const std::string soundFont = toUtf8(settings.soundFont);
  // The 1 resets the channels' presets, so that they take their instruments from the font just
  // loaded.
  if (fluid_synth_sfload(parts.synth.get(), soundFont.c_str(), 1) == FLUID_FAILED)
    return failed(texts::kSoundFontMissing + soundFont);

  parts.driver.reset(new_fluid_audio_driver(fluidSettings, parts.synth.get()));
  if (!parts.driver) {
    // Without a driver nothing renders the synthesizer, and the player's default clock, the
    // rendered samples, would stand still.
    diagnostics::report(texts::kNoAudioDevice);
    // Must precede the making of the player, which chooses its clock at that moment.
    fluid_settings_setstr(fluidSettings, texts::kFluidTimingSource, texts::kFluidSystemTiming);
  }

  parts.player.reset(new_fluid_player(parts.synth.get()));
  if (!parts.player) return failed(texts::kSynthMissing);
  // FluidSynth copies the bytes, so the caller's buffer need not outlive this call.
  if (fluid_player_add_mem(parts.player.get(), midiFile.data(), midiFile.size()) != FLUID_OK)
    return failed(texts::kPlayerRefused);
  return SequencerOpening{std::unique_ptr<MidiSequencer>(new FluidSequencer(std::move(parts), tickLength)),
                          {}};
}

// A negative length becomes 0, which keeps the bounds in tickPosition in order; std::clamp is
// undefined when the upper one is below the lower.
FluidSequencer::FluidSequencer(Parts parts, std::int64_t tickLength)
    : parts_(std::move(parts)), length_(std::max<std::int64_t>(tickLength, 0)) {}

FluidSequencer::~FluidSequencer() { close(); }

std::int64_t FluidSequencer::tickPosition() const {
  if (!parts_.player) return closedPosition_;
  // The player can run past the given length: with a length of 960, tick 1000 reads as 960.
  return std::clamp<std::int64_t>(fluid_player_get_current_tick(parts_.player.get()), 0, length_);
}

bool FluidSequencer::seek(std::int64_t tick) {
  // The tick is bounded by the range of int, not by length_.
  return parts_.player && fluid_player_seek(parts_.player.get(), clampToInt(tick)) == FLUID_OK;
}

bool FluidSequencer::start() { return parts_.player && fluid_player_play(parts_.player.get()) == FLUID_OK; }

// A closed sequencer counts as stopped, so this succeeds without a player where start and seek
// fail.
bool FluidSequencer::stop() { return !parts_.player || fluid_player_stop(parts_.player.get()) == FLUID_OK; }

// Reaching length_ ends the run even while the player still reports that it is playing, so a
// length of 0 never counts as running.
bool FluidSequencer::isRunning() const {
  return parts_.player && fluid_player_get_status(parts_.player.get()) == FLUID_PLAYER_PLAYING &&
         fluid_player_get_current_tick(parts_.player.get()) < length_;
}

void FluidSequencer::close() {
  // Makes a second call harmless, such as the destructor's after an explicit close, and keeps the
  // position saved by the first.
  if (!parts_.player) return;
  // Read while the player still exists; afterwards tickPosition returns this saved value.
  closedPosition_ = tickPosition();
  // The driver first: its thread drives the player and renders the synthesizer, and freeing it
  // joins that thread (and completes an output file). Then the player, the synthesizer, the
  // settings last.
  parts_.driver.reset();
  parts_.player.reset();
  parts_.synth.reset();
  parts_.settings.reset();
}

}  // namespace vexnor
