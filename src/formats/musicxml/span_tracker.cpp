/*
 * Pairs span starts with ends in one list, kept in opening order, and turns the finished pairs
 * into event parts. The list holds bare event pointers, so the events must outlive the resolve
 * call.
 */
#include "formats/musicxml/span_tracker.h"

#include <algorithm>

#include "formats/musicxml/imported_event.h"

namespace vexnor {

void SpanTracker::open(int kind, int sign, ImportedEvent* start, TextView text) {
  spans_.push_back(Span{start, nullptr, kind, sign, Text(text)});
}

void SpanTracker::close(int kind, ImportedEvent* end) {
  // Newest first: with A, then B open in one kind, the first close ends B and the next ends A.
  for (auto it = spans_.rbegin(); it != spans_.rend(); ++it) {
    if (it->kind == kind && it->end == nullptr) {
      it->end = end;
      return;
    }
  }
}

void SpanTracker::resolve(int keyOffset, float size, TextView font) {
  std::vector<Span> kept;
  for (const Span& span : spans_) {
    if (span.start == nullptr || span.end == nullptr || span.start == span.end) continue;
    // Sign and text are not compared: of equal spans, the one opened first supplies both.
    const bool repeated = std::any_of(kept.begin(), kept.end(), [&span](const Span& other) {
      return other.start == span.start && other.end == span.end && other.kind == span.kind;
    });
    if (repeated) continue;
    kept.push_back(span);
    span.start->addPart(span.kind, span.text, 0, span.sign, keyOffset, size, font);
    span.end->addPart(-span.kind, span.text, 0, span.sign, keyOffset, size, font);
  }
  spans_.clear();
}

}  // namespace vexnor
