// The window's cascading menus: every entry of the shipped menu file with the group it belongs
// to. The root group is the top bar; pointing at an entry opens the group named after it as
// the drop-down, and pointing at a drop-down entry opens its group as the sub-list, one of
// which shows the recently saved documents. The table tracks the pointer, keeps the entry
// pointed at on each level, and answers which entry a release picks.
//
// The window's thread tracks and paints the menus while the controller's threads pick and
// look entries up, so one lock guards the lists and every field.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "control/panel/panel_item.h"
#include "control/panel/style_table.h"
#include "foundation/stored_text_list.h"
#include "foundation/text.h"
#include "model/box_value.h"

namespace vexnor {

class CommonUtil;
class GraphicsHub;

class PanelItemTable {
 public:
  // Stored entries longer than this show the ellipsis and their last this many characters.
  static constexpr std::size_t kShownStoredLength = 15;

  // Loads the item style table and reads the shipped menu file.
  explicit PanelItemTable(CommonUtil& state);
  PanelItemTable(const PanelItemTable&) = delete;
  PanelItemTable& operator=(const PanelItemTable&) = delete;

  // Reads a menu file text: entries of four or more fields, style lines of three.
  void readItems(TextView text);

  // Follows the pointer through the levels: the item command of the entry under it, or the
  // empty text (the idle text while the idle flag is set).
  Text track(float x, float y);
  // The entry a release picks: a sub-list entry, or a drop-down entry that opens no group,
  // which also closes the menus; a blank entry for a release elsewhere in the menus; none
  // outside them.
  std::optional<PanelItem> itemAt(float x, float y);
  // Closes the menus: no selections, no open levels, no entry answers the pointer.
  void reset();
  // A copy of the last entry of that name; an entry of the stored-list group carries the stored
  // list's entry at its place in the group (text and full text), as its menu would show it.
  std::optional<PanelItem> findItem(TextView name) const;
  // The states the panel refresh gives: every entry of the name, or 0 on every entry whose
  // name begins with the prefix.
  void setItemState(TextView name, int state);
  void clearItemState(TextView prefix);
  // The key of each entry's action: keyOf answers a name with (modifiers, key code), or none
  // for an action without binding, which leaves the key code and sets unbound modifiers.
  using KeyLookup = std::function<std::optional<std::pair<int, int>>(TextView name)>;
  void applyKeys(const KeyLookup& keyOf);

  // Lays the top bar out along (left, top) over `width`, then the open drop-down and sub-list
  // below it, and draws them: each drawn entry gets its rectangle and answers the pointer, the
  // others do not. The bar's rectangle becomes the table's box. The menus end at the content's
  // right edge (left + width) and bottom edge; keyName gives the shown form of an entry's key.
  using KeyNamer = std::function<Text(int modifiers, int keyCode)>;
  struct MenuArea {
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float bottom = 0.0f;
  };
  void paintMenus(GraphicsHub& hub, const MenuArea& area, const KeyNamer& keyName);

  // ---- The window's layout and pointer handling ----
  // Where the window placed the entry at that index of items(); it answers the pointer there.
  void placeItem(int index, const BoxValue& bounds);
  void setBox(const BoxValue& box);
  BoxValue box() const;
  void setTopBarHeight(float height);
  float topBarHeight() const;
  void setMenuOpen(bool open);
  bool menuOpen() const;
  void setPressedName(TextView name);
  Text pressedName() const;
  void setIdleFlag(bool idle);
  float menuOffset() const { return kMenuOffset; }

  // ---- Read by the painter and the tests: copies ----
  std::vector<PanelItem> items() const;
  std::vector<PanelItem> rootItems() const;
  std::vector<PanelItem> levelTwoItems() const;
  std::vector<PanelItem> levelThreeItems() const;
  std::optional<PanelItem> selectedRoot() const;
  std::optional<PanelItem> selectedLevelTwo() const;
  std::optional<PanelItem> selectedLevelThree() const;
  // The stored list's entries, most recent first.
  StoredTextList& storedTexts() { return storedTexts_; }

 private:
  static constexpr float kMenuOffset = 55.0f;

  Text groupKeyOf(int index) const;
  bool hits(int index, float x, float y) const;
  bool opensGroup(int index) const;
  void openLevelThree(int index);
  // The entry as the item's label (its end when long) and as its full text.
  static void showStoredEntry(PanelItem& item, const Text& entry);
  void resetLocked();
  std::vector<PanelItem> copies(const std::vector<int>& indexes) const;
  // Both read the field under the lock.
  std::optional<PanelItem> copyOf(const int& index) const;
  // Draws one column of entries from (x, y) down, rows of the bar height; the entry at
  // `hovered` gets the hover frame.
  struct Column {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    int hovered = -1;
    bool onlyLabelled = false;
  };
  void paintColumn(GraphicsHub& hub, const std::vector<int>& indexes, const Column& column,
                   const KeyNamer& keyName);
  // The top bar: its entries, then the rest of it in the last drawn entry's background.
  void paintTopBar(GraphicsHub& hub, const MenuArea& area);

  mutable std::mutex mutex_;
  CommonUtil& state_;
  std::vector<PanelItem> items_;
  std::vector<int> rootItems_;
  std::vector<int> levelTwoItems_;
  std::vector<int> levelThreeItems_;
  StoredTextList storedTexts_;
  BoxValue box_;
  int selectedRoot_ = -1;
  int selectedLevelTwo_ = -1;
  int selectedLevelThree_ = -1;
  StyleTable styles_;
  bool idleFlag_ = false;
  bool menuOpen_ = false;
  Text pressedName_;
  float topBarHeight_ = 0.0f;
};

}  // namespace vexnor
