// One refresh of the settings boxes: each open box shows items of the window panel and is lit
// from the same state. The values are read while the score is held, into each open box's item
// changes, and applied box by box once the score is let go, so no box's lock is waited for
// under the score's. A box that is not open is skipped and keeps its states.
//
// settings_entries_refresh.cpp holds the pass and the boxes of the document and application
// settings; settings_box_selection.cpp the boxes of the selected objects.
#pragma once

#include <deque>
#include <memory>
#include <optional>

#include "control/command_controller.h"
#include "control/panel_item_changes.h"
#include "engine/anchor_values.h"

namespace vexnor {

class SettingsEntry;
struct ScoreDocument;

class SettingsBoxPass {
 public:
  SettingsBoxPass(CommandController& controller, const CommandController::Links& links);

  // False when an edit held the score past the wait: nothing was read.
  bool read();
  void apply() const;

 private:
  struct OpenBox {
    const char16_t* name;
    std::shared_ptr<SettingsEntry> entry;
    PanelItemChanges changes;
  };
  // The changes of the open box of that name; none when it is not open.
  PanelItemChanges* box(const char16_t* name);
  int setting(int position) const;
  // The score, while read() holds it.
  const ScoreDocument& doc() const { return *doc_; }
  // The boxes' reads, with the score held.
  void readBoxes();

  // ---- settings_box_selection.cpp ----
  void readAnchor();
  void partBox();
  void rowFontBox();
  void cellBox();
  void rowBox();
  void eventBox();
  void partKindBox();
  void barBox();
  void barCellBox();
  void rowBoxBar();
  void overviewBox();
  // The items the event, bar and overview boxes share.
  void eventItems(PanelItemChanges& items);
  void barItems(PanelItemChanges& items);
  void partKindItems(PanelItemChanges& items, int choice);

  // ---- settings_entries_refresh.cpp ----
  void selectionModeBox();
  void documentBox();
  void numbersBox();
  void lineBox();
  void pageBox();
  void textSizeBox();

  CommandController& controller_;
  const CommandController::Links& links_;
  ScoreEngine& engine_;
  // Set only while read() holds the score.
  const ScoreDocument* doc_ = nullptr;
  const CommonUtil& state_;
  // Switches kept in window panel items, read before the score is held.
  int switchFirst_ = 0;
  int switchSecond_ = 0;
  int switchFifth_ = 0;
  // A deque: the changes are filled through references that no later box may move.
  std::deque<OpenBox> boxes_;
  bool anchored_ = false;
  std::optional<AnchorEventValues> event_;
  std::optional<AnchorPartValues> part_;
  std::optional<AnchorBarValues> bar_;
  std::optional<AnchorCellValues> cell_;
  std::optional<AnchorRowValues> row_;
};

}  // namespace vexnor
