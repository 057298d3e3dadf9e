// What the FluidSynth sequencer plays through: the General MIDI SoundFont, the audio driver
// and, for the "file" driver, the file it writes. The program takes them from the installation
// settings; tests and CI name the file driver so that playback needs no sound card.
#pragma once

#include "foundation/text.h"

namespace vexnor {

struct SynthSettings {
  Text soundFont;
  // FluidSynth's driver name; empty for its default driver.
  Text audioDriver;
  // The WAV (or other sound file, by its extension) that the "file" driver writes.
  Text audioFileName;

  // The installation settings; an unset SoundFont gives defaultSoundFont().
  static SynthSettings fromEnvironment();
  // The full General MIDI SoundFont where installed, else the small one.
  static Text defaultSoundFont();
};

}  // namespace vexnor
