/*
 * Picks the margins that apply to a page and edits the sub-areas that override them. findSubArea
 * scans the sub-areas, asks rangeHolds about names with a hyphen, and converts the chosen margins
 * from millimetres on the way out. Stored values stay in millimetres, and setSubArea matches by
 * name, so it updates an existing sub-area rather than adding a second one.
 */
#include "layout/area_record.h"

#include <optional>

#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "layout/layout_texts.h"

namespace vexnor {
namespace {

// A range bound: the integer, or -1 for a missing or non-integer piece.
int boundOf(TextView piece) { return TextHelpers::integerValue(piece).value_or(-1); }

// 20 mm at 96 units per inch gives about 75.6; the result is not rounded.
float toUnits(float mm, int unitsPerInch) { return mm / 25.4f * static_cast<float>(unitsPerInch); }

}  // namespace

AreaRecord::AreaRecord(float widthMm, float heightMm, float leftMm, float rightMm, float topMm,
                       float bottomMm)
    : width(widthMm), height(heightMm), left(leftMm), top(topMm), right(rightMm), bottom(bottomMm) {}

bool AreaRecord::rangeHolds(TextView name, int pageNumber) {
  const std::size_t at = name.find(texts::kPageRangeSeparator);
  if (at == TextView::npos) return false;
  // A missing lower bound becomes -1, so "-4" covers page 3; a missing upper bound also becomes
  // -1, so "4-" holds no page from 1 on.
  const int lower = boundOf(name.substr(0, at));
  const TextView rest = name.substr(at + 1);
  const int upper = boundOf(rest.substr(0, rest.find(texts::kPageRangeSeparator)));
  return lower <= pageNumber && pageNumber <= upper;
}

AreaRecord::Margins AreaRecord::findSubArea(int pageNumber, int unitsPerInch) const {
  const TextView parityName =
      pageNumber % 2 == 0 ? TextView(texts::kEvenPagesName) : TextView(texts::kOddPagesName);
  const Text pageName = numbers::formatInt(pageNumber);
  const SubArea* exact = nullptr;
  const SubArea* range = nullptr;
  const SubArea* parity = nullptr;
  for (const SubArea& area : subAreas) {
    // Parity and range matches are overwritten by later ones, so the scan must go on; only an
    // exact name may end it, as nothing outranks it.
    if (area.name == parityName) parity = &area;
    if (area.name.find(u'-') != Text::npos && rangeHolds(area.name, pageNumber)) range = &area;
    if (area.name == pageName) {
      exact = &area;
      break;
    }
  }
  const SubArea* chosen = exact != nullptr ? exact : range != nullptr ? range : parity;
  if (chosen == nullptr) {
    return {toUnits(left, unitsPerInch), toUnits(right, unitsPerInch), toUnits(top, unitsPerInch),
            toUnits(bottom, unitsPerInch)};
  }
  return {toUnits(chosen->left, unitsPerInch), toUnits(chosen->right, unitsPerInch),
          toUnits(chosen->top, unitsPerInch), toUnits(chosen->bottom, unitsPerInch)};
}

bool AreaRecord::setSubArea(TextView name, float leftMm, float rightMm, float topMm, float bottomMm) {
  if (name.empty()) return false;
  SubArea* area = nullptr;
  for (SubArea& candidate : subAreas) {
    if (candidate.name == name) {
      area = &candidate;
      break;
    }
  }
  const bool created = area == nullptr;
  // Appending may move the sub-areas, so pointers and references to them taken earlier must not be
  // used afterwards.
  if (created) area = &subAreas.emplace_back();
  area->name = Text(name);
  // Negative values (and NaN) keep the margin.
  if (leftMm >= 0.0f) area->left = leftMm;
  if (rightMm >= 0.0f) area->right = rightMm;
  if (topMm >= 0.0f) area->top = topMm;
  if (bottomMm >= 0.0f) area->bottom = bottomMm;
  return created;
}

}  // namespace vexnor
