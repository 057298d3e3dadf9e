// The text forms of a page-area record and the operations of the sub-area entry list.
#include <array>
#include <optional>

#include "foundation/numbers.h"
#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"
#include "layout/area_record.h"
#include "layout/layout_texts.h"

namespace vexnor {
namespace {

// A margin typed or stored as text: -1 (keep the margin) when missing or unreadable;
// isNumber lets a lone '.' through, which parses to nothing.
float marginOf(const std::vector<Text>& parts, std::size_t index) {
  if (index >= parts.size() || !TextHelpers::isNumber(parts[index])) return -1.0f;
  return numbers::parseFloat(parts[index]).value_or(-1.0f);
}

// With `trailing` a separator follows each margin, the last one too; without it separators stand
// only between margins.
void appendSizes(Text& out, const AreaRecord::SubArea& area, char16_t separator, bool trailing) {
  const std::array<float, 4> margins{area.left, area.right, area.top, area.bottom};
  for (std::size_t i = 0; i < margins.size(); ++i) {
    if (i > 0 && !trailing) out += separator;
    out += numbers::formatFloat(margins[i]);
    if (trailing) out += separator;
  }
}

}  // namespace

AreaRecord::AreaRecord(float widthMm, float heightMm, float leftMm, float rightMm, float topMm,
                       float bottomMm, Text storedRowList, TextView subAreaText)
    : AreaRecord(widthMm, heightMm, leftMm, rightMm, topMm, bottomMm) {
  rowList = std::move(storedRowList);
  if (subAreaText.empty()) return;
  for (Text piece : TextHelpers::split(subAreaText, texts::kSubAreaSeparator)) {
    if (piece.empty()) continue;
    // writeText puts the number separator between the margins because the field separator would
    // split the record; it is turned back here so that parseSubArea has one form to split.
    for (char16_t& c : piece) {
      if (c == texts::kAreaNumberSeparator) c = texts::kAreaFieldSeparator;
    }
    // The name comes from the piece itself; one without a name separator stays nameless and
    // setSubArea refuses it.
    parseSubArea(u"", piece);
  }
}

// These characters delimit the text forms, so a name holding one could be cut apart when read
// back. An empty name passes here and is refused by setSubArea.
bool AreaRecord::isStorableName(TextView name) {
  for (const char16_t c : name) {
    if (c == texts::kAreaRecordSeparator || c == texts::kAreaFieldSeparator ||
        c == texts::kAreaNumberSeparator || c == texts::kSubAreaNameSeparator ||
        c == texts::kSubAreaSeparator || c == texts::kAreaSizesTerminator ||
        c == texts::kSubAreaNamesTerminator)
      return false;
  }
  return true;
}

bool AreaRecord::parseSubArea(TextView name, TextView text) {
  const std::size_t at = text.find(texts::kSubAreaNameSeparator);
  TextView sizes = text;
  // A name in the text replaces the one passed in, and a second name separator ends the sizes.
  if (at != TextView::npos) {
    name = text.substr(0, at);
    sizes = text.substr(at + 1);
    sizes = sizes.substr(0, sizes.find(texts::kSubAreaNameSeparator));
  }
  const std::vector<Text> parts = TextHelpers::split(sizes, texts::kAreaFieldSeparator);
  // Missing or unreadable margins arrive as -1 and keep their value, so a new sub-area given only
  // left and right has 20.0 for top and bottom.
  return setSubArea(name, marginOf(parts, 0), marginOf(parts, 1), marginOf(parts, 2), marginOf(parts, 3));
}

void AreaRecord::storeSizesAs(TextView name) { setSubArea(name, left, right, top, bottom); }

void AreaRecord::removeSubArea(TextView name) {
  for (auto it = subAreas.begin(); it != subAreas.end(); ++it) {
    if (it->name == name) {
      // erase invalidates the iterator, so the loop has to end here.
      subAreas.erase(it);
      return;
    }
  }
}

Text AreaRecord::subAreaNames() const {
  Text out;
  for (const SubArea& area : subAreas) out.append(area.name).push_back(texts::kSubAreaNamesTerminator);
  return out;
}

Text AreaRecord::subAreaSizes() const {
  Text out;
  for (const SubArea& area : subAreas) {
    appendSizes(out, area, texts::kAreaFieldSeparator, false);
    out += texts::kAreaSizesTerminator;
  }
  return out;
}

Text AreaRecord::writeText() const {
  Text out;
  // readText takes the sizes by position, so this order must stay the same as in its constructor
  // call.
  for (const float value : {width, height, left, right, top, bottom}) {
    out.append(numbers::formatFloat(value)).push_back(texts::kAreaFieldSeparator);
  }
  if (!rowList.empty()) {
    out.push_back(texts::kAreaRowListMarker);
    out += TextCodec::encodeUrlSafe(rowList, texts::kDefaultCharset);
  }
  // Written even without a row list, so that the sub-areas remain the eighth field.
  out += texts::kAreaFieldSeparator;
  for (const SubArea& area : subAreas) {
    out.append(area.name).push_back(texts::kSubAreaNameSeparator);
    appendSizes(out, area, texts::kAreaNumberSeparator, true);
    out += texts::kSubAreaSeparator;
  }
  return out;
}

}  // namespace vexnor
