// The layer of movable boxes over the main window: keeps the boxes in z-order, loads their
// names, positions and alignments from the settings-box file and saves them back, and turns
// pointer presses, drags and releases into box moves, item marks and command texts. A box
// dropped near a side of the view snaps to it.
//
// The window's thread (pointer, keys, paint) and the controller's threads (opening, paging and
// closing boxes, reloading after a settings change, the shutdown's save) share the store, so
// one lock guards the list and the gesture; boxes are handed out shared, so a box found before
// a reload stays valid for its holder.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "control/panel/panel_item.h"
#include "control/panel/settings_entry.h"
#include "foundation/text.h"

namespace vexnor {

class CommonUtil;

class SettingsStore {
 public:
  explicit SettingsStore(CommonUtil& state);
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Drops every box, then makes the boxes of the settings-box file; a missing or short file
  // leaves none and keeps the header line.
  void load();
  // Writes the header line and one line per box, bottom first; false when the file was not
  // written.
  bool save() const;
  // The text save writes, without the final LF the file writer adds.
  Text fileText() const;

  // Fields 0 to 5 of a file line. An open box of the definition name moves to the top and is
  // closed, paged back, paged or (with a plain page) renamed; with `mode` a plain page also
  // takes the given position and alignments. Otherwise a new top box is made.
  void addEntry(TextView name, TextView x, TextView y, TextView alignX, TextView alignY, TextView visible,
                bool mode);
  void addDefaultEntry(TextView name, bool mode);
  // The first box from the bottom whose name starts with the prefix; its definition name
  // equals the name.
  std::shared_ptr<SettingsEntry> findEntryByPrefix(TextView prefix) const;
  std::shared_ptr<SettingsEntry> findEntryByName(TextView definitionName) const;

  // ---- Pointer and keys (window pixels); nothing happens while the boxes are off screen ----
  bool hitTest(float x, float y) const;
  // The pressed item's command text, or the empty text.
  Text press(float x, float y);
  // The drag text while a box moves, else the empty text.
  Text drag(float x, float y);
  // The last pressed item of the released box; none when no box was dragged or under the point.
  std::optional<PanelItem> release(float x, float y);
  // Sets the pressed flag of the first item of that name in the topmost visible box.
  void markItem(TextView name, bool flag);

  // ---- The window's paint ----
  // Cleared when a paint begins, set once it has drawn the boxes.
  void setVisible(bool visible);
  bool visible() const;
  // The boxes, bottom first.
  std::vector<std::shared_ptr<SettingsEntry>> entries() const;
  // The box being dragged, drawn last.
  std::shared_ptr<SettingsEntry> current() const;
  Text headerLine() const;

 private:
  void addEntryLocked(TextView name, TextView x, TextView y, TextView alignX, TextView alignY,
                      TextView visible, bool mode);
  // The topmost visible box whose box contains the point.
  std::shared_ptr<SettingsEntry> topHitLocked(float x, float y) const;
  void moveToTopLocked(const std::shared_ptr<SettingsEntry>& entry);
  void snapLocked(SettingsEntry& entry) const;

  mutable std::mutex mutex_;
  CommonUtil& state_;
  const Text filePath_;
  std::vector<std::shared_ptr<SettingsEntry>> entries_;
  std::shared_ptr<SettingsEntry> current_;
  Text headerLine_;
  bool visible_ = false;
  float dragDx_ = 0.0f;
  float dragDy_ = 0.0f;
};

}  // namespace vexnor
