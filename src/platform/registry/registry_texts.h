// Fixed texts of the in-process registry, each spelled once: root names, the
// kernel namespace that link targets use, the keys made at start, the export
// text form that the store file and hive files are written in, and the
// display import.
#pragma once

namespace vexnor::texts {

// ---- Roots and the kernel namespace ----------------------------------------
inline constexpr char16_t kRootClassesRoot[] = u"HKEY_CLASSES_ROOT";
inline constexpr char16_t kRootCurrentUser[] = u"HKEY_CURRENT_USER";
inline constexpr char16_t kRootLocalMachine[] = u"HKEY_LOCAL_MACHINE";
inline constexpr char16_t kRootUsers[] = u"HKEY_USERS";
inline constexpr char16_t kRootPerformanceData[] = u"HKEY_PERFORMANCE_DATA";
inline constexpr char16_t kRootCurrentConfig[] = u"HKEY_CURRENT_CONFIG";
inline constexpr char16_t kRootDynData[] = u"HKEY_DYN_DATA";

// A link target is a path in the kernel's namespace: the prefix, then the
// machine or user part, then the path below that root.
inline constexpr char16_t kKernelRegistryPrefix[] = u"\\REGISTRY";
inline constexpr char16_t kKernelMachinePart[] = u"\\MACHINE";
inline constexpr char16_t kKernelUserPart[] = u"\\USER";
// The value that holds a link's target.
inline constexpr char16_t kLinkValueName[] = u"SymbolicLinkValue";

// ---- Keys made at start ----------------------------------------------------
inline constexpr char16_t kClassesPath[] = u"SOFTWARE\\Classes";
inline constexpr char16_t kCurrentConfigPath[] = u"SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current";
inline constexpr char16_t kDefaultUserKey[] = u".DEFAULT";
// The user identifier: this prefix and the process's user id.
inline constexpr char16_t kUserSidPrefix[] = u"S-1-5-21-0-0-0-";

// ---- Privileges ------------------------------------------------------------
inline constexpr char16_t kBackupPrivilege[] = u"SeBackupPrivilege";
inline constexpr char16_t kRestorePrivilege[] = u"SeRestorePrivilege";
inline constexpr char16_t kPrivilegePrefix[] = u"Se";
inline constexpr char16_t kPrivilegeSuffix[] = u"Privilege";

// ---- Registry export text (store file and hive files) ---------------------
inline constexpr char16_t kRegUnicodeHeader[] = u"Windows Registry Editor Version 5.00";
inline constexpr char16_t kRegAnsiHeader[] = u"REGEDIT4";
inline constexpr char16_t kRegDefaultValueMarker[] = u"@=";
inline constexpr char16_t kRegNameCloser[] = u"=";
inline constexpr char16_t kRegContinuationIndent[] = u"  ";
inline constexpr char16_t kRegListSeparator[] = u",";
inline constexpr char16_t kRegDwordPrefix[] = u"dword:";
inline constexpr char16_t kRegBinaryPrefix[] = u"hex:";
inline constexpr char16_t kRegTypedPrefixOpen[] = u"hex(";
inline constexpr char16_t kRegTypedPrefixClose[] = u"):";
inline constexpr char16_t kRegCommentStart = u';';
// Key details the export form has no place for ride in comment lines that
// other readers skip: a marker, a detail name, '=' and its data.
inline constexpr char16_t kRegDetailMarker[] = u";@";
inline constexpr char16_t kRegDetailClass[] = u"class";
inline constexpr char16_t kRegDetailTime[] = u"time";
inline constexpr char16_t kRegDetailLink[] = u"link";
inline constexpr char16_t kRegDetailSecurity[] = u"security";
// A value name that cannot stand on one line: its UTF-16 bytes in hex, for the
// value line that follows.
inline constexpr char16_t kRegDetailValueName[] = u"name";

// ---- Files -----------------------------------------------------------------
inline constexpr char kStoreLockSuffix[] = ".lock";
inline constexpr char kUnreadableCopySuffix[] = ".unreadable";
// A hive file of the registry's own binary form starts with these bytes.
inline constexpr char kBinaryHiveMagic[] = "regf";

// ---- Display import --------------------------------------------------------
inline constexpr char kSysfsRoot[] = "/sys";
inline constexpr char kDrmClassFolder[] = "class/drm";
inline constexpr char kDrmEdidFile[] = "edid";
inline constexpr char kDrmStatusFile[] = "status";
inline constexpr char kDrmConnected[] = "connected";
inline constexpr char16_t kDisplayEnumPath[] = u"SYSTEM\\CurrentControlSet\\Enum\\DISPLAY";
inline constexpr char16_t kDeviceParametersKey[] = u"Device Parameters";
inline constexpr char16_t kEdidValueName[] = u"EDID";
inline constexpr char16_t kUnknownDisplayId[] = u"UNKNOWN";

}  // namespace vexnor::texts
