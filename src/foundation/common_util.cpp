/*
 * Fills the application state, applies settings commands to it and answers queries on the option
 * text. A command entry goes from key to atomic field to parsed number, and the settings file is
 * written once after the last entry. Each option query works on its own copy of the option text,
 * so a change by another thread cannot reach it midway.
 */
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
  // Clamping comes first, which also keeps the product below from overflowing. 0 percent gives
  // 255, 50 gives 12750 / 100 = 127 and 100 gives 0.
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
  labelHeight = kLabelHeightStart;
  requestState = 0;
}

void CommonUtil::updateDpi() {
  // Loaded once, so the test and the use see the same value even if another thread changes the
  // field in between. With no user value and a screen still at 0, the minimum applies; a user
  // value of 72 is raised to 96 too.
  const int user = userDpi;
  dpi = std::max(user != 0 ? user : screenDpi.load(), kMinimumDpi);
}

// The address returned also tells the caller which key it was: applySettingsText compares it with
// those of alpha and userDpi.
std::atomic<int>* CommonUtil::settingsCommandField(TextView key) {
  if (key == texts::kSettingsKeyUserDpi) return &userDpi;
  if (key == texts::kSettingsKeyAlpha) return &alpha;
  if (key == texts::kSettingsKeyInt1) return &settingsInt1;
  if (key == texts::kSettingsKeyInt2) return &settingsInt2;
  return nullptr;
}

SettingsCommandResult CommonUtil::applySettingsText(TextView text) {
  for (const Text& entry : split(text, texts::kOptionEntrySeparator)) {
    if (entry.size() <= 3) continue;
    // Split at the first '=': later ones stay in the value.
    const std::size_t equals = entry.find(u'=');
    if (equals == Text::npos || equals + 1 == entry.size()) continue;
    std::atomic<int>* field = settingsCommandField(TextView(entry).substr(0, equals));
    // Unknown keys and entries without a value are passed over; only a known key with an
    // unreadable number ends the command.
    if (field == nullptr) continue;

    const std::optional<int> value = numbers::parseInt(TextView(entry).substr(equals + 1));
    if (!value) return {false, entry};
    if (field == &alpha) {
      alpha = opacityOfTransparency(*value);
    } else {
      *field = *value;
    }
    // dpi is derived from userDpi and would keep its old value without this.
    if (field == &userDpi) updateDpi();
  }
  saveSettings();
  return {};
}

bool CommonUtil::saveSettings() const { return StartupSettings::write(*this); }

bool CommonUtil::hasOption(TextView name) const {
  const Text options = optionText.get();
  if (options.empty()) return false;
  // The separators on both sides make the match whole: "grid" is not found in ";gridSnap;".
  // Neighbours may share one, as in ";a;b;".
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
  // Only the last candidate is checked: "w=1;w=x" gives the default, not 1.
  if (!candidate || !isInteger(*candidate)) return defaultValue;
  return numbers::parseInt(*candidate).value_or(defaultValue);
}

void CommonUtil::splitAffixes(const CommonUtil& state, TextView text, std::span<Text> out) {
  TextHelpers::splitAffixes(state.leadingPunctuation, state.trailingPunctuation, text, out);
}

}  // namespace vexnor
