/*
 * Compares, hashes and prints a timestamp straight from its eight calendar fields, with no
 * conversion to a tick count or another time zone.
 */
#include "registry/reg_last_write_time.h"

#include <cstdint>

#include "foundation/numbers.h"
#include "registry/reg_texts.h"

namespace vexnor {

int RegLastWriteTime::compareTo(const RegLastWriteTime& other) const {
  // Year, month, day, hour, minute, second, millisecond; then day of week.
  for (const int i : {0, 1, 3, 4, 5, 6, 7, 2}) {
    if (fields_[i] != other.fields_[i]) return fields_[i] < other.fields_[i] ? -1 : 1;
  }
  return 0;
}

int RegLastWriteTime::hashCode() const {
  // The sum is unsigned, so overflow wraps instead of being undefined. Order plays no part: equal
  // field arrays hash alike, but so do 3 April and 4 March of one year.
  std::uint32_t sum = 0;
  for (const int field : fields_) sum += static_cast<std::uint32_t>(field);
  return static_cast<std::int32_t>(31u + 31u * sum);
}

Text RegLastWriteTime::toString() const {
  const int hour = getHour();
  // Hour 0 prints as 12, 12 stays 12 and 13 becomes 1.
  const int clockHour = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
  const int minute = getMinute();
  Text out = numbers::formatInt(getMonth()) + texts::kRegDateSeparator + numbers::formatInt(getDay()) +
             texts::kRegDateSeparator + numbers::formatInt(getYear()) + texts::kRegDateTimeSeparator +
             numbers::formatInt(clockHour) + texts::kRegTimeSeparator;
  // Pads to two digits, so five past nine reads 9:05.
  if (minute >= 0 && minute < 10) out += u'0';
  out += numbers::formatInt(minute);
  out += hour < 12 ? texts::kRegMorningMarker : texts::kRegAfternoonMarker;
  return out;
}

}  // namespace vexnor
