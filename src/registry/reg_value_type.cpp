/*
 * Defines the type constants and the ways to reach them: as a list, by name and by code. The name
 * lookup scans the list, so it finds just what the list holds, while the code lookup indexes a
 * table of its own. A new constant therefore needs its place in both, except that constants with a
 * shared code have one table entry between them.
 */
#include "registry/reg_value_type.h"

namespace vexnor {

// Constant-initialized, so usable from any other static's set-up.
constinit const RegValueType RegValueType::NONE{0, 0, u"NONE"};
constinit const RegValueType RegValueType::SZ{1, 1, u"SZ"};
constinit const RegValueType RegValueType::EXPAND_SZ{2, 2, u"EXPAND_SZ"};
constinit const RegValueType RegValueType::BINARY{3, 3, u"BINARY"};
constinit const RegValueType RegValueType::DWORD{4, 4, u"DWORD"};
// From here on the ordinal runs ahead of the code: this one is ordinal 5 with code 4, and
// DWORD_BIG_ENDIAN is 6 with code 5. Neither number can stand in for the other.
constinit const RegValueType RegValueType::DWORD_LITTLE_ENDIAN{5, 4, u"DWORD_LITTLE_ENDIAN"};
constinit const RegValueType RegValueType::DWORD_BIG_ENDIAN{6, 5, u"DWORD_BIG_ENDIAN"};
constinit const RegValueType RegValueType::LINK{7, 6, u"LINK"};
constinit const RegValueType RegValueType::MULTI_SZ{8, 7, u"MULTI_SZ"};
constinit const RegValueType RegValueType::RESOURCE_LIST{9, 8, u"RESOURCE_LIST"};
constinit const RegValueType RegValueType::FULL_RESOURCE_DESCRIPTOR{10, 9, u"FULL_RESOURCE_DESCRIPTOR"};
constinit const RegValueType RegValueType::RESOURCE_REQUIREMENTS_LIST{11, 10, u"RESOURCE_REQUIREMENTS_LIST"};
constinit const RegValueType RegValueType::QWORD{12, 11, u"QWORD"};
constinit const RegValueType RegValueType::QWORD_LITTLE_ENDIAN{13, 11, u"QWORD_LITTLE_ENDIAN"};

std::vector<const RegValueType*> RegValueType::values() {
  return {&NONE,
          &SZ,
          &EXPAND_SZ,
          &BINARY,
          &DWORD,
          &DWORD_LITTLE_ENDIAN,
          &DWORD_BIG_ENDIAN,
          &LINK,
          &MULTI_SZ,
          &RESOURCE_LIST,
          &FULL_RESOURCE_DESCRIPTOR,
          &RESOURCE_REQUIREMENTS_LIST,
          &QWORD,
          &QWORD_LITTLE_ENDIAN};
}

const RegValueType* RegValueType::valueOf(TextView name) {
  for (const RegValueType* type : values())
    if (type->name() == name) return type;
  return nullptr;
}

const RegValueType* RegValueType::fromCode(int code) {
  // The position is the code, so the order follows the codes and not the ordinals. The two
  // LITTLE_ENDIAN constants are left out because each would push the entries after it one place
  // too far.
  static const RegValueType* const byCode[] = {&NONE,
                                               &SZ,
                                               &EXPAND_SZ,
                                               &BINARY,
                                               &DWORD,
                                               &DWORD_BIG_ENDIAN,
                                               &LINK,
                                               &MULTI_SZ,
                                               &RESOURCE_LIST,
                                               &FULL_RESOURCE_DESCRIPTOR,
                                               &RESOURCE_REQUIREMENTS_LIST,
                                               &QWORD};
  // The bound is the last index of this table and has to grow with it: 11 gives QWORD, 12 and -1
  // give null.
  if (code < 0 || code > 11) return nullptr;
  return byCode[code];
}

}  // namespace vexnor
