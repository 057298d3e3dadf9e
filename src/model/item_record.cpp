#include "model/item_record.h"

#include "foundation/common_util.h"
#include "model/model_texts.h"

namespace vexnor {

ItemRecord::ItemRecord() : program(texts::kRowDefaultProgram) {}

bool ItemRecord::isTypeInMinus3To0() const { return type >= -3 && type <= 0; }

bool ItemRecord::isNegativeType(int rowType) { return rowType >= -3 && rowType <= -1; }

bool ItemRecord::hasNegativeType() const { return isNegativeType(type); }

bool ItemRecord::isTablatureType(int rowType) { return rowType == -2 || rowType == -1; }

bool ItemRecord::isTypeOneOrThree(int rowType) { return rowType == 1 || rowType == 3; }

bool ItemRecord::isGroupMember(std::int64_t headId) const {
  return groupId == headId && isTypeOneOrThree(type);
}

bool ItemRecord::isShownFor(bool flag) const {
  if (!flag || !isTypeInMinus3To0() || sequence < 0) return true;
  const int current = appState != nullptr ? appState->currentSubRow.load() : 0;
  return sequence == current;
}

std::int64_t ItemRecord::getGroupId() const { return groupId > 0 ? groupId : id; }

bool ItemRecord::isSpecialName(TextView rowName) {
  for (const char16_t* marker : texts::kRowSpecialNameMarkers) {
    if (rowName.find(marker) != TextView::npos) return true;
  }
  return false;
}

}  // namespace vexnor
