// Fixed texts of the registry library, each spelled once. The root names, the
// display branch and the EDID value name belong to the registry store
// (platform/registry/registry_texts.h) and are used from there.
#pragma once

namespace vexnor::texts {

// ---- Keys --------------------------------------------------------------------
inline constexpr char kRegNullParentMessage[] = "registry key: the parent key is missing";
inline constexpr char kRegEmptyPathMessage[] = "registry key: the path is empty";
inline constexpr char kRegCreateFailedMessage[] = "registry key: the key could not be created, status ";

// ---- Values ------------------------------------------------------------------
// Value text: prefix, name, type text, then the joining text and the data.
inline constexpr char16_t kRegValueTextPrefix[] = u"Value ";
inline constexpr char16_t kRegValueTextType[] = u" of type ";
inline constexpr char16_t kRegValueTextJoin[] = u": ";
inline constexpr char16_t kRegValueTextNull[] = u"null";
inline constexpr char16_t kRegBytesOpen[] = u"[";
inline constexpr char16_t kRegBytesSeparator[] = u", ";
inline constexpr char16_t kRegBytesClose[] = u"]";
inline constexpr char16_t kRegValueListOpen[] = u"[";
inline constexpr char16_t kRegValueListSeparator[] = u", ";
inline constexpr char16_t kRegValueListClose[] = u"]";
// Failure messages: the value's name comes before the first two.
inline constexpr char kRegWrongTypeMessage[] = ": the value's type does not fit this operation";
inline constexpr char kRegStoredTypeMessage[] = ": the stored type does not fit this value";
inline constexpr char kRegWrongSizeMessage[] = "registry value: the stored data has the wrong size";

// ---- Last-write time and int pair ---------------------------------------------
inline constexpr char16_t kRegDateSeparator[] = u"/";
inline constexpr char16_t kRegDateTimeSeparator[] = u" ";
inline constexpr char16_t kRegTimeSeparator[] = u":";
inline constexpr char16_t kRegMorningMarker[] = u" AM";
inline constexpr char16_t kRegAfternoonMarker[] = u" PM";
inline constexpr char16_t kRegPairOpen[] = u"(";
inline constexpr char16_t kRegPairSeparator[] = u", ";
inline constexpr char16_t kRegPairClose[] = u")";

// ---- Handle reaper -----------------------------------------------------------
// The mode property is an environment variable; its one special value selects
// mode 0.
inline constexpr char kRegReaperModeProperty[] = "VEXNOR_REGISTRY_REAPER_MODE";
inline constexpr char kRegReaperModeZeroValue[] = "0";
inline constexpr char kRegReaperModeZeroMessage[] = "Registry handle reaper: mode 0";
inline constexpr char kRegReaperModeOneMessage[] = "Registry handle reaper: mode 1";
inline constexpr char kRegReaperThreadName[] = "reg-reaper";
inline constexpr char kRegReaperActionFailed[] = "registry handle reaper: a release failed: ";
inline constexpr char kRegReaperDeferredFailed[] = "registry handle reaper: a deferred release failed";

// ---- Monitor width -----------------------------------------------------------
// Follows each collected width; never a digit or a minus sign.
inline constexpr char16_t kMonitorWidthSeparator[] = u";";

}  // namespace vexnor::texts
