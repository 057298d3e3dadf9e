/*
 * Imports displays from a sysfs-like folder of test data into a registry store and reads them back
 * through the store's ordinary calls. The tests cover a direct run, the start-up path that also
 * installs the process-wide store, a folder that does not exist, and the id that becomes part of
 * the key's path.
 */
#include "platform/registry/display_edid_import.h"

#include <gtest/gtest.h>

#include "platform/registry/registry_store.h"
#include "platform/registry/registry_test_support.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

using test_support::makeKey;
using test_support::storeOptions;
using test_support::TestFolder;

const std::filesystem::path kSysfs = std::filesystem::path(VEXNOR_TEST_DATA) / "registry" / "sysfs";
// The path holds the display's id, DEL4082, and then the connector's folder name, so both parts
// must come out right for the key to be found.
constexpr char16_t kDisplayKey[] =
    u"SYSTEM\\CurrentControlSet\\Enum\\DISPLAY\\DEL4082\\card0-HDMI-A-1\\Device Parameters";

TEST(DisplayEdidImportTest, AConnectedDisplayBecomesAVolatileKeyWithItsEdid) {
  TestFolder folder{"vexnor-registry"};
  RegistryStore store(storeOptions(folder / "registry.reg"));
  EXPECT_EQ(DisplayEdidImport::run(store, kSysfs), 1);  // the disconnected one is skipped

  const auto key = store.openKey(regroot::kLocalMachine, kDisplayKey, regaccess::kRead);
  ASSERT_EQ(key.status, regstatus::kSuccess);
  const RegistryStore::ValueResult edid = store.queryValue(key.handle, u"EDID");
  EXPECT_EQ(edid.type, regtype::kBinary);
  ASSERT_EQ(edid.data.size(), 128u);
  // Bytes 21 and 22 of an EDID block are the screen's width and height in centimetres, here 53 by
  // 30.
  EXPECT_EQ(edid.data[21], 53);
  EXPECT_EQ(edid.data[22], 30);
  const auto display =
      store.openKey(regroot::kLocalMachine, u"SYSTEM\\CurrentControlSet\\Enum\\DISPLAY", regaccess::kRead);
  EXPECT_EQ(store.queryInfoKey(display.handle).subkeyCount, 1);

  // Volatile: not in the store file, and gone after a restart.
  makeKey(store, u"SOFTWARE\\Marker");
  ASSERT_EQ(store.flush(), regstatus::kSuccess);
  RegistryStore restarted(storeOptions(folder / "registry.reg"));
  EXPECT_EQ(restarted.openKey(regroot::kLocalMachine, u"SOFTWARE\\Marker", regaccess::kRead).status,
            regstatus::kSuccess);
  EXPECT_EQ(restarted.openKey(regroot::kLocalMachine, kDisplayKey, regaccess::kRead).status,
            regstatus::kFileNotFound);
}

TEST(DisplayEdidImportTest, StartUpInstallsTheProcessStoreWithTheDisplays) {
  TestFolder folder{"vexnor-registry"};
  const auto store = RegistryStore::startProcess(folder / "registry.reg", kSysfs);
  EXPECT_EQ(RegistryStore::process(), store);
  EXPECT_EQ(store->openKey(regroot::kLocalMachine, kDisplayKey, regaccess::kRead).status,
            regstatus::kSuccess);
  // The process store is global to the test program; it is taken out again so that later tests do
  // not find this one.
  RegistryStore::installProcess(nullptr);
}

TEST(DisplayEdidImportTest, AMissingFolderImportsNothing) {
  RegistryStore store(storeOptions());
  EXPECT_EQ(DisplayEdidImport::run(store, "/nonexistent/sysfs"), 0);
}

// The maker is three 5-bit letters in a big-endian word, with A as 1: 0x10AC splits into 4, 5 and
// 12, or D, E and L. The product number is little-endian, so 0x82, 0x40 reads 4082.
TEST(DisplayEdidImportTest, TheIdIsTheMakerAndTheProductNumber) {
  std::vector<std::uint8_t> edid(128, 0);
  edid[8] = 0x10;
  edid[9] = 0xAC;
  edid[10] = 0x82;
  edid[11] = 0x40;
  EXPECT_EQ(DisplayEdidImport::displayId(edid), u"DEL4082");
  edid[8] = 0x00;  // first letter 0: no maker code
  EXPECT_EQ(DisplayEdidImport::displayId(edid), u"UNKNOWN");
  // A block too short to hold bytes 8 to 11 gets the same id as one without a maker code.
  EXPECT_EQ(DisplayEdidImport::displayId({1, 2, 3}), u"UNKNOWN");
}

}  // namespace
}  // namespace vexnor
