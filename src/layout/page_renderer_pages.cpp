// The page list of the last layout pass: resetting what the view drew, page times and the
// lookups by bar, position and view rectangle.
#include <algorithm>
#include <optional>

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

namespace {

// The last bar of the page's lines of bars; none for a page of header rows only.
std::optional<int> lastBarOf(const LayoutLineList& page) {
  for (auto line = page.lines.rbegin(); line != page.lines.rend(); ++line) {
    if ((*line)->isTextLine == 0) return (*line)->lastIndex;
  }
  return std::nullopt;
}

}  // namespace

int PageRenderer::findPageOfElement(int barIndex) const {
  // The line breaking fills the pages in bar order, so the first page whose bars reach the bar
  // is the one that holds it: found by halving the pages, so that a lookup does not grow with
  // the score. Pages before low all end before the bar.
  int low = 0;
  int high = getPageCount();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    // A page of header rows only ends where the nearest page of bars before it ends.
    std::optional<int> last;
    for (int p = middle; p >= low && !last; --p) last = lastBarOf(pages[static_cast<std::size_t>(p)]);
    if (last && *last >= barIndex) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  if (low < getPageCount() && pages[static_cast<std::size_t>(low)].findLine(barIndex) != nullptr) return low;
  // A bar on no line (or pages out of bar order) is looked for on every page.
  for (int p = 0; p < getPageCount(); ++p) {
    if (pages[static_cast<std::size_t>(p)].findLine(barIndex) != nullptr) return p;
  }
  return getPageCount();
}

LayoutLine* PageRenderer::findLineOfElement(int barIndex) const {
  const LayoutLineList* page = getPage(findPageOfElement(barIndex));
  return page != nullptr ? page->findLine(barIndex) : nullptr;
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
