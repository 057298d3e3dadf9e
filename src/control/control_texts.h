// Fixed texts of the command controller (status texts, notices, item rows, layout names,
// extensions), each spelled once. The command words are in command_words.h.
#pragma once

#include "foundation/foundation_texts.h"
#include "foundation/text.h"
#include "model/model_texts.h"

namespace vexnor::texts {

// ---- Overlay item rows --------------------------------------------------------
// The item texts of the controller's status requests: what the overlay shows in its item row
// and the key that keeps the same kind of request from being posted twice in a row.
inline constexpr char16_t kItemRowA[] = u"status";
inline constexpr char16_t kItemRowB[] = u"status-b";
inline constexpr char16_t kItemRowC[] = u"status-c";

// ---- Statuses the commands put up and the notifications take down --------------
inline constexpr char16_t kPlayStatus[] = u"Preparing playback\u2026";
inline constexpr char16_t kExportImportStatus[] = u"Working on the file\u2026";
inline constexpr char16_t kUndoStatus[] = u"Undoing\u2026";
// Shown by the request worker while a stored document downloads.
inline constexpr char16_t kDownloadStatus[] = u"Downloading the document\u2026";
inline constexpr char16_t kUnsupportedFileStatus[] = u"This kind of file cannot be opened.";

// ---- The unsaved-changes notice ------------------------------------------------
// Shown when a command would drop unsaved changes. Its item text holds three overlay buttons
// ("name|Label;" each): the save word, piece 1, the command, piece 2, piece 3, the command,
// piece 4, the dismiss word, piece 5, piece 3. The first button's name is the save command,
// the engine-command marker and the command: the answer saves and hands the command to the
// engine as its deferred command (message 106), which runs once the save has cleared the
// unsaved changes. The second is the command alone: the answer drops the changes and runs it;
// no other overlay request may offer a button like it. The third only closes the notice.
inline constexpr char16_t kUnsavedNotice[] = u"The document has unsaved changes. Save them first?";
inline constexpr char16_t kEngineCommandMarker[] = u"defer:";
// A button name holding the marker is split at it: the command before it is dispatched, the
// one after it waits in the engine for the unsaved changes to be gone.
inline constexpr const char16_t* kEngineCommandSeparator = kEngineCommandMarker;
// Overlay buttons of every request: the keep word is dispatched and leaves the request up,
// the dismiss word only takes it down.
inline constexpr char16_t kOverlayKeepWord[] = u"overlayKeep";
inline constexpr char16_t kOverlayDismissWord[] = u"overlayDismiss";
inline constexpr const char16_t* kUnsavedPiece1 = kEngineCommandMarker;
inline constexpr char16_t kUnsavedPiece2[] = u"|Save first";
inline constexpr char16_t kUnsavedPiece3[] = u";";
inline constexpr char16_t kUnsavedPiece4[] = u"|Discard changes;";
inline constexpr char16_t kUnsavedPiece5[] = u"|Cancel";
// The names checkSaved is given for opening a path and for closing the window.
inline constexpr char16_t kOpenWord[] = u"pathOpen-";
inline constexpr char16_t kCloseWord[] = u"quitChecked";
// Why the command of the notice's save answer did not follow a save that failed or was given
// up: after the save's own failure, or alone.
inline constexpr char16_t kNotQuitNotice[] = u"Vexnor did not quit: the document was not saved.";
inline constexpr char16_t kStaysOpenNotice[] = u"The document stays open: it was not saved.";

// ---- The quit question the window's close asks ---------------------------------
// Its item text holds the overlay buttons: the checked quit, and the dismiss word. The window
// reads this item text as the sign that the question shows.
inline constexpr char16_t kQuitQuestion[] = u"Quit Vexnor?";
inline constexpr char16_t kQuitAnswers[] = u"quitChecked|Quit;overlayDismiss|Cancel;";

// ---- Panel layouts the notifications show or read --------------------------------
// Current layout keys of the two document lists and the online list's layout name.
inline constexpr char16_t kFolderLayoutKey[] = u"files";
inline constexpr char16_t kTemplateLayoutKey[] = u"templates";
inline constexpr char16_t kOnlineListLayoutName[] = u"online";
// Shown while a piece plays; its items are lit, the idle play item is not.
inline constexpr char16_t kPlaybackLayoutName[] = u"playback";
inline constexpr char16_t kIdlePlayItemName[] = u"playStart";
// The document text the text bar shows after a save into a document list: the first free
// text, the title.
inline constexpr const char16_t* kSavedNameField = kDocumentTextKeys[0];

// ---- Opening by path ----------------------------------------------------------
inline constexpr char16_t kExtensionSeparator = u'.';
// The documents' own extension is the one the folder listing shows, without its dot.
inline constexpr const char16_t* kDocumentExtension = kListedExtension + 1;
inline constexpr char16_t kScoreXmlExtension[] = u"xml";
// Also score XML: the long name, and the compressed form, which the import
// refuses in words.
inline constexpr char16_t kLongScoreXmlExtension[] = u"musicxml";
inline constexpr char16_t kCompressedScoreXmlExtension[] = u"mxl";
inline constexpr char16_t kGuitarProExtension[] = u"gpx";
// Text notation by its own extension: a plain ".txt" file is rarely a score.
inline constexpr char16_t kTextNotationExtension[] = u"abc";
// What the open dialog offers under one filter: every file that opens or imports by its path.
inline constexpr char16_t kReadableFilesFilter[] = u"All readable files";
inline constexpr TextView kReadableExtensions[] = {kDocumentExtension, kScoreXmlExtension,
                                                   kLongScoreXmlExtension, kGuitarProExtension,
                                                   kTextNotationExtension};

}  // namespace vexnor::texts
