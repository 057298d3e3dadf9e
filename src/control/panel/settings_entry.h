// One movable box of the settings layer: a grid of items read from its definition file,
// grouped into pages, laid out in rows of a fixed number of columns and framed. The layer
// makes the boxes and the window paints them; the controller's threads set item states, so
// one lock guards each box.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "control/panel/panel_item.h"
#include "control/panel/style_table.h"
#include "foundation/text.h"
#include "foundation/text_stack.h"
#include "model/box_value.h"

namespace vexnor {

class CommonUtil;
class GraphicsHub;

class SettingsEntry {
 public:
  static constexpr int kDefaultColumns = 6;
  static constexpr int kDefaultWidthMm = 60;

  // Reads the box style table and the definition file of definitionName; the box shows the
  // page `name` first.
  SettingsEntry(TextView definitionName, TextView name, CommonUtil& state, int alignX, int alignY,
                bool visible);
  SettingsEntry(const SettingsEntry&) = delete;
  SettingsEntry& operator=(const SettingsEntry&) = delete;

  Text getName() const;
  Text getDefinitionName() const;
  // Shows that page (recorded in the page history); returns the page shown.
  Text setPage(TextView page);
  // Draws the items of the current page (or the default page) at the painter's position;
  // returns the height used plus a tenth of a row, 0 when nothing is shown.
  float drawItems(GraphicsHub& hub, float x, float y);
  // The item command of the first drawn item under the point (edges included); its index in
  // index[0], -1 and the empty text when none.
  Text itemAt(float x, float y, std::span<int> index) const;
  std::optional<PanelItem> findItem(TextView name) const;
  void clearItemsByPrefix(TextView prefix);
  void setItemState(TextView name, int state);
  // The value text (fullText) and the label of the last item of that name; false when no item
  // has the name.
  bool setItemTexts(TextView name, TextView value, TextView shown);
  // A hidden item is left out of the drawing, and so out of the pointer's reach: a list's
  // slot that the list did not fill.
  void setItemHidden(TextView name, bool hidden);

  // ---- Read by the layer and the painter ----
  std::vector<PanelItem> items() const;
  int columns() const;
  int widthMm() const;
  float widthPx() const;
  float heightPx() const;
  float x() const;
  float y() const;
  void setPosition(float x, float y);
  BoxValue box() const;
  Text drawnNames() const;
  Text defaultPage() const;
  int pageHistorySize() const;
  bool visible() const { return visible_.load(); }

  // ---- Moved, paged and pressed by the settings layer ----
  void setVisible(bool visible) { visible_.store(visible); }
  int alignX() const;
  int alignY() const;
  void setAlignment(int alignX, int alignY);
  // 0 idle, 1 pressed, 2 dragging.
  int pressState() const;
  void setPressState(int pressState);
  // Drops the newest page and shows the one before it, or the definition name when none was.
  void backPage();
  void clearPageHistory();
  void setItemPressed(int index, bool pressed);
  // The first item with that name, pressed or not; false when none has it.
  bool setItemPressed(TextView name, bool pressed);
  // Clears every item's pressed flag; returns the last item that had it.
  std::optional<PanelItem> releasePressed();
  // The item's label, the empty text for an index outside the list.
  Text itemText(int index) const;

 private:
  void readDefinition(TextView text);
  void fillStoredList();
  bool isHiddenLocked(TextView name) const;

  mutable std::mutex mutex_;
  TextStack pageHistory_;
  std::vector<PanelItem> items_;
  std::vector<Text> hiddenNames_;
  BoxValue box_;
  CommonUtil& state_;
  const Text definitionName_;
  Text name_;
  Text drawnNames_;
  Text defaultPage_;
  int columns_ = kDefaultColumns;
  int widthMm_ = kDefaultWidthMm;
  int alignX_;
  int alignY_;
  float x_ = 0.0f;
  float y_ = 0.0f;
  float widthPx_ = 0.0f;
  float heightPx_ = 0.0f;
  int pressState_ = 0;
  StyleTable styles_;
  std::atomic<bool> visible_;
};

}  // namespace vexnor
