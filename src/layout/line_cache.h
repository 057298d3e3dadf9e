// Lines of bars kept from one layout pass to the next, so that a line whose bars did not
// change is not measured again. A cached line is handed out again only when its reuse key
// matches: line number, first and last bar, exact top, row count, the bar ids in order, no
// bar marked as changed, and what its measuring took from outside its bars (the spans
// carried in from the line before, the selected row). Changes the key cannot see (document
// settings, a row's properties, the paper) empty the cache. Engine thread only.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/text.h"
#include "layout/layout_line.h"

namespace vexnor {

class ElementReader;

class LineCache {
 public:
  // What a line is asked for besides its number.
  struct Request {
    int first = 0;
    int last = -1;
    float top = 0.0f;
    int rowCount = 0;
    // Built by the renderer from the line before and the selection.
    TextView outsideKey;
  };

  // The cached line of the number when its reuse key matches (not dirty), else a new dirty
  // line in its place (or appended). Either way the bars' changed flags are cleared.
  std::shared_ptr<LayoutLine> getLine(int lineKey, ElementReader& reader, const Request& request);
  // Forgets every line: the next pass measures them all.
  void clear();
  const std::vector<std::shared_ptr<LayoutLine>>& cachedLines() const { return lines_; }

  // The bar ids of first..last, each followed by the separator.
  static Text signatureOf(ElementReader& reader, int first, int last);

 private:
  // False as soon as a bar is marked changed or its id differs from the signature.
  static bool barsUnchanged(ElementReader& reader, const LayoutLine& line);
  static void clearChangedFlags(ElementReader& reader, int first, int last);

  // In the order they were first cached; at most one per line number.
  std::vector<std::shared_ptr<LayoutLine>> lines_;
  std::unordered_map<int, std::size_t> indexByKey_;
};

}  // namespace vexnor
