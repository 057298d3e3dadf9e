// When a key was last written, as calendar fields in the platform's
// system-time order: year, month (1-12), day of week (0 = Sunday), day
// (1-31), hour, minute, second, millisecond.
#pragma once

#include <array>

#include "foundation/text.h"

namespace vexnor {

class RegLastWriteTime {
 public:
  explicit RegLastWriteTime(const std::array<int, 8>& fields) : fields_(fields) {}

  int getYear() const { return fields_[0]; }
  int getMonth() const { return fields_[1]; }
  int getDayOfWeek() const { return fields_[2]; }
  int getDay() const { return fields_[3]; }
  int getHour() const { return fields_[4]; }
  int getMinute() const { return fields_[5]; }
  int getSecond() const { return fields_[6]; }
  int getMilliseconds() const { return fields_[7]; }

  // Chronological: the date and the time decide, the day of week only breaks
  // ties between inconsistent records. -1, 0 or 1.
  int compareTo(const RegLastWriteTime& other) const;
  bool equals(const RegLastWriteTime& other) const { return fields_ == other.fields_; }
  int hashCode() const;
  // Month/day/year h:mm on a 12-hour clock with its marker.
  Text toString() const;

 private:
  std::array<int, 8> fields_;
};

}  // namespace vexnor
