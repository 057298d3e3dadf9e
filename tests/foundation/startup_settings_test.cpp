/*
 * Checks how settings travel between the application state and its settings file. saveSettings or
 * a settings command writes the file, restart gives a fresh state on the same files, and
 * StartupSettings::read fills it from the file and a screen dpi. What the file lacks or gives in
 * an unreadable form stays at its default. The dpi in use is userDpi when that is set, and 96 when
 * both it and the screen's are 0.
 */
#include "foundation/startup_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "app_state_fixture.h"
#include "foundation/common_util.h"
#include "foundation/foundation_texts.h"

namespace vexnor {
namespace {

using test_support::AppStateTest;

TEST_F(AppStateTest, SettingsFileRoundTripsEveryKeyAndNonAsciiStoredText) {
  state_->userDpi = 144;
  // The text ends in '=', at which the file splits its lines, and holds a character of two UTF-16
  // units. Written as it stands it would come back cut, so the file must carry it encoded.
  state_->storedText.set(u"Gr\u00FC\u00DFe \u4E2D\u6587 \U0001D11E ~+/=");
  state_->alpha = 80;
  state_->settingsInt1 = -1;
  state_->settingsInt2 = 2;
  state_->settingsInt3 = 3;
  state_->settingsText.set(u"caf\u00E9 text");
  state_->keyBindingName.set(u"function.keys");
  state_->historyMegabytes = 200;
  ASSERT_TRUE(state_->saveSettings());

  auto next = restart();
  StartupSettings::read(*next, 120);
  EXPECT_EQ(next->userDpi, 144);
  EXPECT_EQ(next->storedText.get(), state_->storedText.get());
  EXPECT_EQ(next->alpha, 80);
  EXPECT_EQ(next->settingsInt1, -1);
  EXPECT_EQ(next->settingsInt2, 2);
  EXPECT_EQ(next->settingsInt3, 3);
  EXPECT_EQ(next->settingsText.get(), u"caf\u00E9 text");
  EXPECT_EQ(next->keyBindingName.get(), u"function.keys");
  EXPECT_EQ(next->historyMegabytes, 200);
  EXPECT_EQ(next->screenDpi, 120);
  EXPECT_EQ(next->dpi, 144);
}

TEST_F(AppStateTest, FileAfterACommandHoldsEveryKeyInOrder) {
  ASSERT_TRUE(state_->applySettingsText(u"alpha=50").applied);
  // The command's 50 arrives in the file as 127, on a scale that goes up to 255. keyBindingName is
  // stored under the key keyBindingSet. historyMegabytes was not set here and has no line, though
  // 200 survives a save in the test above.
  EXPECT_EQ(readUserFile(texts::kSettingsFileName),
            "userDpi=0\r\n"
            "storedText=\r\n"
            "alpha=127\r\n"
            "settingsInt1=0\r\n"
            "settingsInt2=0\r\n"
            "settingsInt3=0\r\n"
            "settingsText=default\r\n"
            "keyBindingSet=\r\n"
            "\n");

  // The empty stored text reads back empty.
  auto next = restart();
  StartupSettings::read(*next, 96);
  EXPECT_EQ(next->storedText.get(), u"");
  EXPECT_EQ(next->alpha, 127);
}

// The file splits a line at every '=' and takes the text between the first
// and the second; the command splits an entry at its first '=' only.
TEST_F(AppStateTest, FileAndCommandSplitValuesDifferently) {
  writeUserFile(texts::kSettingsFileName, "settingsText=a=b\r\nsettingsInt1=5=6\r\n");
  StartupSettings::read(*state_, 96);
  EXPECT_EQ(state_->settingsText.get(), u"a");
  EXPECT_EQ(state_->settingsInt1, 5);

  const SettingsCommandResult result = state_->applySettingsText(u"settingsInt1=7=8");
  EXPECT_FALSE(result.applied);  // the value "7=8" is not an integer
  EXPECT_EQ(state_->settingsInt1, 5);
}

// Reading is strict: settingsInt3=+4 is refused although parseInt takes a plus sign, a key with
// other case or a space before '=' is unknown, and an empty settingsText keeps the default. Digits
// of other scripts do count, so the full-width 12 is read.
TEST_F(AppStateTest, SettingsFileKeepsDefaultsForWhatItCannotRead) {
  struct Case {
    const char* what;
    std::string file;
    int userDpi, alpha, settingsInt3;
    Text settingsText;
  } cases[] = {
      {"missing file", "", 0, 255, 0, texts::kDefaultSettingsText},
      {"short file", "a=1", 0, 255, 0, texts::kDefaultSettingsText},
      {"non-integers", "userDpi=1.5\nalpha=x\nsettingsInt3=+4\n", 0, 255, 0, texts::kDefaultSettingsText},
      {"beyond int", "alpha=99999999999\n", 0, 255, 0, texts::kDefaultSettingsText},
      {"LF lines, later wins", "alpha=1\nalpha=2\nsettingsInt3=-9\n", 0, 2, -9, texts::kDefaultSettingsText},
      {"unknown and short lines", "x=\nab\nUserDpi=5\nuserDpi =5\nsettingsText=\n", 0, 255, 0,
       texts::kDefaultSettingsText},
      {"UTF-8 mark", "\xEF\xBB\xBFuserDpi=200\r\nsettingsText=\xC3\xA9\r\n", 200, 255, 0, u"\u00E9"},
      {"full-width digits", "alpha=\xEF\xBC\x91\xEF\xBC\x92\n", 0, 12, 0, texts::kDefaultSettingsText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The missing-file case has to come first: nothing in this loop removes the file that the
    // later cases write.
    if (!c.file.empty()) writeUserFile(texts::kSettingsFileName, c.file);
    auto state = restart();
    StartupSettings::read(*state, 0);
    EXPECT_EQ(state->userDpi, c.userDpi);
    EXPECT_EQ(state->alpha, c.alpha);
    EXPECT_EQ(state->settingsInt3, c.settingsInt3);
    EXPECT_EQ(state->settingsText.get(), c.settingsText);
    EXPECT_EQ(state->dpi, c.userDpi != 0 ? c.userDpi : 96);
  }
}

TEST_F(AppStateTest, TheHistoryBoundIsReadOnlyAsAWholeNumberAboveZero) {
  const struct {
    const char* line;
    int megabytes;
  } cases[] = {
      {"historyMegabytes=200\n", 200},
      {"historyMegabytes=0\n", texts::kDefaultHistoryMegabytes},
      {"historyMegabytes=-3\n", texts::kDefaultHistoryMegabytes},
      {"historyMegabytes=big\n", texts::kDefaultHistoryMegabytes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    writeUserFile(texts::kSettingsFileName, c.line);
    auto state = restart();
    StartupSettings::read(*state, 0);
    EXPECT_EQ(state->historyMegabytes, c.megabytes);
  }
}

TEST_F(AppStateTest, SaveIntoAMissingFolderFailsQuietly) {
  std::filesystem::remove_all(folder_ / "user");
  EXPECT_FALSE(state_->saveSettings());
  // The command writes the file too, but its success does not depend on that: alpha still changes
  // in memory, where 100 gives 0.
  EXPECT_TRUE(state_->applySettingsText(u"alpha=100").applied);
  EXPECT_EQ(state_->alpha, 0);
}

}  // namespace
}  // namespace vexnor
