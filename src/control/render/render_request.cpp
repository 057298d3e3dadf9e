#include "control/render/render_request.h"

#include "control/render/render_texts.h"
#include "foundation/text_helpers.h"

namespace vexnor {

bool RenderRequest::isSignal() const { return text.find(texts::kRenderSignalMarker) != Text::npos; }

std::vector<PanelItem> RenderRequest::buttons() const {
  std::vector<PanelItem> items;
  const std::size_t separator = itemText.find(texts::kRenderItemEntrySeparator);
  if (separator == Text::npos || separator == 0) return items;
  for (const Text& entry : TextHelpers::split(itemText, texts::kRenderItemEntrySeparator)) {
    if (entry.empty()) continue;
    const std::vector<Text> fields = TextHelpers::split(entry, texts::kRenderItemFieldSeparator);
    // An entry without a label is no button.
    if (fields.size() < 2) continue;
    PanelItem& item = items.emplace_back();
    item.name = fields[0];
    item.text = fields[1];
    // The overlay sizes its labels itself, apart from the panel's shared label height.
    item.ownHeight = true;
  }
  return items;
}

}  // namespace vexnor
