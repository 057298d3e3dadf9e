/*
 * Checks how a monitor's width in centimetres is found in the registry and turned into a screen
 * resolution. The tests write display blocks below the display branch of the fixture's store, then
 * read them back through the width list and through the single width that is picked from it. The
 * resolution rule is tested apart from the store, with plain numbers.
 */
#include "registry/monitor_width.h"

#include <gtest/gtest.h>

#include "platform/registry/display_edid_import.h"
#include "platform/registry/registry_texts.h"
#include "registry_test_store.h"

namespace vexnor {
namespace {

using test_support::Bytes;
using test_support::RegistryTestStore;

class MonitorWidthTest : public RegistryTestStore {
 protected:
  // A size too small to reach the width byte leaves the block all zero, which makes a block
  // without a width.
  static Bytes edid(int widthCm, std::size_t size = 128) {
    Bytes block(size, 0);
    if (size > MonitorWidth::kEdidWidthByte)
      block[MonitorWidth::kEdidWidthByte] = static_cast<std::uint8_t>(widthCm);
    return block;
  }
  // A display below the branch: <branch>\<path>\Device Parameters with its block.
  static void display(TextView path, const Bytes& block) {
    setRaw(Text(texts::kDisplayEnumPath) + u"\\" + Text(path) + u"\\Device Parameters", texts::kEdidValueName,
           3, block);
  }
  static Text collected() {
    return MonitorWidth::collectMonitorWidths(RegKey::child(RegKey::rootAt(2), texts::kDisplayEnumPath));
  }
};

TEST_F(MonitorWidthTest, TheFixtureDisplayGivesItsWidthAndNinetySixDpi) {
  ASSERT_EQ(DisplayEdidImport::run(*store, VEXNOR_TEST_DATA "/registry/sysfs"), 1);
  EXPECT_EQ(MonitorWidth::readMonitorWidthCm(), 53);
  // 1920 px over 530 mm: 3 px per mm, 76 dpi, raised to 96.
  EXPECT_EQ(MonitorWidth::screenResolution(120, 1920, MonitorWidth::readMonitorWidthCm()), 96);
}

TEST_F(MonitorWidthTest, NoDisplayMeansAnUnknownWidth) {
  EXPECT_EQ(collected(), u"");
  EXPECT_EQ(MonitorWidth::readMonitorWidthCm(), 0);
  makeKey(texts::kDisplayEnumPath);
  setRaw(texts::kDisplayEnumPath, u"edid", 3, edid(40));  // the name must match exactly
  EXPECT_EQ(MonitorWidth::readMonitorWidthCm(), 0);
}

TEST_F(MonitorWidthTest, WidthsComeInWalkOrderAndTheFirstDecides) {
  display(u"AAA0001\\port", edid(0));
  display(u"BBB0002\\port", edid(60));
  display(u"CCC0003\\deep\\er", edid(0xA0));  // read unsigned: 160 cm
  display(u"CCC0003\\next", edid(30, 21));    // too short to hold a width
  // This block sits on the branch itself, and the walk visits a key before its subkeys, so 45
  // comes first. A zero width keeps its place in the list, while the 21-byte block adds nothing.
  setRaw(texts::kDisplayEnumPath, texts::kEdidValueName, 3, edid(45));
  EXPECT_EQ(collected(), u"45;0;60;160;");
  EXPECT_EQ(MonitorWidth::readMonitorWidthCm(), 45);

  store->deleteKeyValue(regroot::kLocalMachine, texts::kDisplayEnumPath, texts::kEdidValueName);
  EXPECT_EQ(collected(), u"0;60;160;");
  // The first display has no width: unknown, although a later one has one.
  EXPECT_EQ(MonitorWidth::readMonitorWidthCm(), 0);
}

TEST_F(MonitorWidthTest, TheResolutionRule) {
  struct Case {
    int platformDpi;
    int pixels;
    int widthCm;
    int dpi;
  } cases[] = {
      {120, 1920, 53, 96}, {120, 2560, 60, 101}, {120, 3840, 60, 152},  {96, 1366, 31, 101},
      {120, 1920, 0, 120}, {72, 1920, 0, 96},    {120, 1920, -96, 120}, {144, 100, 60, 96},
  };
  // A known width sets the platform's dpi aside: 2560 px over 600 mm is 4 whole px per mm, and 4 *
  // 25.4 gives 101. A zero or negative width falls back to the platform's dpi. Both ways end at 96
  // or more.
  for (const Case& c : cases)
    EXPECT_EQ(MonitorWidth::screenResolution(c.platformDpi, c.pixels, c.widthCm), c.dpi)
        << c.pixels << " px over " << c.widthCm << " cm";
}

}  // namespace
}  // namespace vexnor
