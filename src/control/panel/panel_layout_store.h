// Fills the window panel from layout files: the panel style table, applying a layout (its
// buttons, text bar and entry list), the history of shown layouts and the panel's fixed part.
// The window and the controller's threads call it; one lock guards the history, and a layout
// is applied while the panel's own lock is held, so no paint sees half of it.
#pragma once

#include <mutex>

#include "control/panel/style_table.h"
#include "foundation/text.h"
#include "foundation/text_stack.h"

namespace vexnor {

class CommonUtil;
class WindowPanel;

class PanelLayoutStore {
 public:
  static constexpr int kReplace = 0;
  static constexpr int kAdd = 1;

  PanelLayoutStore();
  PanelLayoutStore(const PanelLayoutStore&) = delete;
  PanelLayoutStore& operator=(const PanelLayoutStore&) = delete;

  // Keeps the state, loads the panel style table and sets the state's current and default
  // styles from style 1's background (left as they are when the table has none).
  void loadStyles(CommonUtil& state);
  // mode kReplace empties the panel first, records the name and lays the panel out after;
  // kAdd adds the layout's items to what the panel holds.
  void applyLayout(TextView name, WindowPanel& panel, int mode);
  // The layout (the default one for the reset name), then the views layout over it. The panel
  // is docked unless the name holds the undock marker.
  void showLayout(TextView name, WindowPanel& panel);
  // The layout shown before the current one; the default one when there is none.
  void back(WindowPanel& panel);
  // The menus' own layout while they are open, shown once however many presses they take; and
  // the layout from before it once they close (nothing when it does not show).
  void showMenuLayout(WindowPanel& panel);
  void leaveMenuLayout(WindowPanel& panel);
  Text currentLayout() const;
  // The second '~' part of the current layout's name (or the whole name) up to its first '-'.
  Text currentLayoutKey() const;
  // The panel's fixed part: the text bar with its button and six fixed items.
  void resetPanel(WindowPanel& panel);

  const StyleTable& styles() const { return styles_; }

 private:
  void showLayoutLocked(TextView name, WindowPanel& panel);
  void applyLayoutLocked(TextView name, WindowPanel& panel, int mode);
  void applyLine(const std::vector<Text>& fields, const StyleValues& style, WindowPanel& panel);

  mutable std::mutex mutex_;
  CommonUtil* state_ = nullptr;
  const Text defaultLayout_;
  TextStack history_;
  StyleTable styles_;
};

}  // namespace vexnor
