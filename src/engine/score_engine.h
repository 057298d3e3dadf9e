// The thread that owns the edited score. Every edit, layout pass, file read or
// write, print, export and import runs on it, one posted message per turn, in
// posting order; other threads post messages and are told of visible changes
// through the window's notifications.
//
// Threads: the document (score_document.h: bars, rows, text blocks, span
// shapes, index table, selection, history) is guarded by the model lock, and
// code outside the engine reaches it only through read(), tryRead() and
// change(); an edit holds the lock across its change and its history record,
// an undo across its whole group, and every operation other threads call
// takes it itself. The flags other threads read or write are atomics.
// Handlers are registered before start() and only read afterwards. Messages
// carry their own payload (paths, texts, deletion modes); documentPath is
// written only by this thread, on a successful open, reload or save, and
// emptied by a new document.
//
// score_engine.cpp holds construction, the shared operations and the handlers
// registered here; score_engine_loop.cpp the thread and its turn;
// score_engine_posting.cpp the posting operations; score_engine_input.cpp the
// input edits at the selection; score_engine_selection.cpp the selection
// commands; score_engine_queries.cpp the selection queries and row texts;
// score_engine_bar_insert.cpp bar insertion; score_engine_typed_text.cpp
// typed text; score_engine_properties.cpp the property edits,
// score_engine_row_groups.cpp row groups, score_engine_lyrics.cpp lyric text
// over a member row, score_engine_documents.cpp new, open, save, reload
// and autosave; score_engine_relayout.cpp the re-layout, the page strip and
// the published frame, score_engine_paint.cpp the marks painted over the
// frame, and score_engine_hit_test.cpp the pointer's hit tests.
//
// The recorded edits are classes of their own in edits/, one per family,
// which the family's operations run on the stack under the model lock:
// ElementDeleteEdit, ElementInsertEdit, AlignEdit, EventEntryEdit (event
// lists, rhythms and event characters) and PairedMarkEdit, each with its
// operation's facade and handler beside it; SelectionDeleteEdit (bars, rows
// and text blocks), BarInsertEdit, InputEdit, PropertyEdit, RowGroupEdit,
// TextInsertEdit (paste), LyricEdit, TextRowEdit and PageBreakEdit (the
// whole-score operations), run from the score_engine_*.cpp files above.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/anchor_values.h"
#include "engine/edit_history.h"
#include "engine/frame_snapshot.h"
#include "engine/message_handler_table.h"
#include "engine/model_lock.h"
#include "engine/score_document.h"
#include "engine/score_importer.h"
#include "foundation/bounded_thread.h"
#include "foundation/text.h"
#include "foundation/work_message.h"
#include "foundation/work_queue.h"
#include "foundation/worker_clock.h"
#include "graphics/graphics_hub.h"
#include "layout/area_list.h"
#include "layout/page_renderer.h"
#include "model/box_value.h"
#include "model/element_builder.h"
#include "model/element_reader.h"
#include "model/index_table.h"
#include "model/position_record.h"
#include "model/selection_list.h"
#include "model/span_shape_list.h"
#include "model/text_block_list.h"

namespace vexnor {

class DeferredCommandSink;
class CommonUtil;
class DocumentLoader;
class DocumentSettings;
class DragHandle;
class EngineWindow;
class FontRegistry;
class ItemRecord;
class ElementOps;
class ElementRecord;
class LayoutNode;
class PrintService;
class RowTextPieces;
class StatusOverlay;
class StoredTextList;

class ScoreEngine {
 public:
  // Message codes run or treated here.
  static constexpr int kRelayoutCode = 1;
  static constexpr int kInsertInputCode = 2;
  static constexpr int kInputCode = 6;
  static constexpr int kRepaintCode = 9;
  static constexpr int kFollowPlaybackCode = 40;
  static constexpr int kShowCurrentPageCode = 41;
  static constexpr int kUndoCode = 65;
  static constexpr int kPropertyCode = 66;
  static constexpr int kScrollCode = 74;
  // Moves the view by (value, a) pixels. Not coalesced: every step posted is applied, where
  // 74's absolute offsets, read from a view the engine may not have moved yet, would lose one.
  static constexpr int kScrollByCode = 76;
  static constexpr int kSecondUndoCode = 75;
  static constexpr int kStopCode = 100;
  static constexpr int kDeferredCommandCode = 106;
  // Notifications to the window.
  static constexpr int kRepaintNotification = 1;
  static constexpr int kInputNotification = 2;
  static constexpr int kUndoNotification = 65;
  // Every turn pauses this long; autosaveLimit idle turns are three minutes.
  static constexpr int kTurnPauseMillis = 10;
  static constexpr std::int64_t kDefaultAutosaveLimit = 18000;

  // The services above the engine; each may be none (then nothing is sent).
  struct Links {
    EngineWindow* window = nullptr;
    DeferredCommandSink* commands = nullptr;
    StatusOverlay* overlay = nullptr;
    // The recently used documents; a successful open or save puts its path
    // in front.
    StoredTextList* recent = nullptr;
  };
  using MessageHandler = MessageHandlerTable::Handler;

  // Makes the model on the state and the settings (shared with the window,
  // which made them) and both drawing surfaces on the font registry. Starts
  // nothing.
  ScoreEngine(CommonUtil& appState_, DocumentSettings& settings, const FontRegistry& fonts, Links links,
              const WorkerClock& clock = WorkerClock::system());
  // A running thread is asked to stop and waited for.
  ~ScoreEngine();
  ScoreEngine(const ScoreEngine&) = delete;
  ScoreEngine& operator=(const ScoreEngine&) = delete;

  // ---- The document's doors ----
  // Runs f on the document under the model lock and returns what f returns.
  // Queries of other threads and of the tests go through here.
  template <class F>
  decltype(auto) read(F&& f) const {
    const ModelLock::Hold hold = modelLock_.hold();
    return std::forward<F>(f)(std::as_const(doc_));
  }
  // The same, waiting at most the bound for the lock: a painter or panel
  // that would rather skip a refresh than stall. False, with f not run, when
  // the engine held the lock past the bound.
  template <class F>
  bool tryRead(std::chrono::milliseconds bound, F&& f) const {
    const ModelLock::Hold hold = modelLock_.tryHoldFor(bound);
    if (!hold.owns_lock()) return false;
    std::forward<F>(f)(std::as_const(doc_));
    return true;
  }
  // Runs f on the document under the model lock, for a change that is not
  // an edit of the score: view settings, selection modes, and the setting up
  // of tests and importers. Recorded edits are posted (postEdit,
  // postProperty, postMessage) or run through the operations below.
  template <class F>
  decltype(auto) change(F&& f) {
    const ModelLock::Hold hold = modelLock_.hold();
    return std::forward<F>(f)(doc_);
  }

  // ---- The engine's own state, for the window, control and tests ----
  bool isModified() const { return modified_.load(); }
  void setModified(bool value) { modified_.store(value); }
  bool isLayoutDirty() const { return layoutDirty_.load(); }
  void setLayoutDirty(bool value) { layoutDirty_.store(value); }
  // Clears the flag; whether it was set.
  bool takeLayoutDirty() { return layoutDirty_.exchange(false); }
  bool isMidiStale() const { return midiStale_.load(); }
  void setMidiStale(bool value) { midiStale_.store(value); }
  // Where playback stands, in 1/10000 of the piece.
  std::int64_t playbackPosition() const { return playbackProgress_.load(); }
  void setPlaybackPosition(std::int64_t value) { playbackProgress_.store(value); }
  // The code of the message being handled; 0 between messages.
  int runningCode() const { return currentCode_.load(); }
  // Engine thread (or before start): idle turns since the last autosave, and
  // how many make one.
  std::int64_t autosaveTicks() const { return tickCount_; }
  void setAutosaveTicks(std::int64_t ticks) { tickCount_ = ticks; }
  void setAutosaveLimit(std::int64_t limit) { autosaveLimit_ = limit; }
  // The size of one page at the last layout, pixels.
  std::array<int, 2> pageSize() const { return {pageWidth_.load(), pageHeight_.load()}; }
  void setPageSize(int width, int height) {
    pageWidth_.store(width);
    pageHeight_.store(height);
  }
  void setGraceEntry(int value) { graceEntry_.store(value); }
  void setAutoAdvance(int value) { autoAdvance_.store(value); }
  CommonUtil& applicationState() const { return appState_; }
  // The surface the layout measures and pages draw on, and the window's.
  GraphicsHub& backSurface() { return backHub_; }
  GraphicsHub& frontSurface() { return frontHub_; }

  // ---- The thread (score_engine_loop.cpp) ----
  void start();
  // Posts the stop code and waits at most the bound for the thread to end;
  // false when it is still busy with a handler (shutdown then goes on
  // without it). A document closed unmodified takes its autosaves along;
  // unsaved changes keep theirs for the next run.
  bool stop(std::chrono::milliseconds bound);
  // Turns until the stop code.
  void run();
  // One turn: polls one message, runs its handler (or, without a message,
  // frees a replaced document's bars) and then the tick step (a pause, and
  // an autosave every autosaveLimit turns). False, with no tick, when the
  // message was the stop code.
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
  // Drops every queued message of the code (a drop cancels its drag's pending first step).
  void removeQueued(int code);
  void postApplyInput(Text value, Text a);
  // Code 2 for an insertion, else 6.
  void postEdit(Text value, Text a, bool insert);
  // A property edit whose key is the first field of a.
  void postProperty(Text a);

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

  // ---- Settings, page area, zoom and the document text ----
  // (score_engine_settings.cpp, score_engine_view.cpp)
  static constexpr int kZoomCode = 72;
  // What the window reads on the event thread: copied whole under its own
  // lock, never under the model lock's hold from inside it.
  struct ViewState {
    float viewX = 0.0f;
    float viewY = 0.0f;
    // Internal zoom in percent of layout units per window pixel; always
    // finite and above 0.
    float zoom = 100.0f;
    float drawnZoom = 100.0f;
    int currentPage = -1;
    // The part of the window the score is seen in, pixels; set by every
    // paint.
    BoxValue viewRectangle;
  };
  ViewState view() const;
  // Changes the view in one step under its lock.
  void editView(const std::function<void(ViewState&)>& edit);
  // Items "key=value" of the document texts, the settings line and the page
  // areas; a key naming a text block also sets that block's content.
  void applySettingsText(TextView text, int sizeOverride);
  void applySettingsTextPlain(TextView text) { applySettingsText(text, 0); }
  // A value from outside for a settings item: every control character (the
  // item separator among them) becomes a blank, so that the value cannot end
  // its item and set another setting.
  static Text settingsValue(TextView value);
  // The values of the named document texts (and the settings line) into
  // the next slots of out; out[0], or empty when none was written.
  Text getTextFields(std::span<Text> out, TextView names);
  // Orientation 1 makes the smaller size the width, 2 the larger, any other
  // keeps the order. A size that is not a finite number above 0 keeps the
  // current paper.
  void setPageArea(float widthMm, float heightMm, float left, float right, float top, float bottom,
                   int orientation);
  void setPageAreaFromRecord(float widthMm, float heightMm, const AreaRecord& record);
  // Modes: -1 a shown zoom of 10..8000 about a fixed window point, -11 the
  // same from above 0, -10 a shown zoom as it stands (truncated), -5 the
  // shown 100 percent. True when the zoom was set.
  bool setZoom(float value, int mode, float fixedX, float fixedY);
  // The zoom the user sees, in whole percent.
  float getDisplayScale() const;
  // The same for a zoom of the view (pixels per 100 layout units).
  float displayScaleOf(float zoom) const;
  void initZoom();
  void initDrawingSurfaces(int contentWidthPx, int contentHeightPx);
  // The whole document as text; first keeps the current rows with the
  // area record of the paper. Takes the model lock.
  Text serialiseState();
  // The same as UTF-8 bytes, as a file holds it, half the size of program text.
  std::string serialiseStateUtf8();

  // ---- Documents (score_engine_documents.cpp) ----
  // Open (value: the path; a: the open-as-new marker or empty), save (value:
  // the path, empty for the document's own), reload (value: the path, a: the document text to write there and
  // open) and new document; the notifications of the first three.
  static constexpr int kOpenCode = 3;
  static constexpr int kSaveCode = 4;
  static constexpr int kReloadCode = 33;
  static constexpr int kNewDocumentCode = 73;
  static constexpr int kOpenNotification = 3;
  static constexpr int kSaveNotification = 5;
  static constexpr int kReloadNotification = 34;
  // The paper of a new document while the application state names none.
  static constexpr int kDefaultPaperWidthMm = 210;
  static constexpr int kDefaultPaperHeightMm = 297;
  // Empties the score: text blocks, rows, bars, index entries, selection,
  // history, the shift-group list and the bar serial. The view, the page
  // areas and the document texts stay for the next document to set.
  void clearDocument();
  // Frees the bars clearDocument took out, outside the model lock: freeing a
  // large score part by part takes as long as reading the next one, so the
  // engine leaves it to a turn that finds no message.
  void releaseReplacedDocument();
  // A new document of one row group and one bar on the default paper,
  // without undo steps and without a path.
  void newDocument();
  // The loader's code. Only a loaded document changes the score, the path,
  // the recent list and the modified flag; a refused file shows why.
  int loadDocument(TextView path);
  // Loads the file as loadDocument does, but as a new document: no path (a
  // save asks for one) and no place in the recent list.
  int loadAsNew(TextView path);
  // Writes the document to the path (empty: the document's own), first
  // copying the file there to its backup. A file a newer version wrote is
  // not replaced. True when written; a failure shows a status and keeps the
  // modified flag, the path and the recent list. modified is cleared only
  // when no edit came while the text was written.
  bool saveDocument(TextView path);
  // The same; a failure's notice ends with the given words (what did not
  // follow from the save).
  bool saveDocument(TextView path, TextView afterFailure);
  // Writes the text to the path and opens it like loadDocument, without the
  // recent list; nothing is loaded when the write fails.
  int reloadDocument(TextView path, TextView text);
  // Writes the document into the oldest of its autosave slots (never one the
  // user opened or saved), first removing autosaves past their age; false,
  // with a status, when it could not.
  bool writeAutosave();
  // The application state's default paper, or the engine's own without one.
  std::array<int, 2> defaultPaperSize() const;

  // ---- Input edits at the selection (score_engine_input.cpp) ----
  // Applies the input to every selected object whose kind the selector
  // names (selector words, engine_texts.h), records what it changes as one
  // input edit when record is set, lays the touched bars out once and keeps a
  // single selection in step. Holds the model lock throughout; a bar that
  // fills up may be appended, in the same undo group.
  void applyInput(TextView selector, TextView input, bool record);
  // Selects exactly the nearest valid position to the path (bar past the
  // end: the last bar's last event; event -2 or lower: the previous bar's
  // last event). The caller clears the selection where it wants it alone.
  void selectPosition(int bar, int row, int event, int part, int subPart);
  // Shorthand of selectPosition without part levels.
  void selectEvent(int bar, int row, int event) { selectPosition(bar, row, event, -1, -1); }
  // The next layout pass rebuilds every line.
  void clearPageLines();
  // The label (time signature text) of bars the engine creates.
  Text defaultBarLabel() const;

  // ---- Selection commands (score_engine_selection.cpp) ----
  // Each needs an anchor this deep (bar, row, event ...) and does nothing
  // otherwise.
  void selectRowCells(bool dropAnchor);
  void selectWholeBar();
  void selectAll();
  // Every bar line that draws its lines: each bar's opening group, then its closing group,
  // where the group's line drawing is on. Drops the anchor; the first group becomes it.
  void selectFlagged();
  void selectAnchorEvent();
  // The same row of the next bar; at the last bar a bar is appended after it.
  void selectNextBar();
  // The next row of the same bar; at the last row the row-group property
  // edit is posted and the selection stays.
  void selectNextRow();
  // Steps count events on from the anchor, into the next bars at cell ends.
  void advanceSelection(int count);
  // path is bar, row, event. When it stands on the last event of a full cell
  // the selection moves to the same row of the next bar (appending a bar at
  // the end) and the path becomes (bar + 1, row, -1).
  void advanceIfBarFull(std::span<int> path);
  // Whether the event is the last of a cell that fills its bar.
  bool isFullAtEvent(int bar, int row, int event) const;

  // ---- Queries (score_engine_queries.cpp) ----
  // The anchor's row; none without an anchor or outside the rows. The
  // pointer is valid while the row list does not change.
  ItemRecord* selectedRecord();
  // Duration units before the anchor's event in its cell (with the event
  // itself when the caret stands after it and it is not the last).
  int selectionOffset();
  // Fills result by the first rule matching the anchor's description and the
  // kind; result[0], or the empty text without slots.
  Text visitSelection(TextView kind, TextView names, std::span<Text> result);
  Text querySelection(TextView kind, TextView names);
  // The objects at the anchor, each copied in one hold; none without an anchor or when the
  // anchor's levels address no such object.
  std::optional<AnchorEventValues> anchorEvent();
  std::optional<AnchorPartValues> anchorPart();
  std::optional<AnchorBarValues> anchorBar();
  std::optional<AnchorCellValues> anchorCell();
  std::optional<AnchorRowValues> anchorRow();
  // The line count the index table keeps for the page of the anchor's bar (-1 when it keeps
  // none); none without an anchor bar.
  std::optional<int> anchorPageLineCount();
  Text querySelectionDefault();
  // The anchor row's sub-row as decimal text (-1 in a group, 0 without one);
  // empty unless the anchor is a row and the key is the sub-row key.
  Text subRowOfSelection(TextView key, TextView kind);
  // The row's tokens from the position (else the anchor): mode 0 its bar,
  // 1 from its bar on, 2 from bar 0.
  Text collectRowTextAt(int offset, int mode, const PositionRecord* position);
  Text rowTextFromSelection(int offset) { return collectRowTextAt(offset, 1, nullptr); }
  // The anchor row's tokens from the anchor on (collectRowTextAt(0, 1)), reading again only
  // the cells of bars changed since the kept pieces were read.
  Text rowTextOfSelection(RowTextPieces& kept);
  // Spreads the text over the row from the position (else the anchor),
  // recorded as a row-text change; then advances the selection.
  void distributeRowText(const PositionRecord* position, int mode, TextView text, int advance);
  void appendBarsForText(int row, Text& rest, bool tokenizerFlag);
  // The last bar whose cell of the row holds real (not filler) events; -1 when no bar's does.
  int lastBarWithContent(int row) const;
  // A typed-input command of the dispatcher.
  void applyInputWithSuffix(TextView text);

  // ---- Property edits and row groups (score_engine_properties.cpp,
  // score_engine_row_groups.cpp) ----
  // Runs the operation the key names (matched whole; the property marker
  // carries the key as the first field of the value). Every key with an
  // operation marks the document changed; one call is one undo.
  void applyProperty(TextView key, TextView value);
  // A style word (kind after the before or after prefix) inserts a four-row
  // group before or after the row's group; the duplicate word copies the row
  // (an attached row) or its whole group right after it. The row index the
  // new rows start at (the duplicated group's second row for a copied
  // group), or the row unchanged when nothing was inserted.
  int insertRowGroup(int row, TextView style, TextView name);
  // A head row and three sub-rows at the position, without a record.
  void insertFourRowGroup(int position, int type, TextView name, TextView secondText, TextView firstText,
                          int sizePoints);
  // One row at the position with an empty cell in every bar; its index.
  int insertRowWithCells(int position, int type, int kind, TextView name, TextView secondText,
                         TextView firstText, int sizePoints, std::int64_t groupId, TextView tail);
  // Appends a four-row group of the kind the key names; its head row, or
  // none for a key that names no kind. For the importers: not recorded.
  ItemRecord* findElementRecord(TextView kindKey, TextView name);
  ItemRecord* appendRowGroup(TextView kindKey, TextView name) { return findElementRecord(kindKey, name); }
  // Whether the key names a kind of row group findElementRecord appends.
  static bool isRowGroupKind(TextView kindKey);

  // ---- Lyric distribution (score_engine_lyrics.cpp) ----
  // Spreads the text over the anchor's sub-row from its bar to the last,
  // following its group head's events. Records the bars it changes.
  void distributeSubRowText(TextView text);

  // ---- Event entry (edits/event_entry_edit.cpp) ----
  // Inserts the listed events (items split at the history's piece
  // separator, fields at its item separator: value code, main value, dots,
  // unused, zero-duration flag, text) into the anchor's cell, in list order
  // when the window's cursor side is 2 and each in front of the one before
  // otherwise; an event that does not fit a full cell goes to the next bar,
  // appended when there is none. Recorded as one undo.
  void insertEventList(TextView list);
  // Enters committed input-method text (the input-record text form) at the selection as the
  // event list does, in the order typed, one event per record: the letter code is the value code, the shift
  // the octave, a join dots the event and the mark makes it one without duration (1 before, 2 after the next
  // event in time); the symbol is the event's text (1 to 7 a note, 0 a rest,
  // '-' a dash). False, with nothing recorded, when no event went in.
  bool enterInputRecords(TextView text);
  // Inserts one event per character of the rhythm after the anchor's event
  // ('#', '$', '%', '^' a quarter to a thirty-second, '-' a dash, '0' a
  // zero, any other character the value before; a '.' after a character
  // dots it; from a 'u' on, events are triplets under one bracket). The
  // dotted and plain words post an input edit of the selected event instead.
  // Empty font texts take the anchor row's. Recorded as one undo.
  void enterRhythm(TextView rhythm, TextView fontName, TextView fontSize);
  // Applies the characters one by one to the anchor's event (the first
  // fills a head without a pitch, each later one adds a head), '(' ')' '8'
  // '9' setting the octave of those after them; then steps on to the next
  // event. One undo.
  void enterEventChars(TextView text);

  // ---- Element insertion (edits/element_insert_edit.cpp) ----
  // Applies one element (class 0-10: a part's text, an event, a part, a
  // sub-list item, a zero-duration event) at every selected position; short
  // font texts take the anchor row's. Every touched bar is recorded once,
  // before the change, and laid out; a note that fills its bar moves the
  // selection on, appending a bar in the same undo group. One position is
  // left selected.
  void insertElement(int elementClass, int valueCode, int partValue, int dots, int extraValue, TextView text,
                     int kind, TextView fontName, TextView fontSize, int eventNumber,
                     TextView extraAttributes);
  // Adds an event of the row type's event kind (9 for -3, 4 for -2, 6 for
  // the others) to the bar's cell of the row; none when the cell has no room.
  LayoutNode* addTypedEvent(int rowType, TextView defaultPartText, TextView text, int zeroDuration, int dots,
                            int valueCode, int event, int row, int bar);

  // ---- Element deletion (edits/element_delete_edit.cpp) ----
  // Deletes what the selection addresses inside bars: events, parts,
  // sub-list items, bar group elements and glyph marks, span shapes and the
  // bar's break code. The mode says where the caret stands (0 on the
  // element, 1 before the event, 2 after it, 3 before the part; several
  // selected entries always delete as 0); the forward key
  // (texts::kDeleteForwardKey) deletes on the far side, any other key on the
  // near side. Every touched bar is recorded once before it changes (a lone
  // text-row token re-flows its row as a row-text change instead); the caret
  // is left selected.
  void deleteSelectedElements(int mode, TextView key);

  // ---- Paste from text (score_engine_text_insert.cpp) ----
  // Code 68: value the mode text, a the text to paste.
  static constexpr int kInsertFromTextCode = 68;
  // Pastes a copy text (selectionAsText's form) after the anchor's event:
  // bar item by bar item from the anchor's bar, cell item by cell item down
  // the shown rows of the bar's line; a later bar item whose cell is taken
  // gets a bar inserted in front. A part text goes to the selection's own
  // paste. The replace mode deletes the selection first (on the elements,
  // backward). Items that do not read as events are passed over. One undo
  // takes the whole paste back; the last event read in is left selected.
  void insertFromText(TextView mode, TextView text);

  // ---- Caret steps and the copy text (score_engine_caret.cpp) ----
  // From any thread. One step of the single selection: 0 up and 1 down
  // through the event's parts (above and below its main part) and on to the
  // next row, 2 left and 3 right through events, sub-parts and bars, 4 and 5
  // the previous and next part. A step against the window's cursor side only
  // turns the side. Other steps change nothing.
  void moveSelection(int step);
  // From any thread. The selection's part text when it lies in one event;
  // otherwise the selected events from its lowest to its highest bar, each
  // followed by the event separator, each cell holding a selected event by
  // the cell separator and each bar by the bar separator. Empty when
  // nothing is selected.
  Text selectionAsText();

  // ---- Bar insertion (score_engine_bar_insert.cpp) ----
  // Mode -k inserts a bar at k, 0 before the anchor's bar, 1 after it, 2
  // after it as a line start; other modes insert nothing. With a shift-group
  // list the listed groups' cells move one bar on from the anchor instead.
  void insertBar(int mode);

  // ---- Settings items and text rows (score_engine_settings_items.cpp,
  // score_engine_text_rows.cpp) ----
  // Items key=value, split at the property item separator: a position key
  // sets that int of the settings line (the toggle word flips a switch), the
  // area-value key stores its value in the line's list under the current
  // paper size. Clears the selection; a setting the bars measure with lays
  // every bar out again. From any thread. An area value holding a list
  // separator is refused: it stores nothing and a status text says so.
  void applySettingsItems(TextView items);
  // Adds a text row right after the row, attached to the row's group, and
  // fills each bar's cell with one event per event of the group head's cell,
  // its text the next token of the bar's line of the text (or of the lines
  // before it). Recorded as one inserted row. The new row's index, or -1
  // for a row out of range. forImport builds an importer's lyric row: every
  // blank ends a token (one syllable per event) instead of only two
  // separators in a row, and the row is neither recorded nor laid out (the
  // import lays the new score out once, with no undo steps).
  int buildTextElements(TextView name, TextView rowText, int row, bool forImport = false);

  // ---- Paired marks (edits/paired_mark_edit.cpp) ----
  static constexpr int kPairedMarkCode = 20;
  // The kind name (engine_texts.h), optionally followed by the pair
  // separator and an extra text, over the selected events of the anchor's
  // row: a start part on the first event and an end part on the last (on the
  // next event, perhaps in the next bar, when one is selected). The mode 2
  // puts a two-event pair's parts right after the main parts. One undo
  // restores both bars.
  void addPairedMark(TextView kindAndExtra, TextView modeText);

  // ---- Whole-score operations (score_engine_page_breaks.cpp) ----
  static constexpr int kWholeScoreCode = 105;
  // The bar's keyed number that fixes a page break after it.
  static constexpr int kFixedPageBreak = 4;
  // Runs the operation the name gives (engine_texts.h; any other name does
  // nothing). Each records the bars (and index entries) it changes as one
  // undo; the settings line's layout fields that resetLayout sets are not
  // recorded.
  void runWholeScoreOperation(TextView name);
  // Every fixed page break of the current paper size goes.
  void clearPageBreaks();
  // The last bar of every page's last line of bars gets a fixed page break,
  // from the layout of the current paper size.
  void fixPageBreaks();
  // The layout fields of the settings line, the index entries' line counts,
  // spacing and numbers and every bar's keyed number go back to their
  // defaults; the whole score is laid out again.
  void resetLayout();

  // ---- Deleting bars, rows and text blocks (score_engine_delete.cpp) ----
  static constexpr int kDeleteSelectionCode = 69;
  static constexpr int kDeleteBackwardCode = 70;
  // The kind (the row, bar or block kind word, or any other text) says what
  // the message deletes: a whole-row or whole-bar selection deletes its rows
  // or bars; otherwise each entry by its description: rows and bars when
  // the kind names them too, text blocks, and the elements, which the element
  // deletion takes with the key and the mode (none: no element is deleted).
  // One call is one undo.
  void deleteSelection(TextView kind, TextView key, std::optional<int> mode);
  // The selected bars (never the last one), recorded highest first; with a
  // shift-group list the listed groups' cells move one bar back from the
  // anchor's bar instead. The anchor's position is selected again.
  void deleteBars();
  // The rows with an entry in the anchor's bar, with the rest of their
  // groups and the text blocks they own (never the last row).
  void deleteRows();
  // The selected text blocks: a row-owned block resets its row's label, a
  // named block clears the document text of its name, any other goes.
  void deleteBlocks();
  // The element deletion backward from the caret, in the mode.
  void deleteBackward(std::optional<int> mode);
  // Selects the row alone (bar 0) and deletes it as deleteRows does.
  void deleteRowAt(int row);

  // ---- Aligning selected parts (edits/align_edit.cpp) ----
  static constexpr int kAlignCode = 101;
  // Moves every selected part that was drawn so that its drawn top edge is
  // the topmost one's; one undo restores the bars.
  void alignSelection();

  // ---- Re-layout and the page strip (score_engine_relayout.cpp) ----
  // Engine thread: lays the score out when it changed, scrolls to the
  // playback position's page when following and it is not on the screen,
  // draws the pages that meet the view into the back surface and publishes
  // the result as the newest frame. Holds the model lock throughout.
  void relayoutAndDraw(bool follow);
  // The newest frame; none before the first draw. Never waits on a draw.
  std::shared_ptr<const FrameSnapshot> frame() const;
  // Any thread: places page index (0 for a negative one; past the end the
  // empty place after the strip) at the top of the view, centred across it.
  void showPage(int index);
  void showCurrentPage();
  // The first page with a line of bars holding the anchor's bar; 0 without
  // an anchor bar or pages, the page count when no page holds it.
  int pageIndexOfSelection();
  // The drawn page whose centre lies nearest the view's centre (the
  // earlier of equals); 0 when none was drawn.
  int pageAtViewCentre();

  // ---- View painting (score_engine_paint.cpp) ----
  // The window's thread: paints the newest frame and over it the dragged
  // element, the selection's marks, the anchor cursor and the row handle.
  // When the engine holds the model past a short wait, the frame is painted
  // without marks and a repaint is posted.
  void paintView(GraphicsHub& hub, DragHandle& handle);

  // ---- Hit testing (score_engine_hit_test.cpp) ----
  // All on the boxes of the last draw, under the model lock. Window pixels
  // for clickAt and the two area selections, layout units for the others.
  // Selects what lies under the pointer; false when the click kept the
  // selection (it was on it) or hit nothing.
  bool clickAt(float x, float y);
  bool hitsSelection(float x, float y);
  // The object nearest the point by priority, then squared distance; sets
  // the window's cursor side. None when nothing lies within the tolerance.
  std::optional<PositionRecord> findAt(float x, float y);
  // A dragged rectangle: text blocks, else the events of a text-like range
  // from startX on the first line to endX on the last.
  void selectInArea(float x1, float y1, float x2, float y2, float startX, float endX);
  // With an empty selection: every part whose centre the rectangle covers.
  void selectOverlapping(float x1, float y1, float x2, float y2);

  // ---- Typed text (score_engine_typed_text.cpp) ----
  // Typed or pasted text becomes one row-text property edit, then a layout.
  void postTypedText(TextView text);

  // ---- MIDI export and the playback file (score_engine_midi_export.cpp) ----
  // Code 38 (value: the playback file's path; empty for the default one in
  // the user data folder) writes the playback file unless it is still fresh,
  // then notifies 38; the controller reads playbackFile() there.
  static constexpr int kPlaybackCode = 38;
  static constexpr int kPlaybackNotification = 38;
  // The playback file last handed over, and where playback starts in it.
  struct PlaybackFile {
    Text path;
    // 1/10000 of the piece.
    std::int64_t start = 0;
  };
  // The score as a Standard MIDI File at the path; false, reported, when the
  // file could not be written. The playback file's freshness is not touched.
  bool exportMidi(TextView path);
  // Writes the playback file at the path when the score changed since it was
  // last written there, or it is missing; false when the write failed.
  bool writePlaybackFile(TextView path);
  PlaybackFile playbackFile() const;
  // Where playback starts for the selection's anchor, in 1/10000 of the
  // piece's length (0..10000; 0 without an anchor or length).
  std::int64_t playbackStartOfSelection();

  // ---- Print, export and import steps (score_engine_export_steps.cpp) ----
  // Code 62 (value: the kind, a: the target file or a view-area text) and
  // code 63 (value: the kind, a: the file to import); both notify 61.
  static constexpr int kExportCode = 62;
  static constexpr int kImportCode = 63;
  static constexpr int kExportNotification = 61;
  // Before start(): where printing goes (none: a print fails), and the
  // importer of each kind (none: the kind imports nothing).
  void setPrintService(PrintService* service) { printService_ = service; }
  void setImporter(ScoreImporter::Kind kind, std::shared_ptr<ScoreImporter> importer);
  // Runs the export of the kind (matched ignoring case); false when it
  // failed, after the failure status was shown. The view, zoom and back
  // surface are as before either way.
  bool runExport(TextView kind, TextView target);
  // Runs the importer of the kind; a failed import shows its status and
  // leaves the document as it was. After an import the document has no path.
  bool runImport(TextView kind, TextView path);
  // After a score XML import: a grace note's text moves on to the note it
  // leads into.
  void moveGraceTexts();
  // Empties the score for an importer: the default document settings and
  // paper, one bar and no rows, no history.
  void applyDocumentSettings();
  // Clears the selection; the next layout pass rebuilds every line, laying
  // the score out again when relayout is set.
  void resetSelection(bool relayout);

 private:
  // ---- Fields ----
  // Read and written on several threads.
  std::atomic<bool> layoutDirty_{false};
  std::atomic<std::int64_t> playbackProgress_{0};
  std::atomic<int> currentCode_{0};
  std::atomic<bool> modified_{false};
  std::atomic<bool> midiStale_{true};
  // Counts markChanged calls: a save clears modified only when it did not
  // move while the document text was written.
  std::atomic<std::uint64_t> editCount_{0};

  // The engine thread's.
  std::int64_t tickCount_ = 0;
  std::int64_t autosaveLimit_ = kDefaultAutosaveLimit;

  CommonUtil& appState_;
  GraphicsHub backHub_;
  GraphicsHub frontHub_;

  // The one lock over the document, and the document: reached from outside
  // only through read(), tryRead() and change().
  mutable ModelLock modelLock_;
  ScoreDocument doc_;

  // The size of one page at the last layout; read by showPage on any thread.
  std::atomic<int> pageWidth_{0};
  std::atomic<int> pageHeight_{0};

  // Entry switches of element insertion: grace entry makes new events of a
  // filled cell zero-duration; automatic advance 1 keeps the selection on a
  // full bar.
  std::atomic<int> graceEntry_{0};
  std::atomic<int> autoAdvance_{0};

  // The edits run on the document and call the engine's own steps.
  friend class BarInsertEdit;
  friend class InputEdit;
  friend class PageBreakEdit;
  friend class SelectionDeleteEdit;
  friend class TextInsertEdit;

  void registerOwnHandlers();
  void runHandler(const WorkMessage& message);
  void tick();
  void notify(int code);
  // Codes 65 and 75.
  void undoNewestGroup();
  // Code 106: runs at once when the document has no unsaved changes, else
  // waits for the next save (code 4): a save that leaves no unsaved changes
  // runs it, any other ends its wait with its a text (why nothing followed)
  // shown after the save's own failure.
  void runDeferredCommand(const WorkMessage& message);
  void dispatchDeferredCommand(TextView command);

  void registerViewHandlers();
  void registerDocumentHandlers();
  // Runs the loader under the loading flag; a loaded document takes the path
  // (none asNew; relaid out for a reload), a refused one shows why.
  int loadAt(TextView path, bool relayout, bool asNew = false);
  // The same for a document text in memory (UTF-8, as a file holds it), taken as new: no path.
  int loadText(std::string utf8);
  // The part of both around the loader's reading, which read runs.
  int runLoader(const std::function<int(DocumentLoader&)>& read, TextView path, bool relayout, bool asNew);
  // A failure's notice on the render overlay, with a button that takes it
  // down; never under the model lock (the overlay pauses the caller).
  void showStatus(TextView text);
  // The files no autosave may touch: those opened or saved in this run and
  // the recent documents.
  std::vector<Text> userFiles() const;
  void keepUserFile(TextView path);
  // Removes the autosaves of a document that was saved or closed.
  void removeAutosaves(std::int64_t documentId);

  void registerRelayoutHandlers();
  void publishFrame(const ViewState& drawnView, std::vector<BoxValue> pageBoxes);
  // The selection as a frame drawn at the zoom shows it (score_engine_selection_view.cpp).
  std::optional<SelectionView> describeSelection(float zoom);
  // The unscaled box the anchor's marks frame: its part's, or its event's when no part is set.
  BoxValue anchorMarkBox(const PositionRecord& anchor);
  // Steps of paintView, under the model lock.
  struct PaintPass;
  bool followPlayback(PaintPass& pass);
  void markEntries(PaintPass& pass);
  void paintAnchorCursor(PaintPass& pass);
  void paintRowHandle(PaintPass& pass);
  // The edit families that use the engine's own steps below.
  friend class ElementInsertEdit;
  friend class EventEntryEdit;
  // The cursor side the window keeps; 0 without a window.
  int windowCursorSide() const;
  void setWindowCursorSide(int side);
  void registerInputHandlers();
  void registerPairedMarkHandler();
  void registerWholeScoreHandler();
  void registerDeleteHandlers();
  void registerAlignHandler();
  // The cells of a shifting bar edit: whether the row's group is listed.
  bool isShiftedRow(int row) const;
  // selectNextBar's move, for callers that checked the anchor themselves.
  void moveToNextBar(int bar, int row);
  // The default time signature of new bars.
  Text defaultTimeSignature() const;
  void applySettingsItem(TextView key, TextView value, int sizeOverride);

  void registerMidiHandlers();
  // The playback file as last written, and the one handed to the controller.
  Text playbackWritten_;
  mutable std::mutex playbackMutex_;
  PlaybackFile playbackFile_;

  void registerExportHandlers();
  bool exportViewArea(TextView viewAreaText);
  // Empty when printed or cancelled, else the notice that says why nothing was printed.
  Text printPages();
  // Brings back the document text taken before a failed import.
  void restoreBeforeImport(std::string documentText, TextView path, bool wasModified);
  PrintService* printService_ = nullptr;
  std::array<std::shared_ptr<ScoreImporter>, 3> importers_;

  mutable std::mutex viewMutex_;
  ViewState view_;
  // Only the pointer is guarded: a published frame is never changed.
  mutable std::mutex frameMutex_;
  std::shared_ptr<const FrameSnapshot> frame_;
  // Frames that no reader holds any more, taken up again by the next draw so that its
  // image copy needs no new storage (score_engine_relayout.cpp).
  struct FramePool;
  std::shared_ptr<FramePool> framePool_;
  Links links_;
  const WorkerClock& clock_;
  WorkQueue queue_;
  MessageHandlerTable handlers_;
  std::function<void()> autosave_;
  Text documentPath_;
  // The deferred command waiting for the next save; engine thread only.
  std::optional<WorkMessage> waitingCommand_;
  // The files opened or saved in this run: no autosave writes over them.
  std::vector<Text> userFiles_;
  // The engine thread's holder of the polled texts.
  WorkQueue::Holder holder_;
  // The bars of the document clearDocument replaced last, under modelLock;
  // freed in a turn without messages (a vector of bars, typed where whole).
  std::shared_ptr<void> replacedBars_;
  // Last, so that it is joined before any field it uses goes.
  BoundedThread thread_;
};

}  // namespace vexnor
