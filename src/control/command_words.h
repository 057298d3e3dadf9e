// The command words of the dispatcher, each spelled once, in the order of the families. A
// word is matched by its form (command_word_table.cpp): equal to the command, at its start,
// or anywhere in its word part. No word is a prefix or a substring of another, so the order
// of the table never has to break a tie; the one exception is the anywhere row that shares
// kEventSetThird for commands carrying it after their start. Key bindings, panel items and
// the layout, box and menu files in data/ name commands by these words.
#pragma once

namespace vexnor::words {

// The two keys of a command text ("cmd=word-argument"); only the box command tells them apart.
inline constexpr char16_t kCommandKey[] = u"cmd";
// dispatch takes a command after cmd, act or the panel item prefix alike and passes on as a flag
// whether the key was act. With any other key the command stays empty, and dispatch returns before
// it looks up a word or clears the click mode.
inline constexpr char16_t kActionKey[] = u"act";
// dispatch cuts at the first one and steps over exactly one character, so this has to stay a
// single character. "cmd=rowEdit-move=3" gives the key cmd and the command rowEdit-move=3. A text
// without it, such as playStart alone, yields no command and does nothing.
inline constexpr char16_t kKeySeparator = u'=';
// The three click-mode words begin with it; any other command clears the click mode.
inline constexpr char16_t kClickModePrefix[] = u"clickMode";

// ---- Fixed inputs at the selection ----
inline constexpr char16_t kEventFlagToggle[] = u"eventFlagToggle";
// A row of plain form takes this word only as the whole command. rowFlagToggle-1 is not equal to
// it and would need a row of leading form; the table row decides that, not the word.
inline constexpr char16_t kRowFlagToggle[] = u"rowFlagToggle";
inline constexpr char16_t kInsertTextFirst[] = u"insertTextFirst";
inline constexpr char16_t kInsertTextSecond[] = u"insertTextSecond";
inline constexpr char16_t kInsertTextThird[] = u"insertTextThird";
// The ordinal is part of what keeps the four eventPreset words apart. A bare eventPreset would be
// the start of the other three, and a leading row for it could take their commands.
inline constexpr char16_t kEventPresetFirst[] = u"eventPresetFirst";
inline constexpr char16_t kEventSwitch[] = u"eventSwitch";
inline constexpr char16_t kEventLevelFirst[] = u"eventLevelFirst";
inline constexpr char16_t kEventLevelSecond[] = u"eventLevelSecond";
inline constexpr char16_t kEventLevelThird[] = u"eventLevelThird";
inline constexpr char16_t kEventPresetSecond[] = u"eventPresetSecond";
inline constexpr char16_t kEventPresetThird[] = u"eventPresetThird";
inline constexpr char16_t kEventPresetFourth[] = u"eventPresetFourth";
inline constexpr char16_t kBarIndexInput[] = u"barIndexInput";
inline constexpr char16_t kBarPresetFirst[] = u"barPresetFirst";
inline constexpr char16_t kBarPresetSecond[] = u"barPresetSecond";
inline constexpr char16_t kBarPresetThird[] = u"barPresetThird";
inline constexpr char16_t kBarPresetFourth[] = u"barPresetFourth";
inline constexpr char16_t kBarPresetFifth[] = u"barPresetFifth";
inline constexpr char16_t kCellPresetFirst[] = u"cellPresetFirst";
inline constexpr char16_t kGroupPresetFirst[] = u"groupPresetFirst";
inline constexpr char16_t kGroupPresetSecond[] = u"groupPresetSecond";
inline constexpr char16_t kBarStartGroupFirst[] = u"barStartGroupFirst";
inline constexpr char16_t kBarEndGroupFirst[] = u"barEndGroupFirst";
inline constexpr char16_t kBarStartGroupSecond[] = u"barStartGroupSecond";
inline constexpr char16_t kBarStartGroupThird[] = u"barStartGroupThird";
inline constexpr char16_t kGroupPresetThird[] = u"groupPresetThird";
inline constexpr char16_t kGroupPresetFourth[] = u"groupPresetFourth";
// Start and end words are numbered separately, six starts against four ends. This second end word
// stands after the third start word, so equal ordinals are no sign that two words belong together.
inline constexpr char16_t kBarEndGroupSecond[] = u"barEndGroupSecond";
inline constexpr char16_t kBarStartGroupFourth[] = u"barStartGroupFourth";
inline constexpr char16_t kBarEndGroupThird[] = u"barEndGroupThird";
inline constexpr char16_t kBarStartGroupFifth[] = u"barStartGroupFifth";
inline constexpr char16_t kBarEndGroupFourth[] = u"barEndGroupFourth";
inline constexpr char16_t kBarStartGroupSixth[] = u"barStartGroupSixth";
inline constexpr char16_t kGroupTargetPreset[] = u"groupTargetPreset";
inline constexpr char16_t kCellPresetSecond[] = u"cellPresetSecond";
inline constexpr char16_t kDocumentFlagToggle[] = u"documentFlagToggle";
inline constexpr char16_t kEventValueToggle[] = u"eventValueToggle";
inline constexpr char16_t kRowPresetFirst[] = u"rowPresetFirst";
inline constexpr char16_t kRowPresetSecond[] = u"rowPresetSecond";
inline constexpr char16_t kTextBlockPreset[] = u"textBlockPreset";
inline constexpr char16_t kInsertionPreset[] = u"insertionPreset";
// Three words begin with eventValue and differ only after it: Toggle, Switch and Code. A new word
// in this group needs its own ending and must not be eventValue alone, which would be the start of
// all three.
inline constexpr char16_t kEventValueSwitch[] = u"eventValueSwitch";

// ---- Inputs with an argument ----
inline constexpr char16_t kEventSet[] = u"eventSetFirst";
// The word is longer than the constant's name, and the data files have to spell the word.
// cellSet-3 neither equals, begins with nor contains any word here, so it would find no row.
inline constexpr char16_t kCellSet[] = u"cellSetFirst";
inline constexpr char16_t kCellSetOther[] = u"cellSetOther";
inline constexpr char16_t kInsertPrefixedText[] = u"insertPrefixedTextFirst";
inline constexpr char16_t kRowSetTyped[] = u"rowSetTyped";
inline constexpr char16_t kInsertPrefixedTextOther[] = u"insertPrefixedTextOther";
inline constexpr char16_t kEventSetSecond[] = u"eventSetSecond";
inline constexpr char16_t kEventPlaced[] = u"eventPlaced";
inline constexpr char16_t kEventStyle[] = u"eventStyle";
inline constexpr char16_t kEventNumber[] = u"eventNumberFirst";
inline constexpr char16_t kEventValueCode[] = u"eventValueCode";
inline constexpr char16_t kEventChoice[] = u"eventChoice";
// Two rows use this word. A command that begins with eventSetThird fits the first kind, and one
// with other letters in front of it fits the anywhere row. In spanText-eventSetThird the word part
// is just spanText, so the argument does not count as a match.
inline constexpr char16_t kEventSetThird[] = u"eventSetThird";
inline constexpr char16_t kEventSetFourth[] = u"eventSetFourth";
inline constexpr char16_t kEventSetFifth[] = u"eventSetFifth";
inline constexpr char16_t kSpanText[] = u"spanText";
inline constexpr char16_t kEventMark[] = u"eventMark";
inline constexpr char16_t kEventAttribute[] = u"eventAttributeFirst";
inline constexpr char16_t kEventAttributeSecond[] = u"eventAttributeSecond";
inline constexpr char16_t kEventAttributeThird[] = u"eventAttributeThird";
// Sought anywhere in the word part: the same word as kEventSetThird.
inline constexpr const char16_t* kEventSetThirdAnywhere = kEventSetThird;
// Ordinals written as words avoid a trap that digits would bring: insertNumbered1 would be the
// start of insertNumbered10, while insertNumberedFirst is not the start of any other word here.
inline constexpr char16_t kInsertNumbered[] = u"insertNumberedFirst";
inline constexpr char16_t kInsertNumberedSecond[] = u"insertNumberedSecond";
// Where a row requires an argument, barNumberFirst without one still finds its row, but dispatch
// does not call the handler. The click mode is cleared all the same.
inline constexpr char16_t kBarNumber[] = u"barNumberFirst";
inline constexpr char16_t kInsertNumberedThird[] = u"insertNumberedThird";
inline constexpr char16_t kInsertNumberedFourth[] = u"insertNumberedFourth";
inline constexpr char16_t kInsertNumberedFifth[] = u"insertNumberedFifth";
inline constexpr char16_t kInsertNumberedSixth[] = u"insertNumberedSixth";
inline constexpr char16_t kInsertNumberedSeventh[] = u"insertNumberedSeventh";
inline constexpr char16_t kInsertNumberedEighth[] = u"insertNumberedEighth";
inline constexpr char16_t kEventNumberSecond[] = u"eventNumberSecond";
inline constexpr char16_t kLineNumber[] = u"lineNumberFirst";
inline constexpr char16_t kLineNumberSecond[] = u"lineNumberSecond";
inline constexpr char16_t kBarChoice[] = u"barChoice";
inline constexpr char16_t kBarSuffix[] = u"barSuffix";
inline constexpr char16_t kBarNumberSecond[] = u"barNumberSecond";
inline constexpr char16_t kGroupSet[] = u"groupValueSet";
inline constexpr char16_t kBarLineGroupSet[] = u"barLineGroupSetFirst";
inline constexpr char16_t kBarLineGroupSetSecond[] = u"barLineGroupSetSecond";
inline constexpr char16_t kRowAttribute[] = u"rowAttributeFirst";
inline constexpr char16_t kRowAttributeSecond[] = u"rowAttributeSecond";
inline constexpr char16_t kInsertNumberedNinth[] = u"insertNumberedNinth";
inline constexpr char16_t kCellAttribute[] = u"cellAttribute";
inline constexpr char16_t kRowAttributeThird[] = u"rowAttributeThird";
// No word in this list holds '-' or '_', and new ones must not either. An anywhere row looks only
// at the text before the first of these, so a word containing one could not be found by it.
inline constexpr char16_t kInsertTextAnywhere[] = u"insertTextAnywhere";
inline constexpr char16_t kRowNumberText[] = u"rowNumberText";
inline constexpr char16_t kBlockNumber[] = u"blockNumberFirst";
inline constexpr char16_t kBlockNumberSecond[] = u"blockNumberSecond";
inline constexpr char16_t kPercentByAnchor[] = u"percentByAnchor";
inline constexpr char16_t kLinePercent[] = u"linePercent";
inline constexpr char16_t kInputWithSuffix[] = u"inputWithSuffix";
inline constexpr char16_t kRowScale[] = u"rowScale";
inline constexpr char16_t kRowText[] = u"rowTextSet";
inline constexpr char16_t kRowAttributeFourth[] = u"rowAttributeFourth";
// The ending Show matters across sections: rowLabelSet further down would begin with a bare
// rowLabel, and a leading row for the shorter word could take its commands.
inline constexpr char16_t kRowLabel[] = u"rowLabelShow";
inline constexpr char16_t kRowNumberFromBar[] = u"rowNumberFromBar";
inline constexpr char16_t kRowChoice[] = u"rowChoiceFirst";
inline constexpr char16_t kRowChoiceSecond[] = u"rowChoiceSecond";
inline constexpr char16_t kBarNumberThird[] = u"barNumberThird";
// Set is needed because rowNumberText and rowNumberFromBar begin with rowNumber as well.
inline constexpr char16_t kRowNumber[] = u"rowNumberSet";

// ---- Property, document and engine-message edits ----
inline constexpr char16_t kRowDelete[] = u"rowDelete";
inline constexpr char16_t kRowGroupInsert[] = u"rowGroupInsert";
// The word says Add where the constant says Insert. rowGroupInsertFixed would begin with
// rowGroupInsert, so a leading row for the shorter word, standing earlier in the table, would win.
inline constexpr char16_t kRowGroupInsertFixed[] = u"rowGroupAddFixed";
inline constexpr char16_t kDeleteByMode[] = u"deleteByMode";
inline constexpr char16_t kDeleteNamed[] = u"deleteNamed";
inline constexpr char16_t kCaretDeleteBackward[] = u"caretDeleteBackward";
inline constexpr char16_t kRowTextCount[] = u"rowTextCount";
inline constexpr char16_t kInsertNamedElement[] = u"insertNamedElement";
// An equals sign can be part of the argument: "cmd=typeKey-=" is cut at the first '=' and leaves
// typeKey-=. If the row's separator is '-', the argument is then the single '='.
inline constexpr char16_t kTypeKey[] = u"typeKey";
inline constexpr char16_t kPairedMarks[] = u"pairedMarksMode";
inline constexpr char16_t kElementByModeFirst[] = u"elementByModeFirst";
inline constexpr char16_t kElementByModeSecond[] = u"elementByModeSecond";
inline constexpr char16_t kTypedUp[] = u"typedUp";
inline constexpr char16_t kTypedDown[] = u"typedDown";
inline constexpr char16_t kTypedRight[] = u"typedRight";
inline constexpr char16_t kTypedLeft[] = u"typedLeft";
inline constexpr char16_t kFontElementFirst[] = u"fontElementFirst";
inline constexpr char16_t kFontElementSecond[] = u"fontElementSecond";
inline constexpr char16_t kModeElementFirst[] = u"modeElementFirst";
inline constexpr char16_t kModeElementSecond[] = u"modeElementSecond";
inline constexpr char16_t kModeElementThird[] = u"modeElementThird";
inline constexpr char16_t kModeElementFourth[] = u"modeElementFourth";
inline constexpr char16_t kModeElementFifth[] = u"modeElementFifth";
inline constexpr char16_t kModeElementSixth[] = u"modeElementSixth";
inline constexpr char16_t kTypedWord[] = u"typedWord";
inline constexpr char16_t kDistributeFromFile[] = u"distributeFromFile";
inline constexpr char16_t kLabelElement[] = u"labelElement";
inline constexpr char16_t kMarkedElementFirst[] = u"markedElementFirst";
inline constexpr char16_t kMarkedElementSecond[] = u"markedElementSecond";
inline constexpr char16_t kMarkedElementThird[] = u"markedElementThird";
inline constexpr char16_t kChordSymbol[] = u"chordSymbolFirst";
inline constexpr char16_t kChordSymbolSecond[] = u"chordSymbolSecond";
inline constexpr char16_t kElementByChoice[] = u"elementByChoice";
inline constexpr char16_t kElementFixed[] = u"elementFixed";
inline constexpr char16_t kDocumentNew[] = u"documentNew";
inline constexpr char16_t kBarInsert[] = u"barInsert";
inline constexpr char16_t kBarDelete[] = u"barDelete";
inline constexpr char16_t kBarOffsetInput[] = u"barOffsetInputFirst";
inline constexpr char16_t kBarOffsetInputSecond[] = u"barOffsetInputSecond";
inline constexpr char16_t kRowInsert[] = u"rowInsert";
// The word turns the constant's order round. As rowInsertFourth it would begin with rowInsert and
// could be caught by a leading row for that word.
inline constexpr char16_t kRowInsertFourth[] = u"insertRowFourth";
inline constexpr char16_t kSelectionAlign[] = u"selectionAlign";
inline constexpr char16_t kTextBlockInsert[] = u"textBlockInsertFirst";
inline constexpr char16_t kTextBlockInsertSecond[] = u"textBlockInsertSecond";
inline constexpr char16_t kTextBlockDelete[] = u"textBlockDelete";
inline constexpr char16_t kSizeSelection[] = u"sizeSelection";
inline constexpr char16_t kSizeRows[] = u"sizeRows";
inline constexpr char16_t kFontSelection[] = u"fontSelection";
inline constexpr char16_t kFontRows[] = u"fontRows";
inline constexpr char16_t kPairedMarksText[] = u"pairedMarksText";
inline constexpr char16_t kRowLabelSet[] = u"rowLabelSet";
// The number handed to dispatch beside the text plays no part in finding the row. zoomTo-120
// reaches the same row with 0 or with 5, and the handler gets the number through the call.
inline constexpr char16_t kZoomTo[] = u"zoomTo";
inline constexpr char16_t kTextScale[] = u"textScale";
inline constexpr char16_t kShiftGroupToggle[] = u"shiftGroupToggle";
inline constexpr char16_t kShiftGroupClear[] = u"shiftGroupClear";
inline constexpr char16_t kCaretStep[] = u"caretStep";
inline constexpr char16_t kRhythmEnter[] = u"rhythmEnter";
inline constexpr char16_t kShiftAmount[] = u"shiftAmountPositive";
inline constexpr char16_t kShiftAmountNegative[] = u"shiftAmountNegative";
// The first matching row ends the search even if its handler is null. Such a command does nothing
// beyond clearing the click mode; no later row gets a try.
inline constexpr char16_t kScoreOperation[] = u"scoreOperation";

// ---- Text bar commit ----
inline constexpr char16_t kCommitTextBar[] = u"commitTextBar";

// ---- Selection, pages, undo, playback and click mode ----
inline constexpr char16_t kViewSelect[] = u"viewSelect";
inline constexpr char16_t kSelectionModeToggle[] = u"selectionModeToggle";
inline constexpr char16_t kPageArrangementToggle[] = u"pageArrangementToggle";
inline constexpr char16_t kPlayStart[] = u"playStart";
inline constexpr char16_t kPlayPause[] = u"playPause";
inline constexpr char16_t kPlayStop[] = u"playStop";
inline constexpr char16_t kSelectNextBar[] = u"selectNextBar";
inline constexpr char16_t kSelectNextRow[] = u"selectNextRow";
inline constexpr char16_t kSelectionStepSet[] = u"selectionStepSet";
inline constexpr char16_t kPageFirst[] = u"pageFirst";
inline constexpr char16_t kPageLast[] = u"pageLast";
inline constexpr char16_t kPagePrevious[] = u"pagePrevious";
inline constexpr char16_t kPageNext[] = u"pageNext";
// The start of this word is what lets its mode last. After the handler returns, dispatch sets
// pointerMode to 0 unless the command begins with clickMode, so a mode word spelled differently
// would lose its mode at once. A following playStart clears it.
inline constexpr char16_t kClickModeFirst[] = u"clickModeFirst";
inline constexpr char16_t kClickModeSecond[] = u"clickModeSecond";
inline constexpr char16_t kClickModeThird[] = u"clickModeThird";
inline constexpr char16_t kSelectAll[] = u"selectAll";
inline constexpr char16_t kSelectRowCells[] = u"selectRowCells";
inline constexpr char16_t kSelectFlagged[] = u"selectFlagged";
inline constexpr char16_t kUndo[] = u"undoFirst";
inline constexpr char16_t kUndoSecond[] = u"undoSecond";

// ---- Panels, layouts and settings ----
inline constexpr char16_t kLayoutShow[] = u"layoutShow";
// Show stands in front here because layoutShowPrefixed would begin with layoutShow, and a leading
// row for that word could then take these commands too.
inline constexpr char16_t kLayoutShowPrefixed[] = u"showPrefixedLayout";
inline constexpr char16_t kSettingsBoxAdd[] = u"settingsBoxAdd";
inline constexpr char16_t kViewBack[] = u"viewBack";
inline constexpr char16_t kViewModeSet[] = u"viewModeSet";
inline constexpr char16_t kCursorSideSet[] = u"cursorSideSet";
inline constexpr char16_t kBindingSetChoice[] = u"bindingSetChoice";
inline constexpr char16_t kChordOption[] = u"chordOption";
inline constexpr char16_t kAreaStoreToggle[] = u"areaStoreToggle";
inline constexpr char16_t kAppSwitchThird[] = u"appSwitchThird";
inline constexpr char16_t kTextEntryOpen[] = u"textBoxOpen";
inline constexpr char16_t kAppSwitchSecond[] = u"appSwitchSecond";
inline constexpr char16_t kPercentToggle[] = u"percentToggle";
inline constexpr char16_t kEntryListNumberSet[] = u"entryListNumberSet";
// The third and second of these words stand above the first. Their order in this header has no
// effect on matching; the rows of the table are what a command is compared with.
inline constexpr char16_t kAppSwitchFirst[] = u"appSwitchFirst";
inline constexpr char16_t kScaleModeFirst[] = u"scaleModeFirst";
inline constexpr char16_t kScaleModeSecond[] = u"scaleModeSecond";
inline constexpr char16_t kEntrySourceFirst[] = u"entrySourceFirst";
inline constexpr char16_t kEntrySourceSecond[] = u"entrySourceSecond";
// The word says entryList where the constant says EntryPage, so a search through the layout and
// menu files has to look for entryListPrevious.
inline constexpr char16_t kEntryPagePrevious[] = u"entryListPrevious";
inline constexpr char16_t kEntryPageNext[] = u"entryListNext";
inline constexpr char16_t kLayoutBack[] = u"layoutBack";
inline constexpr char16_t kPanelReset[] = u"panelReset";
inline constexpr char16_t kHintClear[] = u"hintClear";
inline constexpr char16_t kBindingsStore[] = u"bindingsStore";
inline constexpr char16_t kPageSizeSet[] = u"pageSizeSet";
inline constexpr char16_t kPageLandscape[] = u"pageLandscape";
inline constexpr char16_t kPagePortrait[] = u"pagePortrait";
inline constexpr char16_t kAppSwitchByWord[] = u"appSwitchByWord";
inline constexpr char16_t kUserDpiSet[] = u"userDpiSet";
inline constexpr char16_t kTransparencySet[] = u"transparencySet";
// Only the third and fourth exist. "cmd=startupSettingFirst" finds no row, so no handler runs, yet
// dispatch still clears the click mode.
inline constexpr char16_t kStartupSettingThird[] = u"startupSettingThird";
inline constexpr char16_t kStartupSettingFourth[] = u"startupSettingFourth";
inline constexpr char16_t kFullScreenToggle[] = u"fullScreenToggle";

// ---- Files, printing, export, import, requests and quitting ----
inline constexpr char16_t kAccountToggle[] = u"accountToggle";
inline constexpr char16_t kScratchOpen[] = u"scratchOpen";
inline constexpr char16_t kScratchSave[] = u"scratchSave";
inline constexpr char16_t kDocumentOpen[] = u"documentOpen";
inline constexpr char16_t kDocumentSave[] = u"documentSave";
// Spelled documentSaveAs, this would begin with documentSave, and a leading row for plain saving
// could carry it out instead.
inline constexpr char16_t kDocumentSaveAs[] = u"saveDocumentAs";
inline constexpr char16_t kEntryOpen[] = u"entryOpen";
inline constexpr char16_t kEntrySave[] = u"entrySave";
inline constexpr char16_t kEntryDelete[] = u"entryDelete";
inline constexpr char16_t kHelpLinkFirst[] = u"helpLinkFirst";
inline constexpr char16_t kSignOut[] = u"signOut";
inline constexpr char16_t kHelpLinkSecond[] = u"helpLinkSecond";
inline constexpr char16_t kHelpLinkThird[] = u"helpLinkThird";
inline constexpr char16_t kNoticeLinkOpen[] = u"noticeLinkOpen";
inline constexpr char16_t kHelpLinkFourth[] = u"helpLinkFourth";
inline constexpr char16_t kContentRefresh[] = u"contentRefresh";
inline constexpr char16_t kDataFolderOpen[] = u"dataFolderOpen";
inline constexpr char16_t kStartupRequests[] = u"startupRequests";
inline constexpr char16_t kHelpLinkFifth[] = u"helpLinkFifth";
inline constexpr char16_t kPrinterList[] = u"printerList";
inline constexpr char16_t kPrintOn[] = u"printOn";
// The argument starts after the first separator, so later ones stay in it: with '-' as separator,
// exportAs-my-file has the argument my-file.
inline constexpr char16_t kExportAs[] = u"exportAs";
inline constexpr char16_t kImportFrom[] = u"importFrom";
inline constexpr char16_t kCopyScore[] = u"copyScore";
inline constexpr char16_t kPasteScore[] = u"pasteScore";
// dispatch also builds this command itself. When a command begins with the stored menu entry
// prefix, it puts recentOpen and '-' in front and looks up the result. The hyphen is fixed there,
// so the row's separator has to match it, and it ends the word part before the entry's own text.
inline constexpr char16_t kRecentOpen[] = u"recentOpen";
inline constexpr char16_t kBoxLink[] = u"boxLink";
// A path may hold '=' or even a command word. "cmd=pathOpen-/a=b" keeps /a=b whole, and in
// pathOpen-/quitChecked the word part ends at the hyphen, so anywhere rows see only pathOpen.
inline constexpr char16_t kPathOpen[] = u"pathOpen";
inline constexpr char16_t kQuitChecked[] = u"quitChecked";
// A bare quit would be the start of quitChecked, and a leading row for it could end the program
// where the checked way was asked for. The word therefore shares no start with the other two.
inline constexpr char16_t kQuit[] = u"exitNow";
inline constexpr char16_t kQuitAsk[] = u"askToQuit";

// ---- The row list's edits ----
// "rowEdit-move=n" moves the selected rows n places, "rowEdit-convert=word" converts their group.
inline constexpr char16_t kRowEdit[] = u"rowEdit";

}  // namespace vexnor::words
