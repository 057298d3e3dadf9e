#include "model/element_reader.h"

#include <algorithm>

#include "foundation/text_helpers.h"
#include "model/element_builder.h"
#include "model/element_ops.h"

namespace vexnor {

ElementReader::ElementReader(CommonUtil& state, ElementBuilder& rowList, GraphicsHub& hub)
    : model(state), rows(rowList), graphics(hub) {}

ElementReader::~ElementReader() = default;

ElementOps* ElementReader::getPart(int index) const {
  if (index < 0 || index >= getPartCount()) return nullptr;
  return bars_[static_cast<std::size_t>(index)].get();
}

int ElementReader::insertPart(int position, TextView timeSignatureText) {
  if (position == kAppend) {
    position = getPartCount();
  } else if (position == kFront) {
    position = 0;
  } else {
    position = std::clamp(position, 0, getPartCount());
  }
  auto bar = std::make_unique<ElementOps>(model, graphics, TextHelpers::normalizeFraction(timeSignatureText));
  for (int row = 0; row < rows.itemCount(); ++row) bar->insertRecord(row);
  if (const ElementRecord* first = bar->getRecord(0)) bar->width = first->width;
  bars_.insert(bars_.begin() + position, std::move(bar));
  return position;
}

void ElementReader::removePart(int index) {
  if (getPart(index) == nullptr || getPartCount() < 2) return;
  bars_.erase(bars_.begin() + index);
}

}  // namespace vexnor
