/*
 * Reads the three settings from the process environment at each call; only the SoundFont has a
 * fallback, while the other two may stay empty.
 */
#include "platform/audio/synth_settings.h"

#include <cstdlib>

#include "foundation/text_file_util.h"
#include "platform/audio/audio_texts.h"

namespace vexnor {
namespace {

// The setting's value; the empty text when it is unset.
Text environmentText(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? fromUtf8(value) : Text();
}

}  // namespace

SynthSettings SynthSettings::fromEnvironment() {
  SynthSettings settings;
  settings.soundFont = environmentText(texts::kSoundFontVariable);
  // A variable that is set but empty gets the default too.
  if (settings.soundFont.empty()) settings.soundFont = defaultSoundFont();
  settings.audioDriver = environmentText(texts::kAudioDriverVariable);
  settings.audioFileName = environmentText(texts::kAudioFileVariable);
  return settings;
}

Text SynthSettings::defaultSoundFont() {
  // Only the full SoundFont is looked for on disk; the small one is named without a check.
  return TextFileUtil::fileExists(texts::kFullSoundFont) ? Text(texts::kFullSoundFont)
                                                         : Text(texts::kSmallSoundFont);
}

}  // namespace vexnor
