/*
 * Reads the service settings from the user data folder and decides whether they can be used.
 * Loading checks the owner and mode of the folder and the file before it reads any content, then
 * hands the text to the parser. Each refusal on the way gives default settings, whose empty
 * addresses and key are left for the configured() test to judge.
 */
#include "control/web/web_service_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "control/web/web_texts.h"
#include "foundation/diagnostics.h"
#include "foundation/path_text.h"
#include "foundation/text_file_util.h"
#include "foundation/text_helpers.h"
#include "platform/crypto/encoding_helper.h"
#include "platform/net/url_policy.h"

namespace vexnor {
namespace {

constexpr mode_t kOthersAccess = S_IRWXG | S_IRWXO;
// Others may look into the folder but not change it, since write access there would let them
// replace the file: mode 0755 passes and 0775 is refused. For the file even 0640 is too open.
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

bool usableAddress(const Text& address) { return UrlPolicy::allows(toUtf8(address), HttpTarget{}); }

// False, with a diagnostic naming the path, when others may read or change what is there.
bool privateEnough(const std::string& path, mode_t forbidden, const char* what) {
  struct stat info {};
  // A path that cannot be examined is refused without a diagnostic.
  if (::stat(path.c_str(), &info) != 0) return false;
  if (info.st_uid == ::getuid() && (info.st_mode & forbidden) == 0) return true;
  diagnostics::report(std::string("the web-service settings are not used: ") + what + " " + path +
                      " must belong to the user and be closed to others (chmod " +
                      (forbidden == kOthersAccess ? "600" : "700") + ")");
  return false;
}

}  // namespace

WebServiceSettings WebServiceSettings::load(TextView userDataFolder) {
  const Text path = Text(userDataFolder) + texts::kServiceSettingsFileName;
  // With an empty folder text the path would be the bare file name, looked up in the working
  // directory.
  if (userDataFolder.empty() || !TextFileUtil::fileExists(path)) return {};
  const std::optional<std::filesystem::path> filePath = toPath(path);
  const std::optional<std::filesystem::path> folderPath = toPath(userDataFolder);
  if (!filePath || !folderPath) return {};
  if (!privateEnough(folderPath->string(), kOthersWrite, "the folder") ||
      !privateEnough(filePath->string(), kOthersAccess, "the file")) {
    return {};
  }
  return parse(TextFileUtil::readTextFileAuto(path));
}

WebServiceSettings WebServiceSettings::parse(TextView text) {
  WebServiceSettings settings;
  // A further text setting needs a member and a row here; the cipher is handled apart because its
  // value is compared, not stored.
  const struct {
    const char16_t* key;
    Text WebServiceSettings::*field;
  } fields[] = {
      {texts::kServicePrimaryAddressKey, &WebServiceSettings::primaryAddress},
      {texts::kServiceDefaultAddressKey, &WebServiceSettings::defaultAddress},
      {texts::kServiceFormAddressKey, &WebServiceSettings::formAddress},
      {texts::kServiceBaseAddressKey, &WebServiceSettings::baseAddress},
      {texts::kServiceExchangeKeyKey, &WebServiceSettings::exchangeKey},
      {texts::kServiceCredentialsKeyKey, &WebServiceSettings::credentialsKey},
  };
  for (const Text& rawLine : TextHelpers::splitLines(text)) {
    const TextView line = TextHelpers::trim(rawLine);
    // The first assign sign splits the line, so a value may contain more of them: "a=b=c" gives
    // the key "a" and the value "b=c".
    const std::size_t assign = line.find(texts::kServiceSettingsAssign);
    if (line.empty() || line.front() == texts::kServiceSettingsComment || assign == TextView::npos) continue;
    const TextView key = TextHelpers::trim(line.substr(0, assign));
    const Text value(TextHelpers::trim(line.substr(assign + 1)));
    // The name must match exactly, case included. Without this key the default of true stands;
    // when a key is repeated, its last line wins.
    if (key == texts::kServiceCipherKey) settings.cipherAccepted = value == texts::kServiceCipherName;
    for (const auto& field : fields) {
      if (key == field.key) settings.*field.field = value;
    }
  }
  return settings;
}

// The base address and the credentials key are not required here: the exchange can be configured
// without them. The cipher key is made only to see that it can be.
bool WebServiceSettings::configured() const {
  return cipherAccepted && usableAddress(primaryAddress) && usableAddress(defaultAddress) &&
         usableAddress(formAddress) && EncodingHelper::makeKey(exchangeKey).has_value();
}

}  // namespace vexnor
