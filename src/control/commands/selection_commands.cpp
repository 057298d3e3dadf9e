/*
 * Carries out one selection, page, playback or click-mode command per call. The entry point finds
 * the command's table row and builds a short-lived object around it, whose switch passes the work
 * to the engine, the playback interface or the panel. Starting and pausing share two item states
 * on the panel, which decide whether a press starts, pauses, resumes or does nothing. What must
 * last between commands is kept outside the object.
 */
#include "control/commands/selection_commands.h"

#include <algorithm>
#include <array>

#include "control/command_call.h"
#include "control/command_controller.h"
#include "control/command_words.h"
#include "control/commands/selection_command_table.h"
#include "control/commands/selection_command_texts.h"
#include "control/control_texts.h"
#include "control/panel/window_panel.h"
#include "control/selection_reads.h"
#include "control/workers/playback_control.h"
#include "engine/document_file_names.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/main_thread_invoker.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"

namespace vexnor {
namespace {

namespace st = selection_texts;

// Holds only references, to the call and the row among others, so it must not outlive the run call
// that creates it.
class SelectionRun {
 public:
  SelectionRun(CommandController& controller, const CommandCall& call, const SelectionCommand& row)
      : controller_(controller),
        engine_(controller.links().engine),
        panel_(controller.links().panel),
        call_(call),
        row_(row) {}

  void run() {
    // There is no default case: a new rule without a case here would do nothing.
    switch (row_.rule) {
      case SelectionRule::kViewSelect:
        viewSelect();
        break;
      case SelectionRule::kModeToggle:
        modeToggle();
        break;
      case SelectionRule::kPageArrangement: {
        std::atomic<int>& arrangement = controller_.links().appState.pageArrangement;
        // The value alternates between 0 and 1, and is stored before the page is shown again so
        // that the new arrangement is already set.
        arrangement = numbers::remainder(arrangement.load() + 1, 2);
        engine_.showCurrentPage();
        break;
      }
      case SelectionRule::kPlayStart:
        playStart();
        break;
      case SelectionRule::kPlayPause:
        // A pause item that is already on makes a second press do nothing; resuming is left to
        // playStart.
        if (panel_.getItemState(words::kPlayPause) != 0) break;
        controller_.links().playback.toggle();
        // Pause at 1 with start at 0 is the pair playStart needs to resume: a start item left on
        // would make it return at once.
        panel_.setItemState(words::kPlayPause, 1);
        panel_.setItemState(words::kPlayStart, 0);
        break;
      case SelectionRule::kPlayStop:
        controller_.links().playback.stopPlayback();
        break;
      case SelectionRule::kSelectNextBar:
        engine_.selectNextBar();
        break;
      case SelectionRule::kSelectNextRow:
        engine_.selectNextRow();
        break;
      case SelectionRule::kSelectAll:
        engine_.selectAll();
        break;
      case SelectionRule::kSelectRowCells:
        engine_.selectRowCells(true);
        break;
      case SelectionRule::kSelectFlagged:
        engine_.selectFlagged();
        break;
      case SelectionRule::kSelectionStep: {
        controller_.commandState().selectionStep = CommonUtil::integerValue(call_.argument()).value_or(0);
        engine_.change([](ScoreDocument& doc) { doc.selection.clear(); });
        break;
      }
      case SelectionRule::kPageFirst:
        engine_.showPage(0);
        break;
      case SelectionRule::kPageLast:
        // Pages count from 0, so five pages end at 4; with no pages the -1 is raised to 0.
        engine_.showPage(std::max(0, pageCount() - 1));
        break;
      case SelectionRule::kPagePrevious:
        // Steps from the page at the view's centre, not from the page last asked for; on page 0 it
        // stays there.
        engine_.showPage(std::max(0, engine_.pageAtViewCentre() - 1));
        break;
      case SelectionRule::kPageNext:
        // The upper limit is applied first, the lower one last: on page 4 of five, 5 becomes 4,
        // and with no pages -1 becomes 0.
        engine_.showPage(std::max(0, std::min(engine_.pageAtViewCentre() + 1, pageCount() - 1)));
        break;
      case SelectionRule::kClickMode: {
        std::atomic<int>& mode = controller_.links().appState.pointerMode;
        // In mode 2, the command for 2 gives 0, while the command for 3 switches straight to 3.
        mode = mode.load() == row_.value ? 0 : row_.value;
        break;
      }
      case SelectionRule::kEngineCode:
        engine_.postCode(row_.value);
        break;
    }
  }

 private:
  int pageCount() const {
    return engine_.read([](const ScoreDocument& doc) { return doc.renderer.getPageCount(); });
  }

  // The view shows on the window's thread; the selection changes here, and only for a single
  // selected entry.
  void viewSelect() {
    const std::vector<Text> items = TextHelpers::split(call_.argument(), st::kLayoutItemSeparator);
    // An empty argument, or one that starts with the separator, changes neither the view nor the
    // selection.
    if (items.empty() || items[0].empty()) return;
    const Text view = items[0];
    WindowPanel& panel = panel_;
    // The view's name is captured by value, so the lambda does not lean on this function's local
    // text; the panel is captured by reference and must outlive it.
    controller_.links().mainThread.invoke([&panel, view] { panel.showView(view); });
    if (selection_reads::count(engine_) != 1) return;
    if (view == st::kEventView) {
      engine_.selectAnchorEvent();
    } else if (view == st::kRowCellsView) {
      engine_.selectRowCells(false);
    } else if (view == st::kBarView) {
      engine_.selectWholeBar();
    }
  }

  void modeToggle() {
    // The frame keeps a word from matching inside a longer one: ";a;" is not found in ";ab;".
    // Adding b to ";a;" gives ";a;;b;", and toggling a then leaves ";b;".
    const Text word = Text(st::kModeWordFrame) + Text(call_.argument()) + st::kModeWordFrame;
    // The text is read and written back within one change, so another change cannot slip in
    // between and be lost.
    engine_.change([&](ScoreDocument& doc) {
      Text mode = doc.selection.modeText;
      if (mode.find(word) != Text::npos) {
        mode = TextHelpers::replaceAll(mode, word, u"");
      } else {
        mode += word;
      }
      doc.selection.setMode(mode);
    });
  }

  // A paused piece resumes; otherwise the engine writes the playback file at the path the
  // message carries, and the controller starts the player when it reports the file.
  void playStart() {
    // This test comes before the pause test, so a start item that is on blocks resuming too.
    if (panel_.getItemState(words::kPlayStart) != 0) return;
    if (panel_.getItemState(words::kPlayPause) == 1) {
      // The same toggle call pauses and resumes; the item states tell which is due, so they must
      // be switched together with it.
      controller_.links().playback.toggle();
      panel_.setItemState(words::kPlayPause, 0);
      panel_.setItemState(words::kPlayStart, 1);
      return;
    }
    controller_.postRenderRequest(texts::kPlayStatus);
    engine_.postMessage(ScoreEngine::kPlaybackCode,
                        DocumentFileNames::playbackPath(controller_.links().appState.userDataDir), Text());
  }

  CommandController& controller_;
  ScoreEngine& engine_;
  WindowPanel& panel_;
  const CommandCall& call_;
  const SelectionCommand& row_;
};

}  // namespace

void SelectionCommands::run(CommandController& controller, const CommandCall& call) {
  // A position without a row is ignored.
  if (const SelectionCommand* row = SelectionCommandTable::find(call.row.position))
    SelectionRun(controller, call, *row).run();
}

}  // namespace vexnor
