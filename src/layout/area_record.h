// The page margins of one paper size, in millimetres, and the sub-areas that override them
// for one page, a range of pages, or every even or odd page. The page layout asks it for
// the margins of each page it begins. Margins are given and returned in the order left,
// right, top, bottom; the record keeps them as left, top, right, bottom.
#pragma once

#include <array>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

class AreaRecord {
 public:
  struct SubArea {
    float left = 20.0f;
    float top = 20.0f;
    float right = 20.0f;
    float bottom = 20.0f;
    // A page number, a range "2-4", or the even-pages or odd-pages name.
    Text name;
  };
  // left, right, top, bottom.
  using Margins = std::array<float, 4>;

  AreaRecord(float widthMm, float heightMm, float leftMm, float rightMm, float topMm, float bottomMm);

  bool hasKey(float widthMm, float heightMm) const { return width == widthMm && height == heightMm; }
  // The margins of the 1-based page in units of unitsPerInch: an exact page name first,
  // else the last range that holds the page, else the last sub-area of its parity, else
  // the record's own margins.
  Margins findSubArea(int pageNumber, int unitsPerInch) const;
  // Sets the sub-area of the name, appending it (margins 20.0) when new; a negative value
  // keeps that margin. True when a sub-area was appended; false for an empty name.
  bool setSubArea(TextView name, float leftMm, float rightMm, float topMm, float bottomMm);

  float width;
  std::vector<SubArea> subAreas;
  float height;
  float left;
  float top;
  float right;
  float bottom;
  // The document's rows at the last save with this paper; kept and written, not read here.
  Text rowList;

 private:
  static bool rangeHolds(TextView name, int pageNumber);
};

}  // namespace vexnor
