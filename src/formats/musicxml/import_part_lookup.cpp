/*
 * Looks a part id up by walking the group and entry lists in order, so the first match wins.
 */
#include "formats/musicxml/import_part_lookup.h"

#include "formats/musicxml/score_xml_texts.h"

namespace vexnor {

Text ImportPartLookup::groupPlace(TextView partId) const {
  for (const Group& group : groups) {
    if (group.partIds.empty()) continue;
    // Tested before the back, so a group of one part yields the first-part marker alone.
    if (group.partIds.front() == partId) return group.name + score_xml_texts::kGroupFirstMarker;
    if (group.partIds.back() == partId) return group.name + score_xml_texts::kGroupLastMarker;
  }
  return Text();
}

const ImportPartLookup::Entry* ImportPartLookup::find(TextView partId) const {
  for (const Entry& entry : entries) {
    if (entry.id == partId) return &entry;
  }
  return nullptr;
}

}  // namespace vexnor
