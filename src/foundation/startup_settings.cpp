/*
 * Carries the start-up settings between the shared state and a file of "key=value" lines. Reading
 * goes from the file through applyFileText(), which changes fields only for the keys it meets, and
 * ends with the DPI update. Writing sends the text built by format() to the same path. The two
 * directions share their key constants, so a setting added to one needs its counterpart in the
 * other.
 */
#include "foundation/startup_settings.h"

#include <atomic>

#include "foundation/common_util.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "foundation/text_codec.h"
#include "foundation/text_file_util.h"

namespace vexnor {
namespace {

// A file text of 3 characters or fewer holds no setting.
constexpr std::size_t kShortestSettingsText = 4;
// Lines of 2 characters or fewer hold no setting.
constexpr std::size_t kShortestSettingLine = 3;

// Stores the value when it is a decimal integer, else keeps the field.
void readInteger(std::atomic<int>& field, TextView value) {
  if (!CommonUtil::isInteger(value)) return;
  // parseInt gives no value beyond 32 bits, so a text such as 3000000000 leaves the field as it
  // was.
  if (auto number = numbers::parseInt(value)) field = *number;
}

void appendLine(Text& text, TextView key, TextView value) {
  text += key;
  text += u'=';
  text += value;
  text += texts::kCrLf;
}

}  // namespace

Text StartupSettings::filePath(const CommonUtil& state) {
  return state.userDataDir + texts::kSettingsFileName;
}

void StartupSettings::read(CommonUtil& state, int screenDpi) {
  applyFileText(state, TextFileUtil::readTextFileAuto(filePath(state)));
  // Set after the file is applied, so that updateDpi() runs with both the file's userDpi and the
  // current screenDpi in place.
  state.screenDpi = screenDpi;
  state.updateDpi();
}

void StartupSettings::applyFileText(CommonUtil& state, TextView text) {
  if (text.size() < kShortestSettingsText) return;
  for (const Text& line : CommonUtil::splitLines(text)) {
    if (line.size() < kShortestSettingLine) continue;
    const std::vector<Text> pieces = CommonUtil::split(line, u'=');
    // A line without '=' is a single piece and has no value to apply.
    if (pieces.size() < 2) continue;
    const Text& key = pieces[0];
    const Text& value = pieces[1];
    // A key that matches no branch is ignored. When a key occurs twice, the later line is applied
    // over the earlier one.
    if (key == texts::kSettingsKeyUserDpi) {
      readInteger(state.userDpi, value);
    } else if (key == texts::kSettingsKeyStoredText) {
      // A value that cannot be decoded sets the empty text, unlike the integer settings, which
      // keep their old value.
      state.storedText.set(TextCodec::decodeUrlSafe(value, texts::kCharsetUtf8));
    } else if (key == texts::kSettingsKeyAlpha) {
      readInteger(state.alpha, value);
    } else if (key == texts::kSettingsKeyInt1) {
      readInteger(state.settingsInt1, value);
    } else if (key == texts::kSettingsKeyInt2) {
      readInteger(state.settingsInt2, value);
    } else if (key == texts::kSettingsKeyInt3) {
      readInteger(state.settingsInt3, value);
    } else if (key == texts::kSettingsKeyText) {
      state.settingsText.set(value);
    } else if (key == texts::kSettingsKeyBindingName) {
      state.keyBindingName.set(value);
    } else if (key == texts::kSettingsKeyHistoryMegabytes) {
      readInteger(state.historyMegabytes, value);
      // Zero and negative sizes fall back to the default: "-5" is a valid integer, so readInteger
      // stores it and this test replaces it.
      if (state.historyMegabytes < 1) state.historyMegabytes = texts::kDefaultHistoryMegabytes;
    }
  }
}

Text StartupSettings::format(const CommonUtil& state) {
  Text text;
  appendLine(text, texts::kSettingsKeyUserDpi, numbers::formatInt(state.userDpi));
  // The URL-safe form has no '=' padding, so the encoded value stays whole when applyFileText()
  // splits the line at '='.
  appendLine(text, texts::kSettingsKeyStoredText,
             TextCodec::encodeUrlSafe(state.storedText.get(), texts::kCharsetUtf8));
  appendLine(text, texts::kSettingsKeyAlpha, numbers::formatInt(state.alpha));
  appendLine(text, texts::kSettingsKeyInt1, numbers::formatInt(state.settingsInt1));
  appendLine(text, texts::kSettingsKeyInt2, numbers::formatInt(state.settingsInt2));
  appendLine(text, texts::kSettingsKeyInt3, numbers::formatInt(state.settingsInt3));
  appendLine(text, texts::kSettingsKeyText, state.settingsText.get());
  appendLine(text, texts::kSettingsKeyBindingName, state.keyBindingName.get());
  // Files of the default settings stay the eight lines every version reads.
  if (state.historyMegabytes != texts::kDefaultHistoryMegabytes)
    appendLine(text, texts::kSettingsKeyHistoryMegabytes, numbers::formatInt(state.historyMegabytes));
  return text;
}

bool StartupSettings::write(const CommonUtil& state) {
  return TextFileUtil::writeTextFile(format(state), filePath(state));
}

}  // namespace vexnor
