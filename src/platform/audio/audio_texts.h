// Fixed texts of the playback sequencer, each spelled once.
#pragma once

namespace vexnor::texts {

// Installation settings (environment variables, like the folder overrides). The SoundFont path;
// the FluidSynth audio driver by name ("file" renders into a file instead of a device); the
// file that the "file" driver writes.
inline constexpr char kSoundFontVariable[] = "VEXNOR_SOUNDFONT";
inline constexpr char kAudioDriverVariable[] = "VEXNOR_AUDIO_DRIVER";
inline constexpr char kAudioFileVariable[] = "VEXNOR_AUDIO_FILE";

// The General MIDI SoundFonts of Debian: the full one where installed, else the small one that
// the packages list installs.
inline constexpr char16_t kFullSoundFont[] = u"/usr/share/sounds/sf2/FluidR3_GM.sf2";
inline constexpr char16_t kSmallSoundFont[] = u"/usr/share/sounds/sf2/TimGM6mb.sf2";

// FluidSynth's own setting names and values.
inline constexpr char kFluidAudioDriver[] = "audio.driver";
inline constexpr char kFluidAudioFileName[] = "audio.file.name";
inline constexpr char kFluidTimingSource[] = "player.timing-source";
inline constexpr char kFluidSystemTiming[] = "system";
inline constexpr char kFileAudioDriver[] = "file";

// Diagnostics; the first four are followed by a path.
inline constexpr char kMidiFileUnreadable[] = "playback: cannot read the MIDI file ";
inline constexpr char kMidiFileInvalid[] = "playback: not a Standard MIDI File: ";
inline constexpr char kSoundFontMissing[] = "playback: cannot load the SoundFont ";
inline constexpr char kPlayerRefused[] = "playback: the player refused the MIDI file ";
inline constexpr char kSynthMissing[] = "playback: the synthesizer could not be made";
inline constexpr char kNoAudioDevice[] = "playback: no audio device opened, playing silently";
inline constexpr char kFluidLogPrefix[] = "fluidsynth: ";

}  // namespace vexnor::texts
