// The on-window command panel: buttons docked at the bottom of the window in rows of cells,
// the text bar and the entry list above them, and pop-up views of the items that carry a view
// name. The controller's threads set item states and texts while the window paints on its own
// thread, so one panel-wide lock guards the items and every field: each operation here, the
// text bar's and the entry list's, and the paint take it. It is recursive because a layout
// load holds it across many operations; nothing waits on another thread while holding it.
#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "control/panel/entry_list_panel.h"
#include "control/panel/panel_item.h"
#include "control/panel/panel_markers.h"
#include "control/panel/text_bar.h"
#include "foundation/text.h"
#include "foundation/text_stack.h"
#include "model/box_value.h"

namespace vexnor {

class CommonUtil;
class DragHandle;
class GraphicsHub;
class PanelPointerEngine;
class PanelSelectionQueries;
class TextEntryArea;

class WindowPanel {
 public:
  static constexpr int kRowCount = 7;
  static constexpr int kDefaultColumns = 6;
  static constexpr float kFontUnits = 40.0f;

  WindowPanel();
  WindowPanel(const WindowPanel&) = delete;
  WindowPanel& operator=(const WindowPanel&) = delete;

  // Holds the panel for a run of operations (a layout load) so no paint sees half of it.
  std::unique_lock<std::recursive_mutex> lock() const { return std::unique_lock(mutex_); }

  // ---- Wiring (the window, right after construction) ----
  // The state (resolution, content size, styles) and the window's drawing context, shared
  // with the text bar and the entry list.
  void attach(CommonUtil& state, GraphicsHub& hub);
  void setTextEntryArea(TextEntryArea* area);
  void setSelectionQueries(PanelSelectionQueries* queries);
  void setFontText(TextView fontText);

  // ---- Geometry ----
  void setGeometry(float width, float sixRowHeight, int columns, bool toolbarRow);
  void setPosition(float x, float y);
  void updateHeight();
  // Only a docked panel is drawn at the window's bottom and answers the pointer there.
  void setDocked(bool docked);
  bool docked() const;
  // Every row's column count; a count below 1 counts as the layout default.
  void setColumnsPerRow(int columns);
  // One text line of the panel's label font, the unit of the bar's and the list's heights.
  float lineHeight() const;

  // ---- Items ----
  // Returns the new item's index. An unset-marker group makes a visible item with no group;
  // an empty group a hidden one (a member).
  int addItem(TextView name, TextView groupText, TextView text, TextView viewName, int modifiers, int keyCode,
              bool ownColours, TextView textColour, TextView fillColour, TextView stateColour,
              TextView fontText);
  bool appendItem(TextView name, TextView groupText, TextView text, int modifiers, int keyCode,
                  bool ownColours, TextView textColour, TextView fillColour, TextView stateColour,
                  TextView fontText);
  bool appendItem(TextView name, TextView groupText, TextView text);
  void clearItems();
  void layoutItems();
  void setItemState(TextView name, int state);
  void clearItemState(TextView prefix);
  void setItemText(TextView name, TextView text);
  // The item's second text (its group text): a row item's row id, which its command reads.
  void setItemSecondText(TextView name, TextView text);
  int getItemState(TextView name) const;
  Text getItemText(TextView name) const;
  // A copy of the last item with that name.
  std::optional<PanelItem> findItem(TextView name) const;
  int indexOfItem(TextView name) const;
  Text releaseItems();
  // Copies, for readers on other threads.
  std::vector<PanelItem> items() const;
  std::optional<PanelItem> itemAt(int index) const;
  void setExpandedGroup(TextView groupText);

  // ---- Views ----
  void showView(TextView name);
  void popView();
  void setViewAnchor(float x, float y, bool open);
  void closeView();

  // ---- Text bar and entry list ----
  void openTextBar(int mode, int value, TextView caption);
  TextBar& textBar() { return textBar_; }
  EntryListPanel& entryList() { return entryList_; }

  // ---- Painting (window_panel_paint.cpp), on the window's thread ----
  void paint();
  void paintOverlay();
  void paintView(float x, float y, TextView name, bool toolbarRow);
  void drawItem(int index, TextView fill);
  void hideViewItems(TextView viewName);

  // ---- Pointer handling (window_panel_pointer.cpp), on the window's thread ----
  // The engine the pointer works on, and the handle that drags its elements.
  void setPointerEngine(PanelPointerEngine* engine);
  void setDragHandle(DragHandle* handle);
  // Set by window commands: whether handles are shown (0 none), and where they sit on a box.
  void setHandleMode(int mode);
  int handleMode() const;
  void setHandlePlacement(int placement);
  // Where a modifier-1 release selects from; stored by the key handler, none to clear.
  void setAreaStart(std::optional<BoxValue> box);
  bool hasAreaStart() const;
  // With viewLayer only the open view's items count; without, the grid and the panel box.
  bool isOverPanel(float x, float y, bool viewLayer) const;
  // The command under the point: a hidden (member or view) item at once, else the last visible
  // item hit, a list entry or the text bar; its index (or -1) in outIndex[0].
  Text commandAt(float x, float y, std::span<int> outIndex, bool toggle);
  // True when the window should repaint.
  bool onMousePressed(int modifierCode, int button, float x, float y, bool outsidePanel);
  bool onMouseDragged(TextView modifierText, int button, float x, float y);
  // True when the panel took the release; lastCommand() then holds its command.
  bool onMouseReleased(int modifierCode, int button, float x, float y, bool isClick, bool firstPass);
  // A long press on the page: the markers count as in use and drawn, so a drag spans a band
  // from the press point and a release without one opens the context view at the pointer.
  void setLongPress();
  Text lastCommand() const;
  Text pressCommand() const;
  bool overPanel() const;
  bool markersInUse() const;
  BoxValue pointerBox() const;
  PanelMarkers markers() const;

  // ---- Read by the window, the layout store and the pointer handling ----
  float x() const;
  float y() const;
  float width() const;
  float height() const;
  float rowHeight() const;
  float margin() const;
  float completedRowsHeight() const;
  int columnsInRow(int row) const;
  Text expandedGroup() const;
  Text drawnNames() const;
  Text requestedView() const;
  bool viewOpen() const;
  bool layoutChanged() const;
  BoxValue bounds() const;
  BoxValue viewBox() const;
  Text viewHistoryTop() const;
  int viewHistorySize() const;
  void setNonDefaultLayout(bool nonDefault);
  bool nonDefaultLayout() const;

 private:
  friend class TextBar;

  void placeGroupMembers(const PanelItem& head, float cellWidth);
  void drawItemLocked(PanelItem& item, TextView fill);
  Text contextViewName();
  void clearPressedAndGroup();
  void paintMarkersLocked();
  void placeMarkersAt(float x, float y);
  // The page point of a window point at the engine's zoom.
  float toPage(float windowValue) const;
  void postDragEdit(TextView modifierText);
  void selectArea(float x1, float y1, float x2, float y2, float startX, float endX);
  void applyReleaseVerb(TextView command, TextView expandedBefore);

  mutable std::recursive_mutex mutex_;
  CommonUtil* state_ = nullptr;
  GraphicsHub* hub_ = nullptr;
  TextEntryArea* entryArea_ = nullptr;
  PanelSelectionQueries* selection_ = nullptr;

  std::vector<PanelItem> items_;
  float x_ = 0.0f;
  float y_ = 0.0f;
  float width_ = 0.0f;
  float height_ = 0.0f;
  float rowHeight_ = 0.0f;
  float completedRowsHeight_ = 0.0f;
  float barShare_ = 0.0f;
  float margin_ = 0.0f;
  float toolbarRowHeight_ = 0.0f;
  std::array<int, kRowCount> columnsPerRow_;
  int dpi_ = 240;
  Text expandedGroup_;
  Text drawnNames_;
  BoxValue bounds_;
  BoxValue viewBox_;
  Text fontText_;
  float viewAnchorX_ = 0.0f;
  float viewAnchorY_ = 0.0f;
  Text requestedView_;
  bool viewOpen_ = false;
  TextStack viewHistory_;
  bool layoutChanged_ = true;
  bool docked_ = false;
  bool markersInUse_ = false;
  PanelPointerEngine* engine_ = nullptr;
  DragHandle* dragHandle_ = nullptr;
  PanelMarkers markers_;
  BoxValue pointerBox_;
  std::optional<BoxValue> areaStart_;
  Text lastCommand_;
  Text pressCommand_;
  // The group open when the press came: every release closes the group first (both passes of
  // it), so a second click on the head collapses what was open at its press.
  Text expandedAtPress_;
  bool overPanel_ = false;
  bool firstDragStep_ = false;
  int handleMode_ = 0;
  int handlePlacement_ = 2;
  // The drag offsets of the last drag edit posted.
  float postedDragX_ = 0.0f;
  float postedDragY_ = 0.0f;
  bool nonDefaultLayout_ = false;
  // Made after the lock and the fields they reach.
  TextBar textBar_;
  EntryListPanel entryList_;
};

}  // namespace vexnor
