/*
 * Builds a record's slots item by item, ending each item with the separator that undo splits on.
 */
#include "engine/edit_record.h"

#include "engine/engine_texts.h"
#include "foundation/numbers.h"

namespace vexnor {

void EditSlots::addItem(Text& slot, TextView item) { slot.append(item).append(texts::kHistoryItemSeparator); }

void EditSlots::addIndex(Text& slot, int index) { addItem(slot, numbers::formatInt(index)); }

}  // namespace vexnor
