#include "layout/line_cache.h"

#include <cstdint>

#include "layout/layout_texts.h"
#include "model/element_ops.h"
#include "model/element_reader.h"

namespace vexnor {
namespace {

// Decimal digits of the id appended in place: the signature is rebuilt on every pass.
void appendDecimal(Text& out, std::int64_t value) {
  char16_t digits[24];
  int n = 0;
  // Negated into the negative range so that the smallest value needs no special case.
  std::int64_t v = value < 0 ? value : -value;
  do {
    digits[n++] = static_cast<char16_t>(u'0' - v % 10);
    v /= 10;
  } while (v != 0);
  if (value < 0) out.push_back(u'-');
  while (n > 0) out.push_back(digits[--n]);
}

}  // namespace

Text LineCache::signatureOf(ElementReader& reader, int first, int last) {
  Text out;
  for (int b = first; b <= last; ++b) {
    const ElementOps* bar = reader.getPart(b);
    if (bar == nullptr) break;
    appendDecimal(out, bar->serial);
    out.push_back(texts::kLineSignatureSeparator);
  }
  return out;
}

bool LineCache::barsUnchanged(ElementReader& reader, const LayoutLine& line) {
  // Compares id by id against the stored text instead of building a new one.
  Text id;
  std::size_t at = 0;
  const Text& stored = line.signature;
  for (int b = line.firstIndex; b <= line.lastIndex; ++b) {
    const ElementOps* bar = reader.getPart(b);
    if (bar == nullptr) break;
    if (bar->relaidOut) return false;
    id.clear();
    appendDecimal(id, bar->serial);
    id.push_back(texts::kLineSignatureSeparator);
    if (stored.compare(at, id.size(), id) != 0) return false;
    at += id.size();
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
