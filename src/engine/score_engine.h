// The thread that owns the edited score. Every edit, layout pass, file read or
// write, print, export and import runs on it, one posted message per turn, in
// posting order; other threads post messages and are told of visible changes
// through the window's notifications.
//
// Threads: the model (bars, rows, text blocks, span shapes, index table), the
// selection and the history are guarded by modelLock; an edit holds it across
// its change and its history record, an undo across its whole group, and
// every operation other threads call takes it itself. The flags other threads
// read or write are atomics. Handlers are registered before start() and only
// read afterwards. Messages carry their own payload (paths, texts, deletion
// modes); documentPath is written only by this thread, on a successful open,
// reload or save.
//
// score_engine.cpp holds construction, the shared operations and the handlers
// registered here; score_engine_loop.cpp the thread and its turn;
// score_engine_posting.cpp the posting operations.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/edit_history.h"
#include "engine/message_handler_table.h"
#include "engine/model_lock.h"
#include "foundation/bounded_thread.h"
#include "foundation/text.h"
#include "foundation/work_message.h"
#include "foundation/work_queue.h"
#include "foundation/worker_clock.h"
#include "graphics/graphics_hub.h"
#include "layout/page_renderer.h"
#include "model/box_value.h"
#include "model/element_builder.h"
#include "model/element_reader.h"
#include "model/index_table.h"
#include "model/selection_list.h"
#include "model/span_shape_list.h"
#include "model/text_block_list.h"

namespace vexnor {

class CommandSink;
class CommonUtil;
class DocumentSettings;
class EngineWindow;
class FontRegistry;
class StatusOverlay;

class ScoreEngine {
 public:
  // Message codes run or treated here.
  static constexpr int kRelayoutCode = 1;
  static constexpr int kInsertInputCode = 2;
  static constexpr int kInputCode = 6;
  static constexpr int kRepaintCode = 9;
  static constexpr int kFollowPlaybackCode = 40;
  static constexpr int kUndoCode = 65;
  static constexpr int kPropertyCode = 66;
  static constexpr int kScrollCode = 74;
  static constexpr int kSecondUndoCode = 75;
  static constexpr int kStopCode = 100;
  static constexpr int kDeferredCommandCode = 106;
  // Notifications to the window.
  static constexpr int kRepaintNotification = 1;
  static constexpr int kUndoNotification = 65;
  // Every turn pauses this long; autosaveLimit idle turns are three minutes.
  static constexpr int kTurnPauseMillis = 10;
  static constexpr std::int64_t kDefaultAutosaveLimit = 18000;

  // The services above the engine; each may be none (then nothing is sent).
  struct Links {
    EngineWindow* window = nullptr;
    CommandSink* commands = nullptr;
    StatusOverlay* overlay = nullptr;
  };
  using MessageHandler = MessageHandlerTable::Handler;

  // Makes the model on the state and the settings (shared with the window,
  // which made them) and both drawing surfaces on the font registry. Starts
  // nothing.
  ScoreEngine(CommonUtil& appState, DocumentSettings& settings, const FontRegistry& fonts, Links links,
              const WorkerClock& clock = WorkerClock::system());
  // A running thread is asked to stop and waited for.
  ~ScoreEngine();
  ScoreEngine(const ScoreEngine&) = delete;
  ScoreEngine& operator=(const ScoreEngine&) = delete;

  // ---- The thread (score_engine_loop.cpp) ----
  void start();
  // Posts the stop code and waits at most the bound for the thread to end;
  // false when it is still busy with a handler (shutdown then goes on
  // without it).
  bool stop(std::chrono::milliseconds bound);
  // Turns until the stop code.
  void run();
  // One turn: polls one message, runs its handler and then the tick step (a
  // pause, and an autosave every autosaveLimit turns). False, with no tick,
  // when the message was the stop code.
  bool turn();
  // Before start(): the handler of a code (later subsystems register theirs;
  // an empty handler removes it), and what the tick runs as the autosave.
  void setHandler(int code, MessageHandler handler);
  void setAutosave(std::function<void()> autosave);

  // ---- Posting, from any thread; never waits (score_engine_posting.cpp) ----
  // Codes 1, 9, 40 and 74 are coalesced: queued messages of the code are
  // removed and the new one waits behind everything posted before it.
  void postMessage(int code, Text value, Text a);
  void postCode(int code);
  void postApplyInput(Text value, Text a);
  // Code 2 for an insertion, else 6.
  void postEdit(Text value, Text a, bool insert);
  void postProperty(Text a);
  // A property text of the character, the three numbers and the text.
  void postPropertyText(char32_t ch, int numA, int numB, TextView s, int numC);

  // ---- Shared operations of the handlers (score_engine.cpp) ----
  // Every edit ends with it: the layout, the saved state and the playback
  // file are out of date.
  void markChanged();
  // Lays every bar out against the rows, under the model lock.
  void relayoutAllBars();
  // Text blocks apply their fonts, rows renumber and apply theirs on the
  // back surface, under the model lock.
  void applyFonts();
  // The document's path; empty before the first open or save.
  Text documentPath() const;

  // ---- Fields ----
  // Read and written on several threads.
  std::atomic<bool> layoutDirty{false};
  std::atomic<std::int64_t> playbackProgress{0};
  std::atomic<int> currentCode{0};
  std::atomic<bool> modified{false};
  std::atomic<bool> midiStale{true};

  // The engine thread's.
  std::int64_t tickCount = 0;
  std::int64_t autosaveLimit = kDefaultAutosaveLimit;

  CommonUtil& appState;
  DocumentSettings& settings;
  GraphicsHub backHub;
  GraphicsHub frontHub;

  // Under modelLock.
  mutable ModelLock modelLock;
  ElementBuilder rows;
  TextBlockList textBlocks;
  SpanShapeList spanShapes;
  IndexTable indexTable;
  ElementReader root;
  SelectionList selection;
  EditHistory history;
  PageRenderer renderer;
  // The nine document texts: six free texts, the default bar text, the
  // time-signature text and one more free text.
  std::array<Text, 9> docTexts;
  Text settingsTextCache;

  // View state of the engine thread.
  float viewX = 0.0f;
  float viewY = 0.0f;
  int pageWidth = 0;
  int pageHeight = 0;
  int paperWidthMm = 0;
  int paperHeightMm = 0;
  int currentPage = -1;
  int totalLength = 0;
  float zoom = 100.0f;
  float drawnZoom = 100.0f;
  BoxValue viewRectangle;
  BoxValue drawnExtent;

 private:
  void registerOwnHandlers();
  void runHandler(const WorkMessage& message);
  void tick();
  void notify(int code);
  // Codes 65 and 75.
  void undoNewestGroup();
  // Code 106: waits, re-posted turn after turn, while the document has
  // unsaved changes.
  void runDeferredCommand(const WorkMessage& message);

  Links links_;
  const WorkerClock& clock_;
  WorkQueue queue_;
  MessageHandlerTable handlers_;
  std::function<void()> autosave_;
  Text documentPath_;
  // The engine thread's holder of the polled texts.
  WorkQueue::Holder holder_;
  // Last, so that it is joined before any field it uses goes.
  BoundedThread thread_;
};

}  // namespace vexnor
