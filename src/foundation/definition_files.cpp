#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "foundation/common_util.h"
#include "foundation/diagnostics.h"
#include "foundation/file_util.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "foundation/text_file_util.h"
#include "foundation/text_helpers.h"

namespace vexnor {
namespace {

// One file of the user data folder that the shipped folder provides. A
// tagged file is installed when the user copy is missing or older than the
// shipped one; an untagged one at every start.
struct InstalledFile {
  const char16_t* userName;
  const char16_t* shippedName;
  const char16_t* tag;
};

constexpr std::array<InstalledFile, 6> kInstalledFiles = {{
    {texts::kDefaultKeysUserName, texts::kDefaultKeysShippedName, texts::kKeyBindingsTag},
    {texts::kFunctionKeysUserName, texts::kFunctionKeysShippedName, texts::kKeyBindingsTag},
    {texts::kSettingsBoxUserName, texts::kSettingsBoxShippedName, texts::kPanelDefinitionsTag},
    {texts::kSymbolNamesFileName, texts::kSymbolNamesFileName, texts::kPanelDefinitionsTag},
    {texts::kDataFolderGuideName, texts::kDataFolderGuideName, nullptr},
    {texts::kNoticesFileName, texts::kNoticesFileName, nullptr},
}};

// Enough to keep memory bounded for files of any size.
constexpr std::size_t kCopyPieceBytes = 64 * 1024;

Text inFolder(TextView folder, TextView name) {
  Text path(folder);
  if (!path.empty() && path.back() != u'/') path += u'/';
  return path + Text(name);
}

// The whole-number value of a field that passed the number test: the digits
// before any decimal point ("2.5" counts as 2, "." as 0).
std::int64_t wholeNumberOf(TextView field) {
  TextView whole = field.substr(0, field.find(u'.'));
  if (whole.empty() || whole == u"-") return 0;
  return numbers::parseLong(whole).value_or(0);
}

}  // namespace

Text FileUtil::readAppTextFile(TextView name, TextView baseDir) {
  // Never relative to the working folder: an unknown base has no files.
  if (baseDir.empty()) return Text();
  const Text path = inFolder(inFolder(baseDir, texts::kShippedSubPath), name);
  if (!TextFileUtil::fileExists(path)) return Text();
  return TextFileUtil::readTextFileAuto(path);
}

Text FileUtil::readAppTextFile(TextView name, const CommonUtil& state) {
  return readAppTextFile(name, state.baseDir);
}

int FileUtil::readFileVersion(TextView text, TextView tag) {
  if (text.size() < 4) return 0;
  const TextView lineBreak = text.find(u"\r\n") != TextView::npos ? TextView(u"\r\n") : TextView(u"\n");
  const std::vector<Text> lines = TextHelpers::split(text, lineBreak);
  if (lines.empty()) return 0;
  const std::vector<Text> fields = TextHelpers::split(lines.front(), texts::kDefinitionFieldSeparator);
  if (fields.size() < 3) return 0;
  if (fields[0].find(tag) == Text::npos) return 0;
  if (!TextHelpers::isNumber(fields[1])) return 0;
  std::int64_t version = wholeNumberOf(fields[1]) * 10;
  if (TextHelpers::isNumber(fields[2])) version += wholeNumberOf(fields[2]);
  return static_cast<int>(
      std::clamp<std::int64_t>(version, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool FileUtil::copyStream(std::istream& in, std::ostream& out) {
  std::string piece(kCopyPieceBytes, '\0');
  while (in && out) {
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    const std::streamsize got = in.gcount();
    if (got > 0) out.write(piece.data(), got);
  }
  out.flush();
  return !in.bad() && in.eof() && static_cast<bool>(out);
}

void FileUtil::installUserFiles(TextView baseDir, TextView userDataDir) {
  if (baseDir.empty() || userDataDir.empty()) {
    diagnostics::report("definition files: no base or user data folder; nothing installed");
    return;
  }
  for (const InstalledFile& file : kInstalledFiles) {
    const Text shippedName = Text(texts::kShippedCopyPrefix) + file.shippedName;
    const Text shippedPath = inFolder(inFolder(baseDir, texts::kShippedSubPath), shippedName);
    const Text userPath = inFolder(userDataDir, file.userName);
    if (!TextFileUtil::fileExists(shippedPath)) continue;

    if (file.tag != nullptr && TextFileUtil::fileExists(userPath)) {
      const int userVersion = readFileVersion(TextFileUtil::readTextFileAuto(userPath), file.tag);
      const int shippedVersion = readFileVersion(readAppTextFile(shippedName, baseDir), file.tag);
      if (userVersion >= shippedVersion) continue;
    }
    // The copy replaces the user copy whole or leaves it as it was.
    if (!TextFileUtil::copyFile(shippedPath, userPath)) {
      diagnostics::report("definition files: could not install " + toUtf8(userPath) + " from " +
                          toUtf8(shippedPath));
    }
  }
}

void FileUtil::installUserFiles(const CommonUtil& state) {
  installUserFiles(state.baseDir, state.userDataDir);
}

}  // namespace vexnor
