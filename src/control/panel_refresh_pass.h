// One refresh of the window panel: reads the state under the score's hold into item changes
// and entry-list work, then writes the panel once the score is let go. The fixed items are lit
// in panel_refresh.cpp; the text bar and the entry list by the shown layout's rule in
// panel_refresh_layouts.cpp.
#pragma once

#include <array>
#include <optional>

#include "control/command_controller.h"
#include "control/panel_item_changes.h"
#include "engine/score_engine.h"
#include "foundation/text.h"
#include "layout/area_record.h"
#include "model/document_settings.h"

namespace vexnor {

class CommonUtil;

// What the refresh does to the entry list once the score is let go.
struct EntryListFill {
  enum class Kind { kNone, kListing, kNamedValues } kind = Kind::kNone;
  Text first;
  Text second;
};

class PanelRefreshPass {
 public:
  // rowText: the text bar's row text as the last refresh left it.
  PanelRefreshPass(CommandController& controller, const CommandController::Links& links,
                   RowTextPieces& rowText);

  // False when the score stayed held past the wait: nothing was read.
  bool read();
  void apply();

  // A layout's rule: what the text bar shows, lighting the layout's own items on the way.
  using LayoutRule = Text (PanelRefreshPass::*)();

 private:
  // What is read from the panels before the score is held: their locks are never taken
  // under it.
  struct PanelReads {
    Text layoutKey;
    bool entryMarked = false;
    bool entrySelected = false;
    Text selectedValue;
    bool textEntryOpen = false;
    int switchFirst = 0;
    int switchFourth = 0;
    bool firstScaleItem = false;
    bool secondScaleItem = false;
  };

  // The text's value as an int when it is a number, else the fallback.
  static int intOr(TextView text, int fallback);
  int setting(int position) const { return doc().settings.intAt(position); }
  // The score, while read() holds it.
  const ScoreDocument& doc() const { return *doc_; }
  // The values of the selected object of a kind; unfilled slots keep their presets.
  template <std::size_t N>
  void query(TextView kind, TextView names, std::array<Text, N>& values) {
    engine_.visitSelection(kind, names, values);
  }
  // One value of the selected object of a kind; the empty text when none is selected.
  Text queryOne(TextView kind, TextView key) { return engine_.querySelection(kind, key); }

  // ---- The fixed items (panel_refresh.cpp) ----
  void documentSettings();
  void selectionOff();
  void selectedEvent();
  void stateItems();
  void selectedBar();
  void groupRowAndCell();
  void clickMode();
  void selectedTextBlock();
  void viewItems();
  void rowPair();
  // Lights the groups of two words by the selected row's two named values.
  void lightRowValues(TextView names, TextView firstWord, TextView secondWord);
  void textBar();

  // ---- The layouts' rules (panel_refresh_layouts.cpp) ----
  Text layoutText();
  static const LayoutRule* findRule(TextView key);
  Text insertedText();
  Text insertedSize();
  Text blockFont();
  Text barNumber();
  Text blockText();
  Text barValue();
  Text rowValue();
  Text selectionDefault();
  Text selectionMode();
  Text rowTokens();
  Text rowList();
  Text folderListing();
  Text fileName();
  Text documentTexts();
  Text nameGroups();
  Text pageRules();
  Text selectedEntry();
  Text flagTexts();
  Text rowFont();
  Text anchorFont();
  Text rowNumbers();
  Text cellFlag();
  Text rowAttributes();
  Text empty() { return Text(); }
  Text pageLines();
  Text documentSize();
  Text displayScale();
  Text rowText();
  Text lineText();
  Text rowScale();
  Text pageSize();
  Text settingsBoxes();
  Text lineNumber();
  Text defaultSetting();
  Text userDpi();
  Text transparency();
  // Lights the font items of the selected object of the kind; the size in points as text.
  Text fontItems(TextView kind, bool lightSize);
  Text selectedEntryOr(TextView fallbackKey);
  Text documentText(TextView key);
  // A copy of the paper size's page-area record; the document gets one with the default
  // margins when it has none, as the page setup gives it.
  AreaRecord paperArea(int widthMm, int heightMm);
  // A list refill, only while the entry list is marked for one.
  void fillNamedValues(Text names, Text values);

  CommandController& controller_;
  const CommandController::Links& links_;
  ScoreEngine& engine_;
  RowTextPieces& rowText_;
  // Set only while read() holds the score.
  const ScoreDocument* doc_ = nullptr;
  CommonUtil& state_;
  PanelItemChanges changes_;
  PanelReads panel_;
  std::optional<Text> barText_;
  EntryListFill fill_;
};

}  // namespace vexnor
