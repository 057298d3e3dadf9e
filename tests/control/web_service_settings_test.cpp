#include "control/web/web_service_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "control/web/web_texts.h"
#include "support/diagnostic_capture.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

constexpr char kGoodSettings[] =
    "# the service\n"
    "primary-address = https://service.example/primary\n"
    "default-address=https://service.example/default\n"
    "form-address=https://service.example/form\n"
    "base-address=https://service.example/\n"
    "cipher=AES-GCM\n"
    "exchange-key=0123456789abcdef\n"
    "credentials-key=fedcba9876543210\n";

TEST(WebServiceSettingsTest, ServiceAddressesAreSafeAndTheKeyUsable) {
  const struct {
    std::string changed;
    bool configured;
  } cases[] = {
      {"", true},
      {"primary-address=http://service.example/primary\n", false},
      {"default-address=http://127.0.0.1:8080/default\n", true},
      {"form-address=file:///tmp/form\n", false},
      {"cipher=DES\n", false},
      {"exchange-key=short\n", false},
      {"exchange-key=\n", false},
  };
  for (const auto& c : cases) {
    // A later line of the same key wins.
    const WebServiceSettings settings = WebServiceSettings::parse(fromUtf8(kGoodSettings + c.changed));
    EXPECT_EQ(settings.configured(), c.configured) << c.changed;
  }
  const WebServiceSettings settings = WebServiceSettings::parse(fromUtf8(kGoodSettings));
  EXPECT_EQ(settings.primaryAddress, u"https://service.example/primary");
  EXPECT_EQ(settings.credentialsKey, u"fedcba9876543210");
  EXPECT_FALSE(WebServiceSettings{}.configured());
}

TEST(WebServiceSettingsTest, AFileOthersCanReadIsNotUsed) {
  test_support::TestFolder folder("vexnor-web-settings");
  fs::permissions(folder.path(), fs::perms::owner_all);
  const fs::path file = folder / "web-service.conf";
  std::ofstream(file) << kGoodSettings;
  const Text userFolder = fromUtf8(folder.string() + "/");
  const struct {
    fs::perms folderMode;
    fs::perms fileMode;
    bool used;
  } cases[] = {
      {fs::perms::owner_all, fs::perms::owner_read | fs::perms::owner_write, true},
      {fs::perms::owner_all, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read, false},
      {fs::perms::owner_all | fs::perms::others_write, fs::perms::owner_read | fs::perms::owner_write, false},
      {fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec, fs::perms::owner_read, true},
  };
  for (const auto& c : cases) {
    fs::permissions(folder.path(), c.folderMode);
    fs::permissions(file, c.fileMode);
    test_support::DiagnosticCapture reports;
    EXPECT_EQ(WebServiceSettings::load(userFolder).configured(), c.used);
    EXPECT_EQ(reports.empty(), c.used);
    // No report holds a key.
    EXPECT_FALSE(reports.contains("0123456789abcdef"));
  }
  fs::permissions(folder.path(), fs::perms::owner_all);
  fs::remove(file);
  test_support::DiagnosticCapture reports;
  EXPECT_FALSE(WebServiceSettings::load(userFolder).configured());
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace vexnor
