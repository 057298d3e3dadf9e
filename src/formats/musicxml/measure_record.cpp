#include "formats/musicxml/measure_record.h"

#include "foundation/attribute_text.h"
#include "foundation/numbers.h"
#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor {

namespace {

// Rest lengths of the filling, longest first, in 1/512 of a whole note.
constexpr int kQuarter = 128;
constexpr int kSixteenth = 32;
// The shortest value our events take (code 6).
constexpr int kShortestCode = 6;

}  // namespace

int MeasureRecord::measureLength() const {
  const std::size_t slash = timeSignature.find(u'/', 1);
  if (slash == Text::npos) return 0;
  const auto numerator = numbers::parseInt(TextView(timeSignature).substr(0, slash));
  const auto denominator = numbers::parseInt(TextView(timeSignature).substr(slash + 1));
  if (!numerator || !denominator) return 0;
  return AttributeText::measureLength(*numerator, *denominator);
}

bool MeasureRecord::holdsOnlyRests() const {
  const int length = measureLength();
  std::int64_t sum = 0;
  for (const auto& event : events) {
    if (!event->isRest()) return false;
    sum += event->length(length);
  }
  return !(sum > 0 && sum < length);
}

void MeasureRecord::fillWithRests(float size, TextView font) {
  std::int64_t missing = measureLength();
  for (const auto& event : events) missing -= event->length(measureLength());
  const auto addRest = [&](int code, int dots) {
    ImportedEvent::Timing timing;
    timing.valueCode = code;
    timing.dots = dots;
    append(std::make_unique<ImportedEvent>(timing, texts::kRestText, 0, 0, 0, size, font));
  };
  while (missing >= kSixteenth) {
    const int code = missing >= kQuarter ? 0 : (missing >= kQuarter / 2 ? 1 : 2);
    const int value = LayoutNode::baseLength(code);
    if (missing - value == value / 2) {
      addRest(code, 1);
      missing -= value + value / 2;
    } else {
      addRest(code, 0);
      missing -= value;
    }
  }
  // Below a sixteenth, each shorter value that fits closes the gap; a gap
  // below the shortest value cannot be written and stays.
  for (int code = 3; code <= kShortestCode && missing > 0; ++code) {
    const int value = LayoutNode::baseLength(code);
    if (missing >= value) {
      addRest(code, 0);
      missing -= value;
    }
  }
}

ImportedEvent& MeasureRecord::append(std::unique_ptr<ImportedEvent> event) {
  events.push_back(std::move(event));
  return *events.back();
}

}  // namespace vexnor
