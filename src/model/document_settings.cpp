/*
 * Writes the document's settings as one line of separated fields and reads such a line back. A
 * field is known by its position alone; one table of positions and members drives the plain ints
 * in both directions, and the rest have their own lines in toText and parse. The name groups and
 * the current scale also live in the shared appState, whose scale follows this object only while
 * it is the attached one.
 */
#include "model/document_settings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "foundation/attribute_text.h"
#include "foundation/common_util.h"
#include "foundation/file_util.h"
#include "foundation/numbers.h"
#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

// One plain int of the line. parseDefault is what parse stores when the field is empty or no
// number, so it also decides how a shorter line reads.
struct IntField {
  int position;
  int DocumentSettings::*field;
  int parseDefault;
};

// Every int position but 24, whose parse default depends on the caller.
constexpr IntField kIntFields[] = {
    {0, &DocumentSettings::value0, 0},          {2, &DocumentSettings::value2, 0},
    {3, &DocumentSettings::scalePercent, -1},   {5, &DocumentSettings::value5, 70},
    {6, &DocumentSettings::value6, -1},         {8, &DocumentSettings::value8, 75},
    {9, &DocumentSettings::layoutPercent, 100}, {10, &DocumentSettings::pagePercent, 60},
    {11, &DocumentSettings::value11, 0},        {12, &DocumentSettings::spacingValue, 75},
    {13, &DocumentSettings::value13, 0},        {14, &DocumentSettings::value14, 5},
    {15, &DocumentSettings::value15, 0},        {20, &DocumentSettings::value20, 1},
    {21, &DocumentSettings::layoutMode21, 0},   {22, &DocumentSettings::value22, 0},
    {23, &DocumentSettings::value23, 0},        {26, &DocumentSettings::value26, 1},
    {28, &DocumentSettings::value28, 0},
};
constexpr int kParamListPosition = 1;
constexpr int kNameGroupPosition = 4;
constexpr int kDocumentIdPosition = 7;
constexpr int kValue24Position = 24;
constexpr int kShownRowsPosition = 25;
constexpr std::size_t kFieldCount = DocumentSettings::kFieldCount;

using Fields = std::array<Text, kFieldCount>;

// Decimal digits after an optional sign.
bool isSignedDigits(TextView text) {
  // A sign is taken off once; what is left must be digits with no minus in front, and a lone sign
  // fails as empty.
  if (text.starts_with(texts::kSignText)) text.remove_prefix(TextView(texts::kSignText).size());
  return !text.empty() && TextHelpers::isInteger(text) && text.front() != u'-';
}

int readInt(TextView item, int parseDefault) {
  if (!isSignedDigits(item)) return parseDefault;
  return numbers::parseInt(item).value_or(parseDefault);
}

// Empty text counts as blank, and so do control characters, which sort below the space.
bool isBlank(TextView text) {
  return std::ranges::all_of(text, [](char16_t c) { return c <= u' '; });
}

// A text field must not hold the field separator, or every later position
// would shift when the line is read back.
Text withoutSeparator(TextView text) {
  Text cleaned(text);
  std::erase(cleaned, texts::kSettingsFieldSeparator);
  return cleaned;
}

Text nameGroupTextOf(const NameGroupTable& table) {
  Text text;
  for (const NameGroupEntry& entry : table.entries()) {
    text.append(entry.name)
        .append(texts::kNameGroupNameSeparator)
        .append(entry.pattern)
        .push_back(texts::kNameGroupValueSeparator);
    text.append(numbers::formatInt(entry.group)).push_back(texts::kNameGroupEntrySeparator);
  }
  return text;
}

}  // namespace

DocumentSettings::DocumentSettings(CommonUtil& appState) : appState(appState) {}

// Positions that hold text or the id, and those with no field, such as 16 to 19, give 0.
int DocumentSettings::intAt(int position) const {
  if (position == kValue24Position) return value24;
  for (const IntField& f : kIntFields) {
    if (f.position == position) return this->*f.field;
  }
  return 0;
}

Text DocumentSettings::toText() {
  // The text is rebuilt from the shared table first, so changes made there since parse are
  // written.
  nameGroupText = nameGroupTextOf(appState.nameGroups);
  Fields fields;
  for (const IntField& f : kIntFields) fields[f.position] = numbers::formatInt(this->*f.field);
  fields[kParamListPosition] = withoutSeparator(paramList);
  fields[kNameGroupPosition] = withoutSeparator(nameGroupText);
  fields[kDocumentIdPosition] = numbers::formatInt(documentId);
  fields[kValue24Position] = numbers::formatInt(value24);
  fields[kShownRowsPosition] = TextCodec::encodeUrlSafe(shownRows, texts::kSettingsCharset);

  Text line;
  // Unused positions are written as empty fields with their separator, which keeps the later ones
  // in place. The last field ends with a separator too.
  for (const Text& field : fields) line.append(field).push_back(texts::kSettingsFieldSeparator);
  return line;
}

void DocumentSettings::parse(int sizeOverride, bool flag, TextView line) {
  // Positions past the line's end stay empty and so take their defaults.
  Fields fields;
  TextHelpers::splitOnChar(line, texts::kSettingsFieldSeparator, fields, false);

  for (const IntField& f : kIntFields) this->*f.field = readInt(fields[f.position], f.parseDefault);
  value24 = readInt(fields[kValue24Position], flag ? 0 : -1);
  paramList = fields[kParamListPosition];
  nameGroupText = fields[kNameGroupPosition];

  const TextView idItem = fields[kDocumentIdPosition];
  const std::optional<std::int64_t> id = isSignedDigits(idItem) ? numbers::parseLong(idItem) : std::nullopt;
  documentId = id ? *id : AttributeText::newTimeId(texts::kIdKindDocument);

  appState.nameGroups.loadGroupsText(nameGroupText);

  shownRows = TextCodec::decodeUrlSafe(fields[kShownRowsPosition], texts::kSettingsCharset);
  // Text that cannot be an id list becomes a lone separator, which names no row.
  if (isBlank(shownRows) || shownRows.find(texts::kIdListSeparator) == Text::npos) {
    shownRows = texts::kIdListSeparator;
  }

  if (sizeOverride > 0) {
    scalePercent = sizeOverride;
  } else if (sizeOverride < 0) {
    // A negative override is a percentage of the stored scale: 80 with -50 gives 80 * 50 / 100 =
    // 40. The product is formed in 64 bits because two large ints would overflow, and clamped
    // before the cast.
    const std::int64_t scaled =
        numbers::divide(std::int64_t{scalePercent} * -std::int64_t{sizeOverride}, std::int64_t{100});
    scalePercent = static_cast<int>(
        std::clamp<std::int64_t>(scaled, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
  // Comes after the override, so a missing scale, read as -1, can take the default percent only
  // when no positive override replaced it.
  if (scalePercent < 0) scalePercent = FileUtil::defaultPercent;
  if (appState.documentSettings == this) appState.documentScalePercent = scalePercent;
}

// The scale is copied at once, since changes made to it while these settings were not attached
// were not passed on.
void DocumentSettings::attach() {
  appState.documentSettings = this;
  appState.documentScalePercent = scalePercent;
}

void DocumentSettings::setScalePercent(int percent) {
  scalePercent = percent;
  if (appState.documentSettings == this) appState.documentScalePercent = percent;
}

// Names follow the order of shownRows, and ids that are no number or have no name are passed over.
// If row 3 is named Flute with the alternative Fl., row 8 is unknown and row 5 is Oboe, the result
// is Flute, the joiner, Oboe.
Text DocumentSettings::listedItemText(
    const std::function<std::optional<Text>(std::int64_t id)>& rowName) const {
  Text listed;
  for (const Text& item : TextHelpers::split(shownRows, texts::kIdListSeparator)) {
    if (!isSignedDigits(item)) continue;
    const std::optional<std::int64_t> id = numbers::parseLong(item);
    if (!id) continue;
    const std::optional<Text> name = rowName(*id);
    if (!name) continue;
    // A name made only of separators has no first part and adds nothing.
    const std::vector<Text> alternatives = TextHelpers::split(*name, texts::kRowNameSeparator);
    if (alternatives.empty() || alternatives.front().empty()) continue;
    if (!listed.empty()) listed.append(texts::kListedRowJoiner);
    listed.append(alternatives.front());
  }
  return listed;
}

}  // namespace vexnor
