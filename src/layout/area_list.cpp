/*
 * Keeps the page records and converts them to and from the document's text. readText rebuilds the
 * list piece by piece, dropping those it cannot read, and toText writes the records in the same
 * field order through AreaRecord::writeText. Lookups compare the paper size exactly and add a
 * default record when none fits, so getOrCreateArea and storeRowList can lengthen the list.
 */
#include "layout/area_list.h"

#include <array>
#include <optional>

#include "foundation/numbers.h"
#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"
#include "layout/layout_texts.h"
#include "model/element_builder.h"
#include "model/item_record.h"

namespace vexnor {
namespace {

constexpr int kFieldCount = 8;
constexpr int kFieldsWithoutSubAreas = 7;

float roundedMargin(double sizeMm, double share) {
  return static_cast<float>(numbers::roundToLong(sizeMm * share));
}

// The row list as the record keeps it: decoded when written behind the marker.
Text storedRowList(TextView field) {
  // Text without the marker is taken as it stands; writeText puts the marker only before an
  // encoded list.
  if (!field.empty() && field.front() == texts::kAreaRowListMarker) {
    return TextCodec::decodeUrlSafe(field.substr(1), texts::kDefaultCharset);
  }
  return Text(field);
}

}  // namespace

AreaRecord AreaList::defaultRecord(int widthMm, int heightMm) {
  // Paper of 210 x 297 gives 19.95 and 19.899, so all four margins become 20.
  const float side = roundedMargin(widthMm, 0.095);
  const float edge = roundedMargin(heightMm, 0.067);
  return AreaRecord(static_cast<float>(widthMm), static_cast<float>(heightMm), side, side, edge, edge);
}

AreaRecord& AreaList::getOrCreateArea(int widthMm, int heightMm) {
  const float width = static_cast<float>(widthMm);
  const float height = static_cast<float>(heightMm);
  // readText does not merge records of equal size; the first one is found here and later ones are
  // reached only by index.
  for (const auto& record : records_) {
    if (record->hasKey(width, height)) return *record;
  }
  return *records_.emplace_back(std::make_unique<AreaRecord>(defaultRecord(widthMm, heightMm)));
}

void AreaList::readText(TextView text) {
  records_.clear();
  for (const Text& piece : TextHelpers::split(text, texts::kAreaRecordSeparator)) {
    if (piece.empty()) continue;
    std::array<Text, kFieldCount> fields;
    const int count = TextHelpers::splitOnChar(piece, texts::kAreaFieldSeparator, fields, false);
    // Seven fields suffice: the sub-areas in the eighth may be missing, the six sizes and the row
    // list may not.
    if (count < kFieldsWithoutSubAreas) continue;
    std::array<float, 6> sizes{};
    bool readable = true;
    for (std::size_t i = 0; i < sizes.size() && readable; ++i) {
      const std::optional<float> value = numbers::parseFloat(fields[i]);
      readable = value.has_value();
      sizes[i] = value.value_or(0.0f);
    }
    if (!readable) continue;
    const TextView subAreaText = count >= kFieldCount ? TextView(fields[7]) : TextView();
    records_.push_back(std::make_unique<AreaRecord>(sizes[0], sizes[1], sizes[2], sizes[3], sizes[4],
                                                    sizes[5], storedRowList(fields[6]), subAreaText));
  }
}

Text AreaList::toText() const {
  Text out;
  for (const auto& record : records_) out.append(record->writeText()).push_back(texts::kAreaRecordSeparator);
  return out;
}

void AreaList::storeRowList(int widthMm, int heightMm, const ElementBuilder& rows) {
  if (widthMm == 0 || heightMm == 0) return;
  Text list;
  for (int i = 0; i < rows.itemCount(); ++i) {
    std::array<Text, 1> value;
    list.append(rows.getItem(i)->getAttributeValues(texts::kAreaRowListAttribute, value))
        .push_back(texts::kAreaRowListTerminator);
  }
  // The lookup creates the record for a size not yet listed; an earlier row list is replaced, even
  // by an empty one.
  getOrCreateArea(widthMm, heightMm).rowList = std::move(list);
}

int pageOrientation(int widthMm, int heightMm) {
  return widthMm > heightMm ? kLandscapeOrientation : kPortraitOrientation;
}

}  // namespace vexnor
