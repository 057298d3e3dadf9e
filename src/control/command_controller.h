// Ties the input side, the engine and the worker threads together: turns command texts into
// actions (dispatch), handles worker results and numeric notifications, puts statuses on the
// render overlay, guards commands against unsaved changes, opens files by path and shuts the
// program down.
//
// Threads: the controller has no thread of its own and is entered from the window's thread,
// the engine thread, the overlay, request and timer threads and the playback thread. It keeps
// no state of its own beyond the shutdown flag and the web-result sink (atomics); the objects
// it reaches guard themselves. Whatever touches the window (repaint, panel layouts, the text
// bar, the entry list, item states) is handed to the window's thread through the main-thread
// invoker, never waited for and never posted under the engine's model lock.
//
// command_controller.cpp holds construction, results, statuses and the unsaved-changes guard;
// command_controller_notifications.cpp the notification table; command_dispatch.cpp the
// dispatcher's frame; open_path.cpp opening by path and the entry list's refill flag;
// controller_shutdown.cpp the shutdown.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>

#include "control/command_sink.h"
#include "control/commands/command_state.h"
#include "control/notification_sink.h"
#include "control/worker_result_sink.h"
#include "engine/row_text_pieces.h"
#include "foundation/text.h"

namespace vexnor {

class CommandWindow;
class CommonUtil;
class KeyInputHandler;
class ControllerWindow;
class MainThreadInvoker;
class PanelItemTable;
class PanelLayoutStore;
class PlaybackControl;
class PrintService;
class RenderWorker;
class RequestWorker;
class ScoreEngine;
class SettingsStore;
class TextEntryArea;
class WebServiceResults;
class WindowPanel;
class WorkQueue;

class CommandController : public NotificationSink, public WorkerResultSink, public CommandSink {
 public:
  // Result codes of handleWorkerResult.
  static constexpr int kCommandResult = 103;
  static constexpr int kNotificationResult = 104;
  // The stop code of every worker queue and the playback thread's end command.
  static constexpr int kStopCode = 100;
  static constexpr char16_t kPlaybackEndCommand = u'd';
  static constexpr char16_t kPlaybackStartCommand = u'(';
  // How long shutdown waits for the engine to finish what it is writing.
  static constexpr std::chrono::milliseconds kEngineStopBound{5000};

  // The long-lived objects the main window made; the controller owns none of them.
  struct Links {
    ControllerWindow& window;
    CommonUtil& appState;
    ScoreEngine& engine;
    WorkQueue& requestQueue;
    TextEntryArea& textEntry;
    WorkQueue& timerQueue;
    RenderWorker& overlay;
    PanelLayoutStore& layouts;
    PlaybackControl& playback;
    WindowPanel& panel;
    SettingsStore& settingsBoxes;
    PanelItemTable& itemTable;
    MainThreadInvoker& mainThread;
    // Ends the program once shutdown has stored everything; the window's quits its main loop
    // on its own thread.
    std::function<void()> exitAction;
  };

  explicit CommandController(Links links);
  CommandController(const CommandController&) = delete;
  CommandController& operator=(const CommandController&) = delete;

  // Where the web-service notifications (30, 32, 33, 35, 37, 80, 110) go; none drops them
  // (they still repaint). Any thread.
  void setWebResultSink(NotificationSink* sink) { webResults_.store(sink); }
  // The web service's results and request worker, for the account, link and online-list
  // commands; while none is set those commands do nothing. Any thread.
  void setWebService(WebServiceResults* results, RequestWorker* worker) {
    webService_.store(results);
    requestWorker_.store(worker);
  }
  WebServiceResults* webService() const { return webService_.load(); }
  // Where the printer commands list the printers; none lists none. Any thread.
  void setPrintService(PrintService* service) { printService_.store(service); }
  PrintService* printService() const { return printService_.load(); }
  RequestWorker* requestWorker() const { return requestWorker_.load(); }
  // The window's side of the commands (cursor side, view mode, layout, key bindings); while
  // none is set the commands read side and placement 0 and skip the window's own steps.
  void setCommandWindow(CommandWindow* window) { commandWindow_.store(window); }
  CommandWindow* commandWindow() const { return commandWindow_.load(); }
  // The flag words and the selection step the commands keep. Any thread.
  CommandState& commandState() { return commandState_; }

  // ---- Results and notifications, from any thread ----
  // 103: dispatch the value with the extra text's integer value, then one re-layout; 104: the
  // value's integer value as a notification; other codes nothing.
  void handleWorkerResult(int code, TextView value, TextView extra) override;
  void handleNotification(int code) override;

  // ---- Commands, from any thread ----
  void dispatch(TextView commandText, int number) override;
  void runCommandText(TextView commandText, int number) override;

  // ---- Statuses on the overlay (each pauses the caller as the overlay's posts do) ----
  void postRenderRequest(TextView text);
  void postRenderRequestRowB(TextView text);
  void postRenderRequestRowC(TextView text);
  // True when the document has no unsaved changes; otherwise shows the unsaved-changes notice
  // for the named command (once while it shows) and returns false.
  bool checkSaved(TextView name);

  // ---- Opening by path and the entry list (open_path.cpp) ----
  // Opens a document, or imports a file of a known import kind, by the path's extension.
  void openPath(TextView path);
  // Asks the next panel refresh to fill the entry list again when a document list shows.
  void markEntryListForRefill();

  // ---- The page setup (commands/page_setup.cpp) ----
  // Applies the entry list's page-setup form to the engine and shows the first page. An
  // orientation of 0 takes the panel's landscape item: 2 when it is lit, else 1.
  void applyPageSetup(int orientation);

  // ---- The panel refresh, on the window's thread (panel_refresh.cpp,
  // panel_refresh_values.cpp, settings_entries_refresh.cpp) ----
  // Run in this order with every repaint that refreshes the panels. Each reads the engine under
  // its model lock, waiting only briefly: while an edit holds it the panels keep their states
  // until the next notification refreshes them.
  // The engine's view rectangle, the window panel's items, its entry list and text bar.
  void refreshPanel();
  // The items of the open settings boxes.
  void refreshSettingsEntries();
  // The items of the item table.
  void refreshPanelValues();

  // ---- The pointer release, on the window's thread (pointer_release.cpp) ----
  // A release at (x, y) in window pixels, with the window's modifier code: cancels a pending
  // long press and turns the release into an overlay answer, a command, a key hint or a style
  // click, then asks for a re-layout. Always true.
  bool handlePointer(int modifier, int button, float x, float y);
  // Where a secondary-button release on an item shows the item's key; none shows nothing.
  void setKeyHints(KeyInputHandler* hints) { keyHints_.store(hints); }

  // ---- Closing and shutdown (controller_shutdown.cpp) ----
  // The window's close: shuts down unless there are unsaved changes (then the notice shows).
  void closeWindow();
  // Stores the recent list, the settings boxes and the start-up settings, stops every worker,
  // waits a bounded time for the engine to finish a write and ends through the exit action.
  // Runs once; later calls do nothing.
  void shutdown();

  const Links& links() const { return links_; }

 private:
  // Hands window work to the window's thread.
  void onMainThread(std::function<void()> work);
  void repaint();
  // Notifications with more than one step.
  void listSavedFolder();
  void startPlayback();
  void endPlayback();
  void forwardWebResult(int code);
  // Steps of handlePointer.
  void releaseOnOverlay(float x, float y);
  void releaseOnPanels(int modifier, int button, float x, float y);
  void styleClick();
  // Dispatches the command text with the modifier as its number, then one re-layout.
  void runReleased(TextView commandText, int modifier);
  void showKeyHint(TextView name, TextView label);

  Links links_;
  std::atomic<NotificationSink*> webResults_{nullptr};
  std::atomic<WebServiceResults*> webService_{nullptr};
  std::atomic<RequestWorker*> requestWorker_{nullptr};
  std::atomic<PrintService*> printService_{nullptr};
  std::atomic<CommandWindow*> commandWindow_{nullptr};
  CommandState commandState_;
  // The row text the text bar shows, kept from one panel refresh to the next; the engine
  // reads and fills it only inside a refresh, under the score's lock.
  RowTextPieces shownRowText_;
  std::atomic<KeyInputHandler*> keyHints_{nullptr};
  std::atomic<bool> shutdownStarted_{false};
};

}  // namespace vexnor
