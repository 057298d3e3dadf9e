// Fixed texts of the registry library, each spelled once. The root names, the
// display branch and the EDID value name belong to the registry store
// (platform/registry/registry_texts.h) and are used from there.
#pragma once

namespace vexnor::texts {

// ---- Keys --------------------------------------------------------------------
inline constexpr char kRegNullParentMessage[] = "registry key: the parent key is missing";
inline constexpr char kRegEmptyPathMessage[] = "registry key: the path is empty";
inline constexpr char kRegCreateFailedMessage[] = "registry key: the key could not be created, status ";
inline constexpr char kRegNullRootMessage[] = "registry key: the root key is missing";
inline constexpr char kRegRemoteRootMessage[] =
    "registry key: only the machine, users and performance roots can be reached on another computer";
inline constexpr char kRegBadStoredKeyMessage[] = "registry key: the stored key is damaged: ";
// The short forms of the seven roots, in root-list order.
inline constexpr const char16_t* kRegRootShortNames[] = {u"HKCR", u"HKCU", u"HKLM", u"HKU",
                                                         u"HKPD", u"HKCC", u"HKDD"};
// The older platform's roads for deleting and copying trees are taken when
// this environment property holds this value (any letter case).
inline constexpr char kRegOlderPlatformProperty[] = "VEXNOR_REGISTRY_PLATFORM";
inline constexpr char kRegOlderPlatformValue[] = "older";
// Part of the name of the new file that a hive save over an existing file
// writes first.
inline constexpr char kRegHiveSaveMarker[] = ".hive-save-";

// ---- Status texts --------------------------------------------------------------
// The text of a status the table below does not hold: this prefix and the
// number.
inline constexpr char16_t kRegUnknownStatusText[] = u"Unknown status ";
struct RegStatusText {
  int status;
  const char16_t* text;
};
inline constexpr RegStatusText kRegStatusTexts[] = {
    {0, u"The operation completed successfully."},
    {2, u"The system cannot find the file specified."},
    {5, u"Access is denied."},
    {6, u"The handle is invalid."},
    {14, u"Not enough memory resources are available to complete this operation."},
    {53, u"The network path was not found."},
    {87, u"The parameter is incorrect."},
    {127, u"The specified procedure could not be found."},
    {161, u"The specified path is invalid."},
    {183, u"Cannot create a file when that file already exists."},
    {234, u"More data is available."},
    {259, u"No more data is available."},
    {1016, u"An I/O operation initiated by the registry failed unrecoverably."},
    {1017,
     u"The system has attempted to load or restore a file into the registry, but the specified file "
     u"is not in a registry file format."},
    {1018, u"Illegal operation attempted on a registry key that has been marked for deletion."},
    {1021, u"Cannot create a stable subkey under a volatile parent key."},
    {1314, u"A required privilege is not held by the client."},
    {1921, u"The name of the file cannot be resolved by the system."},
};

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

// ---- Export -------------------------------------------------------------------
inline constexpr char16_t kRegExportVariantUnicode[] = u"UNICODE";
inline constexpr char16_t kRegExportVariantAnsi[] = u"ANSI";
inline constexpr char16_t kRegExportVariantListing[] = u"TEXT_LISTING";
// The 8-bit form's charset.
inline constexpr char16_t kRegExportAnsiCharset[] = u"ISO-8859-1";
// Failure messages: the variant's name, or the key's text, follows.
inline constexpr char kRegExportNoUnicodeMessage[] = "registry export: this system takes no export form ";
inline constexpr char kRegExportRemoteKeyMessage[] = "registry export: a key of another computer: ";
// The text listing: labels, markers and the hex dump's pieces.
inline constexpr char16_t kRegListKeyName[] = u"Key Name:          ";
inline constexpr char16_t kRegListClassName[] = u"Class Name:        ";
inline constexpr char16_t kRegListLastWriteTime[] = u"Last Write Time:   ";
inline constexpr char16_t kRegListValueNumber[] = u"Value ";
inline constexpr char16_t kRegListValueName[] = u"  Name:            ";
inline constexpr char16_t kRegListValueType[] = u"  Type:            ";
inline constexpr char16_t kRegListUnknownType[] = u"  Type:            unknown 0x";
inline constexpr char16_t kRegListData[] = u"  Data:            ";
inline constexpr char16_t kRegListNoClass[] = u"<NO CLASS>";
inline constexpr char16_t kRegListNoName[] = u"<NO NAME>";
inline constexpr char16_t kRegListNoTime[] = u"<UNKNOWN>";
inline constexpr char16_t kRegListMultiStringIndent[] = u"                   ";
inline constexpr char16_t kRegListNumberPrefix[] = u"0x";
inline constexpr char16_t kRegListOffsetSeparator[] = u"  ";
inline constexpr char16_t kRegListDumpSeparator[] = u" ";
// As wide as the continuation indent, which stands in its place in short rows.
inline constexpr char16_t kRegListMiddleMarker[] = u"- ";
inline constexpr char16_t kRegListNonPrintable[] = u".";

// ---- Change watching ------------------------------------------------------------
inline constexpr char kRegWatchNoListenerMessage[] = "registry watch: no listener is registered";
inline constexpr char kRegListenerFailedMessage[] = "registry watch: a listener failed: ";
inline constexpr char kRegWatcherThreadName[] = "reg-watcher";
inline constexpr char kRegDispatcherThreadName[] = "reg-dispatcher";

// ---- Monitor width -----------------------------------------------------------
// Follows each collected width; never a digit or a minus sign.
inline constexpr char16_t kMonitorWidthSeparator[] = u";";

}  // namespace vexnor::texts
