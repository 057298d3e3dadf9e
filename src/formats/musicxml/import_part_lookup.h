// The foreign score's part list: the part groups with the parts written
// between their start and stop markers, and every part entry's names.
#pragma once

#include <vector>

#include "foundation/text.h"

namespace vexnor {

class ImportPartLookup {
 public:
  struct Group {
    Text name;
    std::vector<Text> partIds;
  };
  struct Entry {
    Text id;
    // The instrument's name when it has one, else the part's name.
    Text name;
    // The display name when there is one, else the abbreviation.
    Text shortName;
  };

  // The group's name with the first-part or last-part marker when the part
  // is the first or the last of a group; the empty text otherwise.
  Text groupPlace(TextView partId) const;
  // The entry of the part; none when the part list does not name it.
  const Entry* find(TextView partId) const;

  std::vector<Group> groups;
  std::vector<Entry> entries;
};

}  // namespace vexnor
