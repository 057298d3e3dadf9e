#include "layout/line_cache.h"

#include <cstdint>

#include "layout/layout_texts.h"
#include "model/element_ops.h"
#include "model/element_reader.h"

namespace vexnor {
namespace {

// A bar id in decimal, followed by the separator, without allocating: the reuse key is
// checked for every line on every pass.
class IdText {
 public:
  explicit IdText(std::int64_t value) {
    char16_t reversed[kMostDigits];
    int n = 0;
    // Negated into the negative range so that the smallest value needs no special case.
    std::int64_t v = value < 0 ? value : -value;
    do {
      reversed[n++] = static_cast<char16_t>(u'0' - v % 10);
      v /= 10;
    } while (v != 0);
    if (value < 0) text_[size_++] = u'-';
    while (n > 0) text_[size_++] = reversed[--n];
    text_[size_++] = texts::kLineSignatureSeparator;
  }
  TextView view() const { return TextView(text_, size_); }

 private:
  static constexpr int kMostDigits = 20;
  char16_t text_[kMostDigits + 2] = {};
  std::size_t size_ = 0;
};

}  // namespace

Text LineCache::signatureOf(ElementReader& reader, int first, int last) {
  Text out;
  for (int b = first; b <= last; ++b) {
    const ElementOps* bar = reader.getPart(b);
    if (bar == nullptr) break;
    out += IdText(bar->serial).view();
  }
  return out;
}

bool LineCache::barsUnchanged(ElementReader& reader, const LayoutLine& line) {
  // Compares id by id against the stored text instead of building a new one.
  std::size_t at = 0;
  const Text& stored = line.signature;
  for (int b = line.firstIndex; b <= line.lastIndex; ++b) {
    const ElementOps* bar = reader.getPart(b);
    if (bar == nullptr) break;
    if (bar->relaidOut) return false;
    const IdText id(bar->serial);
    if (stored.compare(at, id.view().size(), id.view()) != 0) return false;
    at += id.view().size();
  }
  return at == stored.size();
}

void LineCache::clearChangedFlags(ElementReader& reader, int first, int last) {
  for (int b = first; b <= last; ++b) {
    ElementOps* bar = reader.getPart(b);
    if (bar == nullptr) break;
    bar->relaidOut = false;
  }
}

std::shared_ptr<LayoutLine> LineCache::getLine(int lineKey, ElementReader& reader, const Request& request) {
  const auto found = indexByKey_.find(lineKey);
  if (found != indexByKey_.end()) {
    std::shared_ptr<LayoutLine>& cached = lines_[found->second];
    // Exact float equality: a line that moved at all is measured again.
    const bool sameShape = cached->firstIndex == request.first && cached->lastIndex == request.last &&
                           cached->top == request.top && cached->slotCount() == request.rowCount &&
                           cached->outsideKey == request.outsideKey;
    if (sameShape && barsUnchanged(reader, *cached)) {
      cached->dirty = false;
      return cached;
    }
    cached = std::make_shared<LayoutLine>(lineKey);
  } else {
    indexByKey_.emplace(lineKey, lines_.size());
    lines_.push_back(std::make_shared<LayoutLine>(lineKey));
  }
  std::shared_ptr<LayoutLine> line = lines_[indexByKey_.at(lineKey)];
  clearChangedFlags(reader, request.first, request.last);
  // Set here as well as by the measuring, so that the reuse key holds even if the
  // measuring of this line is cut short.
  line->firstIndex = request.first;
  line->lastIndex = request.last;
  line->top = request.top;
  line->signature = signatureOf(reader, request.first, request.last);
  line->outsideKey = Text(request.outsideKey);
  return line;
}

void LineCache::clear() {
  lines_.clear();
  indexByKey_.clear();
}

}  // namespace vexnor
