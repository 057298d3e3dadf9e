/*
 * Converts key bindings between a list and a text of one three-field line each. read passes the
 * file's text to parse, and write saves what format builds. A line that parse skips is not in the
 * list, so writing that list back drops it from the file. A version line travels through the list
 * as an ordinary binding until format puts it in front.
 */
#include "control/input/key_binding_file.h"

#include <algorithm>
#include <optional>

#include "foundation/common_util.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "foundation/text_file_util.h"

namespace vexnor {
namespace {

// Shorter texts and lines hold no binding.
constexpr std::size_t kShortestText = 4;
constexpr std::size_t kShortestLine = 3;

// An empty result marks a bad field, since 0 and -1 are both valid values; -1 is how an action
// without a key is stored.
std::optional<int> numberField(TextView field) {
  if (!CommonUtil::isInteger(field)) return std::nullopt;
  return numbers::parseInt(field);
}

void appendLine(Text& text, const KeyBinding& binding) {
  text.append(binding.action)
      .append(1, texts::kDefinitionFieldSeparator)
      .append(numbers::formatInt(binding.modifiers))
      .append(1, texts::kDefinitionFieldSeparator)
      .append(numbers::formatInt(binding.keyCode))
      .append(texts::kCrLf);
}

}  // namespace

bool KeyBindingFile::isPlainName(TextView name) {
  // The caller appends the name to the user data folder, so a separator or a dot name would lead
  // out of it.
  if (name.empty() || name == u"." || name == u"..") return false;
  return name.find_first_of(u"/\\") == TextView::npos && name.find(u'\0') == TextView::npos;
}

std::vector<KeyBinding> KeyBindingFile::parse(TextView text) {
  std::vector<KeyBinding> bindings;
  if (text.size() < kShortestText) return bindings;
  for (const Text& line : CommonUtil::splitLines(text)) {
    if (line.size() < kShortestLine) continue;
    const std::vector<Text> fields = CommonUtil::split(line, texts::kDefinitionFieldSeparator);
    if (fields.size() < 3) continue;
    const std::optional<int> modifiers = numberField(fields[1]);
    const std::optional<int> keyCode = numberField(fields[2]);
    if (!modifiers || !keyCode) continue;
    // The line "save,2,83" becomes action save, modifiers 2, key 83.
    bindings.push_back(KeyBinding{fields[0], *modifiers, *keyCode});
  }
  return bindings;
}

Text KeyBindingFile::format(const std::vector<KeyBinding>& bindings, TextView versionLine) {
  Text text;
  const auto version = std::find_if(bindings.begin(), bindings.end(), isVersionLine);
  if (version != bindings.end()) {
    appendLine(text, *version);
  } else if (!versionLine.empty()) {
    text.append(versionLine).append(texts::kCrLf);
  }
  for (auto it = bindings.begin(); it != bindings.end(); ++it) {
    // Compares positions, not contents, so a later binding equal to the version line is still
    // written.
    if (it != version) appendLine(text, *it);
  }
  return text;
}

std::vector<KeyBinding> KeyBindingFile::read(TextView path) {
  if (!TextFileUtil::fileExists(path)) return {};
  return parse(TextFileUtil::readTextFileAuto(path));
}

bool KeyBindingFile::write(TextView path, const std::vector<KeyBinding>& bindings, TextView versionLine) {
  return TextFileUtil::writeTextFile(format(bindings, versionLine), path);
}

bool KeyBindingFile::isVersionLine(const KeyBinding& binding) {
  // Matches the tag anywhere in the action, so text around it does not hide the version line.
  return binding.action.find(texts::kKeyBindingsTag) != Text::npos;
}

}  // namespace vexnor
