/*
 * Turns a user name and password into the enciphered text of the credentials file and back. Saving
 * joins the two, URL-encodes them, enciphers the result, puts the marker in front and replaces the
 * file. Loading undoes these steps in reverse, so a change on one side needs its counterpart on
 * the other. Loading writes into the shared account and gives no sign of failure, while saving
 * reports one by returning false.
 */
#include "control/web/stored_credentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include "control/web/web_account.h"
#include "control/web/web_texts.h"
#include "foundation/atomic_file_writer.h"
#include "foundation/path_text.h"
#include "foundation/text_file_util.h"
#include "foundation/text_helpers.h"
#include "platform/crypto/encoding_helper.h"

namespace vexnor {
namespace {

// Below this length neither the file nor its first line holds an account.
constexpr std::size_t kShortestAccount = 3;
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

// The two texts are joined as they stand, so the folder must already end in a separator.
Text credentialsPath(TextView userDataFolder) { return Text(userDataFolder) + texts::kCredentialsFileName; }

Text withoutLineBreaks(TextView text) {
  return TextHelpers::replaceAll(TextHelpers::replaceAll(text, u"\r", u""), u"\n", u"");
}

Text cleanedAccountField(TextView text) {
  return TextHelpers::replaceAll(withoutLineBreaks(text), texts::kCredentialsStrippedText, u"");
}

// The account text of the file's content; none when it does not decipher.
std::optional<Text> accountText(TextView content, TextView credentialsKey) {
  const std::size_t marker = content.find(texts::kCredentialsMarker);
  if (marker == TextView::npos) return Text(content);
  const Text plain = EncodingHelper::decryptText(
      credentialsKey, content.substr(marker + TextView(texts::kCredentialsMarker).size()));
  if (plain.empty()) return std::nullopt;
  return plain;
}

void readFile(WebAccount& account, TextView userDataFolder, TextView credentialsKey) {
  const Text path = credentialsPath(userDataFolder);
  if (!TextFileUtil::fileExists(path)) return;
  // Line breaks go before the length is tested, so three characters and a line end still count as
  // too short.
  const Text content = withoutLineBreaks(TextFileUtil::readTextFile(path, TextFileUtil::detectCharset(path)));
  if (content.size() <= kShortestAccount) return;
  const std::optional<Text> stored = accountText(content, credentialsKey);
  if (!stored) return;
  // Decoding can bring line breaks back, so the lines are split only after it, and just the first
  // one counts.
  const Text decoded = TextHelpers::decodeRequestValue(*stored, texts::kCredentialsCharset);
  const std::vector<Text> lines = TextHelpers::splitLines(decoded);
  if (lines.empty() || lines.front().size() <= kShortestAccount) return;
  const std::vector<Text> parts = TextHelpers::split(lines.front(), texts::kCredentialsSeparator);
  if (parts.empty()) return;
  account.userName.set(parts[0]);
  // Without the separator only the name is set, and the password keeps its earlier value.
  if (parts.size() >= 2) account.password.set(parts[1]);
}

}  // namespace

void StoredCredentials::load(WebAccount& account, TextView userDataFolder, TextView credentialsKey,
                             bool force) {
  if (force || account.userName.get().empty()) readFile(account, userDataFolder, credentialsKey);
  // The cleaning runs even when the file was not read, so it also covers a name set elsewhere.
  account.userName.set(cleanedAccountField(account.userName.get()));
  account.password.set(cleanedAccountField(account.password.get()));
}

Text StoredCredentials::fileText(TextView credentialsKey, TextView name, TextView password) {
  const std::optional<Text> encoded = TextHelpers::encodeRequestValue(
      Text(name) + texts::kCredentialsSeparator + Text(password), texts::kCredentialsCharset);
  if (!encoded) return {};
  const std::optional<Text> sealed = EncodingHelper::encryptText(credentialsKey, *encoded);
  if (!sealed) return {};
  return texts::kCredentialsMarker + *sealed;
}

bool StoredCredentials::save(TextView userDataFolder, TextView credentialsKey, TextView name,
                             TextView password) {
  const Text text = fileText(credentialsKey, name, password);
  const std::optional<std::filesystem::path> path = toPath(credentialsPath(userDataFolder));
  // Tested before the file is opened, so a failed encoding leaves the existing file as it was.
  if (text.empty() || !path) return false;
  // Made owner-only before its first byte; the writer keeps the mode of the file it replaces.
  const int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, kOwnerOnly);
  if (fd < 0) return false;
  // The mode given to open() counts only for a file it creates; fchmod() also narrows one that was
  // already there.
  const bool closed = ::fchmod(fd, kOwnerOnly) == 0;
  ::close(fd);
  AtomicFileWriter writer;
  // Evaluation stops at the first failure, so commit() is reached only after a successful write.
  return closed && writer.open(*path) && writer.write(toUtf8(text)) && writer.commit();
}

}  // namespace vexnor
