/*
 * Forwards key queries, the security copy and the user's SID to the process-wide RegistryStore,
 * and does the time and status-text conversions itself. The three queries each ask for the key's
 * info afresh and give no value unless the status is success.
 */
#include "registry/reg_key_native.h"

#include <chrono>

#include "foundation/numbers.h"
#include "platform/registry/registry_store.h"
#include "registry/reg_texts.h"

namespace vexnor {

std::optional<Text> RegKeyNative::queryClassName(RegistryHandle handle) {
  RegistryStore::KeyInfo info = RegistryStore::process()->queryInfoKey(handle);
  if (info.status != regstatus::kSuccess) return std::nullopt;
  // The info object is left non-const so that the class text can be moved out of it.
  return std::move(info.className);
}

std::optional<std::int64_t> RegKeyNative::queryLastWriteMillis1601(RegistryHandle handle) {
  const RegistryStore::KeyInfo info = RegistryStore::process()->queryInfoKey(handle);
  if (info.status != regstatus::kSuccess) return std::nullopt;
  // The store counts from 1970, so a stored 0 becomes 11644473600000.
  return info.lastWriteMillis + kMillisFrom1601To1970;
}

std::optional<std::array<int, 8>> RegKeyNative::queryLastWriteTime(RegistryHandle handle) {
  const RegistryStore::KeyInfo info = RegistryStore::process()->queryInfoKey(handle);
  if (info.status != regstatus::kSuccess) return std::nullopt;
  return calendarFields(info.lastWriteMillis);
}

std::array<int, 8> RegKeyNative::calendarFields(std::int64_t millis1970) {
  using namespace std::chrono;
  const sys_time<milliseconds> time{milliseconds(millis1970)};
  // floor rounds towards the past, which keeps times before 1970 right: -1 gives 1969-12-31,
  // weekday 3, at 23:59:59.999. Truncation would give 1970-01-01 and a negative clock time.
  const sys_days day = floor<days>(time);
  const year_month_day date(day);
  const hh_mm_ss<milliseconds> clock(time - day);
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(weekday(day).c_encoding()),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(clock.hours().count()),
          static_cast<int>(clock.minutes().count()),
          static_cast<int>(clock.seconds().count()),
          static_cast<int>(clock.subseconds().count())};
}

int RegKeyNative::copySecurity(RegistryHandle source, RegistryHandle destination) {
  return RegistryStore::process()->copySecurity(source, destination);
}

Text RegKeyNative::currentUserSid() { return RegistryStore::process()->currentUserSid(); }

Text RegKeyNative::errorText(int status) {
  // The first entry with this status wins; a status not in the table gets the general text with
  // its number appended.
  for (const texts::RegStatusText& entry : texts::kRegStatusTexts)
    if (entry.status == status) return entry.text;
  return texts::kRegUnknownStatusText + numbers::formatInt(status);
}

}  // namespace vexnor
