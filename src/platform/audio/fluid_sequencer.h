// A piece loaded into FluidSynth: one synthesizer with a General MIDI SoundFont, the audio
// driver of the settings, and a player holding the piece. When no audio device opens, the
// player runs silently on the system clock, so progress and the end still come.
//
// FluidSynth's player goes on "playing" after the last event while the notes die away, and its
// tick then runs past the piece; here the piece has ended when the tick reaches the length
// taken from the file, and the position stops there.
#pragma once

#include <fluidsynth.h>

#include <cstdint>
#include <memory>
#include <span>

#include "platform/audio/midi_sequencer.h"
#include "platform/audio/midi_sequencer_source.h"
#include "platform/audio/synth_settings.h"

namespace vexnor {

class FluidSequencer final : public MidiSequencer {
 public:
  // Loads the file's bytes, whose length in ticks the caller has read, into a new synthesizer
  // and player; the failure names what could not be made.
  static SequencerOpening load(const SynthSettings& settings, std::span<const std::uint8_t> midiFile,
                               std::int64_t tickLength);

  ~FluidSequencer() override;
  FluidSequencer(const FluidSequencer&) = delete;
  FluidSequencer& operator=(const FluidSequencer&) = delete;

  std::int64_t tickLength() const override { return length_; }
  std::int64_t tickPosition() const override;
  bool seek(std::int64_t tick) override;
  bool start() override;
  bool stop() override;
  bool isRunning() const override;
  void close() override;

 private:
  struct SettingsDeleter {
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
  };
  struct SynthDeleter {
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
  };
  struct DriverDeleter {
    void operator()(fluid_audio_driver_t* driver) const { delete_fluid_audio_driver(driver); }
  };
  struct PlayerDeleter {
    void operator()(fluid_player_t* player) const { delete_fluid_player(player); }
  };
  // Freed in reverse order of declaration: the audio driver first, since its thread renders the
  // synthesizer and clocks the player (stopping the player does not wait for that thread), then
  // the player, the synthesizer and the settings last.
  struct Parts {
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings;
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth;
    std::unique_ptr<fluid_player_t, PlayerDeleter> player;
    std::unique_ptr<fluid_audio_driver_t, DriverDeleter> driver;
  };

  FluidSequencer(Parts parts, std::int64_t tickLength);

  Parts parts_;
  std::int64_t length_;
  // The position when closed.
  std::int64_t closedPosition_ = 0;
};

}  // namespace vexnor
