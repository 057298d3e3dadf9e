// Numbers of the in-process registry: status codes, predefined root handles,
// option, access and notification bits and the value type codes the store
// itself looks at. They are the registry API's own numbers, so the layer above
// hands them through unchanged.
#pragma once

#include <cstdint>

namespace vexnor {

using RegistryHandle = std::int64_t;

namespace regstatus {
inline constexpr int kSuccess = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kOutOfMemory = 14;
inline constexpr int kBadNetPath = 53;
inline constexpr int kInvalidParameter = 87;
inline constexpr int kProcNotFound = 127;
inline constexpr int kBadPathName = 161;
inline constexpr int kAlreadyExists = 183;
inline constexpr int kNoMoreItems = 259;
inline constexpr int kRegistryIoFailed = 1016;
inline constexpr int kNotRegistryFile = 1017;
inline constexpr int kKeyDeleted = 1018;
inline constexpr int kChildMustBeVolatile = 1021;
inline constexpr int kPrivilegeNotHeld = 1314;
inline constexpr int kCantResolveFilename = 1921;
}  // namespace regstatus

// Results of waiting on an event.
namespace regwait {
inline constexpr int kSignalled = 0;
inline constexpr int kTimeout = 258;
inline constexpr int kFailed = -1;  // 0xFFFFFFFF as a 32-bit int
}  // namespace regwait

// The predefined roots, sign-extended from 32 bits.
namespace regroot {
inline constexpr RegistryHandle kClassesRoot = static_cast<std::int32_t>(0x80000000u);
inline constexpr RegistryHandle kCurrentUser = static_cast<std::int32_t>(0x80000001u);
inline constexpr RegistryHandle kLocalMachine = static_cast<std::int32_t>(0x80000002u);
inline constexpr RegistryHandle kUsers = static_cast<std::int32_t>(0x80000003u);
inline constexpr RegistryHandle kPerformanceData = static_cast<std::int32_t>(0x80000004u);
inline constexpr RegistryHandle kCurrentConfig = static_cast<std::int32_t>(0x80000005u);
inline constexpr RegistryHandle kDynData = static_cast<std::int32_t>(0x80000006u);

constexpr bool isPredefined(RegistryHandle h) { return h >= kClassesRoot && h <= kDynData; }
}  // namespace regroot

// Options of a key creation.
namespace regoption {
inline constexpr std::uint32_t kVolatile = 1;
inline constexpr std::uint32_t kCreateLink = 2;
inline constexpr std::uint32_t kOpenLink = 8;
}  // namespace regoption

// Access rights a handle is checked for.
namespace regaccess {
inline constexpr std::uint32_t kQueryValue = 0x1;
inline constexpr std::uint32_t kSetValue = 0x2;
inline constexpr std::uint32_t kCreateSubKey = 0x4;
inline constexpr std::uint32_t kEnumerateSubKeys = 0x8;
inline constexpr std::uint32_t kNotify = 0x10;
inline constexpr std::uint32_t kCreateLink = 0x20;
inline constexpr std::uint32_t kDelete = 0x10000;
inline constexpr std::uint32_t kRead = 0x20019;
inline constexpr std::uint32_t kWrite = 0x20006;
inline constexpr std::uint32_t kAllAccess = 0xF003F;
inline constexpr std::uint32_t kMaximumAllowed = 0x02000000;
inline constexpr std::uint32_t kGenericAll = 0x10000000;
inline constexpr std::uint32_t kGenericWrite = 0x40000000;
inline constexpr std::uint32_t kGenericRead = 0x80000000;
}  // namespace regaccess

// What a change notification waits for.
namespace regnotify {
inline constexpr std::uint32_t kName = 1;
inline constexpr std::uint32_t kAttributes = 2;
inline constexpr std::uint32_t kLastSet = 4;
inline constexpr std::uint32_t kSecurity = 8;
}  // namespace regnotify

// Creation dispositions.
namespace regdisposition {
inline constexpr int kCreatedNew = 1;
inline constexpr int kOpenedExisting = 2;
}  // namespace regdisposition

// Value type codes the store treats specially.
namespace regtype {
inline constexpr std::uint32_t kNone = 0;
inline constexpr std::uint32_t kString = 1;
inline constexpr std::uint32_t kExpandString = 2;
inline constexpr std::uint32_t kBinary = 3;
inline constexpr std::uint32_t kDword = 4;
inline constexpr std::uint32_t kDwordBigEndian = 5;
inline constexpr std::uint32_t kLink = 6;
inline constexpr std::uint32_t kMultiString = 7;
inline constexpr std::uint32_t kQword = 11;
}  // namespace regtype

// Flags of a hive save and restore.
namespace reghive {
inline constexpr std::uint32_t kWholeHiveVolatile = 1;
inline constexpr std::uint32_t kForceRestore = 8;
}  // namespace reghive

// Limits the registry API sets.
namespace reglimit {
inline constexpr int kMaxPathComponents = 32;
inline constexpr int kMaxKeyNameLength = 255;
inline constexpr int kMaxValueNameLength = 16383;
inline constexpr int kMaxKeyDepth = 512;
inline constexpr int kMaxLinkHops = 16;
}  // namespace reglimit

}  // namespace vexnor
