#include "foundation/common_util.h"

#include <algorithm>

#include "foundation/file_util.h"
#include "foundation/numbers.h"
#include "foundation/startup_settings.h"

namespace vexnor {
namespace {

constexpr int kMinimumDpi = 96;

// The opacity 0..255 of a transparency percentage, clamped to 0..100 so the
// drawing layer never gets an alpha it rejects.
int opacityOfTransparency(int percent) {
  const int clamped = std::clamp(percent, 0, 100);
  return numbers::divide(25500 - clamped * 255, 100);
}

}  // namespace

CommonUtil::CommonUtil(MainWindow* ownerWindow)
    : baseDir(FileUtil::getBaseDir()),
      userDataDir(FileUtil::getUserDataDir()),
      leadingPunctuation(texts::kLeadingPunctuation),
      trailingPunctuation(texts::kTrailingPunctuation),
      currentLayoutKey(Text(texts::kDefaultLayoutKey)),
      settingsText(Text(texts::kDefaultSettingsText)),
      currentStyle(Text(texts::kDefaultStyle)),
      defaultStyle(Text(texts::kDefaultStyle)),
      ownerWindow(ownerWindow) {}

void CommonUtil::initStatics() {
  symbolFontSpec.set(Text(texts::kSymbolFontSpec));
  textFontSpec.set(Text(texts::kTextFontSpec));
  symbolFontSize = kSymbolFontSize;
  textFontSize = kTextFontSize;
  panelSlideValue = kPanelSlideStart;
  requestState = 0;
}

void CommonUtil::updateDpi() {
  const int user = userDpi;
  dpi = std::max(user != 0 ? user : screenDpi.load(), kMinimumDpi);
}

SettingsCommandResult CommonUtil::applySettingsText(TextView text) {
  for (const Text& entry : split(text, texts::kOptionEntrySeparator)) {
    if (entry.size() <= 3) continue;
    const std::size_t equals = entry.find(u'=');
    if (equals == Text::npos || equals + 1 == entry.size()) continue;
    const TextView key = TextView(entry).substr(0, equals);
    const TextView valueText = TextView(entry).substr(equals + 1);

    std::atomic<int>* target = nullptr;
    if (key == texts::kSettingsKeyUserDpi) {
      target = &userDpi;
    } else if (key == texts::kSettingsKeyAlpha) {
      target = &alpha;
    } else if (key == texts::kSettingsKeyInt1) {
      target = &settingsInt1;
    } else if (key == texts::kSettingsKeyInt2) {
      target = &settingsInt2;
    } else {
      continue;
    }

    const std::optional<int> value = numbers::parseInt(valueText);
    if (!value) return {false, entry};
    if (target == &alpha) {
      alpha = opacityOfTransparency(*value);
    } else {
      *target = *value;
      if (target == &userDpi) updateDpi();
    }
  }
  saveSettings();
  return {};
}

bool CommonUtil::saveSettings() const { return StartupSettings::write(*this); }

bool CommonUtil::hasOption(TextView name) const {
  const Text options = optionText.get();
  if (options.empty()) return false;
  Text flag;
  flag += texts::kOptionEntrySeparator;
  flag += name;
  flag += texts::kOptionEntrySeparator;
  return options.find(flag) != Text::npos;
}

int CommonUtil::getIntOption(TextView key, int defaultValue) const {
  const Text options = optionText.get();
  if (options.empty()) return defaultValue;
  const Text keyEquals = Text(key) + u'=';
  std::optional<Text> candidate;
  for (const Text& entry : split(options, texts::kOptionEntrySeparator)) {
    if (entry.find(keyEquals) == Text::npos) continue;
    // The text between the first and the second '='; an entry with nothing
    // after its '=' gives no candidate.
    const std::vector<Text> pieces = split(entry, u'=');
    if (pieces.size() >= 2) candidate = pieces[1];
  }
  if (!candidate || !isInteger(*candidate)) return defaultValue;
  return numbers::parseInt(*candidate).value_or(defaultValue);
}

void CommonUtil::splitAffixes(const CommonUtil& state, TextView text, std::span<Text> out) {
  TextHelpers::splitAffixes(state.leadingPunctuation, state.trailingPunctuation, text, out);
}

}  // namespace vexnor
