// The page list of the last layout pass: resetting what the view drew, page times and the
// lookups by bar, position and view rectangle.
#include <algorithm>

#include "layout/page_renderer.h"

namespace vexnor {

void PageRenderer::resetPages() {
  shownPages.clear();
  if (spanShapes != nullptr) spanShapes->clear();
  firstDrawnBar = -1;
  lastDrawnBar = -1;
}

void PageRenderer::linkPageTimes() {
  for (std::size_t i = 0; i < pages.size(); ++i) pages[i].startTime = i == 0 ? 0 : pages[i - 1].endTime;
}

LayoutLineList* PageRenderer::getPage(int index) {
  if (index < 0 || index >= getPageCount()) return nullptr;
  return &pages[static_cast<std::size_t>(index)];
}

const LayoutLineList* PageRenderer::getPage(int index) const {
  if (index < 0 || index >= getPageCount()) return nullptr;
  return &pages[static_cast<std::size_t>(index)];
}

int PageRenderer::findPageOfElement(int barIndex) const {
  for (int p = 0; p < getPageCount(); ++p) {
    if (pages[static_cast<std::size_t>(p)].findLine(barIndex) != nullptr) return p;
  }
  return getPageCount();
}

LayoutLine* PageRenderer::findLineOfElement(int barIndex) const {
  for (const LayoutLineList& page : pages) {
    if (LayoutLine* line = page.findLine(barIndex)) return line;
  }
  return nullptr;
}

int PageRenderer::findBlockOfPosition(int pageIndex, std::span<const int> positionLevels) const {
  const LayoutLineList* page = getPage(pageIndex);
  if (page == nullptr || positionLevels.empty()) return -1;
  const LayoutLine* line = page->findLine(positionLevels[0]);
  return line != nullptr ? line->lineKey : -1;
}

int PageRenderer::findPageAtRect(float x1, float y1, float x2, float y2) const {
  for (const int index : shownPages) {
    const LayoutLineList* page = getPage(index);
    if (page == nullptr) continue;
    const BoxValue& box = page->box;
    if (std::max(x1, box.x1) <= std::min(x2, box.x2) && std::max(y1, box.y1) <= std::min(y2, box.y2)) {
      return index;
    }
  }
  return 0;
}

bool PageRenderer::hasShownPage(int pageIndex) const {
  return std::find(shownPages.begin(), shownPages.end(), pageIndex) != shownPages.end();
}

}  // namespace vexnor
