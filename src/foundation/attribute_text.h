// Formats shared by many writers and readers: the attribute text of the
// document XML, the duration arithmetic of bars and notes (durations in 1/512
// of a whole note) and 64-bit time-based ids.
//
// All static; the application state derives from this class so that its
// callers reach these as CommonUtil::formatAttribute and so on.
#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/text.h"

namespace vexnor {

class AttributeText {
 public:
  // ---- Attribute text ----
  // " name=\"value\"". In the encoded mode (texts::kAttributeModeEncoded) a
  // non-empty value is stored in the Base64 form that the program's level
  // selects; in any other mode, and at level 10 and below, it is written with
  // its XML characters escaped (escapeValue).
  static Text formatAttribute(TextView name, TextView value, TextView mode);
  // The same at a given level; the document reader undoes the form by the
  // level of the document's version.
  static Text formatAttribute(TextView name, TextView value, TextView mode, int level);
  // formatAttribute appended to out, at the program's level or a given one.
  static void appendAttribute(Text& out, TextView name, TextView value, TextView mode);
  static void appendAttribute(Text& out, TextView name, TextView value, TextView mode, int level);
  // Only the value as appendAttribute stores it at the program's level, encoded or not.
  static void appendValue(Text& out, TextView value, bool encoded);

  // A version number text times 10, in single precision, truncated ("1.3" is
  // 13); an unreadable text gives 0.
  static int versionLevel(TextView version);
  static int programLevel();  // of texts::kProgramVersion

  // &, <, > and " as entity references, so that no value can end its
  // attribute or open markup. unescapeValue reads the five XML entities back
  // in one pass (so "&amp;lt;" gives "&lt;"); any other '&' stays as it is.
  static Text escapeValue(TextView value);
  static Text unescapeValue(TextView value);

  // ---- Durations ----
  // Length of a bar of numerator/denominator: numerator x (512 / denominator),
  // the division truncating; 0 when either is 0.
  static int measureLength(int numerator, int denominator);
  // 6 below 4, one less for each power of two reached up to 1024..2047 (-3);
  // 0 from 2048 on.
  static int durationLevel(int duration);

  // ---- Time-based ids ----
  // The clock plus 100 x the run counter, rounded down to a multiple of 100,
  // plus the two-digit code of the kind text (nothing for an unknown kind).
  // Ids are strictly increasing in the order they are made, across threads
  // and even when the clock steps back.
  static std::int64_t newTimeId(TextView kind);
  // The row kind for ids ending in 01, 11, ..., 91; the document kind for 13;
  // else empty.
  static Text idKind(std::int64_t id);
  static std::int64_t currentTimeMillis();
  // Increments the run counter shared by every id maker and returns its new
  // value.
  static std::int64_t nextIdCounter();

 private:
  static std::atomic<std::int64_t> idCounter;
  static std::atomic<std::int64_t> lastIdBase;
};

}  // namespace vexnor
