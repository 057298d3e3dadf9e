// Fixed texts of the score engine, each spelled once. Where texts are matched
// by prefix or substring, no text here is a prefix or substring of another of
// the same role.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/foundation_texts.h"
#include "layout/layout_texts.h"
#include "model/model_texts.h"

namespace vexnor::texts {

// ---- Edit history ------------------------------------------------------------
// Follows each item of a record's index and text slots. Control characters:
// no saved bar, row, block or entry text holds them (their free texts are
// stored encoded) and no position text does.
inline constexpr char16_t kHistoryItemSeparator[] = u"\u001F";
// Follows each piece (a position and its marker) of a record's selection text.
inline constexpr char16_t kHistoryPieceSeparator[] = u"\u001D";
// What a selection piece is: the anchor or an entry of the entry list.
inline constexpr char16_t kHistoryAnchorMarker[] = u"anchor";
inline constexpr char16_t kHistoryEntryMarker[] = u"entry";
// A slot that an edit does not use: restores nothing.
inline constexpr char16_t kHistoryFillerText[] = u"";
// Saved texts are read back as the document writer of this version writes them.
inline constexpr const char16_t* kHistoryTextVersion = kProgramVersion;
// A re-created bar starts on this time signature; its saved text then
// replaces it.
inline constexpr const char16_t* kRecreatedBarTimeSignature = kDefaultFraction;

// ---- Engine messages ---------------------------------------------------------
// The value of a property edit message (code 66) posted by the engine's own
// posting operations.
inline constexpr char16_t kPropertyMarker[] = u"property";
// Between the fields of a property value.
inline constexpr char16_t kPropertyFieldSeparator[] = u"\u001C";
// Put before the value of a deferred command (code 106) to make the command
// text handed to the dispatcher.
inline constexpr char16_t kDeferredCommandPrefix[] = u"cmd=";

// ---- Settings, page area and zoom --------------------------------------------
// Between the items of a default bar text: the second item is the time
// signature the first bar takes.
inline constexpr char16_t kBarDefaultsSeparator = u',';
// The paper size text: width, this separator, height (whole millimetres).
inline constexpr char16_t kPaperSizeSeparator[] = u":";
// A zoom message: shown zoom, fixed x, fixed y and mode, in this order.
inline constexpr char16_t kZoomTextSeparator = u',';

// ---- Input edits at the selection ---------------------------------------------
// Selector words. A selector lists words each followed by the property item
// separator; the kind words are those the selection's descriptions use
// (model_texts.h), and words are matched whole, so "bar" never matches inside
// another word.
inline constexpr char16_t kRefreshWord[] = u"refreshall";
inline constexpr char16_t kLineEntryWord[] = u"lineentry";
inline constexpr char16_t kCellWord[] = u"cellinput";
inline constexpr char16_t kGroupTargetWord[] = u"grouptarget";
inline constexpr char16_t kNextBarWord[] = u"nextbar";
inline constexpr char16_t kPreviousBarWord[] = u"previousbar";
// Markers looked for inside the input text. Each is a whole property item
// with a key no model object reads, so the objects skip it; no marker is a
// substring of another.
inline constexpr char16_t kTypedInputMarker[] = u"typedinput=1;";
inline constexpr char16_t kPageKeyMarker[] = u"wholepage=1;";
inline constexpr char16_t kAdvanceMarker[] = u"advancenext=1;";
inline constexpr char16_t kAdvanceWhenFullMarker[] = u"advancefull=1;";
// Put in front of a row command: the command goes to the head of the row's
// group. Taken off before the command is applied.
inline constexpr char16_t kGroupHeadPrefix[] = u"grouphead:";
// A text block whose name=value text holds it is never applied to the
// document settings when typed into.
inline constexpr char16_t kSettingsExclusionMarker[] = u"~nosettings";
// Shown on the render overlay while a long input edit runs.
inline constexpr char16_t kBusyText[] = u"Working\u2026";
// An input edit running longer than this shows the busy text.
inline constexpr int kBusyAfterMillis = 300;
// What a bar group edit puts in place of the cell placeholder of its text:
// which of the bar's two groups it came through.
inline constexpr char16_t kOpeningGroupMode[] = u"start";
inline constexpr char16_t kClosingGroupMode[] = u"end";
// Selector of the dispatcher's typed-input commands, and what they add to
// their text: note entry moves on when the cell is full.
inline constexpr char16_t kTypedInputSelector[] = u"event;block;span;";
inline constexpr const char16_t* kTypedInputSuffix = kAdvanceWhenFullMarker;

// ---- Selection commands and queries -----------------------------------------
// Put into the selection's mode text while a bulk selection adds entries, so
// that no entry is toggled off; at least five characters.
inline constexpr char16_t kBulkModeText[] = u"bulkselect";
// Kind words of the value queries beside the selection's own kind words
// (matched whole, like them).
inline constexpr char16_t kIndexEntryKind[] = u"lineindex";
inline constexpr char16_t kCellKind[] = u"cellvalues";
inline constexpr char16_t kGroupValueKind[] = u"groupvalues";
inline constexpr char16_t kNodeKind[] = u"node";
// The note text of something that names no note: a single 0, which the MIDI
// writer plays as a rest. A part's named value falls back to it.
inline constexpr char16_t kDefaultNoteText[] = u"0";
// The key of subRowOfSelection.
inline constexpr char16_t kSubRowKey[] = u"subrow";
// What querySelectionDefault asks for: the main text of the selected event.
inline constexpr char16_t kDefaultQueryKind[] = u"node;";
inline constexpr const char16_t* kDefaultQueryNames = kKeyText;
// The selected element's font and size as an entry over it reads them: the first key that
// gives a text, else the second.
inline constexpr const char16_t* kSelectionFontKeys[] = {kKeyFont, kKeyFontSynonym};
inline constexpr const char16_t* kSelectionSizeKeys[] = {kKeySizeSynonym, kKeySize};
// The row-text property that selectNextRow posts at the last row: it is no
// style word and not the duplicate word, so the edit inserts no row.
inline constexpr char16_t kNextRowPropertyText[] = u"insert-row-group\u001Cnone";
// Follows each bar's tokens in a gathered row text.
inline constexpr char16_t kRowTextBarSeparator[] = u" ";
// Trailing characters of a gathered row text that say nothing.
inline constexpr char16_t kRowTextBlankMark = u'/';

// ---- Bar insertion -----------------------------------------------------------
// The shift-group list names row groups by their head's id, each between two
// of these; it counts as set from this length on, and names groups only when
// longer than kShiftListUnset.
inline constexpr char16_t kShiftGroupSeparator[] = u",";
inline constexpr std::size_t kShiftListSetLength = 5;
inline constexpr std::size_t kShiftListUnset = 3;
// What the leading flag of a bar inserted as a line start is set to.
inline constexpr int kLeadingBarLineMode = 1;

// ---- Property edits ----------------------------------------------------------
// Property keys of a property edit (code 66), matched whole.
inline constexpr char16_t kInsertRowKey[] = u"insert-row";
inline constexpr char16_t kInsertRowGroupKey[] = u"insert-row-group";
inline constexpr char16_t kInsertBarKey[] = u"insert-bar";
inline constexpr char16_t kInsertEventListKey[] = u"insert-event-list";
inline constexpr char16_t kInsertElementKey[] = u"insert-element";
inline constexpr char16_t kEnterEventCharsKey[] = u"enter-event-chars";
inline constexpr char16_t kEnterRhythmKey[] = u"enter-rhythm";
inline constexpr char16_t kInsertTextBlockKey[] = u"insert-text-block";
// Committed input-method text as input records, posted by the window's input field.
inline constexpr char16_t kInputRecordsKey[] = u"input-records";
// Between the six fields of one input record, and after each record.
inline constexpr char16_t kInputRecordFieldSeparator[] = u",";
inline constexpr char16_t kInputRecordSeparator[] = u";";
// Element insertion: the extra attributes follow the default part text after
// this separator (the filler text when the value has none); a text starting
// with the split prefix halves the anchor's event; the paired-mark word makes
// the halves a paired mark instead of joining them.
inline constexpr const char16_t* kElementAttributeSeparator = kPropertyItemSeparator;
inline constexpr const char16_t* kElementDefaultAttributes = kFillerText;
inline constexpr char16_t kSplitPrefix[] = u"split";
inline constexpr const char16_t* kSplitNoteText = kBlankText;
inline constexpr char16_t kPairedMarkWord[] = u"slur";
inline constexpr char16_t kPairedMarkText[] = u"(";
inline constexpr const char16_t* kPlaceholderPartText = kPlaceholderHeadText;
inline constexpr const char16_t* kBlankPartText = kBlankText;
inline constexpr char16_t kDistributeRowTextKey[] = u"distribute-row-text";
inline constexpr char16_t kDistributeSubRowTextKey[] = u"distribute-subrow-text";
// Row kinds of a four-row group: the style keys of the importers and the
// suffixes of the group style words.
inline constexpr char16_t kNumberedGroupKind[] = u"numbered";
inline constexpr char16_t kStaffGroupKind[] = u"staff";
inline constexpr char16_t kSixStringGroupKind[] = u"tab6";
inline constexpr char16_t kFourStringGroupKind[] = u"tab4";
// A group style word is one of these followed by a kind: the new group goes
// before or after the anchor row's group.
inline constexpr char16_t kGroupBeforePrefix[] = u"before-";
inline constexpr char16_t kGroupAfterPrefix[] = u"after-";
// Copies the anchor row, or its whole group, right after it.
inline constexpr char16_t kDuplicateGroupWord[] = u"duplicate";
// Default names of the four group kinds.
inline constexpr char16_t kNumberedGroupName[] = u"Voice";
inline constexpr char16_t kStaffGroupName[] = u"Staff";
inline constexpr char16_t kSixStringGroupName[] = u"Guitar";
inline constexpr char16_t kFourStringGroupName[] = u"Bass";
// Top gap (first text) and clef (second text) of the group kinds; the row
// list's own default where empty.
inline constexpr const char16_t* kNumberedGroupGap = kDefaultRowTopGap;
inline constexpr char16_t kNumberedGroupClef[] = u"";
inline constexpr char16_t kStaffGroupGap[] = u"80";
inline constexpr const char16_t* kStaffGroupClef = kClefTreble;
inline constexpr char16_t kTablatureGroupGap[] = u"80";
inline constexpr const char16_t* kTablatureGroupClef = kRowDefaultClefA;
// Items added after an inserted row's own settings: a group head, its first
// and second sub-row, a row whose cells are copies, an empty row beside a
// group and a sub-row added under a single row.
inline constexpr char16_t kHeadRowTail[] = u"";
inline constexpr char16_t kFirstSubRowTail[] = u"subrow=1;";
inline constexpr char16_t kSecondSubRowTail[] = u"subrow=2;";
inline constexpr char16_t kCopiedRowTail[] = u"";
inline constexpr char16_t kPlainRowTail[] = u"";
inline constexpr char16_t kAddedSubRowTail[] = u"subrow=1;";
// The font of a row inserted with copied cells: the row list's default.
inline constexpr char16_t kInsertedRowFont[] = u"";

// ---- Lyric distribution ---------------------------------------------------------
// Characters that never end a lyric token (an apostrophe joins the word
// after it).
inline constexpr char16_t kTokenAttachSet[] = u"'\u2019";
// Taken out of every token: the token-start mark, and the joining mark that
// keeps a space-free syllable chain together.
inline constexpr char16_t kTokenRemovalText[] = u"*";
inline constexpr char16_t kTokenSecondRemovalText[] = u"+";
// A token that stands for no text.
inline constexpr char16_t kEmptyTokenWord[] = u"--";
// The text of a sub-row event that takes no token.
inline constexpr char16_t kLyricPlaceholder[] = u"_";
// What rhythm entry gives a dash event and a zero event: such events take no
// token.
inline constexpr char16_t kRhythmDashText[] = u"-";
inline constexpr char16_t kRhythmZeroText[] = u"0";

// ---- Settings items ------------------------------------------------------------
// A settings key is this prefix and the position of the setting in the
// document's settings line.
inline constexpr char16_t kSettingsPositionPrefix[] = u"settings-";
// Stores its value in the list of the settings line under the current
// paper size.
inline constexpr char16_t kSettingsAreaValueKey[] = u"settings-area-value";
// As the value of a switch setting: flips it between 0 and 1.
inline constexpr char16_t kSettingsToggleWord[] = u"toggle";
// Shown when an area value is refused because it holds a separator of the
// list it would go into (it would split into entries of its own).
inline constexpr char16_t kAreaValueRefusedText[] = u"Value not stored: it holds a list separator";
inline constexpr char16_t kAreaValueRefusedItem[] = u"areavaluerefused";

// ---- Text rows -------------------------------------------------------------------
// A line of a text-row text that starts with the prefix, a bar index and the
// suffix holds that bar's text.
inline constexpr char16_t kTextRowBarPrefix[] = u"[";
inline constexpr char16_t kTextRowBarSuffix[] = u"]";
// Makes an added text row a member row (type 1) attached to its group
// (kind 1); the group id follows it.
inline constexpr char16_t kTextRowTail[] = u"type=1;kind=1;";

// ---- Rhythm and event-character entry -------------------------------------------
// A rhythm note's text: a head without a pitch, which the characters entered
// later fill.
inline constexpr const char16_t* kRhythmNoteText = kBlankText;
// The heads of a rhythm event in a staff or tablature row: the row type's
// free heads.
inline constexpr const char16_t* kRhythmHeadsText = kDefaultPitchesMarker;
// The tuplet bracket over a rhythm's 'u' run: its number (three in the time of
// two, as a span's bracket text gives it), the closing end's text and the
// size both ends take.
inline constexpr char16_t kRhythmBracketText[] = u"3";
inline constexpr const char16_t* kRhythmBracketEndText = kFillerText;
inline constexpr float kRhythmBracketSize = 24.0f;
// Whole rhythm values that make the selected event dotted or plain instead.
inline constexpr char16_t kRhythmDottedWord[] = u"dotted";
inline constexpr char16_t kRhythmPlainWord[] = u"plain";
inline constexpr char16_t kRhythmDottedInput[] = u"dots=1;";
inline constexpr char16_t kRhythmPlainInput[] = u"dots=0;";
// The selector of event-character and rhythm input edits.
inline constexpr char16_t kEventSelector[] = u"event;";

// ---- Typed text --------------------------------------------------------------
// Typed text that is missing, empty or this marker stands for a blank entry.
inline constexpr char16_t kEmptyEntryMarker[] = u"<empty>";
inline constexpr const char16_t* kBlankEntryText = kBlankText;
// The property edit a typed text becomes: its value names it, its text is the
// prefix, the row text, the field separator and the token count. It is the row-text
// distribution from the anchor's bar on (mode 1), whose advance is the token count.
inline constexpr const char16_t* kRowTextPropertyName = kDistributeRowTextKey;
inline constexpr char16_t kRowTextPrefix[] = u"1\u001C";
// What a typed text starting with punctuation asks of the selected event: its
// leading text.
inline constexpr char16_t kLeadingTextKind[] = u"node;";
inline constexpr const char16_t* kLeadingTextNames = kKeyText;

// ---- Documents: new, open, save, reload and autosave ---------------------------
// A document text starts with the first this many characters of the document
// opening; a wrapped document with the wrapped prefix, which is as long and
// followed by the wrapped body (the cipher text of a document text).
inline constexpr std::size_t kDocumentStartLength = 6;
inline constexpr char16_t kWrappedDocumentPrefix[] = u"~wrap:";
// A document text shorter than this is no document.
inline constexpr std::size_t kShortestDocument = 11;
// What a document may bring before it is refused as too large for memory,
// rather than read in part: the bytes of its file and the cells of its grid
// (rows times bars; a few rows and many bar tags in a small file would
// otherwise ask for millions of cells).
inline constexpr std::uintmax_t kLargestDocumentBytes = std::uintmax_t{256} << 20;
inline constexpr std::size_t kMostDocumentCells = 2'000'000;
// The style word of the row group a new document starts with.
inline constexpr const char16_t* kNewDocumentGroupKind = kStaffGroupKind;
// An open message with this as its a opens the file as a new document: without
// its path, so that saving it never writes over the file (a template).
inline constexpr char16_t kOpenAsNewMarker[] = u"as-new";
// Autosave files: the document's id, the separator, a slot digit and the
// listed extension, in the backup folder of the user data folder.
inline constexpr char16_t kAutosaveSeparator[] = u"-autosave-";
inline constexpr int kAutosaveSlots = 5;
// A backup name is the document's path with each of these escaped by its
// escape text, so that two paths never share a name and the path reads back.
// The escape character is escaped first.
inline constexpr char16_t kBackupEscapeCharacter = u'%';
inline constexpr char16_t kBackupEscapedEscape[] = u"%25";
inline constexpr char16_t kBackupEscapedSlash[] = u"%2F";
// A backup name longer than a file name may be (in UTF-8 bytes) becomes the
// path's hash, this separator and as much of the end of the name as fits.
inline constexpr std::size_t kLongestFileName = 255;
inline constexpr char16_t kBackupHashSeparator[] = u"~";
// Status texts on the render overlay; a failure's comes as a notice with a
// button that takes it down: the controller's dismiss word and the button's
// label, as an overlay entry "name|label;".
inline constexpr char16_t kFailureNoticeButton[] = u"overlayDismiss|OK;";
inline constexpr char16_t kNoticeEntrySeparator = u';';
inline constexpr char16_t kNoticeFieldSeparator = u'|';
inline constexpr char16_t kOpeningStatus[] = u"Opening the document\u2026";
inline constexpr char16_t kOpenMissingStatus[] =
    u"The document was not opened: there is no file at that path.";
inline constexpr char16_t kOpenNotDocumentStatus[] =
    u"The document was not opened: the file is not a score document.";
inline constexpr char16_t kOpenNewerStatus[] =
    u"The document was not opened: a newer version of the program wrote it.";
inline constexpr char16_t kOpenUnreadableVersionStatus[] =
    u"The document was not opened: its version cannot be read.";
inline constexpr char16_t kOpenNoBarStatus[] = u"The document was not opened: it holds no bar.";
inline constexpr char16_t kOpenTooLargeStatus[] =
    u"The document was not opened: it is too large to be held in memory.";
inline constexpr char16_t kOpenIncompleteStatus[] =
    u"The document was not opened: the file ends before the document does (it was cut short).";
inline constexpr char16_t kOpenFailedStatus[] = u"The document could not be read completely.";
// "The document was not saved to NAME: REASON. Your changes are kept."
inline constexpr char16_t kSaveFailedStart[] = u"The document was not saved to ";
inline constexpr char16_t kSaveFailedReasonSeparator[] = u": ";
inline constexpr char16_t kSaveFailedUnknownReason[] = u"the file could not be written";
inline constexpr char16_t kSaveFailedEnd[] = u". Your changes are kept.";
// A save message's a field when the user chose no file: nothing is saved.
inline constexpr char16_t kNoSaveMarker[] = u"no-save";
inline constexpr char16_t kSaveNewerStatus[] =
    u"The document was not saved: a newer version of the program wrote that file.";
inline constexpr char16_t kBackupFailedStatus[] =
    u"No backup copy of the document could be made; it was saved.";
inline constexpr char16_t kAutosaveFailedStatus[] = u"The autosave could not be written.";
inline constexpr char16_t kReloadWriteFailedStatus[] =
    u"The received document could not be written, so it was not opened.";
// ---- View painting and hit testing ------------------------------------------
// The colour (RRGGBB) the selected events are filled with, at a low alpha.
inline constexpr char16_t kSelectionFillColour[] = u"3366FF";
// The selection's mode text while a dragged rectangle selects the parts it
// covers; longer than the plain mode's texts, so the view marks every entry.
inline constexpr char16_t kAreaModeText[] = u"areaparts";

// ---- Element deletion, paste from text and the copy text ------------------
// The keys of element deletion: the forward one deletes on the far side of
// the caret, any other key (the backward one) on the near side.
inline constexpr char16_t kDeleteForwardKey[] = u"deleteNamed";
inline constexpr char16_t kDeleteBackwardKey[] = u"delete-backward";
// The paste mode that deletes the selected elements first.
inline constexpr char16_t kReplaceSelectionMode[] = u"replace-selection";
// The deletion mode of a replacing paste: on the element itself.
inline constexpr int kReplaceDeletionMode = 0;
// The text value read into a deleted span shape: a tuplet number of 0 takes
// the tuplet timing off the events the span covered.
inline constexpr const char16_t* kShapeDeletionValue = kFillerText;
// The text a deleted fret or numbered-row head becomes first; deleting it
// again removes the event.
inline constexpr const char16_t* kPartResetValue = kPlaceholderPartText;
// The copy text: bars, cells and events, each followed by its separator. The
// cell and event separators are the history's; the bar separator is one more
// control character that no event text holds.
inline constexpr char16_t kCopyBarSeparator[] = u"\u001B";
inline constexpr const char16_t* kCopyCellSeparator = kHistoryPieceSeparator;
inline constexpr const char16_t* kCopyEventSeparator = kHistoryItemSeparator;
// A copy-text item this short or shorter holds nothing.
inline constexpr std::size_t kEmptyCopyItemLength = 3;

// ---- Paired marks ------------------------------------------------------------
// The kind names of a paired-mark message, matched whole, and what follows the
// kind name when the message carries an extra text.
inline constexpr const char16_t* kPairSeparator = kPropertyFieldSeparator;
inline constexpr char16_t kExtendRightKind[] = u"extend-right";
inline constexpr char16_t kExtendLeftKind[] = u"extend-left";
inline constexpr char16_t kSlurKind[] = u"slur-pair";
inline constexpr char16_t kTupletKind[] = u"tuplet";
inline constexpr char16_t kCrescendoKind[] = u"crescendo";
inline constexpr char16_t kDecrescendoKind[] = u"decrescendo";
inline constexpr char16_t kBarRepeatKind[] = u"bar-repeat";
inline constexpr char16_t kTextLineKind[] = u"text-line";
inline constexpr char16_t kEndTextLineKind[] = u"end-text-line";
inline constexpr char16_t kFixedSlurKind[] = u"fixed-slur";
// What the bar groups of a bar-repeat apply: a repeat start and a repeat end.
inline constexpr char16_t kRepeatStartAttributes[] = u"barline=4;";
inline constexpr char16_t kRepeatEndAttributes[] = u"barline=5;";
// The fonts of the marks: curves and brackets, lines and wedges, and the
// marks drawn from the symbol font.
inline constexpr const char16_t* kCurveMarkFont = kTextFontSpec;
inline constexpr const char16_t* kLineMarkFont = kTextFontSpec;
inline constexpr const char16_t* kFixedMarkFont = kSymbolFontSpec;
// Texts of the marks' ends.
inline constexpr const char16_t* kEndLineStartText = kBlankText;
inline constexpr char16_t kEndLineEndText[] = u"|";
inline constexpr char16_t kFixedSlurEndText[] = u")";

// ---- Whole-score operations ---------------------------------------------------
// The operation names of a whole-score message, matched whole.
inline constexpr char16_t kClearPageBreaksOperation[] = u"clear-page-breaks";
inline constexpr char16_t kFixPageBreaksOperation[] = u"fix-page-breaks";
inline constexpr char16_t kResetLayoutOperation[] = u"reset-layout";
// Shown on the render overlay while one runs.
inline constexpr char16_t kWholeScoreBusyText[] = u"Laying out the whole score\u2026";
// What a reset layout gives the layout text of the settings line and the
// index entries' spacing and number texts.
inline constexpr const char16_t* kResetLayoutText = kHistoryFillerText;
inline constexpr const char16_t* kResetSpacingText = kHistoryFillerText;
inline constexpr char16_t kResetNumberText[] = u"0";

// ---- Print, export, import and playback -------------------------------------
// The document text that serves as the score's tempo ("4=120").
inline constexpr int kTempoTextIndex = 8;
// Files of the user data folder: the playback file, the view-area picture put
// on the clipboard and the staging file of a score XML import.
inline constexpr char16_t kPlaybackFileName[] = u"playback.mid";
inline constexpr char16_t kViewAreaEmfFileName[] = u"viewarea.emf";
inline constexpr char16_t kImportStagingFileName[] = u"import-staging.xml";
// Kinds of the print/export and import messages, in upper case: the message's
// kind is matched after it is brought to upper case.
inline constexpr char16_t kPrintKind[] = u"PRINT";
inline constexpr char16_t kPdfKind[] = u"PDF";
inline constexpr const char16_t* kImageKinds[] = {u"PNG", u"JPG", u"JPEG", u"BMP"};
inline constexpr char16_t kMidiKind[] = u"MIDI";
inline constexpr char16_t kSvgKind[] = u"SVG";
inline constexpr char16_t kEmfKind[] = u"EMF";
inline constexpr char16_t kScoreXmlKind[] = u"XML";
inline constexpr char16_t kTextNotationKind[] = u"TEXT";
inline constexpr char16_t kGuitarProKind[] = u"GPX";
// An EMF target that starts with the marker is a rectangle of the view:
// marker, x1, y1, x2, y2 in window pixels, joined by the separator.
inline constexpr char16_t kViewAreaMarker[] = u"viewarea";
inline constexpr char16_t kViewAreaSeparator = u',';
// Shown on the render overlay when a print or export did not complete, and
// when an import failed.
inline constexpr char16_t kExportFailedStatus[] = u"The export did not complete.";
// "The export to NAME did not complete: REASON." when the target refuses the file.
inline constexpr char16_t kExportFailedStart[] = u"The export to ";
inline constexpr char16_t kExportFailedReasonSeparator[] = u" did not complete: ";
inline constexpr char16_t kExportFailedEnd[] = u".";
inline constexpr char16_t kPrintNoPrinterStatus[] = u"Nothing was printed: no printer is available.";
inline constexpr char16_t kPrintUnknownPrinterStart[] =
    u"Nothing was printed: there is no printer named \u201c";
inline constexpr char16_t kPrintUnknownPrinterEnd[] = u"\u201d.";
inline constexpr char16_t kPrintFailedStatus[] =
    u"Nothing was printed: the printing system refused or broke off the job.";
inline constexpr char16_t kImportFailedStatus[] = u"The file could not be imported.";

// ---- Deleting bars, rows and text blocks ------------------------------------------
// A delete message's a field: the key of the element deletion, this
// separator and the deletion mode (a decimal integer); a delete-backward
// message's a field is the mode alone.
inline constexpr const char16_t* kDeletionModeSeparator = kPropertyFieldSeparator;
// What the row of a row-owned text block applies when the block is deleted:
// its label becomes blank.
inline constexpr char16_t kRowLabelResetText[] = u"name= ;";
// Entry kinds the element deletion handles (the selection's kind words).
inline constexpr const char16_t* kElementKindWords[] = {kSelectedEvent, kSelectedPart, kSelectedSubPart,
                                                        kSelectedShape};

// ---- Aligning selected parts ----------------------------------------------------
// The operation name of an align message (code 101), matched whole.
inline constexpr char16_t kAlignOperation[] = u"align-top";

}  // namespace vexnor::texts
