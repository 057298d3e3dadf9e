// The installation settings of the synthesizer.
#include "platform/audio/synth_settings.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_texts.h"
#include "support/scoped_environment.h"

namespace vexnor {
namespace {

// Each variable gets a different value, so a setting read from the wrong variable would show. The
// values go in as bytes and come out as UTF-16 text.
TEST(SynthSettings, TheSettingsComeFromTheEnvironment) {
  test_support::ScopedEnvironment environment;
  environment.set(texts::kSoundFontVariable, "/fonts/gm.sf2");
  environment.set(texts::kAudioDriverVariable, "file");
  environment.set(texts::kAudioFileVariable, "/tmp/out.wav");
  const SynthSettings settings = SynthSettings::fromEnvironment();
  EXPECT_EQ(settings.soundFont, u"/fonts/gm.sf2");
  EXPECT_EQ(settings.audioDriver, u"file");
  EXPECT_EQ(settings.audioFileName, u"/tmp/out.wav");
}

TEST(SynthSettings, UnsetSettingsGiveTheDefaultDriverAndAGeneralMidiSoundFont) {
  test_support::ScopedEnvironment environment;
  // Both are unset explicitly, so values set in the shell that starts the tests have no influence.
  for (const char* name : {texts::kAudioDriverVariable, texts::kAudioFileVariable}) environment.unset(name);
  // An empty path is no SoundFont.
  environment.set(texts::kSoundFontVariable, "");
  const SynthSettings settings = SynthSettings::fromEnvironment();
  EXPECT_TRUE(settings.audioDriver.empty());
  EXPECT_TRUE(settings.audioFileName.empty());
  EXPECT_EQ(settings.soundFont, SynthSettings::defaultSoundFont());
  // Comparing with defaultSoundFont() alone would also pass if both sides were empty; this pins
  // the value to one of the two known paths.
  EXPECT_TRUE(settings.soundFont == texts::kFullSoundFont || settings.soundFont == texts::kSmallSoundFont);
}

}  // namespace
}  // namespace vexnor
