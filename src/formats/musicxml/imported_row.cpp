#include "formats/musicxml/imported_row.h"

#include "foundation/attribute_text.h"
#include "foundation/foundation_texts.h"
#include "model/item_record.h"

namespace vexnor {

ImportedRow::ImportedRow(int kind, TextView partId, TextView font, float size)
    : id(AttributeText::newTimeId(texts::kIdKindRow)), kind(kind), partId(partId), font(font), size(size) {}

Text ImportedRow::toText() const {
  ItemRecord row;
  row.name = displayName;
  // The layout writes a name marked so into the row's first cell and shows it.
  row.syncName = showsName && !displayName.empty() ? 1 : 0;
  row.kind = kind;
  row.type = rowType;
  row.id = id;
  row.groupId = groupId;
  row.fontSpec = font;
  row.fontSize = size;
  return row.toAttributeText();
}

}  // namespace vexnor
