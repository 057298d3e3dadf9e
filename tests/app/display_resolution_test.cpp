/*
 * Checks how the screen's dpi is worked out from the desktop's figure and the monitor's width, and
 * how the user's setting then overrides it. Both tests run through tables of cases; the second
 * writes a settings file for each case and reads it back into the state.
 */
#include "app/display_resolution.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/app_state_fixture.h"
#include "foundation/foundation_texts.h"
#include "foundation/startup_settings.h"

namespace vexnor {
namespace {

// The expected values follow whole pixels per millimetre: 3840 px over 600 mm is 6.4, taken as 6,
// and 6 times 25.4 gives 152. For 1024 px that is 1, about 25 dpi, so 96 applies.
TEST(DisplayResolutionTest, MonitorWidthElseTheDesktopsElse96) {
  const struct {
    double desktopDpi;
    int widthPixels;
    int widthCm;
    int dpi;
  } cases[] = {
      {96.0, 1920, 0, 96},
      {-1.0, 1920, 0, 96},
      {0.0, 1920, 0, 96},
      {144.0, 3840, 0, 144},
      {72.0, 1024, 0, 96},
      {120.4, 1920, 0, 120},
      // 1920 px over 340 mm: 5 px/mm, 127 dpi.
      {96.0, 1920, 34, 127},
      {-1.0, 3840, 60, 152},
      {96.0, 1024, 60, 96},
      {144.0, 1920, -3, 144},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DisplayResolution::screenDpi(c.desktopDpi, c.widthPixels, c.widthCm), c.dpi)
        << c.desktopDpi << " " << c.widthPixels << " " << c.widthCm;
  }
}

class UserDpiTest : public test_support::AppStateTest {};

TEST_F(UserDpiTest, TheUsersResolutionWinsUnlessItIsZeroAndNeverGoesBelow96) {
  const struct {
    const char* userDpi;
    int screenDpi;
    int effective;
  } cases[] = {{"0", 127, 127}, {"72", 127, 96}, {"72", 80, 96}, {"200", 127, 200}, {"0", 80, 96}};
  for (const auto& c : cases) {
    state_ = restart();
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(toUtf8(StartupSettings::filePath(*state_)), std::ios::binary)
        << toUtf8(texts::kSettingsKeyUserDpi) << "=" << c.userDpi << "\r\n";
    StartupSettings::read(*state_, c.screenDpi);
    EXPECT_EQ(state_->dpi.load(), c.effective) << c.userDpi << " at " << c.screenDpi;
  }
}

}  // namespace
}  // namespace vexnor
