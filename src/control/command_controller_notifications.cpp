/*
 * Turns numeric completion codes into changes on screen. One switch takes the finished step's
 * status request off the overlay, calls a helper, or does both, and then asks for a repaint. Work
 * on the panel, the layouts and the entry list is handed to onMainThread, while the folder listing
 * and the playback commands run on the notifying thread. A playback run passes through three
 * codes: file ready hands over path, start and command, playing updates the position, and ended
 * brings the earlier layout back. Results of web requests go on to another sink if one is set.
 */
#include <array>

#include "control/command_controller.h"
#include "control/control_texts.h"
#include "control/controller_window.h"
#include "control/panel/entry_list_panel.h"
#include "control/panel/panel_layout_store.h"
#include "control/panel/panel_texts.h"
#include "control/panel/text_bar.h"
#include "control/panel/text_entry_area.h"
#include "control/panel/window_panel.h"
#include "control/render/render_worker.h"
#include "control/workers/playback_control.h"
#include "engine/engine_texts.h"
#include "engine/failure_notice.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/text_file_util.h"

namespace vexnor {
namespace {

// Notification codes of the table; any other code does nothing, not even the repaint.
enum Notification : int {
  kRepaint = 1,
  kInputDone = 2,
  kOpened = 3,
  kSaved = 5,
  kSignedIn = 30,
  kListFetched = 32,
  kDownloaded = 33,
  kReloaded = 34,
  kUploaded = 35,
  kDeleted = 37,
  kPlaybackFileReady = 38,
  kPlaying = 40,
  kPlaybackEnded = 41,
  kOverlayDrawn = 50,
  kLongPress = 51,
  kExportDone = 61,
  kUndone = 65,
  kNoticeChecked = 80,
  kTextFetched = 110,
};

}  // namespace

void CommandController::handleNotification(int code) {
  ScoreEngine& engine = links_.engine;
  RenderWorker& overlay = links_.overlay;
  switch (code) {
    case kRepaint:
      if (links_.window.isPainting()) engine.postCode(ScoreEngine::kRepaintCode);
      break;
    case kInputDone:
      // The panel refresh comes with the repaint below.
      overlay.removeRequest(texts::kBusyText);
      break;
    case kOpened:
      overlay.removeRequest(texts::kOpeningStatus);
      break;
    case kSaved:
      listSavedFolder();
      break;
    case kReloaded:
      overlay.removeRequest(texts::kDownloadStatus);
      break;
    case kPlaybackFileReady:
      overlay.removeRequest(texts::kPlayStatus);
      startPlayback();
      break;
    case kPlaying:
      links_.window.setPlaying(true);
      // The position is stored before the follow code is posted, so the engine finds the current
      // progress when it handles that code.
      engine.setPlaybackPosition(links_.playback.progress());
      engine.postCode(ScoreEngine::kFollowPlaybackCode);
      break;
    case kPlaybackEnded:
      // Repaints itself once the layout went back.
      endPlayback();
      // A start that failed arrives under this code too, so the layout goes back either way and
      // only a non-empty failure text adds a notice.
      if (const Text failure = links_.playback.takeStartFailure(); !failure.empty())
        overlay.postText(failure, failureNoticeItems(failure));
      return;
    case kOverlayDrawn:
      break;
    case kLongPress:
      if (links_.window.viewMode() == 1) {
        onMainThread([this] {
          links_.textEntry.setEntryMode(0, 0);
          links_.panel.setLongPress();
        });
      }
      break;
    case kExportDone:
      overlay.removeRequest(texts::kExportImportStatus);
      onMainThread([this] { links_.layouts.showLayout(texts::kResetLayoutName, links_.panel); });
      break;
    case kUndone:
      overlay.removeRequest(texts::kUndoStatus);
      break;
    case kSignedIn:
    case kListFetched:
    case kDownloaded:
    case kUploaded:
    case kDeleted:
    case kNoticeChecked:
    case kTextFetched:
      forwardWebResult(code);
      break;
    default:
      return;
  }
  // Cases that found nothing to do still arrive here: a save while another layout is shown, a long
  // press outside view mode 1, or a web result without a sink.
  repaint();
}

void CommandController::listSavedFolder() {
  const Text key = links_.layouts.currentLayoutKey();
  const char16_t* subFolder = nullptr;
  if (key.starts_with(texts::kFolderLayoutKey)) {
    subFolder = texts::kDocumentsSubFolder;
  } else if (key.starts_with(texts::kTemplateLayoutKey)) {
    subFolder = texts::kTemplatesSubFolder;
  } else {
    return;
  }
  // Read here, on the notifying thread; only the panel's part goes to the window's thread.
  Text listing = TextFileUtil::listFolder(links_.appState.userDataDir + subFolder);
  std::array<Text, 1> name;
  links_.engine.getTextFields(name, texts::kSavedNameField);
  // Both texts are moved into the task, because the locals may be gone by the time the window's
  // thread runs it.
  onMainThread([this, listing = std::move(listing), title = std::move(name[0])] {
    EntryListPanel& list = links_.panel.entryList();
    list.loadEntries(listing);
    links_.panel.textBar().setText(title);
    list.setRefill(false);
  });
}

void CommandController::startPlayback() {
  const ScoreEngine::PlaybackFile file = links_.engine.playbackFile();
  // Path and start first: the playback thread reads them once it takes the command.
  links_.playback.setPath(file.path);
  links_.playback.setStart(file.start);
  links_.playback.setCommand(kPlaybackStartCommand);
  onMainThread([this] {
    links_.layouts.showLayout(texts::kPlaybackLayoutName, links_.panel);
    links_.panel.setItemState(texts::kIdlePlayItemName, 0);
    links_.panel.setItemState(texts::kPlaybackLayoutName, 1);
  });
}

void CommandController::endPlayback() {
  // Cleared before the task is handed over, so the window no longer counts as playing when the
  // layout goes back.
  links_.window.setPlaying(false);
  onMainThread([this] {
    links_.layouts.back(links_.panel);
    links_.window.requestRepaint(true);
    // After the layout went back, so the engine shows the page under the restored panel.
    links_.engine.postCode(ScoreEngine::kShowCurrentPageCode);
  });
}

void CommandController::forwardWebResult(int code) {
  // The pointer is loaded once, so the null check and the call use the same sink even if another
  // thread replaces it in between. Without a sink the code is dropped.
  if (NotificationSink* sink = webResults_.load()) sink->handleNotification(code);
}

}  // namespace vexnor
